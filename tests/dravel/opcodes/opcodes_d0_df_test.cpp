/*
 * Tests how the row decoder lists opcodes D0 to DF. These cover the shift group with an implied
 * count of 1 or cl, the single-byte aam, aad, salc and xlat, and the eight x87 escapes. For each
 * escape the cases cover memory forms chosen by the reg field, register forms chosen by the whole
 * second byte, and reserved slots. Row tables go through ExpectDecodesRow. The X87RegForm helpers
 * are also called directly through member pointers on a prepared DecoderState. A full sweep checks
 * that the bytes column matches the length, and ListBytes checks how a listing goes on after each
 * row.
 */
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "decoder.h"
#include "dravel_test_support.h"
#include "hex_text.h"
#include "row_harness.h"

namespace dravel::test {
namespace {

using test::PrintTo;

// The fixture for the D row cases, parameterized by RowCase.
class RowD : public testing::TestWithParam<RowCase> {};

// Each table below is instantiated against this one check.
TEST_P(RowD, ListsTheRow) { ExpectDecodesRow(GetParam()); }

// D0 and D1 shift by 1 and D2 and D3 shift by cl, with D0 and D2 on 8-bit operands. For "D3 24 8D
// 78 56 34 12", SIB 8D has scale 4, index ecx and base 101 under mod 00, so the base is replaced
// by disp32, which gives [12345678+ecx*4].
constexpr RowCase kShiftGroup[] = {
    {"D0 C1", "D0C1", "rol", "cl,1"},
    {"D1 C8", "D1C8", "ror", "eax,1"},
    {"D2 D3", "D2D3", "rcl", "bl,cl"},
    {"D3 DD", "D3DD", "rcr", "ebp,cl"},
    {"D1 E0", "D1E0", "shl", "eax,1"},
    {"D0 E4", "D0E4", "shl", "ah,1"},
    {"D2 EF", "D2EF", "shr", "bh,cl"},
    {"D1 F0", "D1F0", "sal", "eax,1"},
    {"D3 F8", "D3F8", "sar", "eax,cl"},
    {"D0 30", "D030", "sal", "byte ptr [eax],1"},
    {"D1 7D 08", "D17D08", "sar", "dword ptr [ebp+08],1"},
    {"D1 05 00 10 40 00", "D10500104000", "rol", "dword ptr [00401000],1"},
    {"D2 0D 00 10 40 00", "D20D00104000", "ror", "byte ptr [00401000],cl"},
    {"D3 24 8D 78 56 34 12", "D3248D78563412", "shl", "dword ptr [12345678+ecx*4],cl"},
    {"D2 84 24 00 01 00 00", "D2842400010000", "rol", "byte ptr [esp+00000100],cl"},
};
// The shift-group cases, instantiated as x87ShiftGroup.
INSTANTIATE_TEST_SUITE_P(x87ShiftGroup, RowD, testing::ValuesIn(kShiftGroup), HexCaseName<RowCase>);

// clang-format off
constexpr RowCase kSingleOps[] = {
    {"D4 0A", "D40A", "aam", "0A"},
    {"D5 07", "D507", "aad", "07"},
    {"D5 0A 00", "D50A", "aad", "0A"},
    {"D6 00", "D6", "salc", ""},
    {"D7 D6", "D7", "xlat", ""},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(x87SingleOps, RowD, testing::ValuesIn(kSingleOps), HexCaseName<RowCase>);

// Each escape: every reg field of the memory forms over a spread of addressing
// forms, every half-row of the register forms and every single second byte.
constexpr RowCase kEscapeD8[] = {
    {"D8 00", "D800", "fadd", "dword ptr [eax]"},
    {"D8 4D 08", "D84D08", "fmul", "dword ptr [ebp+08]"},
    {"D8 14 24", "D81424", "fcom", "dword ptr [esp]"},
    {"D8 1D 00 10 40 00", "D81D00104000", "fcomp", "dword ptr [00401000]"},
    {"D8 A4 88 F0 FF FF FF", "D8A488F0FFFFFF", "fsub", "dword ptr [eax+ecx*4-00000010]"},
    {"D8 6C 24 FC", "D86C24FC", "fsubr", "dword ptr [esp-04]"},
    {"D8 B6 00 01 00 00", "D8B600010000", "fdiv", "dword ptr [esi+00000100]"},
    {"D8 3C 8D 00 10 40 00", "D83C8D00104000", "fdivr", "dword ptr [00401000+ecx*4]"},
    {"D8 C0", "D8C0", "fadd", "st(0),st(0)"},
    {"D8 C3 D6", "D8C3", "fadd", "st(0),st(3)"},
    {"D8 CE", "D8CE", "fmul", "st(0),st(6)"},
    {"D8 D2", "D8D2", "fcom", "st(0),st(2)"},
    {"D8 D9", "D8D9", "fcomp", "st(0),st(1)"},
    {"D8 E4", "D8E4", "fsub", "st(0),st(4)"},
    {"D8 ED", "D8ED", "fsubr", "st(0),st(5)"},
    {"D8 F1", "D8F1", "fdiv", "st(0),st(1)"},
    {"D8 FF", "D8FF", "fdivr", "st(0),st(7)"},
};
// "D8 C3 D6" lists only D8C3, because the register form takes two bytes. For "D8 A4 88 F0 FF FF
// FF", mod 10 with SIB 88 gives eax+ecx*4, and disp32 FFFFFFF0 is shown as -00000010.
INSTANTIATE_TEST_SUITE_P(x87EscapeD8, RowD, testing::ValuesIn(kEscapeD8), HexCaseName<RowCase>);

// In register form, D9 C0 to C7 is fld and C8 to CF is fxch, both with st(0),st(i). From D0 up,
// each second byte is its own entry, and the gaps list "[Reserved]" with no operand.
constexpr RowCase kEscapeD9[] = {
    {"D9 00", "D900", "fld", "dword ptr [eax]"},
    {"D9 08", "D908", "[reserved]", "dword ptr [eax]"},
    {"D9 51 10", "D95110", "fst", "dword ptr [ecx+10]"},
    {"D9 1A", "D91A", "fstp", "dword ptr [edx]"},
    {"D9 23", "D923", "fldenv", "dword ptr [ebx]"},
    {"D9 2E", "D92E", "fldcw", "dword ptr [esi]"},
    {"D9 37", "D937", "fstenv", "dword ptr [edi]"},
    {"D9 7D FC", "D97DFC", "fstcw", "dword ptr [ebp-04]"},
    {"D9 C0", "D9C0", "fld", "st(0),st(0)"},
    {"D9 C5", "D9C5", "fld", "st(0),st(5)"},
    {"D9 C9", "D9C9", "fxch", "st(0),st(1)"},
    {"D9 D0", "D9D0", "fnop", ""},
    {"D9 D1", "D9D1", "[Reserved]", ""},
    {"D9 D8", "D9D8", "[Reserved]", ""},
    {"D9 DF", "D9DF", "[Reserved]", ""},
    {"D9 E0", "D9E0", "fchs", ""},
    {"D9 E1", "D9E1", "fabs", ""},
    {"D9 E2", "D9E2", "[Reserved]", ""},
    {"D9 E3", "D9E3", "[Reserved]", ""},
    {"D9 E4", "D9E4", "ftst", ""},
    {"D9 E5", "D9E5", "fxam", ""},
    {"D9 E6", "D9E6", "[Reserved]", ""},
    {"D9 E7", "D9E7", "[Reserved]", ""},
    {"D9 E8", "D9E8", "fld1", ""},
    {"D9 E9", "D9E9", "fldl2t", ""},
    {"D9 EA", "D9EA", "fldl2e", ""},
    {"D9 EB", "D9EB", "fldpi", ""},
    {"D9 EC", "D9EC", "fldlg2", ""},
    {"D9 ED", "D9ED", "fldln2", ""},
    {"D9 EE", "D9EE", "fldz", ""},
    {"D9 EF", "D9EF", "[Reserved]", ""},
    {"D9 F0", "D9F0", "f2xm1", ""},
    {"D9 F1", "D9F1", "fyl2x", ""},
    {"D9 F2", "D9F2", "fptan", ""},
    {"D9 F3", "D9F3", "fpatan", ""},
    {"D9 F4", "D9F4", "fxtract", ""},
    {"D9 F5", "D9F5", "fprem1", ""},
    {"D9 F6", "D9F6", "fdecstp", ""},
    {"D9 F7", "D9F7", "fincstp", ""},
    {"D9 F8", "D9F8", "fprem", ""},
    {"D9 F9", "D9F9", "fyl2xp1", ""},
    {"D9 FA", "D9FA", "fsqrt", ""},
    {"D9 FB", "D9FB", "fsincos", ""},
    {"D9 FC", "D9FC", "frndint", ""},
    {"D9 FD", "D9FD", "fscale", ""},
    {"D9 FE", "D9FE", "fsin", ""},
    {"D9 FF", "D9FF", "fcos", ""},
};
// The D9 cases, instantiated as x87EscapeD9.
INSTANTIATE_TEST_SUITE_P(x87EscapeD9, RowD, testing::ValuesIn(kEscapeD9), HexCaseName<RowCase>);

// In register form, DA C0 to DF are the four fcmov conditions, eight slots each. In the E0 to FF
// range only E9 names an instruction. For "DA BF FF FF FF FF", mod 10 over edi with disp32
// FFFFFFFF shows as edi-00000001.
constexpr RowCase kEscapeDA[] = {
    {"DA 00", "DA00", "fiadd", "dword ptr [eax]"},
    {"DA 09", "DA09", "fimul", "dword ptr [ecx]"},
    {"DA 12", "DA12", "ficom", "dword ptr [edx]"},
    {"DA 1B", "DA1B", "ficomp", "dword ptr [ebx]"},
    {"DA 24 24", "DA2424", "fisub", "dword ptr [esp]"},
    {"DA 2D 78 56 34 12", "DA2D78563412", "fisubr", "dword ptr [12345678]"},
    {"DA 76 10", "DA7610", "fidiv", "dword ptr [esi+10]"},
    {"DA BF FF FF FF FF", "DABFFFFFFFFF", "fidivr", "dword ptr [edi-00000001]"},
    {"DA C1", "DAC1", "fcmovb", "st(0),st(1)"},
    {"DA CA", "DACA", "fcmove", "st(0),st(2)"},
    {"DA D3", "DAD3", "fcmovbe", "st(0),st(3)"},
    {"DA DC", "DADC", "fcmovu", "st(0),st(4)"},
    {"DA E0", "DAE0", "[Reserved]", ""},
    {"DA E1", "DAE1", "[Reserved]", ""},
    {"DA E8", "DAE8", "[Reserved]", ""},
    {"DA E9", "DAE9", "fucompp", ""},
    {"DA EA", "DAEA", "[Reserved]", ""},
    {"DA F0", "DAF0", "[Reserved]", ""},
    {"DA FF", "DAFF", "[Reserved]", ""},
};
// The DA cases, instantiated as x87EscapeDA.
INSTANTIATE_TEST_SUITE_P(x87EscapeDA, RowD, testing::ValuesIn(kEscapeDA), HexCaseName<RowCase>);

// Memory forms with reg fields 1, 4 and 6 list "[Reserved]" but still show the operand. In
// register form, E2 and E3 stand alone, E8 to EF is fucomi, F0 to F7 is fcomi, and F8 to FF is
// reserved.
constexpr RowCase kEscapeDB[] = {
    {"DB 00", "DB00", "fild", "dword ptr [eax]"},
    {"DB 08", "DB08", "[Reserved]", "dword ptr [eax]"},
    {"DB 10", "DB10", "fist", "dword ptr [eax]"},
    {"DB 5D F8", "DB5DF8", "fistp", "dword ptr [ebp-08]"},
    {"DB 20", "DB20", "[Reserved]", "dword ptr [eax]"},
    {"DB 2C 24", "DB2C24", "fld", "dword ptr [esp]"},
    {"DB 30", "DB30", "[Reserved]", "dword ptr [eax]"},
    {"DB BC 24 00 01 00 00", "DBBC2400010000", "fstp", "dword ptr [esp+00000100]"},
    {"DB C0", "DBC0", "fcmovnb", "st(0),st(0)"},
    {"DB CD", "DBCD", "fcmovne", "st(0),st(5)"},
    {"DB D6", "DBD6", "fcmovnbe", "st(0),st(6)"},
    {"DB DF", "DBDF", "fcmovnu", "st(0),st(7)"},
    {"DB E0", "DBE0", "[Reserved]", ""},
    {"DB E1", "DBE1", "[Reserved]", ""},
    {"DB E2", "DBE2", "fclex", ""},
    {"DB E3", "DBE3", "finit", ""},
    {"DB E4", "DBE4", "[Reserved]", ""},
    {"DB E7", "DBE7", "[Reserved]", ""},
    {"DB E8", "DBE8", "fucomi", "st(0),st(0)"},
    {"DB EB", "DBEB", "fucomi", "st(0),st(3)"},
    {"DB F0", "DBF0", "fcomi", "st(0),st(0)"},
    {"DB F7", "DBF7", "fcomi", "st(0),st(7)"},
    {"DB F8", "DBF8", "[Reserved]", ""},
    {"DB FF", "DBFF", "[Reserved]", ""},
};
// The DB cases, instantiated as x87EscapeDB.
INSTANTIATE_TEST_SUITE_P(x87EscapeDB, RowD, testing::ValuesIn(kEscapeDB), HexCaseName<RowCase>);

// 64-bit reals, still shown with the dword keyword.
constexpr RowCase kEscapeDC[] = {
    {"DC 45 08", "DC4508", "fadd", "dword ptr [ebp+08]"},
    {"DC 08", "DC08", "fmul", "dword ptr [eax]"},
    {"DC 11", "DC11", "fcom", "dword ptr [ecx]"},
    {"DC 18", "DC18", "fcomp", "dword ptr [eax]"},
    {"DC 20", "DC20", "fsub", "dword ptr [eax]"},
    {"DC 28", "DC28", "fsubr", "dword ptr [eax]"},
    {"DC 30", "DC30", "fdiv", "dword ptr [eax]"},
    {"DC 38", "DC38", "fdivr", "dword ptr [eax]"},
    {"DC C0", "DCC0", "fadd", "st(0),st(0)"},
    {"DC C1", "DCC1", "fadd", "st(1),st(0)"},
    {"DC CF", "DCCF", "fmul", "st(7),st(0)"},
    {"DC D3", "DCD3", "[Reserved]", ""},
    {"DC D8", "DCD8", "[Reserved]", ""},
    {"DC E0", "DCE0", "fsubr", "st(0),st(0)"},
    {"DC E5", "DCE5", "fsubr", "st(5),st(0)"},
    {"DC E8", "DCE8", "fsub", "st(0),st(0)"},
    {"DC F2", "DCF2", "fdivr", "st(2),st(0)"},
    {"DC FB", "DCFB", "fdiv", "st(3),st(0)"},
};
// DC register forms put st(i) first, as in DC C1 giving st(1),st(0). The E0 and E8 half-rows list
// fsubr and fsub, the reverse of the memory reg fields 4 and 5, and D0 to DF is reserved.
INSTANTIATE_TEST_SUITE_P(x87EscapeDC, RowD, testing::ValuesIn(kEscapeDC), HexCaseName<RowCase>);

// In register form, ffree, fst, fstp and fucomp take only st(i), while fucom takes st(i),st(0). C8
// to CF and F0 to FF are reserved.
constexpr RowCase kEscapeDD[] = {
    {"DD 00", "DD00", "fld", "dword ptr [eax]"},
    {"DD 08", "DD08", "[Reserved]", "dword ptr [eax]"},
    {"DD 10", "DD10", "fst", "dword ptr [eax]"},
    {"DD 18", "DD18", "fstp", "dword ptr [eax]"},
    {"DD 20", "DD20", "frstor", "dword ptr [eax]"},
    {"DD 28", "DD28", "[Reserved]", "dword ptr [eax]"},
    {"DD 30", "DD30", "fsave", "dword ptr [eax]"},
    {"DD 3D 00 10 40 00", "DD3D00104000", "fstsw", "dword ptr [00401000]"},
    {"DD C2", "DDC2", "ffree", "st(2)"},
    {"DD C8", "DDC8", "[Reserved]", ""},
    {"DD CF", "DDCF", "[Reserved]", ""},
    {"DD D4", "DDD4", "fst", "st(4)"},
    {"DD DD", "DDDD", "fstp", "st(5)"},
    {"DD E1", "DDE1", "fucom", "st(1),st(0)"},
    {"DD E9", "DDE9", "fucomp", "st(1)"},
    {"DD F0", "DDF0", "[Reserved]", ""},
    {"DD FF", "DDFF", "[Reserved]", ""},
};
// The DD cases, instantiated as x87EscapeDD.
INSTANTIATE_TEST_SUITE_P(x87EscapeDD, RowD, testing::ValuesIn(kEscapeDD), HexCaseName<RowCase>);

// 16-bit integers, still shown with the dword keyword.
constexpr RowCase kEscapeDE[] = {
    {"DE 00", "DE00", "fiadd", "dword ptr [eax]"},
    {"DE 04 C7", "DE04C7", "fiadd", "dword ptr [edi+eax*8]"},
    {"DE 08", "DE08", "fimul", "dword ptr [eax]"},
    {"DE 10", "DE10", "ficom", "dword ptr [eax]"},
    {"DE 18", "DE18", "ficomp", "dword ptr [eax]"},
    {"DE 20", "DE20", "fisub", "dword ptr [eax]"},
    {"DE 28", "DE28", "fisubr", "dword ptr [eax]"},
    {"DE 30", "DE30", "fidiv", "dword ptr [eax]"},
    {"DE 38", "DE38", "fidivr", "dword ptr [eax]"},
    {"DE C1", "DEC1", "faddp", "st(1),st(0)"},
    {"DE CA", "DECA", "fmulp", "st(2),st(0)"},
    {"DE D0", "DED0", "[Reserved]", ""},
    {"DE D8", "DED8", "[Reserved]", ""},
    {"DE D9", "DED9", "fcompp", ""},
    {"DE DA", "DEDA", "[Reserved]", ""},
    {"DE DF", "DEDF", "[Reserved]", ""},
    {"DE E3", "DEE3", "fsubrp", "st(3),st(0)"},
    {"DE EC", "DEEC", "fsubp", "st(4),st(0)"},
    {"DE F5", "DEF5", "fdivrp", "st(5),st(0)"},
    {"DE F9", "DEF9", "fdivp", "st(1),st(0)"},
};
// DE D9 alone in its half-row is fcompp. In "DE 04 C7", SIB C7 has scale 8, index eax and base
// edi, so it gives [edi+eax*8].
INSTANTIATE_TEST_SUITE_P(x87EscapeDE, RowD, testing::ValuesIn(kEscapeDE), HexCaseName<RowCase>);

// fild and fistp each show up at two reg fields (0 and 5, 3 and 7). In register form, only E0
// (fstsw ax), E8 to EF (fucomip) and F0 to F7 (fcomip) are named.
constexpr RowCase kEscapeDF[] = {
    {"DF 00", "DF00", "fild", "dword ptr [eax]"},
    {"DF 08", "DF08", "[Reserved]", "dword ptr [eax]"},
    {"DF 10", "DF10", "fist", "dword ptr [eax]"},
    {"DF 18", "DF18", "fistp", "dword ptr [eax]"},
    {"DF 20", "DF20", "fbld", "dword ptr [eax]"},
    {"DF 6D F0", "DF6DF0", "fild", "dword ptr [ebp-10]"},
    {"DF 30", "DF30", "fbstp", "dword ptr [eax]"},
    {"DF 38", "DF38", "fistp", "dword ptr [eax]"},
    {"DF C0", "DFC0", "[Reserved]", ""},
    {"DF C8", "DFC8", "[Reserved]", ""},
    {"DF D0", "DFD0", "[Reserved]", ""},
    {"DF D8", "DFD8", "[Reserved]", ""},
    {"DF E0", "DFE0", "fstsw", "ax"},
    {"DF E1", "DFE1", "[Reserved]", ""},
    {"DF E7", "DFE7", "[Reserved]", ""},
    {"DF E8", "DFE8", "fucomip", "st(0),st(0)"},
    {"DF EA", "DFEA", "fucomip", "st(0),st(2)"},
    {"DF F3", "DFF3", "fcomip", "st(0),st(3)"},
    {"DF F8", "DFF8", "[Reserved]", ""},
    {"DF FF", "DFFF", "[Reserved]", ""},
};
// The DF cases, instantiated as x87EscapeDF.
INSTANTIATE_TEST_SUITE_P(x87EscapeDF, RowD, testing::ValuesIn(kEscapeDF), HexCaseName<RowCase>);

// Past the data the ModRM and SIB bytes read as 0; only the fetched base byte
// of aam/aad reports the end.
constexpr RowCase kEndOfData[] = {
    {"D0", "D000", "rol", "byte ptr [eax],1"},
    {"D3", "D300", "rol", "dword ptr [eax],cl"},
    {"D8", "D800", "fadd", "dword ptr [eax]"},
    {"DB", "DB00", "fild", "dword ptr [eax]"},
    {"DF", "DF00", "fild", "dword ptr [eax]"},
    {"D4", "D4", "aam", "!", 1},
    {"D5", "D5", "aad", "!", 1},
    {"D9 05 00 10", "D905", "fld", "dword ptr [!]", 6},
    {"DC 84", "DC8400", "fadd", "dword ptr [eax+eax+00000000]", 3},
};
// "D9 05 00 10" keeps the cut-off address as "[!]" with length 6, which is the opcode, the ModRM
// and four displacement bytes, while listing only D905. "DC 84" reads both the SIB byte and the
// displacement as zero, so eax appears as base and as index.
INSTANTIATE_TEST_SUITE_P(x87EndOfData, RowD, testing::ValuesIn(kEndOfData), HexCaseName<RowCase>);

// A register-form helper is handed the second byte and the mnemonic of its
// reg field; it takes no byte itself, so the bytes column and the count are
// the row decoder's.
struct HelperCase {
    std::string_view Hex;  // escape and the second byte handed over
    // The mnemonic chosen from the reg field before the helper runs. The helper may keep it or
    // replace it.
    std::string_view RowMnemonic;
    // The mnemonic expected once the helper has run.
    std::string_view Mnemonic;
    // The operand text expected once the helper has run. Several cases expect it to be empty.
    std::string_view Operand;
};

// The fixture for calling the register-form helpers directly, parameterized by HelperCase.
class X87RegisterFormHelper : public testing::TestWithParam<HelperCase> {};

TEST_P(X87RegisterFormHelper, DecidesFromTheByteItIsGiven) {
    using Helper = void (Decoder::*)(std::uint8_t);
    // clang-format off
    constexpr std::array<Helper, 8> kHelpers = {
        &Decoder::X87RegFormD8, &Decoder::X87RegFormD9, &Decoder::X87RegFormDA, &Decoder::X87RegFormDB,
        &Decoder::X87RegFormDC, &Decoder::X87RegFormDD, &Decoder::X87RegFormDE, &Decoder::X87RegFormDF};
    // clang-format on
    const HelperCase& c = GetParam();
    // The first byte picks the helper from the table at index escape-0xD8, and the second is
    // handed to it.
    const std::vector<std::uint8_t> bytes = Bytes(c.Hex);
    // What follows the escape in the data is not the byte handed over.
    ReadyDecoder decoder({bytes[0], 0x00});
    // Entering at offset 0 prepares the state as at the start of a row, before the helper's fields
    // are seeded.
    EnterInstruction(decoder, 0);
    // A reference is taken, so the checks below see what the helper wrote.
    DecoderState& s = decoder.State();
    // The mnemonic is seeded from the row, as the row decoder would leave it.
    s.MnemonicText = c.RowMnemonic;
    // The "stale" text proves that the helper writes the operand even when the result is empty, as
    // in D9 D0 giving fnop with "".
    s.OperandText = "stale";
    (decoder.*kHelpers[bytes[0] - 0xD8])(bytes[1]);
    // The mnemonic after the call must match the expected one, whether the helper kept or replaced
    // the seeded text.
    EXPECT_EQ(s.MnemonicText, c.Mnemonic) << "mnemonic";
    // The operand must no longer be "stale" and must match exactly.
    EXPECT_EQ(s.OperandText, c.Operand) << "operand";
    // Only the escape byte is in the bytes column, as two hex characters, for example "D8".
    EXPECT_EQ(s.BytesText, std::string(c.Hex.substr(0, 2))) << "bytes";
    // The helper fetches nothing, so the count stays at 0.
    EXPECT_EQ(s.FetchCount, 0) << "count";
}

// clang-format off
constexpr HelperCase kHelperCases[] = {
    {"D8 F1", "fdiv", "fdiv", "st(0),st(1)"},
    {"D9 D0", "fst", "fnop", ""},
    {"DA E9", "fisubr", "fucompp", ""},
    {"DB EB", "fld", "fucomi", "st(0),st(3)"},
    {"DC C1", "fadd", "fadd", "st(1),st(0)"},
    {"DC E0", "fsub", "fsubr", "st(0),st(0)"},
    {"DC D3", "fcom", "[Reserved]", ""},
    {"DD E1", "frstor", "fucom", "st(1),st(0)"},
    {"DE D9", "ficomp", "fcompp", ""},
    {"DF E0", "fbld", "fstsw", "ax"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(x87Helpers, X87RegisterFormHelper, testing::ValuesIn(kHelperCases), HexCaseName<HelperCase>);

// Tries all 16 opcodes with all 256 second bytes.
TEST(x87RowD, EveryOpcodeAndSecondByteListsTheBytesItTakes) {
    // Together with the opcode and second byte, the nine bytes cover ModRM, SIB and a four-byte
    // displacement.
    constexpr std::uint8_t kTail[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    // Loops over the sixteen opcodes D0 to DF.
    for (int opcode = 0xD0; opcode <= 0xDF; ++opcode) {
        // Every second byte is tried for each opcode.
        for (int second = 0; second < 256; ++second) {
            // The opcode and second byte come first, followed by the fixed tail.
            std::vector<std::uint8_t> file = {static_cast<std::uint8_t>(opcode), static_cast<std::uint8_t>(second)};
            file.insert(file.end(), std::begin(kTail), std::end(kTail));
            // The whole file is present, so no field of any row can run out.
            const Row row = DecodeFirstRow(file);
            std::string taken;
            // The expected bytes column is rebuilt as hex from the first Length bytes of the file.
            for (std::int64_t i = 0; i < row.Length; ++i) orbelin::AppendHexByte(taken, file[i]);
            // The trace names the opcode and second byte of any failing pair in hex.
            SCOPED_TRACE(testing::Message() << std::hex << opcode << ' ' << second);
            // Every pair must name something, even if it is only "[Reserved]".
            EXPECT_FALSE(row.Mnemonic.empty());
            // With no truncation, the end mark must never appear.
            EXPECT_NE(row.Operands, "!");
            // The bytes listed must be exactly those the length counts, with none missing and none
            // extra.
            EXPECT_EQ(row.Bytes, taken);
        }
    }
}

// The four columns of a row, without its length.
struct ShownRow {
    // The file offset of the row.
    std::int64_t Offset;
    // The bytes column of the row, as hex text.
    std::string Bytes;
    // The mnemonic column of the row.
    std::string Mnemonic;
    // The operand column of the row.
    std::string Operand;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of rows field by field.
    bool operator==(const ShownRow&) const = default;
};

// The operand is quoted so that an empty one is still visible in a failure message.
void PrintTo(const ShownRow& row, std::ostream* os) {
    *os << row.Offset << " " << row.Bytes << " " << row.Mnemonic << " '" << row.Operand << "'";
}

// Lists the hex through ListBytes and keeps four columns of each row.
std::vector<ShownRow> ListFile(std::string_view hex) {
    // The collected rows, in listing order.
    std::vector<ShownRow> rows;
    // Each row that ListBytes returns is converted in turn.
    for (const Row& row : ListBytes(Bytes(hex))) {
        // The length is dropped, since each next offset already shows it.
        rows.push_back({row.Offset, row.Bytes, row.Mnemonic, row.Operands});
    }
    // Returns the rows in the order ListBytes produced them.
    return rows;
}

TEST(x87Listing, GoesOnAfterTheBytesTaken) {
    // The offsets 0, 2, 3, 5 and 7 show that each row resumes right after the bytes it took.
    // Two-byte x87 forms and aad with its base byte advance by 2, and salc and xlat advance by 1.
    const std::vector<ShownRow> expected = {
        {0, "DEF9", "fdivp", "st(1),st(0)"},
        {2, "D6", "salc", ""},
        {3, "D9E8", "fld1", ""},
        {5, "D57F", "aad", "7F"},
        {7, "D7", "xlat", ""},
    };
    // Compares the whole listing of eight bytes in one check.
    EXPECT_EQ(ListFile("DE F9 D6 D9 E8 D5 7F D7"), expected);
}

TEST(x87Listing, AamWithoutItsBaseByteEndsTheListingWithoutARow) {
    // The trailing D4 produces no row, so only salc remains.
    const std::vector<ShownRow> expected = {{0, "D6", "salc", ""}};
    // Lists the two bytes and compares the result.
    EXPECT_EQ(ListFile("D6 D4"), expected);
}

TEST(x87Listing, EscapeAsLastByteIsListedWithAZeroModRmAndEndsTheListing) {
    // The lone D8 borrows a ModRM byte of 00 and is listed as D800. The listing stops there.
    const std::vector<ShownRow> expected = {
        {0, "D7", "xlat", ""},
        {1, "D800", "fadd", "dword ptr [eax]"},
    };
    // Lists the two bytes and compares the result.
    EXPECT_EQ(ListFile("D7 D8"), expected);
}

}  // namespace
}  // namespace dravel::test
