#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file_failure.h"
#include "file_stream.h"

namespace compare {

// What the selection window hands to a run: the two paths as listed, the
// range texts as typed and the two options.
struct CompareRequest {
    std::string BasePath;
    std::string OtherPath;
    std::string FromText;
    std::string ToText;
    bool Smart = false;
    bool Reverse = false;
};

// The request choosing a base file sets up: the whole base file, from
// "00000000" to its length in eight hex digits, with both options off.
CompareRequest DefaultRequest(std::string basePath, std::string otherPath, std::uint64_t baseLength);

// Receives the reported bytes in order; false stops the run (a full list).
class ResultSink {
public:
    virtual ~ResultSink() = default;
    virtual bool AddLine(std::uint32_t offset, std::uint8_t byte) = 0;
};

enum class RunStatus { Running, Finished, RangeError, FileError };

// One comparison: Start opens both files and checks the range, then Step
// walks both files forward in slices, so a caller can stay responsive and
// stop between slices.
class CompareRun {
public:
    explicit CompareRun(std::size_t bufferSize = FileStream::kDefaultBufferSize) : mBufferSize(bufferSize) {}

    RunStatus Start(const CompareRequest& request);

    // Runs up to budget rounds of the comparison.
    RunStatus Step(ResultSink& sink, std::uint64_t budget);

    RunStatus Status() const { return mStatus; }
    // The file that failed and why, after FileError.
    const orbelin::FileFailure& Failure() const { return mFailure; }

    std::uint64_t BaseLength() const { return mBaseLength; }
    std::uint64_t OtherLength() const { return mOtherLength; }
    std::uint32_t RangeStart() const { return mRangeStart; }
    std::uint32_t RangeEnd() const { return mRangeEnd; }

    std::uint64_t Rounds() const { return mRounds; }
    std::uint64_t RoundsDone() const { return mRounds - mRemaining; }

    // True when the sink refused a line and the run ended early.
    bool Truncated() const { return mTruncated; }
    // The offset of the line the sink refused, when Truncated().
    std::uint32_t StoppedAt() const { return mStoppedAt; }

    // True when the range ends at FFFFFFFF, the furthest a range can reach,
    // and both files hold bytes from there on: those were never compared.
    // An end typed below the limit was chosen, so it leaves nothing out.
    bool LeftOutPastLimit() const { return mLeftOutPastLimit; }

    // The closing lines name the shorter file as the request listed it.
    bool LengthsDiffer() const { return mBaseLength != mOtherLength; }
    const std::string& ShorterPath() const { return mBaseLength < mOtherLength ? mBasePath : mOtherPath; }

private:
    // Closes both files and settles the status.
    RunStatus End(RunStatus status);

    std::size_t mBufferSize;
    FileStream mBase;
    FileStream mOther;
    std::string mBasePath;
    std::string mOtherPath;
    std::uint64_t mBaseLength = 0;
    std::uint64_t mOtherLength = 0;
    bool mSmart = false;
    bool mReverse = false;
    std::uint32_t mRangeStart = 0;
    std::uint32_t mRangeEnd = 0;
    std::uint64_t mBasePos = 0;
    std::uint64_t mOtherPos = 0;
    std::uint64_t mRounds = 0;
    std::uint64_t mRemaining = 0;
    bool mTruncated = false;
    std::uint32_t mStoppedAt = 0;
    bool mLeftOutPastLimit = false;
    RunStatus mStatus = RunStatus::Finished;
    orbelin::FileFailure mFailure;
};

// The lines after the reported bytes when the files' lengths differ: an
// empty line, "EOF met in " and the shorter file's path as listed; none when
// the lengths are equal.
std::vector<std::string> ClosingLines(const CompareRun& run);

// A whole run at once: Start, then Step to the end.
RunStatus CompareFiles(const CompareRequest& request, ResultSink& sink, CompareRun& run);

// What a finished run left uncompared, so that its lines are not taken for
// the whole answer: nothing; the rest of the range, when the list was full
// (StoppedAt() says where); or the bytes past offset FFFFFFFE
// (LeftOutPastLimit()). A run cut short at the list's limit never reached
// the range's end, so a full list is the one to tell.
enum class LeftOut { Nothing, ListFull, PastLimit };
LeftOut WhatWasLeftOut(const CompareRun& run);

// compare-list's words for LeftOut::PastLimit: which offsets were compared
// and that the rest was not. The window builds its own, in the user's
// language.
std::string PastLimitNotice(const CompareRun& run);

}  // namespace compare
