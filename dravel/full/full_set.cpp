/*
 * Lists 32-bit x86 code one row per instruction. A row comes from the period decoder mPeriod where
 * PeriodDecodesAlike says it reads the bytes as Zydis would, and is formatted from Zydis
 * otherwise; a name from mNames is appended when an operand points at one. RunListing walks
 * 1-based positions and calls ListInstruction for each. It stops at a page's byte or row limit or
 * at the data's end. With a null sink only lengths are measured, which TryPage uses to count rows.
 * The period decoder's DecoderState, mBytes and the text buffers are scratch for one instruction
 * at a time and are rewritten by the next.
 */
#include "full_set.h"

#include <algorithm>

#include "branch_target.h"
#include "full_formatter.h"
#include "hex_text.h"
#include "period_alike.h"

namespace dravel {

namespace {

constexpr std::string_view kReserved = "[Reserved]";

// F0 is lock, F2 repne, and F3 rep or repe.
bool IsRepOrLock(std::uint8_t byte) { return byte == 0xF0 || byte == 0xF2 || byte == 0xF3; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Upper case only, as the period text writes hex, so lower-case register letters are never
    // read as digits.
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The address of a memory operand with neither base nor index, as the
// period set writes it: ‹[0804C010]›.
std::optional<std::uint32_t> AbsoluteMemory(std::string_view operands) {
    for (std::size_t open = operands.find('['); open != std::string_view::npos; open = operands.find('[', open + 1)) {
        // An address needs exactly eight digits between the brackets: "mov eax,[0804C010]" gives
        // 0804C010, while [ebp+08] fails the length test.
        if (open + 9 >= operands.size() || operands[open + 9] != ']') continue;
        std::uint32_t address = 0;
        bool hex = true;
        for (std::size_t i = open + 1; i < open + 9 && hex; ++i) {
            const int digit = HexValue(operands[i]);
            hex = digit >= 0;
            address = (address << 4) | static_cast<std::uint32_t>(digit);
        }
        if (hex) return address;
    }
    return std::nullopt;
}

// A relative branch the period set decodes: jcc, jmp short, loop, jecxz, 0F 8x.
bool IsPeriodBranch(std::uint8_t opcode) {
    // Every 0F opcode passes, whatever its second byte. PeriodRowName keeps only what BranchTarget
    // accepts and otherwise looks for a memory operand.
    return (opcode >= 0x70 && opcode <= 0x7F) || (opcode >= 0xE0 && opcode <= 0xE3) || opcode == 0xEB || opcode == 0x0F;
}

// " <name>" after the operands (a short branch's period text ends in a space).
void AppendName(std::string& operands, const ExeName& name) {
    while (!operands.empty() && operands.back() == ' ') operands.pop_back();
    operands += " <";
    operands += name.Text;
    operands.push_back('>');
}

bool IsAbsoluteMemory(const ZydisDecodedInstruction& instruction, const ZydisDecodedOperand& operand) {
    // Only 32-bit addressing counts; a 16-bit form's displacement is not taken as an address.
    return operand.type == ZYDIS_OPERAND_TYPE_MEMORY && operand.mem.base == ZYDIS_REGISTER_NONE &&
           operand.mem.index == ZYDIS_REGISTER_NONE && operand.mem.disp.has_displacement &&
           instruction.address_width == 32;
}

}  // namespace

FullSet::FullSet(Decoder& period) : mPeriod(period) {
    // Legacy 32-bit mode with a 32-bit stack, the mode every row is decoded in.
    ZydisDecoderInit(&mZydis, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32);
    mBytesText.reserve(2 * kMaxLength);
    mMnemonic.reserve(32);
    mOperandText.reserve(96);
}

std::uint32_t FullSet::PeriodRow(std::uint32_t offset, std::uint32_t available) {
    DecoderState& s = mPeriod.State();
    // The period decoder counts 1-based, so the byte at offset is position offset + 1.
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
    // The bytes come from mBytesText, so callers fill it before calling.
    mRow.Bytes = mBytesText;
    mRow.Mnemonic = mnemonic;
    mRow.Operands = operands;
    sink.AddRow(ListedRow(mRow));
}

bool FullSet::WholeInstruction(std::size_t count, std::uint32_t length) {
    ZydisDecodedInstruction instruction;
    // Zydis must decode the count bytes alone to the same length. If it needs more data the decode
    // fails and the period row is refused.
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
        // A little-endian displacement, and the target wraps in 32 bits: E8 at 400 with FB FF FF
        // FF (-5) gives 400 + 5 - 5 = 400.
        const std::uint32_t displacement = mBytes[1] | (std::uint32_t{mBytes[2]} << 8) |
                                           (std::uint32_t{mBytes[3]} << 16) | (std::uint32_t{mBytes[4]} << 24);
        mBytesText.clear();
        for (std::size_t i = 0; i < 5; ++i) orbelin::AppendHexByte(mBytesText, mBytes[i]);
        mOperandText.clear();
        orbelin::AppendHex32(mOperandText, offset + 5 + displacement);
        if (sink != nullptr) {
            // The target is already a file offset, so the name is looked up there directly,
            // without the header.
            if (HasNames()) {
                if (const ExeName* name = mNames->At(offset + 5 + displacement)) AppendName(mOperandText, *name);
            }
            AddOwnRow(*sink, offset, mBytes[0] == 0xE8 ? "call" : "jmp", mOperandText, 5);
        }
        return 5;
    }
    if (PeriodDecodesAlike(mBytes, choosing)) {
        // With fewer than kMaxLength bytes, WholeInstruction needs them all. Otherwise only the
        // choosing bytes have been read, and PeriodRowName reads what it needs.
        if (count < kMaxLength) readRest();
        const std::uint32_t length = PeriodRow(offset, available);
        // Near the end the period set counts a displacement cut by it as if it
        // were there: its row only when the whole instruction is in the data.
        if (length != 0 && (count == kMaxLength || WholeInstruction(count, length))) {
            if (sink == nullptr) return length;
            // Only a branch or a row with memory can refer to a name.
            const bool mayName = mNames != nullptr && mHasNames != false &&
                                 (IsPeriodBranch(mBytes[0]) || s.OperandText.find('[') != std::string::npos);
            // mayName's cheaper tests come before HasNames(), so rows that cannot name anything
            // never call it.
            const ExeName* name = mayName && HasNames() ? PeriodRowName(offset, length, s.OperandText) : nullptr;
            if (name == nullptr) {
                sink->AddRow(ListedRow(s));
            } else {
                // The period texts are copied so the name can be appended without altering the
                // decoder's own.
                mBytesText = s.BytesText;
                mOperandText = s.OperandText;
                AppendName(mOperandText, *name);
                AddOwnRow(*sink, offset, s.MnemonicText, mOperandText, length);
            }
            return length;
        }
    }
    if (!readAll) readRest();
    ZydisDecoderContext context;
    const ZyanStatus status = ZydisDecoderDecodeInstruction(&mZydis, &context, mBytes, count, &mInstruction);
    // The instruction runs past the data, and 0 ends the listing.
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
        // Keeps the prefix words up to the last space and puts the period's mnemonic after them,
        // so a lock prefix gives "lock " plus the period's word.
        mMnemonic.resize(mMnemonic.rfind(' ') + 1);
        mMnemonic += s.MnemonicText;
        orbelin::AppendHexByte(mBytesText, mBytes[0]);
        mBytesText += s.BytesText;
        if (sink != nullptr) {
            mOperandText = s.OperandText;
            // Here only an absolute memory operand in the period text can carry a name; a prefixed
            // branch gets none.
            const std::optional<std::uint32_t> address = HasNames() ? AbsoluteMemory(mOperandText) : std::nullopt;
            if (const ExeName* name = address ? NameAtAddress(*address) : nullptr) AppendName(mOperandText, *name);
            AddOwnRow(*sink, offset, mMnemonic, mOperandText, length);
        }
        return length;
    }
    for (std::uint32_t i = 0; i < length; ++i) orbelin::AppendHexByte(mBytesText, mBytes[i]);
    if (sink != nullptr) {
        // The operands shown come first; a string instruction shows some it implies.
        const ZyanU8 shown =
            mInstruction.operand_count_visible != 0 ? mInstruction.operand_count_visible : mInstruction.operand_count;
        // Operands are decoded only when a row is written. The count covers the hidden operands of
        // a string instruction that has no visible ones.
        ZydisDecoderDecodeOperands(&mZydis, &context, &mInstruction, mOperands, shown);
        FormatMnemonic(mInstruction, mMnemonic);
        FormatOperands(mInstruction, mOperands, offset, mOperandText);
        if (HasNames()) {
            if (const ExeName* name = DecodedName(offset)) AppendName(mOperandText, *name);
        }
        AddOwnRow(*sink, offset, mMnemonic, mOperandText, length);
    }
    return length;
}

const ExeName* FullSet::NameAtAddress(std::uint32_t address) const {
    const std::optional<std::uint32_t> offset = mNames->FileOffset(address);
    return offset ? mNames->At(*offset) : nullptr;
}

const ExeName* FullSet::PeriodRowName(std::uint32_t offset, std::uint32_t length, std::string_view operands) {
    // Six bytes covers the longest branch IsPeriodBranch admits: 0F 8x with a 32-bit displacement.
    if (IsPeriodBranch(mBytes[0]) && length <= 6) {
        // The bytes are read again because on the kMaxLength path mBytes may hold only the first
        // three.
        for (std::uint32_t i = 0; i < length; ++i) mBytes[i] = mPeriod.ByteAt(std::int64_t{offset} + 1 + i);
        const std::optional<std::uint32_t> target =
            BranchTarget(offset, std::span<const std::uint8_t>(mBytes, length), State().FileLength);
        if (target) return mNames->At(*target);
    }
    // A branch with no target in the data falls through to the memory test.
    const std::optional<std::uint32_t> address = AbsoluteMemory(operands);
    return address ? NameAtAddress(*address) : nullptr;
}

const ExeName* FullSet::DecodedName(std::uint32_t offset) const {
    // The first operand that is a relative target, an absolute address or a far pointer decides,
    // even when no name lies there.
    for (int i = 0; i < mInstruction.operand_count_visible; ++i) {
        const ZydisDecodedOperand& operand = mOperands[i];
        if (operand.type == ZYDIS_OPERAND_TYPE_IMMEDIATE && operand.imm.is_relative) {
            ZyanU64 target = 0;
            ZydisCalcAbsoluteAddress(&mInstruction, &operand, offset, &target);
            // Relative targets count from offset, so they are file offsets. Memory and pointer
            // operands are virtual addresses and go through the header.
            return mNames->At(static_cast<std::uint32_t>(target));
        }
        if (IsAbsoluteMemory(mInstruction, operand)) {
            return NameAtAddress(static_cast<std::uint32_t>(operand.mem.disp.value));
        }
        if (operand.type == ZYDIS_OPERAND_TYPE_POINTER) return NameAtAddress(operand.ptr.offset);
    }
    return nullptr;
}

// Returns the file offset that the instruction in bytes leads to, first by BranchTarget and then
// by Zydis, which must use exactly all of the bytes.
std::optional<std::uint32_t> FullSet::FollowTarget(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    const std::uint32_t fileLength = State().FileLength;
    if (const std::optional<std::uint32_t> target = BranchTarget(offset, bytes, fileLength)) return target;
    ZydisDecodedInstruction instruction;
    ZydisDecodedOperand operands[ZYDIS_MAX_OPERAND_COUNT];
    if (!ZYAN_SUCCESS(ZydisDecoderDecodeFull(&mZydis, bytes.data(), bytes.size(), &instruction, operands)) ||
        instruction.length != bytes.size()) {
        return std::nullopt;
    }
    const bool branch =
        instruction.meta.category == ZYDIS_CATEGORY_CALL || instruction.meta.category == ZYDIS_CATEGORY_UNCOND_BR;
    for (int i = 0; i < instruction.operand_count_visible; ++i) {
        const ZydisDecodedOperand& operand = operands[i];
        if (operand.type == ZYDIS_OPERAND_TYPE_IMMEDIATE && operand.imm.is_relative) {
            // Prefixes the branch rule leaves out (a segment on a jcc, say) change nothing.
            ZyanU64 target = 0;
            ZydisCalcAbsoluteAddress(&instruction, &operand, offset, &target);
            // A target at or past the data's end gives nothing.
            if ((target & 0xFFFFFFFFULL) < fileLength) return static_cast<std::uint32_t>(target);
            return std::nullopt;
        }
        std::optional<std::uint32_t> address;
        if (IsAbsoluteMemory(instruction, operand)) address = static_cast<std::uint32_t>(operand.mem.disp.value);
        if (operand.type == ZYDIS_OPERAND_TYPE_POINTER) address = operand.ptr.offset;
        if (!address || mNames == nullptr) continue;
        const std::optional<std::uint32_t> at = mNames->FileOffset(*address);
        // An address counts for a call or unconditional jump, or where a name lies. call dword ptr
        // [0804C010] is followed whenever that address maps inside the file; mov eax,[0804C010]
        // only when it maps to a named place.
        if (at && *at < fileLength && (branch || mNames->At(*at) != nullptr)) return at;
        return std::nullopt;
    }
    return std::nullopt;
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
        // A page ends after the first row that begins 999 or more bytes past start: a row at start
        // + 999 has pos start + 1000.
        if (kPaged && pos >= start + 1000) break;
        // Steps from the last row's first byte, past its fetched bytes, to the next row's 1-based
        // position.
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
        // A rowLimit of 0 or less still lists one row before stopping.
        if (kPaged && rowCount >= rowLimit) break;
    }
    page.Rows = rowCount;
    // pos + fetch is the last row's final byte, 1-based, which is also the next row's 0-based
    // offset: from start 100, one 5-byte row gives 101 + 4 = 105.
    if (!page.RanIntoEnd) page.Next = static_cast<std::uint32_t>(pos + fetch);
    return page;
}

void FullSet::ListPage(std::int64_t start, RowSink& sink) {
    DecoderState& s = State();
    const TrialPage page = RunListing<true>(start, s.VisibleRows, s.RowCount, &sink);
    // At the end of the data, NextPageStart is left as it was.
    if (!page.RanIntoEnd) s.NextPageStart = page.Next;
}

void FullSet::ListAll(std::int64_t start, RowSink& sink) {
    DecoderState& s = State();
    // No byte or row limit: every instruction to the end of the data is listed.
    RunListing<false>(start, 0, s.RowCount, &sink);
}

TrialPage FullSet::TryPage(std::int64_t start, std::int16_t rows) {
    std::int64_t rowCount = 0;
    // Rows are counted, not written.
    return RunListing<true>(start, rows, rowCount, nullptr);
}

}  // namespace dravel
