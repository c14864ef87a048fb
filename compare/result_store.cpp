/*
 * Keeps results as offset and byte pairs in chunks of 2^14 lines. AddLine fills a flat Pending
 * buffer, Seal packs a full buffer into a Chunk, and Pack seals a partial last chunk. Offset and
 * Byte split a line index into a chunk number and a position. The chunk numbered past the sealed
 * ones is read from Pending. FirstAtOrAfter relies on offsets arriving in ascending order to
 * binary-search first the chunks and then one chunk.
 */
#include "result_store.h"

#include <algorithm>

namespace compare {

bool ResultStore::AddLine(std::uint32_t offset, std::uint8_t byte) {
    // Once mMaxLines lines are held, the line is dropped and the caller gets false.
    if (mSize >= mMaxLines) return false;
    const std::size_t line = mSize & kChunkMask;
    if (!mPending) {
        mPending = std::make_unique_for_overwrite<Pending>();
        // A packed chunk that is not full takes lines again.
        if (line != 0) {
            const std::size_t first = mSize - line;
            for (std::size_t i = 0; i < line; ++i) {
                mPending->Offsets[i] = Offset(first + i);
                mPending->Bytes[i] = Byte(first + i);
            }
            // Popped only after the copy, because Offset and Byte read this chunk while it is
            // still in mChunks.
            mChunks.pop_back();
        }
    }
    mPending->Offsets[line] = offset;
    mPending->Bytes[line] = byte;
    ++mSize;
    // The 16384th line seals the chunk; mPending stays allocated and is reused, since line wraps
    // to 0 on the next call.
    if (line == kChunkMask) Seal(kChunkLines);
    return true;
}

void ResultStore::Pack() {
    const std::size_t lines = mSize & kChunkMask;
    // When mSize is a multiple of the chunk size, lines is 0 and nothing is left to seal, because
    // AddLine already sealed the full chunk.
    if (mPending && lines != 0) Seal(lines);
    mPending.reset();
    mChunks.shrink_to_fit();
}

void ResultStore::Seal(std::size_t lines) {
    const std::uint32_t* offsets = mPending->Offsets;
    const std::uint8_t* bytes = mPending->Bytes;
    Chunk chunk;

    std::size_t runs = 1;
    // Each break in consecutive offsets starts a run: offsets 10,11,12,20,21 give 2 runs.
    for (std::size_t i = 1; i < lines; ++i) runs += offsets[i] != offsets[i - 1] + 1;
    // A run costs an offset and a start; a line of its own only an offset.
    if (runs * (sizeof(std::uint32_t) + sizeof(std::uint16_t)) < lines * sizeof(std::uint32_t)) {
        // For 10,11,12,20,21, the runs cost 2*6 = 12 bytes against 5*4 = 20, so Offsets holds
        // 10,20 and RunStarts holds 0,3.
        chunk.Offsets.reserve(runs);
        chunk.RunStarts.reserve(runs);
        for (std::size_t i = 0; i < lines; ++i) {
            if (i == 0 || offsets[i] != offsets[i - 1] + 1) {
                chunk.Offsets.push_back(offsets[i]);
                chunk.RunStarts.push_back(static_cast<std::uint16_t>(i));
            }
        }
    } else {
        chunk.Offsets.assign(offsets, offsets + lines);
    }

    // With one line the range is empty and all_of is true, so a single byte is stored.
    const bool sameByte = std::all_of(bytes + 1, bytes + lines, [&](std::uint8_t b) { return b == bytes[0]; });
    chunk.Bytes.assign(bytes, bytes + (sameByte ? 1 : lines));
    mChunks.push_back(std::move(chunk));
}

std::uint32_t ResultStore::Offset(std::size_t i) const {
    const std::size_t line = i & kChunkMask;
    const std::size_t chunkIndex = i >> kChunkBits;
    // An index one chunk past the sealed ones reads the pending buffer.
    if (chunkIndex == mChunks.size()) return mPending->Offsets[line];
    const Chunk& chunk = mChunks[chunkIndex];
    if (chunk.RunStarts.empty()) return chunk.Offsets[line];
    const auto next = std::upper_bound(chunk.RunStarts.begin(), chunk.RunStarts.end(), line);
    const auto run = static_cast<std::size_t>(next - chunk.RunStarts.begin()) - 1;
    return chunk.Offsets[run] + static_cast<std::uint32_t>(line - chunk.RunStarts[run]);
}

std::uint8_t ResultStore::Byte(std::size_t i) const {
    const std::size_t line = i & kChunkMask;
    const std::size_t chunkIndex = i >> kChunkBits;
    if (chunkIndex == mChunks.size()) return mPending->Bytes[line];
    const Chunk& chunk = mChunks[chunkIndex];
    // A one-line chunk reads index 0 either way.
    return chunk.Bytes[chunk.Bytes.size() == 1 ? 0 : line];
}

std::uint32_t ResultStore::ChunkFirstOffset(std::size_t index) const {
    // An index equal to the sealed count names the pending chunk.
    return index < mChunks.size() ? mChunks[index].Offsets[0] : mPending->Offsets[0];
}

std::size_t ResultStore::FirstInChunk(std::size_t index, std::size_t lines, std::uint32_t offset) const {
    if (index == mChunks.size()) {
        // Pending offsets are flat and ascending, so a plain lower_bound over the filled lines
        // answers.
        return static_cast<std::size_t>(std::lower_bound(mPending->Offsets, mPending->Offsets + lines, offset) -
                                        mPending->Offsets);
    }
    const Chunk& chunk = mChunks[index];
    if (chunk.RunStarts.empty()) {
        return static_cast<std::size_t>(std::lower_bound(chunk.Offsets.begin(), chunk.Offsets.end(), offset) -
                                        chunk.Offsets.begin());
    }
    // The last run that starts at or below offset; the chunk's first line is
    // at or below it, so there is one.
    const auto after = std::upper_bound(chunk.Offsets.begin(), chunk.Offsets.end(), offset);
    const auto run = static_cast<std::size_t>(after - chunk.Offsets.begin()) - 1;
    const std::size_t runStart = chunk.RunStarts[run];
    // The last run ends at the chunk's line count, which the caller passes because the chunk does
    // not record it.
    const std::size_t runEnd = run + 1 < chunk.RunStarts.size() ? chunk.RunStarts[run + 1] : lines;
    const std::uint64_t into = offset - chunk.Offsets[run];
    // Past the run's end: the next run, which starts above offset.
    return into < runEnd - runStart ? runStart + static_cast<std::size_t>(into) : runEnd;
}

std::size_t ResultStore::FirstAtOrAfter(std::uint32_t offset) const {
    // The count rounds up so that a partly filled last chunk, packed or pending, is searched too.
    const std::size_t chunks = (mSize + kChunkMask) >> kChunkBits;
    // The first chunk that begins above offset; the answer is in the one
    // before it, or is its first line.
    std::size_t low = 0;
    std::size_t high = chunks;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (ChunkFirstOffset(middle) > offset) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    if (low == 0) return 0;
    const std::size_t chunk = low - 1;
    const std::size_t first = chunk << kChunkBits;
    // The last chunk may hold fewer than kChunkLines lines.
    const std::size_t lines = std::min(kChunkLines, mSize - first);
    return first + FirstInChunk(chunk, lines, offset);
}

std::size_t ResultStore::MemoryBytes() const {
    // Capacities are counted rather than sizes, since those are the bytes actually held.
    std::size_t bytes = mChunks.capacity() * sizeof(Chunk) + (mPending ? sizeof(Pending) : 0);
    for (const Chunk& chunk : mChunks) {
        bytes += chunk.Offsets.capacity() * sizeof(std::uint32_t) + chunk.RunStarts.capacity() * sizeof(std::uint16_t) +
                 chunk.Bytes.capacity();
    }
    return bytes;
}

}  // namespace compare
