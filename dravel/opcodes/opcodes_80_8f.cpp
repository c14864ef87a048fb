/*
 * Decodes opcodes 80..8F for the period decoder. For 80..83, the operation comes from the ModRM
 * reg field, which is peeked before the r/m operand is decoded, and an immediate follows that
 * operand. 84..8F come from kRow8, which gives each opcode's name, which ModRM decoder runs, and
 * whether the operand text is then swapped or cut at its comma.
 */
#include <array>
#include <cstdint>
#include <string_view>

#include "decoder.h"
#include "row_conventions.h"

namespace dravel {

namespace {

enum class ModRmKind : std::uint8_t { Byte, Dword, Sreg };
enum class OperandRewrite : std::uint8_t { None, Swap, Cut };

struct Row8Entry {
    std::string_view Mnemonic;
    ModRmKind Kind;
    OperandRewrite Rewrite;
};

// 84..8F; 80..83 are the immediate group.
constexpr std::array<Row8Entry, 12> kRow8 = {{
    /* 84 */ {"test", ModRmKind::Byte, OperandRewrite::None},
    /* 85 */ {"test", ModRmKind::Dword, OperandRewrite::None},
    /* 86 */ {"xchg", ModRmKind::Byte, OperandRewrite::None},
    /* 87 */ {"xchg", ModRmKind::Dword, OperandRewrite::None},
    /* 88 */ {"mov", ModRmKind::Byte, OperandRewrite::None},
    /* 89 */ {"mov", ModRmKind::Dword, OperandRewrite::None},
    /* 8A */ {"mov", ModRmKind::Byte, OperandRewrite::Swap},
    /* 8B */ {"mov", ModRmKind::Dword, OperandRewrite::Swap},
    /* 8C */ {"mov", ModRmKind::Sreg, OperandRewrite::None},
    /* 8D */ {"lea", ModRmKind::Dword, OperandRewrite::Swap},
    /* 8E */ {"mov", ModRmKind::Sreg, OperandRewrite::Swap},
    /* 8F */ {"pop", ModRmKind::Dword, OperandRewrite::Cut},
}};

void DecodeModRmOf(Decoder& d, ModRmKind kind) {
    switch (kind) {
        case ModRmKind::Byte: d.DecodeModRm8(); break;
        case ModRmKind::Dword: d.DecodeModRm32(); break;
        case ModRmKind::Sreg: d.DecodeModRmSreg(); break;
    }
}

// 80..83: the operation comes from the reg field, the immediate after the
// whole r/m operand.
void DecodeImmediateGroup(Decoder& d) {
    DecoderState& s = d.State();
    // The reg field picks one of eight names; the ModRM byte is only read here, so DecodeRmOnly
    // still takes it into the row.
    s.MnemonicText = kAluNames[RegField(d.ByteAt(s.CurrentPos + 1))];
    // Even low digits (80, 82) have a byte operand; odd ones (81, 83) have a doubleword operand.
    const bool byteOperand = (s.OpcodeLowDigit & 1) == 0;
    DecodeRmOnly(d, !byteOperand);
    if (byteOperand) {
        // 80 and 82 read the byte after the bytes listed so far, unchecked.
        const auto listed = static_cast<std::int64_t>(s.BytesText.size() / 2 - 1);
        AppendDirectImmediateByte(d, s.CurrentPos + listed + 1);
    } else {
        // 81 takes a four-byte immediate, while 83 takes a one-byte one.
        FetchImmediateAfterOperand(d, s.OpcodeLowDigit == 1 ? 4 : 1);
    }
}

}  // namespace

void Decoder::DecodeRow8() {
    EnterRow(mState);
    if (mState.OpcodeLowDigit < 4) {
        DecodeImmediateGroup(*this);
        return;
    }
    // Low digits 4..F index the table from 0; for example, 8B gives entry 7, which is mov over a
    // 32-bit ModRM pair, then swapped.
    const Row8Entry& entry = kRow8[mState.OpcodeLowDigit - 4];
    mState.MnemonicText = entry.Mnemonic;
    DecodeModRmOf(*this, entry.Kind);
    if (entry.Rewrite == OperandRewrite::Swap) SwapOperands();
    if (entry.Rewrite == OperandRewrite::Cut) CutAtComma();
}

}  // namespace dravel
