#pragma once

#include <cstddef>

namespace faq {

// What the page read so far costs to lay out, against the caller's cap.
class RtfLayoutCost {
public:
    explicit RtfLayoutCost(std::size_t most) : mMost(most) {}

    void Add(std::size_t cost) {
        mUsed += cost;
        if (mUsed > mMost) mOver = true;
    }
    bool Over() const { return mOver; }

private:
    std::size_t mMost;
    std::size_t mUsed = 0;
    bool mOver = false;
};

}  // namespace faq
