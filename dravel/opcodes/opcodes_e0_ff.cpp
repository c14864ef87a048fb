#include <array>
#include <string_view>

#include "decoder.h"
#include "row_conventions.h"

namespace dravel {
namespace {

constexpr std::array<std::string_view, 16> kRowENames = {
    /* E0 */ "loopne", /* E1 */ "loope", /* E2 */ "loop", /* E3 */ "jecxz",
    /* E4 */ "in",     /* E5 */ "in",    /* E6 */ "out",  /* E7 */ "out",
    /* E8 */ "call",   /* E9 */ "jmp",   /* EA */ "jmp",  /* EB */ "jmp",
    /* EC */ "in",     /* ED */ "in",    /* EE */ "out",  /* EF */ "out"};

// Operands of E4..E7 and EC..EF around the port; E4..E7 only place text
// around the fetched port byte, so a cut-off port lists as "al,!" and so on.
// clang-format off
constexpr std::array<std::string_view, 16> kPortOperands = {
    /* E0..E3 */ "", "", "", "",
    /* E4 */ "al,", /* E5 */ "eax,", /* E6 */ ",al", /* E7 */ ",eax",
    /* E8..EB */ "", "", "", "",
    /* EC */ "al,dx", /* ED */ "eax,dx", /* EE */ "dx,al", /* EF */ "dx,eax"};
// clang-format on

// F6, F7, FE and FF take theirs from the reg field.
constexpr std::array<std::string_view, 16> kRowFNames = {
    /* F0 */ "lock", /* F1 */ "icebp", /* F2 */ "repne", /* F3 */ "repe",
    /* F4 */ "hlt",  /* F5 */ "cmc",   /* F6 */ "",      /* F7 */ "",
    /* F8 */ "clc",  /* F9 */ "stc",   /* FA */ "cli",   /* FB */ "sti",
    /* FC */ "cld",  /* FD */ "std",   /* FE */ "",      /* FF */ ""};

constexpr std::array<std::string_view, 8> kUnaryNames = {"test", "test", "not", "neg", "mul", "imul", "div", "idiv"};

enum class DwordGroupForm : std::uint8_t { Plain, FarPointer, Reserved };

struct DwordGroupEntry {
    std::string_view Mnemonic;
    DwordGroupForm Form;
};

// FF by the reg field.
constexpr std::array<DwordGroupEntry, 8> kDwordGroup = {{
    /* 0 */ {"inc", DwordGroupForm::Plain},
    /* 1 */ {"dec", DwordGroupForm::Plain},
    /* 2 */ {"call", DwordGroupForm::Plain},
    /* 3 */ {"call", DwordGroupForm::FarPointer},
    /* 4 */ {"jmp", DwordGroupForm::Plain},
    /* 5 */ {"jmp", DwordGroupForm::FarPointer},
    /* 6 */ {"push", DwordGroupForm::Plain},
    /* 7 */ {kReserved, DwordGroupForm::Reserved},
}};

void InOutByPort(Decoder& d) {
    DecoderState& s = d.State();
    const std::string_view fixed = kPortOperands[s.OpcodeLowDigit];
    d.FetchBytes(1, 0);
    if (fixed.front() == ',') {
        s.OperandText += fixed;
    } else {
        s.OperandText.insert(0, fixed);
    }
}

// F6, F7: only the two test forms carry an immediate. F6 reads its byte
// directly; F7 fetches four with FetchCount as the skip, kept in ModRmLowDigit.
void UnaryGroup(Decoder& d, bool dword) {
    DecoderState& s = d.State();
    const int reg = RegField(PeekModRm(d, s.CurrentPos + 1));
    s.MnemonicText.assign(kUnaryNames[reg]);
    DecodeRmOnly(d, dword);
    if (reg > 1) return;
    if (dword) {
        // Unlike the other fetched immediates, the skip is FetchCount, which
        // still counts a displacement cut off by the end of the data.
        s.ModRmLowDigit = static_cast<std::int16_t>(s.FetchCount);
        AppendFetchedImmediate(d, s.ModRmLowDigit, 4);
    } else {
        AppendDirectImmediateByte(d, s.CurrentPos + s.FetchCount + 1);
    }
}

void ByteIncrementGroup(Decoder& d) {
    DecoderState& s = d.State();
    const int reg = RegField(PeekModRm(d, s.CurrentPos + 1));
    DecodeRmOnly(d, false);
    if (reg == 0) {
        s.MnemonicText.assign("inc");
    } else if (reg == 1) {
        s.MnemonicText.assign("dec");
    } else {
        s.MnemonicText.assign(kReserved);
        s.OperandText.clear();
    }
}

void DwordGroup(Decoder& d) {
    DecoderState& s = d.State();
    const DwordGroupEntry& entry = kDwordGroup[RegField(PeekModRm(d, s.CurrentPos + 1))];
    s.MnemonicText.assign(entry.Mnemonic);
    DecodeRmOnly(d, true);
    if (entry.Form == DwordGroupForm::Reserved) s.OperandText.clear();
    if (entry.Form == DwordGroupForm::FarPointer) d.DwordToPword();
}

}  // namespace

void Decoder::DecodeRowE() {
    DecoderState& s = mState;
    EnterRow(s);
    s.MnemonicText.assign(kRowENames[s.OpcodeLowDigit]);
    switch (s.OpcodeLowDigit) {
        case 0x0:
        case 0x1:
        case 0x2:
        case 0x3:
        case 0xB: {
            std::int16_t count = 1;
            ShortBranchTarget(count);
            break;
        }
        case 0x4:
        case 0x5:
        case 0x6:
        case 0x7: InOutByPort(*this); break;
        // The near call and jump show the displacement itself, not a target.
        case 0x8:
        case 0x9: FetchBytes(4, 0); break;
        case 0xA: FetchBytes(2, 4); break;
        default: s.OperandText.assign(kPortOperands[s.OpcodeLowDigit]); break;
    }
}

void Decoder::DecodeRowF() {
    DecoderState& s = mState;
    EnterRow(s);
    s.MnemonicText.assign(kRowFNames[s.OpcodeLowDigit]);
    switch (s.OpcodeLowDigit) {
        case 0x6: UnaryGroup(*this, false); break;
        case 0x7: UnaryGroup(*this, true); break;
        case 0xE: ByteIncrementGroup(*this); break;
        case 0xF: DwordGroup(*this); break;
        default: break;
    }
}

}  // namespace dravel
