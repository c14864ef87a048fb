#include <array>
#include <cstdint>
#include <string_view>

#include "decoder.h"
#include "row_conventions.h"
#include "shift_names.h"

namespace dravel {

namespace {

// Mnemonics of the escapes D8 to DF by reg field. The register forms start from
// these too; D8 and the fadd/fmul half-rows of DC keep them.
constexpr std::array<std::array<std::string_view, 8>, 8> kX87MemoryNames = {{
    {"fadd", "fmul", "fcom", "fcomp", "fsub", "fsubr", "fdiv", "fdivr"},
    {"fld", "[reserved]", "fst", "fstp", "fldenv", "fldcw", "fstenv", "fstcw"},  // the one small r
    {"fiadd", "fimul", "ficom", "ficomp", "fisub", "fisubr", "fidiv", "fidivr"},
    {"fild", "[Reserved]", "fist", "fistp", "[Reserved]", "fld", "[Reserved]", "fstp"},
    {"fadd", "fmul", "fcom", "fcomp", "fsub", "fsubr", "fdiv", "fdivr"},
    {"fld", "[Reserved]", "fst", "fstp", "frstor", "[Reserved]", "fsave", "fstsw"},
    {"fiadd", "fimul", "ficom", "ficomp", "fisub", "fisubr", "fidiv", "fidivr"},
    {"fild", "[Reserved]", "fist", "fistp", "fbld", "fild", "fbstp", "fistp"},
}};

using RegFormHelper = void (Decoder::*)(std::uint8_t);
constexpr std::array<RegFormHelper, 8> kX87RegForms = {
    &Decoder::X87RegFormD8, &Decoder::X87RegFormD9, &Decoder::X87RegFormDA, &Decoder::X87RegFormDB,
    &Decoder::X87RegFormDC, &Decoder::X87RegFormDD, &Decoder::X87RegFormDE, &Decoder::X87RegFormDF};

// D4..D7: aam and aad take a fetched base byte; salc and xlat stand alone.
void AsciiAdjustOrAlone(Decoder& d, int low) {
    DecoderState& s = d.State();
    switch (low) {
        case 4:
            s.MnemonicText = "aam";
            d.FetchBytes(1, 0);
            break;
        case 5:
            s.MnemonicText = "aad";
            d.FetchBytes(1, 0);
            break;
        case 6: s.MnemonicText = "salc"; break;
        default: s.MnemonicText = "xlat"; break;
    }
}

// D0..D3: shift group 2 by one (D0, D1) or by cl (D2, D3); the even ones on bytes.
void ShiftByOneOrCl(Decoder& d, int low, std::uint8_t m) {
    DecoderState& s = d.State();
    const bool dword = (low & 1) != 0;
    s.MnemonicText = kShiftNames[RegField(m)];
    if (m >= 0xC0) {
        TakeRegisterForm(s, m, dword);
    } else {
        DecodeRmOnly(d, dword);
    }
    s.OperandText += low < 2 ? ",1" : ",cl";
}

// D8..DF: the mnemonic by reg field, then the memory operand or a register form.
void X87Escape(Decoder& d, int low, std::uint8_t m) {
    DecoderState& s = d.State();
    s.MnemonicText = kX87MemoryNames[low - 8][RegField(m)];
    if (m < 0xC0) {
        // Every x87 memory operand carries the dword keyword, whatever its real size.
        DecodeRmOnly(d, true);
        return;
    }
    TakePeekedModRm(s);
    (d.*kX87RegForms[low - 8])(m);
}

}  // namespace

void Decoder::DecodeRowD() {
    EnterRow(mState);
    const int low = mState.OpcodeLowDigit;
    if (low >= 4 && low <= 7) {
        AsciiAdjustOrAlone(*this, low);
        return;
    }
    // The ModRM byte is read without an end test: past the data it reads as 0.
    const std::uint8_t m = PeekModRm(*this, mState.CurrentPos + 1);
    if (low < 4) {
        ShiftByOneOrCl(*this, low, m);
    } else {
        X87Escape(*this, low, m);
    }
}

}  // namespace dravel
