#include <array>
#include <string_view>

#include "decoder.h"
#include "row_conventions.h"
#include "shift_names.h"

namespace dravel {
namespace {

// C0 and C1 take theirs from the reg field.
constexpr std::array<std::string_view, 16> kRowCNames = {
    /* C0 */ "",      /* C1 */ "",      /* C2 */ "ret",  /* C3 */ "ret",
    /* C4 */ "les",   /* C5 */ "lds",   /* C6 */ "mov",  /* C7 */ "mov",
    /* C8 */ "enter", /* C9 */ "leave", /* CA */ "retf", /* CB */ "retf",
    /* CC */ "int",   /* CD */ "int",   /* CE */ "into", /* CF */ "iretd"};

// C0, C1: the register form reads its count byte itself, right after the
// ModRM byte; the memory form reads it after whatever the operand took.
void ShiftByImmediate(Decoder& d, bool dword) {
    DecoderState& s = d.State();
    const std::uint8_t m = PeekModRm(d, s.CurrentPos + 1);
    s.MnemonicText.assign(kShiftNames[RegField(m)]);
    if (m >= 0xC0) {
        TakeRegisterForm(s, m, dword);
    } else {
        DecodeRmOnly(d, dword);
    }
    AppendDirectImmediateByte(d, s.CurrentPos + s.FetchCount + 1);
}

void MoveImmediate(Decoder& d, bool dword) {
    DecodeRmOnly(d, dword);
    FetchImmediateAfterOperand(d, dword ? 4 : 1);
}

// enter's bytes are size word then level byte; the fetch shows them as
// "level:size", which becomes "size,level". A cut-off fetch ends as ",!".
void EnterOperands(Decoder& d) {
    DecoderState& s = d.State();
    d.FetchBytes(1, 2);
    if (s.OperandText.size() > 2) {
        s.OperandText[2] = ',';
    } else {
        s.OperandText += ',';
    }
    d.SwapOperands();
}

}  // namespace

void Decoder::DecodeRowC() {
    DecoderState& s = mState;
    EnterRow(s);
    s.MnemonicText.assign(kRowCNames[s.OpcodeLowDigit]);
    switch (s.OpcodeLowDigit) {
        case 0x0: ShiftByImmediate(*this, false); break;
        case 0x1: ShiftByImmediate(*this, true); break;
        case 0x2:
        case 0xA: FetchBytes(2, 0); break;
        case 0x4:
        case 0x5:
            DecodeModRm32();
            SwapOperands();
            DwordToPword();
            break;
        case 0x6: MoveImmediate(*this, false); break;
        case 0x7: MoveImmediate(*this, true); break;
        case 0x8: EnterOperands(*this); break;
        // A one-character fill: GCC 12 at -O3 takes assign("3") for an overlapping copy.
        case 0xC: s.OperandText.assign(1, '3'); break;
        case 0xD: FetchBytes(1, 0); break;
        default: break;
    }
}

}  // namespace dravel
