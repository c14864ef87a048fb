#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"
#include "file_bytes.h"
#include "file_failure.h"

namespace dravel {

// What a search looks for: bytes, each either fixed or any byte at all.
struct FindPattern {
    std::vector<std::uint8_t> Bytes;
    // True where the byte at that place may be anything.
    std::vector<bool> Any;

    std::size_t Size() const { return Bytes.size(); }
};

// "8B 45 ?? 08" or "8B45??08": pairs of hex digits or "??", spaces between
// pairs only; each group of pairs may begin with 0x ("0x8B45 0x08"). Nothing
// for an empty text, a lone digit or anything else.
std::optional<FindPattern> ParseHexPattern(std::string_view text);

// UTF-8 text as its bytes in the code page, every byte fixed; nothing for an
// empty text or one with a character the code page lacks.
std::optional<FindPattern> TextPattern(std::string_view utf8, const orbelin::CodePage& codePage);

enum class FindStatus { Running, Found, NotFound, FileError };

// Finds the first place at or after a start where a pattern matches the
// bytes of a file, reading it forward in large chunks. Step does a bounded
// share of the work and returns, so that a caller on the event loop stays
// live; the search resumes where the last step left off.
class ByteFinder {
public:
    // Bytes read at a time: small enough that each read is still in the
    // processor's cache when it is searched.
    static constexpr std::size_t kChunkSize = std::size_t{1} << 18;

    // Opens path and starts the search at from, over the file's first limit
    // bytes at most. False with the reason when the file cannot be opened.
    bool Start(const std::string& path, FindPattern pattern, std::uint64_t from, std::uint64_t limit,
               orbelin::FileFailure& failure);

    // Tries up to budget more starting places.
    FindStatus Step(std::uint64_t budget);

    FindStatus Status() const { return mStatus; }
    // Where the next step goes on from; the match once Found.
    std::uint64_t Position() const { return mPosition; }
    // The first and the end of the places a search looks at, for progress.
    std::uint64_t From() const { return mFrom; }
    std::uint64_t End() const { return mEnd; }
    const orbelin::FileFailure& Failure() const { return mFailure; }

private:
    // The first match starting in [mPosition, mPosition + starts) within the
    // buffer, which holds the bytes from mPosition on; or nothing.
    std::optional<std::size_t> FindInBuffer(std::size_t starts) const;
    void ChooseSiftingBytes(std::size_t sampled);
    bool Matches(const std::uint8_t* at) const;

    orbelin::ReadOnlyFile mFile;
    FindPattern mPattern;
    // Places are sifted by two fixed bytes of the pattern, then the rest is
    // checked where both match; the two are chosen again once the first read
    // shows which bytes are rare in the data.
    std::size_t mFixedCount = 0;
    std::size_t mSiftFirst = 0;
    std::size_t mSiftSecond = 0;
    bool mSampled = false;
    std::vector<std::uint8_t> mBuffer;
    std::uint64_t mFrom = 0;
    std::uint64_t mPosition = 0;
    // One past the last place a match can start.
    std::uint64_t mEnd = 0;
    FindStatus mStatus = FindStatus::NotFound;
    orbelin::FileFailure mFailure;
};

}  // namespace dravel
