/*
 * Drives the listing over the one DecoderState. Each pass of RunListing steps CurrentPos past the
 * last instruction and puts the opcode's digits in BytesText. It then hands off to the row decoder
 * chosen by the opcode's high digit, which fills the mnemonic, the operands and FetchCount. The
 * page shown, the whole listing and a trial page differ only in their limits and sink, and only
 * the first two record where the next page starts.
 */
#include "decoder.h"

#include <utility>

#include "hex_text.h"

namespace dravel {

Decoder::Decoder() {
    // Row texts are rebuilt per instruction; keep their buffers.
    mState.BytesText.reserve(64);
    mState.MnemonicText.reserve(32);
    mState.OperandText.reserve(96);
    mState.HexScratch.reserve(16);
    mState.SavedOperandText.reserve(96);
}

void Decoder::SetFileData(std::vector<std::uint8_t> bytes) {
    mState.FileData.Assign(std::move(bytes));
    mState.FileLength = static_cast<std::uint32_t>(mState.FileData.Length());
}

bool Decoder::OpenFile(const std::string& path, std::size_t windowSize, orbelin::FileFailure& failure) {
    if (!mState.FileData.Open(path, windowSize, failure)) return false;
    mState.FileLength = static_cast<std::uint32_t>(mState.FileData.Length());
    return true;
}

void Decoder::FillRegisterTables() {
    mState.Reg32Names = kReg32Names;
    mState.Reg16Names = kReg16Names;
    mState.Reg8Names = kReg8Names;
    mState.SegRegNames = kSegRegNames;
    mState.MmxRegNames = kMmxRegNames;
    mState.CtrlRegNames = kCtrlRegNames;
    mState.DebugRegNames = kDebugRegNames;
}

void Decoder::DecodeOpcode() {
    // BytesText holds only the opcode's two digits here, so its first character is the high digit:
    // opcode 8B goes to DecodeRow8, and F or any value outside 0..E falls to DecodeRowF.
    switch (orbelin::HexDigitValue(mState.BytesText[0])) {
        case 0x0: DecodeRow0(); break;
        case 0x1: DecodeRow1(); break;
        case 0x2: DecodeRow2(); break;
        case 0x3: DecodeRow3(); break;
        case 0x4: DecodeRow4(); break;
        case 0x5: DecodeRow5(); break;
        case 0x6: DecodeRow6(); break;
        case 0x7: DecodeRow7(); break;
        case 0x8: DecodeRow8(); break;
        case 0x9: DecodeRow9(); break;
        case 0xA: DecodeRowA(); break;
        case 0xB: DecodeRowB(); break;
        case 0xC: DecodeRowC(); break;
        case 0xD: DecodeRowD(); break;
        case 0xE: DecodeRowE(); break;
        default: DecodeRowF(); break;
    }
}

template <bool kPaged>
TrialPage Decoder::RunListing(std::int64_t start, std::int64_t rowLimit, std::int64_t& rowCount, RowSink& sink) {
    DecoderState& s = mState;
    // With CurrentPos at start and FetchCount 0, the first step lands on position start + 1, the
    // 1-based position of offset start.
    s.FetchCount = 0;
    s.CurrentPos = start;
    rowCount = 0;
    TrialPage page;
    for (;;) {
        // The byte window: nothing starts once the previous instruction began 1000 bytes in.
        if (kPaged && s.CurrentPos >= start + 1000) break;
        // Steps past the opcode and the bytes the last decoder took: an opcode at 5 with
        // FetchCount 2 puts the next opcode at 8.
        s.CurrentPos += 1 + s.FetchCount;
        s.FetchCount = 0;
        s.MnemonicText.clear();
        // Past FileLength the data ended between instructions, and Next stays at its default,
        // which ListPage and ListAll then ignore.
        if (s.CurrentPos > static_cast<std::int64_t>(s.FileLength)) {
            page.Rows = rowCount;
            page.RanIntoEnd = true;
            return page;
        }
        s.BytesText.clear();
        orbelin::AppendHexByte(s.BytesText, ByteAt(s.CurrentPos));
        DecodeOpcode();
        if (s.OperandText.size() == 1 && s.OperandText[0] == '!') {
            page.Rows = rowCount;
            page.RanIntoEnd = true;
            return page;
        }
        // The next step still skips whatever this decoder took, so unrecognised bytes list no row
        // and are not read again.
        if (s.MnemonicText.empty()) continue;
        ++rowCount;
        sink.AddRow(ListedRow(s));
        // The grid holds RowCount + 1 rows, the header included.
        if (kPaged && rowCount + 1 >= rowLimit + 1) break;
    }
    page.Rows = rowCount;
    // The last opcode's 1-based position plus the bytes it took equals the 0-based offset of the
    // following instruction, the form start takes.
    page.Next = static_cast<std::uint32_t>(s.CurrentPos + s.FetchCount);
    return page;
}

namespace {

// A trial page keeps no rows.
class DiscardingSink final : public RowSink {
public:
    void AddRow(ListedRow) override {}
};

}  // namespace

void Decoder::ListPage(std::int64_t start, RowSink& sink) {
    const TrialPage page = RunListing<true>(start, mState.VisibleRows, mState.RowCount, sink);
    if (!page.RanIntoEnd) mState.NextPageStart = page.Next;
}

void Decoder::ListAll(std::int64_t start, RowSink& sink) {
    const TrialPage page = RunListing<false>(start, 0, mState.RowCount, sink);
    if (!page.RanIntoEnd) mState.NextPageStart = page.Next;
}

TrialPage Decoder::TryPage(std::int64_t start, std::int16_t rows) {
    std::int64_t rowCount = 0;
    DiscardingSink sink;
    // The local rowCount leaves RowCount and NextPageStart untouched; only the returned page tells
    // how far the trial got.
    return RunListing<true>(start, rows, rowCount, sink);
}

void Decoder::NextPage(RowSink& sink) {
    mState.PageStart = mState.NextPageStart;
    ListPage(mState.PageStart, sink);
}

void Decoder::FirstPage(RowSink& sink) {
    mState.NextPageStart = 0;
    mState.PageStart = 0;
    ListPage(mState.PageStart, sink);
}

}  // namespace dravel
