#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "decoder.h"

namespace dravel {

namespace {

// i is the stack register, the low three bits of the second byte.
enum class StackOperand : std::uint8_t {
    None,
    TopFirst,     // st(0),st(i)
    TopLast,      // st(i),st(0)
    OneRegister,  // st(i)
    StatusWord,   // ax
};

struct RegForm {
    // Empty: keep the mnemonic the row decoder chose from the reg field.
    std::string_view Mnemonic;
    StackOperand Operand;
};

// One entry per second byte C0 to FF.
using RegTable = std::array<RegForm, 64>;

struct SingleForm {
    std::uint8_t SecondByte;
    RegForm Form;
};

constexpr std::string_view kKeep{};
constexpr RegForm kReserved{"[Reserved]", StackOperand::None};

// halfRows[h] covers the second bytes C0 + 8h to C7 + 8h; singles then replace
// their own byte's entry.
constexpr RegTable MakeTable(const std::array<RegForm, 8>& halfRows, std::initializer_list<SingleForm> singles = {}) {
    RegTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = halfRows[i / 8];
    for (const SingleForm& single : singles) table.at(single.SecondByte - 0xC0u) = single.Form;
    return table;
}

constexpr RegForm Named(std::string_view mnemonic) { return {mnemonic, StackOperand::None}; }
constexpr RegForm TopFirst(std::string_view mnemonic) { return {mnemonic, StackOperand::TopFirst}; }
constexpr RegForm TopLast(std::string_view mnemonic) { return {mnemonic, StackOperand::TopLast}; }
constexpr RegForm OneRegister(std::string_view mnemonic) { return {mnemonic, StackOperand::OneRegister}; }

// clang-format off
constexpr RegTable kRegFormsD8 = MakeTable({TopFirst(kKeep), TopFirst(kKeep), TopFirst(kKeep),
                                            TopFirst(kKeep), TopFirst(kKeep), TopFirst(kKeep),
                                            TopFirst(kKeep), TopFirst(kKeep)});

constexpr RegTable kRegFormsD9 = MakeTable(
    {TopFirst("fld"), TopFirst("fxch"), kReserved, kReserved, kReserved, kReserved, kReserved,
     kReserved},
    {{0xD0, Named("fnop")},    {0xE0, Named("fchs")},    {0xE1, Named("fabs")},
     {0xE4, Named("ftst")},    {0xE5, Named("fxam")},    {0xE8, Named("fld1")},
     {0xE9, Named("fldl2t")},  {0xEA, Named("fldl2e")},  {0xEB, Named("fldpi")},
     {0xEC, Named("fldlg2")},  {0xED, Named("fldln2")},  {0xEE, Named("fldz")},
     {0xF0, Named("f2xm1")},   {0xF1, Named("fyl2x")},   {0xF2, Named("fptan")},
     {0xF3, Named("fpatan")},  {0xF4, Named("fxtract")}, {0xF5, Named("fprem1")},
     {0xF6, Named("fdecstp")}, {0xF7, Named("fincstp")}, {0xF8, Named("fprem")},
     {0xF9, Named("fyl2xp1")}, {0xFA, Named("fsqrt")},   {0xFB, Named("fsincos")},
     {0xFC, Named("frndint")}, {0xFD, Named("fscale")},  {0xFE, Named("fsin")},
     {0xFF, Named("fcos")}});

constexpr RegTable kRegFormsDA = MakeTable({TopFirst("fcmovb"), TopFirst("fcmove"),
                                            TopFirst("fcmovbe"), TopFirst("fcmovu"), kReserved,
                                            kReserved, kReserved, kReserved},
                                           {{0xE9, Named("fucompp")}});

constexpr RegTable kRegFormsDB = MakeTable(
    {TopFirst("fcmovnb"), TopFirst("fcmovne"), TopFirst("fcmovnbe"), TopFirst("fcmovnu"),
     kReserved, TopFirst("fucomi"), TopFirst("fcomi"), kReserved},
    {{0xE2, Named("fclex")}, {0xE3, Named("finit")}});

// The subtract and divide half-rows name the reversed operation of the
// memory forms' reg field, so they replace the mnemonic; fadd and fmul keep it.
constexpr RegTable kRegFormsDC =
    MakeTable({TopLast(kKeep), TopLast(kKeep), kReserved, kReserved, TopLast("fsubr"),
               TopLast("fsub"), TopLast("fdivr"), TopLast("fdiv")});

// Only fucom names the top of stack as its second operand.
constexpr RegTable kRegFormsDD =
    MakeTable({OneRegister("ffree"), kReserved, OneRegister("fst"), OneRegister("fstp"),
               TopLast("fucom"), OneRegister("fucomp"), kReserved, kReserved});

constexpr RegTable kRegFormsDE =
    MakeTable({TopLast("faddp"), TopLast("fmulp"), kReserved, kReserved, TopLast("fsubrp"),
               TopLast("fsubp"), TopLast("fdivrp"), TopLast("fdivp")},
              {{0xD9, Named("fcompp")}});

constexpr RegTable kRegFormsDF =
    MakeTable({kReserved, kReserved, kReserved, kReserved, kReserved, TopFirst("fucomip"),
               TopFirst("fcomip"), kReserved},
              {{0xE0, {"fstsw", StackOperand::StatusWord}}});
// clang-format on

// The second byte is the one after the opcode, always C0 to FF here.
void ApplyRegForm(DecoderState& s, const RegTable& table, std::uint8_t secondByte) {
    const RegForm& form = table[secondByte & 63];
    if (!form.Mnemonic.empty()) s.MnemonicText = form.Mnemonic;
    s.OperandText.clear();
    const char stackDigit = static_cast<char>('0' + (secondByte & 7));
    switch (form.Operand) {
        case StackOperand::None: break;
        case StackOperand::TopFirst:
            s.OperandText += "st(0),st(";
            s.OperandText += stackDigit;
            s.OperandText += ')';
            break;
        case StackOperand::TopLast:
            s.OperandText += "st(";
            s.OperandText += stackDigit;
            s.OperandText += "),st(0)";
            break;
        case StackOperand::OneRegister:
            s.OperandText += "st(";
            s.OperandText += stackDigit;
            s.OperandText += ')';
            break;
        case StackOperand::StatusWord: s.OperandText += "ax"; break;
    }
}

}  // namespace

void Decoder::X87RegFormD8(std::uint8_t m) { ApplyRegForm(mState, kRegFormsD8, m); }

void Decoder::X87RegFormD9(std::uint8_t m) { ApplyRegForm(mState, kRegFormsD9, m); }

void Decoder::X87RegFormDA(std::uint8_t m) { ApplyRegForm(mState, kRegFormsDA, m); }

void Decoder::X87RegFormDB(std::uint8_t m) { ApplyRegForm(mState, kRegFormsDB, m); }

void Decoder::X87RegFormDC(std::uint8_t m) { ApplyRegForm(mState, kRegFormsDC, m); }

void Decoder::X87RegFormDD(std::uint8_t m) { ApplyRegForm(mState, kRegFormsDD, m); }

void Decoder::X87RegFormDE(std::uint8_t m) { ApplyRegForm(mState, kRegFormsDE, m); }

void Decoder::X87RegFormDF(std::uint8_t m) { ApplyRegForm(mState, kRegFormsDF, m); }

}  // namespace dravel
