#include "result_store.h"

namespace orbelin {

bool ResultStore::AddLine(std::uint32_t offset, std::uint8_t byte) {
    if (mSize >= mMaxLines) return false;
    if ((mSize & kBlockMask) == 0) mBlocks.push_back(std::make_unique_for_overwrite<Block>());
    Block& block = *mBlocks.back();
    block.Offsets[mSize & kBlockMask] = offset;
    block.Bytes[mSize & kBlockMask] = byte;
    ++mSize;
    return true;
}

}  // namespace orbelin
