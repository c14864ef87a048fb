#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "compare_run.h"

namespace compare {

// Result lines kept as offset and byte; the text is built only when a line
// is shown. Lines go in chunks of a fixed count, so a line is found by index
// at once. A packed chunk keeps its offsets as runs of consecutive offsets
// when that is smaller (long stretches of differences, or of equal bytes in
// a reverse run, cost about a byte a line), else as one offset a line, and
// its bytes as one value when they are all the same.
class ResultStore final : public ResultSink {
public:
    explicit ResultStore(std::size_t maxLines = SIZE_MAX) : mMaxLines(maxLines) {}

    bool AddLine(std::uint32_t offset, std::uint8_t byte) override;

    std::size_t Size() const { return mSize; }
    std::uint32_t Offset(std::size_t i) const;
    std::uint8_t Byte(std::size_t i) const;

    // The first line whose offset is offset or more; Size() when there is
    // none. Lines come in offset order (a run only moves forward, and each
    // line it reports moves the offset it reports on), so this is a binary
    // search over the chunks' first offsets, then within one chunk's runs.
    std::size_t FirstAtOrAfter(std::uint32_t offset) const;

    // Packs the chunk being filled like the full ones and frees the room it
    // was filled in, for a list that is done; a later AddLine reopens it.
    void Pack();

    // Bytes allocated for the lines, the chunk table included.
    std::size_t MemoryBytes() const;

private:
    static constexpr unsigned kChunkBits = 14;
    static constexpr std::size_t kChunkLines = std::size_t{1} << kChunkBits;
    static constexpr std::size_t kChunkMask = kChunkLines - 1;
    static_assert(kChunkLines <= std::size_t{1} << 16, "run starts are 16-bit");

    struct Chunk {
        // One offset a line, or the first offset of each run.
        std::vector<std::uint32_t> Offsets;
        // Where each run starts within the chunk; empty for one offset a line.
        std::vector<std::uint16_t> RunStarts;
        // One byte a line, or the one byte of every line.
        std::vector<std::uint8_t> Bytes;
    };

    // The chunk being filled, one offset and byte a line; none while the
    // lines end in a packed chunk.
    struct Pending {
        std::uint32_t Offsets[kChunkLines];
        std::uint8_t Bytes[kChunkLines];
    };

    void Seal(std::size_t lines);
    // The offset of the first line of chunk index; the chunk being filled
    // comes after the sealed ones.
    std::uint32_t ChunkFirstOffset(std::size_t index) const;
    // FirstAtOrAfter within one chunk that holds lines lines; lines when every
    // one of them is below offset.
    std::size_t FirstInChunk(std::size_t index, std::size_t lines, std::uint32_t offset) const;

    std::vector<Chunk> mChunks;
    std::unique_ptr<Pending> mPending;
    std::size_t mSize = 0;
    std::size_t mMaxLines;
};

}  // namespace compare
