#include <array>
#include <cstdint>
#include <string_view>

#include "decoder.h"
#include "row_conventions.h"

namespace dravel {

namespace {

// An operand built around the bytes right after the opcode: Before, the
// fetched digits (high part, low part), After. With no fetch the operand is
// Before alone.
struct FixedEntry {
    std::string_view Mnemonic;
    std::string_view Before;
    std::int16_t FetchHigh;
    std::int16_t FetchLow;
    std::string_view After;
};

constexpr std::array<FixedEntry, 16> kRow9 = {{
    /* 90 */ {"nop", "", 0, 0, ""},
    /* 91 */ {"xchg", "eax,ecx", 0, 0, ""},
    /* 92 */ {"xchg", "eax,edx", 0, 0, ""},
    /* 93 */ {"xchg", "eax,ebx", 0, 0, ""},
    /* 94 */ {"xchg", "eax,esp", 0, 0, ""},
    /* 95 */ {"xchg", "eax,ebp", 0, 0, ""},
    /* 96 */ {"xchg", "eax,esi", 0, 0, ""},
    /* 97 */ {"xchg", "eax,edi", 0, 0, ""},
    /* 98 */ {"cwde", "", 0, 0, ""},
    /* 99 */ {"cdq", "", 0, 0, ""},
    /* 9A */ {"call", "", 2, 4, ""},
    /* 9B */ {"wait", "", 0, 0, ""},
    /* 9C */ {"pushf", "", 0, 0, ""},
    /* 9D */ {"popf", "", 0, 0, ""},
    /* 9E */ {"sahf", "", 0, 0, ""},
    /* 9F */ {"lahf", "", 0, 0, ""},
}};

constexpr std::array<FixedEntry, 16> kRowA = {{
    /* A0 */ {"mov", "al,[", 4, 0, "]"},
    /* A1 */ {"mov", "eax,[", 4, 0, "]"},
    /* A2 */ {"mov", "[", 4, 0, "],al"},
    /* A3 */ {"mov", "[", 4, 0, "],eax"},
    /* A4 */ {"movsb", "es:[edi],ds:[esi]", 0, 0, ""},
    /* A5 */ {"movsd", "es:[edi],ds:[esi]", 0, 0, ""},
    /* A6 */ {"cmpsb", "es:[edi],ds:[esi]", 0, 0, ""},
    /* A7 */ {"cmpsd", "es:[edi],ds:[esi]", 0, 0, ""},
    /* A8 */ {"test", "al,", 1, 0, ""},
    /* A9 */ {"test", "eax,", 4, 0, ""},
    /* AA */ {"stosb", "es:[edi],al", 0, 0, ""},
    /* AB */ {"stosd", "es:[edi],eax", 0, 0, ""},
    /* AC */ {"lodsb", "al,ds:[esi]", 0, 0, ""},
    /* AD */ {"lodsd", "eax,ds:[esi]", 0, 0, ""},
    /* AE */ {"scasb", "es:[edi],al", 0, 0, ""},
    /* AF */ {"scasd", "es:[edi],eax", 0, 0, ""},
}};

// A fetch past the data leaves "!", which the fixed texts then surround.
void DecodeFixedEntry(Decoder& d, const FixedEntry& entry) {
    DecoderState& s = d.State();
    s.MnemonicText = entry.Mnemonic;
    if (entry.FetchHigh == 0) {
        s.OperandText = entry.Before;
        return;
    }
    d.FetchBytes(entry.FetchHigh, entry.FetchLow);
    s.OperandText.insert(0, entry.Before);
    s.OperandText += entry.After;
}

// B0..B7 take a byte into an 8-bit register, B8..BF a doubleword into a
// 32-bit one; the low digit indexes the register table directly.
void DecodeMoveImmediate(Decoder& d) {
    DecoderState& s = d.State();
    const bool dword = s.OpcodeLowDigit >= 8;
    d.FetchBytes(dword ? 4 : 1, 0);
    const RegNames& names = dword ? s.Reg32Names : s.Reg8Names;
    s.OperandText.insert(0, 1, ',');
    s.OperandText.insert(0, names[s.OpcodeLowDigit]);
}

}  // namespace

void Decoder::DecodeRow9() {
    EnterRow(mState);
    DecodeFixedEntry(*this, kRow9[mState.OpcodeLowDigit]);
}

void Decoder::DecodeRowA() {
    EnterRow(mState);
    DecodeFixedEntry(*this, kRowA[mState.OpcodeLowDigit]);
}

void Decoder::DecodeRowB() {
    EnterRow(mState);
    mState.MnemonicText = "mov";
    DecodeMoveImmediate(*this);
}

}  // namespace dravel
