#pragma once

#include <cstdint>
#include <string_view>

#include "decoder_state.h"

namespace dravel {

// The texts of a row a set keeps apart from the decoder state.
struct RowTexts {
    std::uint32_t Offset = 0;
    std::uint32_t Length = 0;
    std::string_view Bytes, Mnemonic, Operands;
};

// One listed row as a set hands it on: a view of the period decoder's texts
// or of a set's own, valid during AddRow only. Nothing is copied until a
// sink asks for it; two pointers, so it travels in registers.
class ListedRow {
public:
    explicit ListedRow(const DecoderState& state) : mState(&state) {}
    explicit ListedRow(const RowTexts& texts) : mTexts(&texts) {}

    std::uint32_t Offset() const {
        return mState != nullptr ? static_cast<std::uint32_t>(mState->CurrentPos - 1) : mTexts->Offset;
    }
    std::string_view Bytes() const { return mState != nullptr ? mState->BytesText : mTexts->Bytes; }
    std::string_view Mnemonic() const { return mState != nullptr ? mState->MnemonicText : mTexts->Mnemonic; }
    std::string_view Operands() const { return mState != nullptr ? mState->OperandText : mTexts->Operands; }
    // How far the listing moves on, FetchCount + 1 in the period set: more
    // than Bytes shows where a displacement cut off by the end of the data is
    // still counted.
    std::uint32_t Length() const {
        return mState != nullptr ? static_cast<std::uint32_t>(mState->FetchCount + 1) : mTexts->Length;
    }

private:
    const DecoderState* mState = nullptr;
    const RowTexts* mTexts = nullptr;
};

// Receives each listed row, in file order.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void AddRow(ListedRow row) = 0;
};

// How a page listed on trial ended.
struct TrialPage {
    std::int64_t Rows = 0;
    // The data ended, or an instruction ran past it: no next start then.
    bool RanIntoEnd = false;
    // Where the next page would start, when it did not run into the end.
    std::uint32_t Next = 0;
};

// An instruction set the listing can be made in: the period one (Decoder)
// or the full one. Both page over the same DecoderState, whose file and
// paging fields (PageStart, NextPageStart, VisibleRows) they share.
class InstructionSet {
public:
    virtual ~InstructionSet() = default;

    virtual DecoderState& State() = 0;

    // A page from start: at most VisibleRows rows (at least one) and no
    // instruction started 1000 bytes or more past start; NextPageStart
    // follows unless the page runs into the end.
    virtual void ListPage(std::int64_t start, RowSink& sink) = 0;
    // ListPage's rows with neither the row limit nor the byte window.
    virtual void ListAll(std::int64_t start, RowSink& sink) = 0;
    // ListPage from start with rows for VisibleRows, counting rows only and
    // leaving the shown page's fields (PageStart, NextPageStart, RowCount,
    // VisibleRows) as they are.
    virtual TrialPage TryPage(std::int64_t start, std::int16_t rows) = 0;

    // Key a and key q.
    virtual void NextPage(RowSink& sink) {
        State().PageStart = State().NextPageStart;
        ListPage(State().PageStart, sink);
    }
    virtual void FirstPage(RowSink& sink) {
        State().NextPageStart = 0;
        State().PageStart = 0;
        ListPage(State().PageStart, sink);
    }
};

}  // namespace dravel
