/*
 * Finds the first index where two byte arrays differ, or where they agree. It scans 64 bytes at a
 * time with SSE2 when the compiler targets it, then byte by byte for the tail. Both public calls
 * share one template that chooses which pairs count as hits.
 */
#include "byte_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace compare {

namespace {

#if defined(__SSE2__)
// One bit per byte of the 64 bytes at a and b: set where the pair is equal.
inline std::uint64_t EqualMask64(const std::uint8_t* a, const std::uint8_t* b) {
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * part));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * part));
        const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
        // Each 16-byte compare yields 16 bits, and part 2's bits land at 32 to 47, so bit k stands
        // for byte k.
        mask |= static_cast<std::uint64_t>(bits) << (16 * part);
    }
    return mask;
}
#endif

template <bool kWantEqual>
std::size_t FirstMatching(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; n - i >= 64; i += 64) {
        const std::uint64_t equal = EqualMask64(a + i, b + i);
        // Inverting the equal mask marks differences. The lowest set bit is the first hit, so mask
        // 0b1000 gives i + 3.
        const std::uint64_t hits = kWantEqual ? equal : ~equal;
        if (hits != 0) return i + static_cast<std::size_t>(__builtin_ctzll(hits));
    }
#endif
    for (; i < n; ++i) {
        if ((a[i] == b[i]) == kWantEqual) return i;
    }
    return n;
}

}  // namespace

std::size_t FirstDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    return FirstMatching<false>(a, b, n);
}

std::size_t FirstEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    return FirstMatching<true>(a, b, n);
}

}  // namespace compare
