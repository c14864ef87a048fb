#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "instruction_set.h"

namespace dravel {

// Paging beyond keys a and q: go to an offset, page back, the last page, in
// either instruction set. Every page is still ListPage from a start; the pager only chooses the start and
// keeps the starts of the pages paged through.
//
// Page back shows the page that was shown before the current one when the
// user paged forward to here with NextPage. Without one (after a go-to, End,
// or more pages back than are kept) it resyncs: it looks for a start S before
// the current start C from which ListPage falls into step exactly at C, that
// is, sets NextPageStart to C after a whole page, so that key a from there
// shows the current page again. The candidates, in order:
//   1. the continuous listing from 1 KiB before the reach (decoding from far
//      enough back falls into the code's own step): its start VisibleRows rows
//      before C, if it steps onto C;
//   2. if that listing began at offset 0 and steps onto C with fewer than
//      VisibleRows rows before it: 0, the first page;
//   3. the nearest S below C from which the listing steps onto C after a whole
//      page;
//   4. none: the page of that continuous listing whose last row runs across
//      C (from offset 0 when fewer rows lie before it).
// A whole page is VisibleRows rows, or as many as the page's 1000-byte window
// lets it hold. The reach is the bytes one page can cover: ListPage starts no
// instruction 1000 bytes or more past its start. End is the same search with the end of
// the data in place of C: the page whose rows run up to the data's last row.
class Pager {
public:
    // Page starts kept for page back: 4 bytes each, 256 KiB at most. When
    // full, the older half is dropped, so the last 32768 pages at least are
    // always kept.
    static constexpr std::size_t kHistoryPages = 65536;

    explicit Pager(InstructionSet& set) : mSet(set) {}

    // The window's first listing at start-up: ListPage from PageStart.
    void StartPage(RowSink& sink);
    // Key a and key q, as the decoder does them.
    void NextPage(RowSink& sink);
    void FirstPage(RowSink& sink);
    // The page from offset, as if paged there: PageStart and NextPageStart follow.
    // An offset at or past the end of the data is the caller's to refuse.
    void GoTo(std::uint32_t offset, RowSink& sink);
    void PreviousPage(RowSink& sink);
    // The page from start after a switch of instruction set: as GoTo, but the
    // history made earlier in this set is kept for page back.
    void Resume(std::uint32_t start, RowSink& sink);
    void LastPage(RowSink& sink);

    // Offset of the first instruction of the page shown.
    std::uint32_t ShownStart() const { return mShown; }
    // The start page back resyncs to from current, as described above; the
    // decoder's paging fields are left as they were.
    std::uint32_t ResyncStart(std::uint32_t current);
    // The start of the last page of the data.
    std::uint32_t LastPageStart();
    // The start one row before current: the same search as page back's for a
    // page of one row, so that the listing from there falls into step at current.
    std::uint32_t RowBeforeStart(std::uint32_t current);

    std::size_t HistoryPages() const { return mHistory.size(); }
    // Bytes the history holds now; never more than kHistoryPages starts.
    std::size_t HistoryBytes() const { return mHistory.capacity() * sizeof(std::uint32_t); }

private:
    // pageRows: the rows of a whole page for the search.
    std::uint32_t FindStartBefore(std::uint32_t target, bool toEnd, std::int16_t pageRows);
    // Lists the page from start as key a would: PageStart and NextPageStart follow.
    void ShowFrom(std::uint32_t start, RowSink& sink);
    void Remember(std::uint32_t start);

    InstructionSet& mSet;
    std::uint32_t mShown = 0;
    // Starts of the pages paged forward from, the newest last.
    std::vector<std::uint32_t> mHistory;
};

}  // namespace dravel
