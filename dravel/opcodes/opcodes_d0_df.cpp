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

}  // namespace

void Decoder::DecodeRowD() {
    DecoderState& s = mState;
    EnterRow(s);
    const int low = s.OpcodeLowDigit;

    if (low >= 4 && low <= 7) {
        switch (low) {
            case 4:
                s.MnemonicText = "aam";
                FetchBytes(1, 0);
                break;
            case 5:
                s.MnemonicText = "aad";
                FetchBytes(1, 0);
                break;
            case 6: s.MnemonicText = "salc"; break;
            default: s.MnemonicText = "xlat"; break;
        }
        return;
    }

    // The ModRM byte is read without an end test: past the data it reads as 0.
    const std::uint8_t m = PeekModRm(*this, s.CurrentPos + 1);
    const int reg = RegField(m);
    const bool registerForm = m >= 0xC0;

    if (low < 4) {
        const bool bytes = (low & 1) == 0;
        const std::string_view count = low < 2 ? ",1" : ",cl";
        s.MnemonicText = kShiftNames[reg];
        if (registerForm) {
            s.BytesText += s.HexScratch;
            s.OperandText = (bytes ? s.Reg8Names : s.Reg32Names)[m & 15];
            s.FetchCount += 1;
        } else {
            if (bytes) {
                DecodeModRm8();
            } else {
                DecodeModRm32();
            }
            CutAtComma();
        }
        s.OperandText += count;
        return;
    }

    s.MnemonicText = kX87MemoryNames[low - 8][reg];
    if (!registerForm) {
        // Every x87 memory operand carries the dword keyword, whatever its real size.
        DecodeModRm32();
        CutAtComma();
        return;
    }
    s.BytesText += s.HexScratch;
    switch (low) {
        case 8: X87RegFormD8(m); break;
        case 9: X87RegFormD9(m); break;
        case 10: X87RegFormDA(m); break;
        case 11: X87RegFormDB(m); break;
        case 12: X87RegFormDC(m); break;
        case 13: X87RegFormDD(m); break;
        case 14: X87RegFormDE(m); break;
        default: X87RegFormDF(m); break;
    }
    s.FetchCount += 1;
}

}  // namespace dravel
