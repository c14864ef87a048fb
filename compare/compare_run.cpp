#include "compare_run.h"

#include <algorithm>
#include <utility>

#include "byte_scan.h"
#include "hex_text.h"
#include "offset_range.h"

namespace compare {

using orbelin::OffsetText;

CompareRequest DefaultRequest(std::string basePath, std::string otherPath, std::uint64_t baseLength) {
    CompareRequest request;
    request.BasePath = std::move(basePath);
    request.OtherPath = std::move(otherPath);
    request.FromText = "00000000";
    request.ToText = DefaultRangeEnd(baseLength);
    return request;
}

RunStatus CompareRun::End(RunStatus status) {
    mBase.Close();
    mOther.Close();
    return mStatus = status;
}

RunStatus CompareRun::Start(const CompareRequest& request) {
    mBasePath = request.BasePath;
    mOtherPath = request.OtherPath;
    mSmart = request.Smart;
    mReverse = request.Reverse;
    mTruncated = false;
    mStoppedAt = 0;
    mLeftOutPastLimit = false;
    mFailure = {};
    mRounds = mRemaining = 0;
    mBaseLength = mOtherLength = 0;

    if (!mBase.Open(mBasePath, mFailure, mBufferSize)) return End(RunStatus::FileError);
    if (!mOther.Open(mOtherPath, mFailure, mBufferSize)) return End(RunStatus::FileError);
    mBaseLength = mBase.Length();
    mOtherLength = mOther.Length();

    std::uint32_t start = 0;
    std::uint32_t end = 0;
    const bool fits = ReadHexOffset(request.FromText, start) && ReadHexOffset(request.ToText, end);
    if (!fits || start > end || (start > mBaseLength && start > mOtherLength)) {
        mRangeStart = start;
        mRangeEnd = end;
        return End(RunStatus::RangeError);
    }
    // The shorter length is then below the typed end, so it fits in 32 bits.
    if (end > mBaseLength || end > mOtherLength) end = static_cast<std::uint32_t>(std::min(mBaseLength, mOtherLength));
    mRangeStart = start;
    mRangeEnd = end;
    // Offset FFFFFFFF and beyond cannot be reached: the end is exclusive.
    mLeftOutPastLimit = end == UINT32_MAX && std::min(mBaseLength, mOtherLength) > UINT32_MAX;

    mBasePos = mOtherPos = start;
    mRounds = mRemaining = end > start ? end - start : 0;
    mStatus = RunStatus::Running;
    if (mRemaining == 0) return End(RunStatus::Finished);
    return mStatus;
}

// In plain mode both positions move together. In smart mode a reported pair
// moves only the other file, so the base position can lag behind; it never
// passes the other, and both stay below the range end.
RunStatus CompareRun::Step(ResultSink& sink, std::uint64_t budget) {
    if (mStatus != RunStatus::Running) return mStatus;
    while (mRemaining > 0 && budget > 0) {
        std::size_t baseAvailable = 0;
        std::size_t otherAvailable = 0;
        const std::uint8_t* base = mBase.At(mBasePos, baseAvailable, mFailure);
        if (base == nullptr) return End(RunStatus::FileError);
        const std::uint8_t* other = mOther.At(mOtherPos, otherAvailable, mFailure);
        if (other == nullptr) return End(RunStatus::FileError);

        const auto span =
            static_cast<std::size_t>(std::min<std::uint64_t>({baseAvailable, otherAvailable, mRemaining, budget}));
        // Pairs that are not reported move both positions on.
        const std::size_t quiet = mReverse ? FirstEqual(base, other, span) : FirstDifference(base, other, span);
        mBasePos += quiet;
        mOtherPos += quiet;
        mRemaining -= quiet;
        budget -= quiet;
        if (quiet == span) continue;

        // A burst of reported pairs, taken without going back to the scan.
        // Smart mode holds the base byte while the other file runs on.
        const std::uint8_t baseByte = base[quiet];
        std::size_t i = quiet;
        do {
            const auto offset = static_cast<std::uint32_t>((mSmart ? mOtherPos : mBasePos) + (i - quiet));
            if (!sink.AddLine(offset, mSmart ? other[i] : base[i])) {
                mTruncated = true;
                mStoppedAt = offset;
                return End(RunStatus::Finished);
            }
            ++i;
        } while (i < span && ((mSmart ? baseByte : base[i]) == other[i]) == mReverse);
        const std::size_t reported = i - quiet;
        if (!mSmart) mBasePos += reported;
        mOtherPos += reported;
        mRemaining -= reported;
        budget -= reported;
    }
    return mRemaining == 0 ? End(RunStatus::Finished) : mStatus;
}

std::vector<std::string> ClosingLines(const CompareRun& run) {
    if (!run.LengthsDiffer()) return {};
    return {std::string(), "EOF met in ", run.ShorterPath()};
}

RunStatus CompareFiles(const CompareRequest& request, ResultSink& sink, CompareRun& run) {
    RunStatus status = run.Start(request);
    while (status == RunStatus::Running) status = run.Step(sink, UINT64_MAX);
    return status;
}

std::string PastLimitNotice(const CompareRun& run) {
    const std::string lastReachable = OffsetText(UINT32_MAX - 1);
    std::string compared = "no offsets were compared";
    if (run.RangeStart() < run.RangeEnd()) {
        compared = "only offsets " + OffsetText(run.RangeStart()) + " to " + lastReachable + " were compared";
    }
    return "Both files go on past offset " + lastReachable + ", but a range cannot end beyond FFFFFFFF: " + compared +
           ", and the bytes from offset " + OffsetText(UINT32_MAX) + " on were not.";
}

LeftOut WhatWasLeftOut(const CompareRun& run) {
    if (run.Truncated()) return LeftOut::ListFull;
    if (run.LeftOutPastLimit()) return LeftOut::PastLimit;
    return LeftOut::Nothing;
}

}  // namespace compare
