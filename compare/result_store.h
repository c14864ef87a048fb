#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "compare_run.h"

namespace orbelin {

// Result lines kept as offset and byte (5 bytes a line) in fixed blocks, so
// a long list never reallocates; the text is built only when a line is shown.
class ResultStore final : public ResultSink {
public:
    explicit ResultStore(std::size_t maxLines = SIZE_MAX) : mMaxLines(maxLines) {}

    bool AddLine(std::uint32_t offset, std::uint8_t byte) override;

    std::size_t Size() const { return mSize; }
    std::uint32_t Offset(std::size_t i) const { return mBlocks[i >> kBlockBits]->Offsets[i & kBlockMask]; }
    std::uint8_t Byte(std::size_t i) const { return mBlocks[i >> kBlockBits]->Bytes[i & kBlockMask]; }

private:
    static constexpr unsigned kBlockBits = 16;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
    static constexpr std::size_t kBlockMask = kBlockSize - 1;

    struct Block {
        std::uint32_t Offsets[kBlockSize];
        std::uint8_t Bytes[kBlockSize];
    };

    std::vector<std::unique_ptr<Block>> mBlocks;
    std::size_t mSize = 0;
    std::size_t mMaxLines;
};

}  // namespace orbelin
