#include <array>
#include <cstdint>
#include <string_view>

#include "condition_names.h"
#include "decoder.h"
#include "row_conventions.h"

namespace dravel {

namespace {

// Rows 40..5F name a 32-bit register by the opcode's low digit; the digit's
// upper half picks the second operation.
struct RegisterRow {
    std::string_view LowHalf;
    std::string_view HighHalf;
};

constexpr RegisterRow kIncDecRow = {"inc", "dec"};
constexpr RegisterRow kPushPopRow = {"push", "pop"};

void DecodeRegisterRow(DecoderState& s, const RegisterRow& row) {
    EnterRow(s);
    s.MnemonicText = s.OpcodeLowDigit < 8 ? row.LowHalf : row.HighHalf;
    s.OperandText = s.Reg32Names[s.OpcodeLowDigit];
}

enum class Row6Form : std::uint8_t {
    Fixed,          // the operand column is the table's text
    ModRm32Swap,    // reg operand first
    ModRm16,        // r/m operand first
    Push,           // the fetched immediate is the whole operand
    ImulImmediate,  // reg, r/m, then a fetched immediate
};

struct Row6Entry {
    std::string_view Mnemonic;
    std::string_view Operands;
    Row6Form Form;
    std::int16_t ImmediateSize;
};

constexpr std::array<Row6Entry, 16> kRow6 = {{
    /* 60 */ {"pushad", "", Row6Form::Fixed, 0},
    /* 61 */ {"popad", "", Row6Form::Fixed, 0},
    /* 62 */ {"bound", "", Row6Form::ModRm32Swap, 0},
    /* 63 */ {"arpl", "", Row6Form::ModRm16, 0},
    /* 64 */ {"fs:", "", Row6Form::Fixed, 0},
    /* 65 */ {"gs:", "", Row6Form::Fixed, 0},
    /* 66 */ {"db", "66", Row6Form::Fixed, 0},
    /* 67 */ {"db", "67", Row6Form::Fixed, 0},
    /* 68 */ {"push", "", Row6Form::Push, 4},
    /* 69 */ {"imul", "", Row6Form::ImulImmediate, 4},
    /* 6A */ {"push", "", Row6Form::Push, 1},
    /* 6B */ {"imul", "", Row6Form::ImulImmediate, 1},
    /* 6C */ {"insb", "es:[edi],dx", Row6Form::Fixed, 0},
    /* 6D */ {"insd", "es:[edi],dx", Row6Form::Fixed, 0},
    /* 6E */ {"outsb", "dx,ds:[esi]", Row6Form::Fixed, 0},
    /* 6F */ {"outsd", "dx,ds:[esi]", Row6Form::Fixed, 0},
}};

}  // namespace

void Decoder::DecodeRow4() { DecodeRegisterRow(mState, kIncDecRow); }

void Decoder::DecodeRow5() { DecodeRegisterRow(mState, kPushPopRow); }

void Decoder::DecodeRow6() {
    EnterRow(mState);
    const Row6Entry& entry = kRow6[mState.OpcodeLowDigit];
    mState.MnemonicText = entry.Mnemonic;
    switch (entry.Form) {
        case Row6Form::Fixed: mState.OperandText = entry.Operands; break;
        case Row6Form::ModRm32Swap:
            DecodeModRm32();
            SwapOperands();
            break;
        case Row6Form::ModRm16: DecodeModRm16(); break;
        case Row6Form::Push: FetchBytes(entry.ImmediateSize, 0); break;
        case Row6Form::ImulImmediate:
            DecodeModRm32();
            SwapOperands();
            FetchImmediateAfterOperand(*this, entry.ImmediateSize);
            break;
    }
}

void Decoder::DecodeRow7() {
    EnterRow(mState);
    mState.MnemonicText = kJccNames[mState.OpcodeLowDigit];
    std::int16_t count = 1;
    ShortBranchTarget(count);
}

}  // namespace dravel
