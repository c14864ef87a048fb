#include "pager.h"

#include <algorithm>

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

class CountingSink final : public RowSink {
public:
    void AddRow(ListedRow) override { ++Rows; }
    std::int64_t Rows = 0;
};

}  // namespace

Pager::Trial Pager::TryPage(std::uint32_t start, std::int16_t rows) {
    DecoderState& s = mDecoder.State();
    const std::int16_t visibleRows = s.VisibleRows;
    const std::uint32_t nextPageStart = s.NextPageStart;
    const std::int64_t rowCount = s.RowCount;
    s.VisibleRows = rows;
    CountingSink sink;
    mDecoder.ListPage(start, sink);
    Trial trial;
    trial.Rows = sink.Rows;
    // The driver returns without setting NextPageStart on these two.
    trial.RanIntoEnd = s.CurrentPos > static_cast<std::int64_t>(s.FileLength) || s.OperandText == "!";
    trial.Next = s.NextPageStart;
    s.VisibleRows = visibleRows;
    s.NextPageStart = nextPageStart;
    s.RowCount = rowCount;
    return trial;
}

std::uint32_t Pager::FindStartBefore(std::uint32_t target, bool toEnd) {
    if (target == 0) return 0;
    const std::int64_t pageRows = std::max<std::int16_t>(mDecoder.State().VisibleRows, 1);
    const std::uint32_t low = target > kReach ? target - kReach : 0;

    // For each start in [low, target): the listing's next row start after one
    // row, and whether it steps onto the target, with how many rows.
    struct Step {
        std::uint32_t Next = 0;
        std::int64_t RowsToTarget = 0;
        bool Lands = false;
    };
    std::vector<Step> steps(target - low);
    auto lands = [&](std::uint32_t at) { return at < target && at >= low && steps[at - low].Lands; };
    for (std::uint32_t at = target; at-- > low;) {
        Step& step = steps[at - low];
        const Trial trial = TryPage(at, 1);
        if (trial.Rows == 0 && trial.RanIntoEnd) {
            // No row from here on: for End, the target itself.
            step.Lands = toEnd;
        } else if (trial.Rows == 1 && !trial.RanIntoEnd) {
            step.Next = trial.Next;
            if (trial.Next == target || (toEnd && trial.Next > target)) {
                step.Lands = true;
                step.RowsToTarget = 1;
            } else if (lands(trial.Next)) {
                step.Lands = true;
                step.RowsToTarget = steps[trial.Next - low].RowsToTarget + 1;
            }
        }
    }
    auto candidate = [&](std::uint32_t at) {
        const Step& step = steps[at - low];
        return step.Lands && step.RowsToTarget > 0 &&
               (step.RowsToTarget == pageRows || (step.RowsToTarget < pageRows && target - at >= kByteWindow));
    };
    auto verify = [&](std::uint32_t at) {
        const Trial trial = TryPage(at, static_cast<std::int16_t>(pageRows));
        if (!toEnd) return !trial.RanIntoEnd && trial.Next == target;
        if (trial.Rows == 0) return false;
        if (trial.RanIntoEnd || trial.Next >= target) return true;
        // The page was cut before the end: nothing may be listed after it.
        const Trial rest = TryPage(trial.Next, 1);
        return rest.Rows == 0 && rest.RanIntoEnd;
    };

    // The continuous listing from further back, its row starts within reach.
    std::vector<std::uint32_t> stream;
    std::uint32_t at = low > kLeadIn ? low - kLeadIn : 0;
    bool landed = false;
    while (at < target) {
        if (at >= low) {
            stream.push_back(at);
            if (steps[at - low].Lands) {
                landed = true;
                break;
            }
            if (steps[at - low].Next <= at) break;
            at = steps[at - low].Next;
            continue;
        }
        const Trial trial = TryPage(at, 1);
        if (trial.Rows != 1 || trial.RanIntoEnd || trial.Next <= at) break;
        at = trial.Next;
    }
    if (landed) {
        // Its row starts on to the target.
        if (steps[stream.back() - low].RowsToTarget == 0) {
            // End: no row from there on.
            stream.pop_back();
        } else {
            for (std::uint32_t start = steps[stream.back() - low].Next;
                 lands(start) && steps[start - low].RowsToTarget > 0; start = steps[start - low].Next) {
                stream.push_back(start);
            }
        }
        // 1. Its start a whole page before the target.
        for (const std::uint32_t start : stream) {
            if (candidate(start) && verify(start)) return start;
        }
        // 2. Too few rows between the file's start and the target.
        if (!stream.empty() && stream.front() == 0 && steps[0].RowsToTarget < pageRows) return 0;
    }
    // 3. The nearest start from which the listing falls into step.
    for (std::uint32_t start = target; start-- > low;) {
        if (candidate(start) && verify(start)) return start;
    }
    // 4. Nothing falls into step at the target: the stream's page that ends
    // with its row across the target (or, where the byte window cuts pages
    // short of rows, the furthest back that still reaches that row), or its
    // first page.
    if (stream.empty()) return low;
    const std::size_t last = stream.size() - 1;
    const std::uint32_t across = steps[stream[last] - low].Next;
    const std::size_t rowsBack = static_cast<std::size_t>(pageRows - 1);
    for (std::size_t i = last >= rowsBack ? last - rowsBack : 0; i < last && across > stream[last]; ++i) {
        const Trial trial = TryPage(stream[i], static_cast<std::int16_t>(pageRows));
        if (!trial.RanIntoEnd && trial.Next >= across) return stream[i];
    }
    return stream[last >= rowsBack ? last - rowsBack : 0];
}

std::uint32_t Pager::ResyncStart(std::uint32_t current) { return FindStartBefore(current, false); }

std::uint32_t Pager::LastPageStart() { return FindStartBefore(mDecoder.State().FileLength, true); }

std::uint32_t Pager::RowBeforeStart(std::uint32_t current) {
    std::int16_t& visibleRows = mDecoder.State().VisibleRows;
    const std::int16_t pageRows = visibleRows;
    visibleRows = 1;
    const std::uint32_t start = FindStartBefore(current, false);
    visibleRows = pageRows;
    return start;
}

void Pager::ShowFrom(std::uint32_t start, RowSink& sink) {
    mDecoder.State().NextPageStart = start;
    mDecoder.NextPage(sink);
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
    DecoderState& s = mDecoder.State();
    mDecoder.ListPage(s.PageStart, sink);
    mShown = static_cast<std::uint32_t>(s.PageStart);
    mHistory.clear();
}

void Pager::NextPage(RowSink& sink) {
    const std::uint32_t from = mShown;
    mDecoder.NextPage(sink);
    mShown = static_cast<std::uint32_t>(mDecoder.State().PageStart);
    if (mShown > from) {
        Remember(from);
    } else if (mShown < from) {
        mHistory.clear();
    }
}

void Pager::FirstPage(RowSink& sink) {
    mDecoder.FirstPage(sink);
    mShown = 0;
    mHistory.clear();
}

void Pager::GoTo(std::uint32_t offset, RowSink& sink) {
    mHistory.clear();
    ShowFrom(offset, sink);
}

void Pager::PreviousPage(RowSink& sink) {
    const std::uint32_t current = mShown;
    if (current >= mDecoder.State().FileLength && current > 0) {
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
