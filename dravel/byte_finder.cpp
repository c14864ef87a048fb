#include "byte_finder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "hex_text.h"

namespace dravel {

namespace {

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
        if (mFixedCount++ == 0) mFirstFixed = i;
        const bool other = mPattern.Bytes[i] != mPattern.Bytes[mFirstFixed];
        if (other || !differs) mLastFixed = i;
        differs = differs || other;
    }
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
    const std::uint8_t firstByte = mPattern.Bytes[mFirstFixed];
    if (mFixedCount == 1) {
        const std::uint8_t* first = bytes + mFirstFixed;
        const void* hit = std::memchr(first, firstByte, starts);
        if (hit == nullptr) return std::nullopt;
        return static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - first);
    }
    // Places where both sifting bytes match, sixteen at a time; only those
    // are compared whole. Two bytes rule out nearly every place, even in code,
    // where single bytes repeat often.
    const std::uint8_t lastByte = mPattern.Bytes[mLastFixed];
    const std::uint8_t* first = bytes + mFirstFixed;
    const std::uint8_t* last = bytes + mLastFixed;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i firstBytes = _mm_set1_epi8(static_cast<char>(firstByte));
    const __m128i lastBytes = _mm_set1_epi8(static_cast<char>(lastByte));
    // The loads reach bytes + mLastFixed + starts - 1, within the
    // starts + Size() - 1 bytes there.
    for (; i + 16 <= starts; i += 16) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + i));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last + i));
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(atFirst, firstBytes), _mm_cmpeq_epi8(atLast, lastBytes))));
        while (mask != 0) {
            const std::size_t place = i + static_cast<std::size_t>(std::countr_zero(mask));
            if (Matches(bytes + place)) return place;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < starts; ++i) {
        if (first[i] == firstByte && last[i] == lastByte && Matches(bytes + i)) return i;
    }
    return std::nullopt;
}

bool ByteFinder::Matches(const std::uint8_t* at) const {
    for (std::size_t i = 0; i < mPattern.Size(); ++i) {
        if (!mPattern.Any[i] && at[i] != mPattern.Bytes[i]) return false;
    }
    return true;
}

}  // namespace dravel
