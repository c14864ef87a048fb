#include "byte_finder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// AVX2 where the processor has it, chosen when the program runs.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ORBELIN_FINDER_AVX2 1
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "hex_text.h"

namespace dravel {

namespace {

#if defined(ORBELIN_FINDER_AVX2)
bool HasAvx2() {
    static const bool kHasAvx2 = __builtin_cpu_supports("avx2");
    return kHasAvx2;
}

// As the SSE2 loop of FindInBuffer, 32 places at a time; leaves i at the
// first place it did not look at.
template <typename Matches>
__attribute__((target("avx2"))) std::optional<std::size_t> SiftAvx2(const std::uint8_t* first, const std::uint8_t* last,
                                                                    std::uint8_t firstByte, std::uint8_t lastByte,
                                                                    std::size_t starts, std::size_t& i,
                                                                    const Matches& matches) {
    const __m256i firstBytes = _mm256_set1_epi8(static_cast<char>(firstByte));
    const __m256i lastBytes = _mm256_set1_epi8(static_cast<char>(lastByte));
    for (; i + 32 <= starts; i += 32) {
        const __m256i atFirst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + i));
        const __m256i atLast = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last + i));
        auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(atFirst, firstBytes), _mm256_cmpeq_epi8(atLast, lastBytes))));
        while (mask != 0) {
            const std::size_t place = i + static_cast<std::size_t>(std::countr_zero(mask));
            if (matches(place)) return place;
            mask &= mask - 1;
        }
    }
    return std::nullopt;
}
#endif

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "0x" or "0X" followed by more, as the go-to field takes it: X is no hex
// digit, so the prefix cannot be read as a pair.
bool IsHexPrefix(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
           !IsSpace(text[at + 2]);
}

}  // namespace

std::optional<FindPattern> ParseHexPattern(std::string_view text) {
    FindPattern pattern;
    std::size_t at = 0;
    for (;;) {
        const std::size_t before = at;
        while (at < text.size() && IsSpace(text[at])) ++at;
        if (at == text.size()) break;
        // A group of pairs may begin with 0x.
        if ((at == 0 || at > before) && IsHexPrefix(text, at)) at += 2;
        if (at + 1 == text.size()) return std::nullopt;
        const char high = text[at];
        const char low = text[at + 1];
        if (high == '?' && low == '?') {
            pattern.Bytes.push_back(0);
            pattern.Any.push_back(true);
        } else if (orbelin::HexDigitValue(high) >= 0 && orbelin::HexDigitValue(low) >= 0) {
            pattern.Bytes.push_back(
                static_cast<std::uint8_t>(orbelin::HexDigitValue(high) * 16 + orbelin::HexDigitValue(low)));
            pattern.Any.push_back(false);
        } else {
            return std::nullopt;
        }
        at += 2;
    }
    if (pattern.Bytes.empty()) return std::nullopt;
    return pattern;
}

std::optional<FindPattern> TextPattern(std::string_view utf8, const orbelin::CodePage& codePage) {
    std::string bytes;
    if (utf8.empty() || !codePage.FromUtf8(utf8, bytes)) return std::nullopt;
    FindPattern pattern;
    pattern.Bytes.assign(bytes.begin(), bytes.end());
    pattern.Any.assign(bytes.size(), false);
    return pattern;
}

bool ByteFinder::Start(const std::string& path, FindPattern pattern, std::uint64_t from, std::uint64_t limit,
                       orbelin::FileFailure& failure) {
    mStatus = FindStatus::NotFound;
    mFile.Close();
    if (!mFile.Open(path, failure)) {
        mFailure = failure;
        mStatus = FindStatus::FileError;
        return false;
    }
    mPattern = std::move(pattern);
    const std::size_t size = mPattern.Size();
    const std::uint64_t length = std::min(mFile.Length(), limit);
    mEnd = size != 0 && length >= size ? length - size + 1 : 0;
    mFrom = from;
    mPosition = from;

    // The first fixed byte, and the last that differs from it (else the last
    // fixed byte): in a stretch of one repeated value, as zeros, a pair of
    // equal bytes would let every place through.
    mFixedCount = 0;
    bool differs = false;
    for (std::size_t i = 0; i < size; ++i) {
        if (mPattern.Any[i]) continue;
        if (mFixedCount++ == 0) mSiftFirst = i;
        const bool other = mPattern.Bytes[i] != mPattern.Bytes[mSiftFirst];
        if (other || !differs) mSiftSecond = i;
        differs = differs || other;
    }
    mSampled = false;
    mBuffer.resize(kChunkSize + (size == 0 ? 0 : size - 1));
    mStatus = mPosition < mEnd ? FindStatus::Running : FindStatus::NotFound;
    if (mStatus == FindStatus::NotFound) mFile.Close();
    return true;
}

FindStatus ByteFinder::Step(std::uint64_t budget) {
    while (mStatus == FindStatus::Running && budget > 0) {
        std::size_t starts = static_cast<std::size_t>(std::min<std::uint64_t>({kChunkSize, budget, mEnd - mPosition}));
        const std::size_t wanted = starts + mPattern.Size() - 1;
        std::size_t got = 0;
        if (!mFile.ReadAt(mPosition, mBuffer.data(), wanted, got, mFailure)) {
            mStatus = FindStatus::FileError;
            break;
        }
        if (got < wanted) {
            // The file has shrunk since it was opened: it ends here.
            starts = got >= mPattern.Size() ? got - mPattern.Size() + 1 : 0;
            mEnd = mPosition + starts;
        }
        if (!mSampled) {
            ChooseSiftingBytes(got);
            mSampled = true;
        }
        if (const std::optional<std::size_t> match = FindInBuffer(starts)) {
            mPosition += *match;
            mStatus = FindStatus::Found;
            break;
        }
        mPosition += starts;
        budget -= std::min<std::uint64_t>(budget, starts);
        if (mPosition >= mEnd) mStatus = FindStatus::NotFound;
    }
    if (mStatus != FindStatus::Running) mFile.Close();
    return mStatus;
}

std::optional<std::size_t> ByteFinder::FindInBuffer(std::size_t starts) const {
    if (starts == 0) return std::nullopt;
    if (mFixedCount == 0) return 0;
    const std::uint8_t* bytes = mBuffer.data();
    const std::uint8_t firstByte = mPattern.Bytes[mSiftFirst];
    if (mFixedCount == 1) {
        const std::uint8_t* first = bytes + mSiftFirst;
        const void* hit = std::memchr(first, firstByte, starts);
        if (hit == nullptr) return std::nullopt;
        return static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - first);
    }
    // Places where both sifting bytes match, 32 or 16 at a time; only those
    // are compared whole. Two bytes that are rare in the data rule out nearly
    // every place, even in code, where single bytes repeat often.
    const std::uint8_t lastByte = mPattern.Bytes[mSiftSecond];
    const std::uint8_t* first = bytes + mSiftFirst;
    const std::uint8_t* last = bytes + mSiftSecond;
    std::size_t i = 0;
    const auto matches = [this, bytes](std::size_t place) { return Matches(bytes + place); };
#if defined(ORBELIN_FINDER_AVX2)
    if (HasAvx2()) {
        if (const std::optional<std::size_t> place = SiftAvx2(first, last, firstByte, lastByte, starts, i, matches)) {
            return place;
        }
    }
#endif
#if defined(__SSE2__)
    const __m128i firstBytes = _mm_set1_epi8(static_cast<char>(firstByte));
    const __m128i lastBytes = _mm_set1_epi8(static_cast<char>(lastByte));
    // The loads reach bytes + max(mSiftFirst, mSiftSecond) + starts - 1,
    // within the starts + Size() - 1 bytes there.
    for (; i + 16 <= starts; i += 16) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + i));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last + i));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(atFirst, firstBytes), _mm_cmpeq_epi8(atLast, lastBytes))));
        while (mask != 0) {
            const std::size_t place = i + static_cast<std::size_t>(std::countr_zero(mask));
            if (matches(place)) return place;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < starts; ++i) {
        if (first[i] == firstByte && last[i] == lastByte && matches(i)) return i;
    }
    return std::nullopt;
}

// The two fixed bytes of the pattern that are rarest in the data, counted in
// the first read: the rarer a sifting byte, the fewer places are compared
// whole. The second one differs from the first where the pattern allows: in
// a stretch of one repeated value, as zeros, a pair of equal bytes would let
// every place through. Which bytes sift changes the speed, never the result.
void ByteFinder::ChooseSiftingBytes(std::size_t sampled) {
    if (mFixedCount < 2) return;
    std::array<std::uint32_t, 256> counts{};
    for (std::size_t i = 0; i < sampled; ++i) ++counts[mBuffer[i]];
    const auto rarer = [&](std::size_t a, std::size_t b) {
        return counts[mPattern.Bytes[a]] < counts[mPattern.Bytes[b]];
    };
    std::optional<std::size_t> rarest;
    for (std::size_t i = 0; i < mPattern.Size(); ++i) {
        if (!mPattern.Any[i] && (!rarest || rarer(i, *rarest))) rarest = i;
    }
    std::optional<std::size_t> second;
    std::optional<std::size_t> sameValue;
    for (std::size_t i = 0; i < mPattern.Size(); ++i) {
        if (mPattern.Any[i] || i == *rarest) continue;
        std::optional<std::size_t>& slot = mPattern.Bytes[i] != mPattern.Bytes[*rarest] ? second : sameValue;
        if (!slot || rarer(i, *slot)) slot = i;
    }
    mSiftFirst = *rarest;
    mSiftSecond = second ? *second : *sameValue;
}

bool ByteFinder::Matches(const std::uint8_t* at) const {
    for (std::size_t i = 0; i < mPattern.Size(); ++i) {
        if (!mPattern.Any[i] && at[i] != mPattern.Bytes[i]) return false;
    }
    return true;
}

}  // namespace dravel
