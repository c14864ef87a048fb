#include "pager.h"

#include <algorithm>
#include <optional>

namespace dravel {

namespace {

// ListPage starts no instruction 1000 bytes or more past its start, and no
// instruction is near 40 bytes long: no page from further back reaches a start.
constexpr std::uint32_t kReach = 1040;
// The continuous listing that finds the code's own step begins this much
// before the reach.
constexpr std::uint32_t kLeadIn = 1024;
// A page cut by its byte window, not by its rows, spans about this much.
constexpr std::uint32_t kByteWindow = 999;

// The search behind FindStartBefore, its steps named as the class comment
// lists them. Every trial page goes through the instruction set, which
// leaves the shown page's fields alone.
class StartSearch {
public:
    StartSearch(InstructionSet& set, std::uint32_t target, bool toEnd, std::int16_t pageRows)
        : mSet(set),
          mTarget(target),
          mToEnd(toEnd),
          mPageRows(std::max<std::int16_t>(pageRows, 1)),
          mLow(target > kReach ? target - kReach : 0),
          mSteps(target - mLow) {}

    // For each start in [low, target): the listing's next row start after one
    // row, and whether it steps onto the target, with how many rows.
    void MapSteps() {
        for (std::uint32_t at = mTarget; at-- > mLow;) {
            Step& step = StepAt(at);
            const TrialPage trial = mSet.TryPage(at, 1);
            if (trial.Rows == 0 && trial.RanIntoEnd) {
                // No row from here on: for End, the target itself.
                step.Lands = mToEnd;
            } else if (trial.Rows == 1 && !trial.RanIntoEnd) {
                step.Next = trial.Next;
                if (trial.Next == mTarget || (mToEnd && trial.Next > mTarget)) {
                    step.Lands = true;
                    step.RowsToTarget = 1;
                } else if (Lands(trial.Next)) {
                    step.Lands = true;
                    step.RowsToTarget = StepAt(trial.Next).RowsToTarget + 1;
                }
            }
        }
    }

    // The continuous listing from further back, its row starts within reach;
    // Landed tells whether it steps onto the target.
    std::vector<std::uint32_t> ContinuousListing() {
        std::vector<std::uint32_t> stream;
        std::uint32_t at = mLow > kLeadIn ? mLow - kLeadIn : 0;
        while (at < mTarget) {
            if (at >= mLow) {
                stream.push_back(at);
                if (StepAt(at).Lands) {
                    mLanded = true;
                    break;
                }
                if (StepAt(at).Next <= at) break;
                at = StepAt(at).Next;
                continue;
            }
            const TrialPage trial = mSet.TryPage(at, 1);
            if (trial.Rows != 1 || trial.RanIntoEnd || trial.Next <= at) break;
            at = trial.Next;
        }
        if (mLanded) FollowToTarget(stream);
        return stream;
    }

    bool Landed() const { return mLanded; }

    // Steps 1 and 2: the landed stream's start a whole page before the
    // target, or 0 when too few rows lie between the file's start and it.
    std::optional<std::uint32_t> StreamStart(const std::vector<std::uint32_t>& stream) {
        for (const std::uint32_t start : stream) {
            if (Candidate(start) && Verify(start)) return start;
        }
        if (!stream.empty() && stream.front() == 0 && mSteps[0].RowsToTarget < mPageRows) return 0;
        return std::nullopt;
    }

    // Step 3: the nearest start from which the listing falls into step.
    std::optional<std::uint32_t> NearestStart() {
        for (std::uint32_t start = mTarget; start-- > mLow;) {
            if (Candidate(start) && Verify(start)) return start;
        }
        return std::nullopt;
    }

    // Step 4: nothing falls into step at the target: the stream's page that
    // ends with its row across the target (or, where the byte window cuts
    // pages short of rows, the furthest back that still reaches that row),
    // or its first page.
    std::uint32_t PageAcross(const std::vector<std::uint32_t>& stream) {
        if (stream.empty()) return mLow;
        const std::size_t last = stream.size() - 1;
        const std::uint32_t across = StepAt(stream[last]).Next;
        const std::size_t rowsBack = static_cast<std::size_t>(mPageRows - 1);
        for (std::size_t i = last >= rowsBack ? last - rowsBack : 0; i < last && across > stream[last]; ++i) {
            const TrialPage trial = mSet.TryPage(stream[i], static_cast<std::int16_t>(mPageRows));
            if (!trial.RanIntoEnd && trial.Next >= across) return stream[i];
        }
        return stream[last >= rowsBack ? last - rowsBack : 0];
    }

private:
    struct Step {
        std::uint32_t Next = 0;
        std::int64_t RowsToTarget = 0;
        bool Lands = false;
    };

    Step& StepAt(std::uint32_t at) { return mSteps[at - mLow]; }
    bool Lands(std::uint32_t at) { return at < mTarget && at >= mLow && StepAt(at).Lands; }

    // The landed stream's row starts on to the target.
    void FollowToTarget(std::vector<std::uint32_t>& stream) {
        if (StepAt(stream.back()).RowsToTarget == 0) {
            // End: no row from there on.
            stream.pop_back();
            return;
        }
        for (std::uint32_t start = StepAt(stream.back()).Next; Lands(start) && StepAt(start).RowsToTarget > 0;
             start = StepAt(start).Next) {
            stream.push_back(start);
        }
    }

    bool Candidate(std::uint32_t at) {
        const Step& step = StepAt(at);
        return step.Lands && step.RowsToTarget > 0 &&
               (step.RowsToTarget == mPageRows || (step.RowsToTarget < mPageRows && mTarget - at >= kByteWindow));
    }

    // A whole page from at steps onto the target (for End: runs up to the data's last row).
    bool Verify(std::uint32_t at) {
        const TrialPage trial = mSet.TryPage(at, static_cast<std::int16_t>(mPageRows));
        if (!mToEnd) return !trial.RanIntoEnd && trial.Next == mTarget;
        if (trial.Rows == 0) return false;
        if (trial.RanIntoEnd || trial.Next >= mTarget) return true;
        // The page was cut before the end: nothing may be listed after it.
        const TrialPage rest = mSet.TryPage(trial.Next, 1);
        return rest.Rows == 0 && rest.RanIntoEnd;
    }

    InstructionSet& mSet;
    const std::uint32_t mTarget;
    const bool mToEnd;
    const std::int64_t mPageRows;
    const std::uint32_t mLow;
    std::vector<Step> mSteps;
    bool mLanded = false;
};

}  // namespace

std::uint32_t Pager::FindStartBefore(std::uint32_t target, bool toEnd, std::int16_t pageRows) {
    if (target == 0) return 0;
    StartSearch search(mSet, target, toEnd, pageRows);
    search.MapSteps();
    const std::vector<std::uint32_t> stream = search.ContinuousListing();
    if (search.Landed()) {
        if (const std::optional<std::uint32_t> start = search.StreamStart(stream)) return *start;
    }
    if (const std::optional<std::uint32_t> start = search.NearestStart()) return *start;
    return search.PageAcross(stream);
}

std::uint32_t Pager::ResyncStart(std::uint32_t current) {
    return FindStartBefore(current, false, mSet.State().VisibleRows);
}

std::uint32_t Pager::LastPageStart() {
    return FindStartBefore(mSet.State().FileLength, true, mSet.State().VisibleRows);
}

std::uint32_t Pager::RowBeforeStart(std::uint32_t current) { return FindStartBefore(current, false, 1); }

void Pager::ShowFrom(std::uint32_t start, RowSink& sink) {
    mSet.State().NextPageStart = start;
    mSet.NextPage(sink);
    mShown = start;
}

void Pager::Remember(std::uint32_t start) {
    if (mHistory.size() == kHistoryPages) {
        mHistory.erase(mHistory.begin(), mHistory.begin() + kHistoryPages / 2);
    }
    if (mHistory.capacity() < kHistoryPages && mHistory.size() == mHistory.capacity()) {
        mHistory.reserve(std::min(kHistoryPages, std::max<std::size_t>(64, mHistory.capacity() * 2)));
    }
    mHistory.push_back(start);
}

void Pager::StartPage(RowSink& sink) {
    DecoderState& s = mSet.State();
    mSet.ListPage(s.PageStart, sink);
    mShown = static_cast<std::uint32_t>(s.PageStart);
    mHistory.clear();
}

void Pager::NextPage(RowSink& sink) {
    const std::uint32_t from = mShown;
    mSet.NextPage(sink);
    mShown = static_cast<std::uint32_t>(mSet.State().PageStart);
    if (mShown > from) {
        Remember(from);
    } else if (mShown < from) {
        mHistory.clear();
    }
}

void Pager::FirstPage(RowSink& sink) {
    mSet.FirstPage(sink);
    mShown = 0;
    mHistory.clear();
}

void Pager::GoTo(std::uint32_t offset, RowSink& sink) {
    mHistory.clear();
    ShowFrom(offset, sink);
}

void Pager::Resume(std::uint32_t start, RowSink& sink) { ShowFrom(start, sink); }

void Pager::PreviousPage(RowSink& sink) {
    const std::uint32_t current = mShown;
    if (current >= mSet.State().FileLength && current > 0) {
        // The file shrank under the page shown.
        LastPage(sink);
        return;
    }
    // A start kept from before a change of file may no longer lie before the page.
    while (!mHistory.empty() && mHistory.back() >= current) mHistory.pop_back();
    std::uint32_t start = 0;
    if (!mHistory.empty()) {
        start = mHistory.back();
        mHistory.pop_back();
    } else {
        start = ResyncStart(current);
    }
    ShowFrom(start, sink);
}

void Pager::LastPage(RowSink& sink) {
    mHistory.clear();
    ShowFrom(LastPageStart(), sink);
}

}  // namespace dravel
