#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <Zydis/Zydis.h>

#include "decoder.h"
#include "exe_names.h"
#include "instruction_set.h"

namespace dravel {

// The full instruction set: every instruction a current IA-32 processor runs
// in 32-bit protected mode, decoded by Zydis and written by our formatter.
// Where the period set decodes an instruction alike, its row is shown as it
// is, so the two sets differ only where the period set is wrong for today's
// code. Pages over the period decoder's file and paging fields, so either
// set can list the page the other showed.
class FullSet final : public InstructionSet {
public:
    explicit FullSet(Decoder& period);

    DecoderState& State() override { return mPeriod.State(); }
    void ListPage(std::int64_t start, RowSink& sink) override;
    void ListAll(std::int64_t start, RowSink& sink) override;
    TrialPage TryPage(std::int64_t start, std::int16_t rows) override;

    // The program's names: a row whose branch target, or whose absolute
    // memory operand or pointer (a virtual address), is at one shows it after
    // its operands, as ‹call 0016ED1D <memcpy>›. They are consulted only for
    // such rows, so they are read only when one is listed. None: no names.
    void UseNames(const ExeNames* names) {
        mNames = names;
        mHasNames.reset();
    }
    // Where the instruction of bytes at offset leads in the file: a relative
    // branch's target inside it; for jmp and call, the file offset of the
    // absolute address they go to or through (an import slot); for any other
    // instruction, that of an absolute memory operand at a name.
    std::optional<std::uint32_t> FollowTarget(std::uint32_t offset, std::span<const std::uint8_t> bytes);

    // The longest instruction the processor takes.
    static constexpr std::size_t kMaxLength = 15;

private:
    // Steps as the period's ListPage: rowLimit for VisibleRows, rowCount for RowCount.
    template <bool kPaged>
    TrialPage RunListing(std::int64_t start, std::int64_t rowLimit, std::int64_t& rowCount, RowSink* sink);
    // Lists the instruction at offset into sink (none: only its length);
    // 0 when it runs past the data, else its length.
    std::uint32_t ListInstruction(std::uint32_t offset, RowSink* sink);
    // The period row at offset, when it is a whole instruction inside the
    // data; its texts are left in the decoder state. 0 otherwise.
    std::uint32_t PeriodRow(std::uint32_t offset, std::uint32_t available);
    // A row of the full set's own texts, its bytes in mBytesText.
    void AddOwnRow(RowSink& sink, std::uint32_t offset, std::string_view mnemonic, std::string_view operands,
                   std::uint32_t length);
    // Whether there are names to show: they are read here, for the first row
    // that could show one.
    bool HasNames() {
        if (!mHasNames) mHasNames = mNames != nullptr && !mNames->All().empty();
        return *mHasNames;
    }
    // The name at a relative target, or at an absolute memory operand or
    // pointer, of the row just decoded by Zydis.
    const ExeName* DecodedName(std::uint32_t offset) const;
    // The name a period row of length at offset refers to, its operands as written.
    const ExeName* PeriodRowName(std::uint32_t offset, std::uint32_t length, std::string_view operands);
    const ExeName* NameAtAddress(std::uint32_t address) const;
    // Whether Zydis decodes the first count bytes read as one instruction of length.
    bool WholeInstruction(std::size_t count, std::uint32_t length);

    Decoder& mPeriod;
    const ExeNames* mNames = nullptr;
    std::optional<bool> mHasNames;
    ZydisDecoder mZydis;
    ZydisDecodedInstruction mInstruction;
    ZydisDecodedOperand mOperands[ZYDIS_MAX_OPERAND_COUNT];
    std::uint8_t mBytes[kMaxLength];
    std::string mBytesText;
    std::string mMnemonic;
    std::string mOperandText;
    RowTexts mRow;
};

}  // namespace dravel
