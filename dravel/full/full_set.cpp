#include "full_set.h"

#include <algorithm>

#include "full_formatter.h"
#include "hex_text.h"
#include "period_alike.h"

namespace dravel {

namespace {

constexpr std::string_view kReserved = "[Reserved]";

bool IsRepOrLock(std::uint8_t byte) { return byte == 0xF0 || byte == 0xF2 || byte == 0xF3; }

}  // namespace

FullSet::FullSet(Decoder& period) : mPeriod(period) {
    ZydisDecoderInit(&mZydis, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32);
    mBytesText.reserve(2 * kMaxLength);
    mMnemonic.reserve(32);
    mOperandText.reserve(96);
}

std::uint32_t FullSet::PeriodRow(std::uint32_t offset, std::uint32_t available) {
    DecoderState& s = mPeriod.State();
    s.CurrentPos = std::int64_t{offset} + 1;
    s.FetchCount = 0;
    s.MnemonicText.clear();
    s.BytesText.clear();
    orbelin::AppendHexByte(s.BytesText, mPeriod.ByteAt(s.CurrentPos));
    mPeriod.DecodeOpcode();
    const bool cut = s.OperandText.size() == 1 && s.OperandText[0] == '!';
    // Past the data the period set reads some bytes as 0; the full set ends there.
    if (cut || s.MnemonicText.empty() || s.FetchCount + 1 > std::int64_t{available}) return 0;
    return static_cast<std::uint32_t>(s.FetchCount + 1);
}

void FullSet::AddOwnRow(RowSink& sink, std::uint32_t offset, std::string_view mnemonic, std::string_view operands,
                        std::uint32_t length) {
    mRow.Offset = offset;
    mRow.Length = length;
    mRow.Bytes = mBytesText;
    mRow.Mnemonic = mnemonic;
    mRow.Operands = operands;
    sink.AddRow(ListedRow(mRow));
}

bool FullSet::WholeInstruction(std::size_t count, std::uint32_t length) {
    ZydisDecodedInstruction instruction;
    return ZYAN_SUCCESS(ZydisDecoderDecodeInstruction(&mZydis, nullptr, mBytes, count, &instruction)) &&
           instruction.length == length;
}

std::uint32_t FullSet::ListInstruction(std::uint32_t offset, RowSink* sink) {
    const DecoderState& s = mPeriod.State();
    const std::uint32_t available = s.FileLength - offset;
    const std::size_t count = std::min<std::size_t>(available, kMaxLength);
    // The opcode and ModRM bytes choose the period set's path; the rest are read for Zydis only.
    const std::size_t choosing = std::min<std::size_t>(count, 3);
    for (std::size_t i = 0; i < choosing; ++i) mBytes[i] = mPeriod.ByteAt(std::int64_t{offset} + 1 + i);
    bool readAll = false;
    auto readRest = [&] {
        for (std::size_t i = choosing; i < count; ++i) mBytes[i] = mPeriod.ByteAt(std::int64_t{offset} + 1 + i);
        readAll = true;
    };

    // call and jmp with a 32-bit displacement, a good part of real code: the
    // period's row but for the target, written here without Zydis.
    if ((mBytes[0] == 0xE8 || mBytes[0] == 0xE9) && count >= 5) {
        for (std::size_t i = choosing; i < 5; ++i) mBytes[i] = mPeriod.ByteAt(std::int64_t{offset} + 1 + i);
        const std::uint32_t displacement = mBytes[1] | (std::uint32_t{mBytes[2]} << 8) |
                                           (std::uint32_t{mBytes[3]} << 16) | (std::uint32_t{mBytes[4]} << 24);
        mBytesText.clear();
        for (std::size_t i = 0; i < 5; ++i) orbelin::AppendHexByte(mBytesText, mBytes[i]);
        mOperandText.clear();
        orbelin::AppendHex32(mOperandText, offset + 5 + displacement);
        if (sink != nullptr) {
            AddOwnRow(*sink, offset, mBytes[0] == 0xE8 ? "call" : "jmp", mOperandText, 5);
        }
        return 5;
    }
    if (PeriodDecodesAlike(mBytes, choosing)) {
        if (count < kMaxLength) readRest();
        const std::uint32_t length = PeriodRow(offset, available);
        // Near the end the period set counts a displacement cut by it as if it
        // were there: its row only when the whole instruction is in the data.
        if (length != 0 && (count == kMaxLength || WholeInstruction(count, length))) {
            if (sink != nullptr) sink->AddRow(ListedRow(s));
            return length;
        }
    }
    if (!readAll) readRest();
    ZydisDecoderContext context;
    const ZyanStatus status = ZydisDecoderDecodeInstruction(&mZydis, &context, mBytes, count, &mInstruction);
    if (status == ZYDIS_STATUS_NO_MORE_DATA) return 0;
    mBytesText.clear();
    mMnemonic.clear();
    mOperandText.clear();
    if (!ZYAN_SUCCESS(status)) {
        // No processor decodes it: one byte, so the listing is back in step at once.
        orbelin::AppendHexByte(mBytesText, mBytes[0]);
        if (sink != nullptr) AddOwnRow(*sink, offset, kReserved, mOperandText, 1);
        return 1;
    }
    const std::uint32_t length = mInstruction.length;
    // lock or rep before an instruction the period set knows: its row with the prefix's word.
    if (mInstruction.raw.prefix_count == 1 && IsRepOrLock(mBytes[0]) &&
        (mInstruction.attributes &
         (ZYDIS_ATTRIB_HAS_LOCK | ZYDIS_ATTRIB_HAS_REP | ZYDIS_ATTRIB_HAS_REPE | ZYDIS_ATTRIB_HAS_REPNE)) != 0 &&
        PeriodDecodesAlike(mBytes + 1, count - 1) && PeriodRow(offset + 1, available - 1) + 1 == length) {
        FormatMnemonic(mInstruction, mMnemonic);
        mMnemonic.resize(mMnemonic.rfind(' ') + 1);
        mMnemonic += s.MnemonicText;
        orbelin::AppendHexByte(mBytesText, mBytes[0]);
        mBytesText += s.BytesText;
        if (sink != nullptr) AddOwnRow(*sink, offset, mMnemonic, s.OperandText, length);
        return length;
    }
    for (std::uint32_t i = 0; i < length; ++i) orbelin::AppendHexByte(mBytesText, mBytes[i]);
    if (sink != nullptr) {
        // The operands shown come first; a string instruction shows some it implies.
        const ZyanU8 shown =
            mInstruction.operand_count_visible != 0 ? mInstruction.operand_count_visible : mInstruction.operand_count;
        ZydisDecoderDecodeOperands(&mZydis, &context, &mInstruction, mOperands, shown);
        FormatMnemonic(mInstruction, mMnemonic);
        FormatOperands(mInstruction, mOperands, offset, mOperandText);
        AddOwnRow(*sink, offset, mMnemonic, mOperandText, length);
    }
    return length;
}

template <bool kPaged>
TrialPage FullSet::RunListing(std::int64_t start, std::int64_t rowLimit, std::int64_t& rowCount, RowSink* sink) {
    const std::int64_t fileLength = mPeriod.State().FileLength;
    // 1-based position of the instruction and the bytes after its first, as the period driver counts.
    std::int64_t pos = start;
    std::int64_t fetch = 0;
    rowCount = 0;
    TrialPage page;
    for (;;) {
        if (kPaged && pos >= start + 1000) break;
        pos += 1 + fetch;
        fetch = 0;
        if (pos > fileLength) {
            page.RanIntoEnd = true;
            break;
        }
        const std::uint32_t length = ListInstruction(static_cast<std::uint32_t>(pos - 1), sink);
        if (length == 0) {
            page.RanIntoEnd = true;
            break;
        }
        fetch = length - 1;
        ++rowCount;
        if (kPaged && rowCount >= rowLimit) break;
    }
    page.Rows = rowCount;
    if (!page.RanIntoEnd) page.Next = static_cast<std::uint32_t>(pos + fetch);
    return page;
}

void FullSet::ListPage(std::int64_t start, RowSink& sink) {
    DecoderState& s = State();
    const TrialPage page = RunListing<true>(start, s.VisibleRows, s.RowCount, &sink);
    if (!page.RanIntoEnd) s.NextPageStart = page.Next;
}

void FullSet::ListAll(std::int64_t start, RowSink& sink) {
    DecoderState& s = State();
    RunListing<false>(start, 0, s.RowCount, &sink);
}

TrialPage FullSet::TryPage(std::int64_t start, std::int16_t rows) {
    std::int64_t rowCount = 0;
    // Rows are counted, not written.
    return RunListing<true>(start, rows, rowCount, nullptr);
}

}  // namespace dravel
