/*
 * Decodes opcode rows 00..3F for the period decoder by splitting each opcode's low digit into a
 * half (bit 3) and a form (bits 0..2). Forms 0..5 take the operation from kAluNames by row and
 * half, then decode one of six operand layouts. Forms 6 and 7 copy fixed texts from kSingleBytes,
 * except 0F, which is handed to the two-byte decoder.
 */
#include <array>
#include <string_view>

#include "decoder.h"
#include "row_conventions.h"

namespace dravel {

namespace {

struct SingleByte {
    std::string_view Mnemonic;
    std::string_view Operands;
};

// The +6, +7, +E and +F columns of rows 0..3; 0F is the two-byte escape and
// never reaches this table.
constexpr std::array<std::array<SingleByte, 4>, 4> kSingleBytes = {{
    /* 06 07 0E 0F */ {{{"push", "es"}, {"pop", "es"}, {"push", "cs"}, {"", ""}}},
    /* 16 17 1E 1F */ {{{"push", "ss"}, {"pop", "ss"}, {"push", "ds"}, {"pop", "ds"}}},
    /* 26 27 2E 2F */ {{{"ES:", ""}, {"daa", ""}, {"cs:", ""}, {"das", ""}}},
    /* 36 37 3E 3F */ {{{"ss:", ""}, {"aaa", ""}, {"ds:", ""}, {"aas", ""}}},
}};

// The six classic forms x+0..x+5 of an arithmetic operation.
void DecodeAluForm(Decoder& d, int form) {
    DecoderState& s = d.State();
    switch (form) {
        case 0: d.DecodeModRm8(); break;
        case 1: d.DecodeModRm32(); break;
        case 2:
            d.DecodeModRm8();
            d.SwapOperands();
            break;
        case 3:
            d.DecodeModRm32();
            d.SwapOperands();
            break;
        case 4:
            // Forms 4 and 5 fetch a byte or doubleword immediate into OperandText, then put the
            // accumulator in front of it.
            d.FetchBytes(1, 0);
            s.OperandText.insert(0, "al,");
            break;
        default:
            d.FetchBytes(4, 0);
            s.OperandText.insert(0, "eax,");
            break;
    }
}

void DecodeAluRow(Decoder& d, int row) {
    DecoderState& s = d.State();
    EnterRow(s);
    const int low = s.OpcodeLowDigit;
    const int half = low >> 3;
    const int form = low & 7;
    // Example: opcode 2B is row 2, low 11, so half is 1 and form is 3; its name is kAluNames[5],
    // with a 32-bit ModRM pair that is then swapped.
    if (form < 6) {
        s.MnemonicText = kAluNames[2 * row + half];
        DecodeAluForm(d, form);
        return;
    }
    if (row == 0 && low == 15) {
        d.DecodeTwoByte();
        return;
    }
    // Half 0 picks columns 6 and 7, half 1 picks columns E and F; for example, 1F is row 1, index
    // 3, giving pop ds.
    const SingleByte& single = kSingleBytes[row][2 * half + (form - 6)];
    s.MnemonicText = single.Mnemonic;
    s.OperandText = single.Operands;
}

}  // namespace

void Decoder::DecodeRow0() { DecodeAluRow(*this, 0); }

void Decoder::DecodeRow1() { DecodeAluRow(*this, 1); }

void Decoder::DecodeRow2() { DecodeAluRow(*this, 2); }

void Decoder::DecodeRow3() { DecodeAluRow(*this, 3); }

}  // namespace dravel
