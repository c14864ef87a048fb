/*
 * Drives Decoder's ModRM operand helpers one call at a time: InsertDisp8, InsertDisp32, DecodeSib
 * and the DecodeModRm variants. Each test starts an instruction on a short byte file and, where
 * needed, sets DecoderState to what the calling step would have left. It then makes one call and
 * checks the operand text, the bytes column, FetchCount, the position and the value fields. The
 * tables cover displacement sign and range, SIB base, index and scale shapes, and the register
 * classes of each variant. They also cover files that end inside an instruction, where a missing
 * byte reads as zero or the operand shows '!'.
 */
#include <string_view>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "decoder.h"
#include "dravel_test_support.h"

namespace dravel::test {
namespace {

using test::PrintTo;

// The displacement helpers as the ModRM decoder calls them: the opcode at
// position 1, the ModRM byte taken, the operand written with no displacement.
struct Disp8Case {
    // File is what the decoder reads; Bytes is the expected bytes column, which can differ from
    // File, as in PastTheEndReadsZero. The Before fields give the state the caller left.
    std::string_view Name;
    std::string_view File;
    std::string_view OperandBefore;
    std::int64_t FetchCountBefore;
    std::string_view Operand, Bytes;
    std::int64_t FetchCount;
};

// FetchCount rises by one for the displacement byte. 80 prints as -80 and 7F as +7F, so the byte
// is taken as signed; in AfterSib the SIB byte was already fetched, hence FetchCountBefore 2.
constexpr Disp8Case kDisp8Cases[] = {
    {"Positive", "02 48 05", "byte ptr [eax],cl", 1, "byte ptr [eax+05],cl", "024805", 2},
    {"Negative", "02 48 FB", "byte ptr [eax],cl", 1, "byte ptr [eax-05],cl", "0248FB", 2},
    {"MostNegative", "02 48 80", "byte ptr [eax],cl", 1, "byte ptr [eax-80],cl", "024880", 2},
    {"MostPositive", "02 48 7F", "byte ptr [eax],cl", 1, "byte ptr [eax+7F],cl", "02487F", 2},
    {"ZeroIsPrinted", "02 48 00", "byte ptr [eax],cl", 1, "byte ptr [eax+00],cl", "024800", 2},
    {"AfterSib", "8B 44 88 10", "dword ptr [eax+ecx*4],eax", 2, "dword ptr [eax+ecx*4+10],eax", "8B448810", 3},
    {"OnlyFirstBracket", "02 48 05", "[eax],[ebx]", 1, "[eax+05],[ebx]", "024805", 2},
    {"PastTheEndReadsZero", "02 48", "byte ptr [eax],cl", 1, "byte ptr [eax+00],cl", "024800", 2},
};

class InsertDisp8Test : public testing::TestWithParam<Disp8Case> {};

TEST_P(InsertDisp8Test, InsertsTheSignedByteBeforeTheBracket) {
    const Disp8Case& c = GetParam();
    ReadyDecoder decoder;
    StartInstruction(decoder, Bytes(c.File));
    DecoderState& s = decoder.State();
    // The caller has already taken the ModRM (and SIB) bytes.
    s.BytesText = std::string(c.Bytes.substr(0, 2 * (1 + c.FetchCountBefore)));
    s.FetchCount = c.FetchCountBefore;
    s.OperandText = c.OperandBefore;

    decoder.InsertDisp8(1);

    EXPECT_EQ(s.OperandText, c.Operand);
    EXPECT_EQ(s.BytesText, c.Bytes);
    EXPECT_EQ(s.FetchCount, c.FetchCount);
    // Expected back at position 1 after the helper reads past it.
    EXPECT_EQ(s.CurrentPos, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertDisp8Test, testing::ValuesIn(kDisp8Cases), CaseName<Disp8Case>);

// Each case starts from the same state, ModRM 86 fetched, and differs only in the displacement
// bytes the file offers.
struct Disp32Case {
    std::string_view Name;
    std::string_view Displacement;  // the bytes after opcode 02 and ModRM 86, as far as the file goes
    std::string_view Operand, Bytes;
    std::int64_t FetchCount;
};

// The dword is read little-endian, e.g. 00 10 40 00 is 00401000, and printed with its sign;
// FetchCount goes from 1 to 5 when all four bytes exist.
constexpr Disp32Case kDisp32Cases[] = {
    {"Positive", "00 10 40 00", "byte ptr [esi+00401000],al", "028600104000", 5},
    {"Negative", "F0 FF FF FF", "byte ptr [esi-00000010],al", "0286F0FFFFFF", 5},
    {"MinusOne", "FF FF FF FF", "byte ptr [esi-00000001],al", "0286FFFFFFFF", 5},
    {"MostPositive", "FF FF FF 7F", "byte ptr [esi+7FFFFFFF],al", "0286FFFFFF7F", 5},
    {"MostNegative", "00 00 00 80", "byte ptr [esi-80000000],al", "028600000080", 5},
    {"Zero", "00 00 00 00", "byte ptr [esi+00000000],al", "028600000000", 5},
    // The fetch's end mark reads as 0; the bytes column lacks the displacement.
    {"CutOff", "00 10 40", "byte ptr [esi+00000000],al", "0286", 1},
    {"NoneLeft", "", "byte ptr [esi+00000000],al", "0286", 1},
};

class InsertDisp32Test : public testing::TestWithParam<Disp32Case> {};

TEST_P(InsertDisp32Test, InsertsTheSignedDwordBeforeTheBracket) {
    const Disp32Case& c = GetParam();
    ReadyDecoder decoder;
    // ModRM 86 is mod 10, reg 000 and rm 110: esi plus a 32-bit displacement, with al as the
    // register operand.
    StartInstruction(decoder, Bytes("02 86 " + std::string(c.Displacement)));
    DecoderState& s = decoder.State();
    // State as after the ModRM fetch: two bytes listed and one fetched.
    s.BytesText = "0286";
    s.FetchCount = 1;
    s.OperandText = "byte ptr [esi],al";

    decoder.InsertDisp32();

    EXPECT_EQ(s.OperandText, c.Operand);
    EXPECT_EQ(s.BytesText, c.Bytes);
    EXPECT_EQ(s.FetchCount, c.FetchCount);
    EXPECT_EQ(s.CurrentPos, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertDisp32Test, testing::ValuesIn(kDisp32Cases), CaseName<Disp32Case>);

// With DispFollows set, base 101 means ebp and DecodeSib fetches no displacement, as
// EbpBaseWithDisp shows. ByteValue is what DecodeSib leaves in the state's ByteValue field.
struct SibCase {
    std::string_view Name;
    bool DispFollows;
    std::string_view AfterModRm;  // the SIB byte and what follows it
    std::string_view Operand, Bytes;
    std::int64_t FetchCount;
    std::int64_t ByteValue;
};

// Without DispFollows, base 101 fetches four displacement bytes, taking FetchCount from 1 to 6. A
// file that ends inside them prints '!' and lists only the SIB byte. With no SIB byte at all,
// SibPastTheEnd reads it as 00, giving [eax+eax].
constexpr SibCase kSibCases[] = {
    {"EspBase", false, "24", "dword ptr [esp]", "24", 2, 2},
    {"EspBaseWithDisp", true, "24", "dword ptr [esp]", "24", 2, 2},
    {"ScaleWithoutIndex", false, "E4", "dword ptr [esp]", "E4", 2, 14},
    {"EbpIndex", false, "2C", "dword ptr [esp+ebp]", "2C", 2, 2},
    {"ScaleEight", false, "C7", "dword ptr [edi+eax*8]", "C7", 2, 12},
    {"ScaleFour", false, "88", "dword ptr [eax+ecx*4]", "88", 2, 8},
    {"NoBase", false, "25 78 56 34 12", "dword ptr [12345678]", "2578563412", 6, 2},
    {"EbpBaseWithDisp", true, "25 78 56 34 12", "dword ptr [ebp]", "25", 2, 2},
    {"NoBaseIndexed", false, "8D 00 10 40 00", "dword ptr [00401000+ecx*4]", "8D00104000", 6, 8},
    {"EbpBaseIndexed", true, "8D 00 10 40 00", "dword ptr [ebp+ecx*4]", "8D", 2, 8},
    {"NoBaseScaleWithoutIndex", false, "65 01 02 03 04", "dword ptr [04030201]", "6501020304", 6, 6},
    {"SibPastTheEnd", false, "", "dword ptr [eax+eax]", "00", 2, 0},
    {"NoBaseCutOff", false, "8D 00 10", "dword ptr [!+ecx*4]", "8D", 2, 8},
    {"NoBaseNoIndexCutOff", false, "25", "dword ptr [!]", "25", 2, 2},
};

class DecodeSibTest : public testing::TestWithParam<SibCase> {};

TEST_P(DecodeSibTest, WritesTheWholeMemoryOperand) {
    const SibCase& c = GetParam();
    ReadyDecoder decoder;
    // ModRM 04 is mod 00 with rm 100, the SIB form this test assumes.
    StartInstruction(decoder, Bytes("8B 04 " + std::string(c.AfterModRm)));
    DecoderState& s = decoder.State();
    // As the ModRM decoder leaves it: ModRM taken, CurrentPos on it.
    s.BytesText.clear();
    s.FetchCount = 1;
    s.CurrentPos = 2;
    s.DispFollows = c.DispFollows;

    // The argument is the operand's opening text; every expected Operand begins with it.
    decoder.DecodeSib("dword ptr [");

    EXPECT_EQ(s.OperandText, c.Operand);
    EXPECT_EQ(s.BytesText, c.Bytes);
    EXPECT_EQ(s.FetchCount, c.FetchCount);
    EXPECT_EQ(s.ByteValue, c.ByteValue);
    // CurrentPos is left on the ModRM byte, as the caller expects.
    EXPECT_EQ(s.CurrentPos, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeSibTest, testing::ValuesIn(kSibCases), CaseName<SibCase>);

// Picks a DecodeModRm method. The tables show the classes used: byte, word, mm and dword registers
// for the first four, a word operand with a 32-bit reg for Rm16R32, and a 32-bit rm with a segment
// reg for RmSreg.
enum class Variant { Rm8, Rm16, RmMmx, Rm32, Rm16R32, RmSreg };

struct ModRmCase {
    std::string_view Name;
    Variant Form;
    std::string_view AfterOpcode;  // the ModRM byte and what follows it, as far as the file goes
    std::string_view Operand, Bytes;
    std::int64_t FetchCount;
};

// The two 32-bit cut-offs differ: an absolute operand (mod 00, rm 101) prints '!' with FetchCount
// 5. A based disp32, as in Disp32CutOff, prints a zero displacement, and FetchCount stays at 1.
// Segment registers 6 and 7 print as ?s and !s.
constexpr ModRmCase kModRmCases[] = {
    {"Plain", Variant::Rm8, "00", "byte ptr [eax],al", "00", 1},
    {"PlainHighRegs", Variant::Rm8, "3F", "byte ptr [edi],bh", "3F", 1},
    {"PlainRegThree", Variant::Rm8, "18", "byte ptr [eax],bl", "18", 1},
    {"Absolute", Variant::Rm8, "05 00 10 40 00", "byte ptr [00401000],al", "0500104000", 5},
    {"AbsoluteUpperReg", Variant::Rm8, "0D 00 10 40 00", "byte ptr [00401000],cl", "0D00104000", 5},
    {"SibEsp", Variant::Rm8, "04 24", "byte ptr [esp],al", "0424", 2},
    {"SibNoBase", Variant::Rm8, "04 25 78 56 34 12", "byte ptr [12345678],al", "042578563412", 6},
    {"SibNoBaseIndexed", Variant::Rm8, "04 8D 78 56 34 12", "byte ptr [12345678+ecx*4],al", "048D78563412", 6},
    {"Disp8", Variant::Rm8, "45 08", "byte ptr [ebp+08],al", "4508", 2},
    {"SibDisp8", Variant::Rm8, "44 24 F8", "byte ptr [esp-08],al", "4424F8", 3},
    {"SibIndexDisp8", Variant::Rm8, "4C 48 10", "byte ptr [eax+ecx*2+10],cl", "4C4810", 3},
    {"SibEbpDisp8", Variant::Rm32, "44 25 08", "dword ptr [ebp+08],eax", "442508", 3},
    {"Disp32", Variant::Rm8, "85 00 01 00 00", "byte ptr [ebp+00000100],al", "8500010000", 5},
    {"Disp32Negative", Variant::Rm8, "B6 FC FF FF FF", "byte ptr [esi-00000004],dh", "B6FCFFFFFF", 5},
    {"SibEbpDisp32", Variant::Rm8, "84 25 10 00 00 00", "byte ptr [ebp+00000010],al", "842510000000", 6},
    {"SibIndexDisp32", Variant::Rm32, "8C 88 00 01 00 00", "dword ptr [eax+ecx*4+00000100],ecx", "8C8800010000", 6},
    {"SibDisp8Dword", Variant::Rm32, "44 24 10", "dword ptr [esp+10],eax", "442410", 3},
    {"SibIndexDisp8Dword", Variant::Rm32, "44 88 10", "dword ptr [eax+ecx*4+10],eax", "448810", 3},
    {"Register8", Variant::Rm8, "C1", "cl,al", "C1", 1},
    {"Register32", Variant::Rm32, "C1", "ecx,eax", "C1", 1},
    {"Register16", Variant::Rm16, "C1", "cx,ax", "C1", 1},
    {"RegisterMmx", Variant::RmMmx, "C1", "mm1,mm0", "C1", 1},
    {"Register16R32", Variant::Rm16R32, "C1", "cx,eax", "C1", 1},
    {"RegisterSreg", Variant::RmSreg, "C1", "ecx,es", "C1", 1},
    {"RegisterUpperReg", Variant::Rm8, "FF", "bh,bh", "FF", 1},
    {"SregSeven", Variant::RmSreg, "38", "word ptr [eax],!s", "38", 1},
    {"SregSevenRegister", Variant::RmSreg, "F8", "eax,!s", "F8", 1},
    {"SregSix", Variant::RmSreg, "B0 00 00 00 00", "word ptr [eax+00000000],?s", "B000000000", 5},
    {"MmxSib", Variant::RmMmx, "04 88", "qword ptr [eax+ecx*4],mm0", "0488", 2},
    {"Word16R32Sib", Variant::Rm16R32, "04 88", "word ptr [eax+ecx*4],eax", "0488", 2},
    {"Word16", Variant::Rm16, "4B FF", "word ptr [ebx-01],cx", "4BFF", 2},
    // The end of the data inside an instruction.
    {"ModRmPastTheEnd", Variant::Rm8, "", "byte ptr [eax],al", "00", 1},
    {"SibPastTheEnd", Variant::Rm32, "04", "dword ptr [eax+eax],eax", "0400", 2},
    {"Disp8PastTheEnd", Variant::Rm8, "45", "byte ptr [ebp+00],al", "4500", 2},
    {"AbsoluteCutOff", Variant::Rm8, "05 00 10 40", "byte ptr [!],al", "05", 5},
    {"SibNoBaseCutOff", Variant::Rm32, "04 8D 00 10", "dword ptr [!+ecx*4],eax", "048D", 2},
    {"SibNoBaseNoIndexCutOff", Variant::Rm32, "04 25", "dword ptr [!],eax", "0425", 2},
    {"Disp32CutOff", Variant::Rm8, "85 00 01", "byte ptr [ebp+00000000],al", "85", 1},
    {"SibDisp32CutOff", Variant::Rm8, "84 24 00 01", "byte ptr [esp+00000000],al", "8424", 2},
};

// Has no default, so a new Variant needs a case here or the call silently does nothing.
void DecodeWith(Decoder& decoder, Variant form) {
    switch (form) {
        case Variant::Rm8: decoder.DecodeModRm8(); break;
        case Variant::Rm16: decoder.DecodeModRm16(); break;
        case Variant::RmMmx: decoder.DecodeModRmMmx(); break;
        case Variant::Rm32: decoder.DecodeModRm32(); break;
        case Variant::Rm16R32: decoder.DecodeModRm16R32(); break;
        case Variant::RmSreg: decoder.DecodeModRmSreg(); break;
    }
}

class DecodeModRmTest : public testing::TestWithParam<ModRmCase> {};

TEST_P(DecodeModRmTest, WritesRmCommaReg) {
    const ModRmCase& c = GetParam();
    ReadyDecoder decoder;
    // Every case starts with opcode 8A, whatever the variant.
    StartInstruction(decoder, Bytes("8A " + std::string(c.AfterOpcode)));
    DecoderState& s = decoder.State();

    DecodeWith(decoder, c.Form);

    EXPECT_EQ(s.OperandText, c.Operand);
    // The bytes column is expected to begin with the opcode, so the helpers append after what is
    // already listed.
    EXPECT_EQ(s.BytesText, "8A" + std::string(c.Bytes));
    EXPECT_EQ(s.FetchCount, c.FetchCount);
    EXPECT_EQ(s.CurrentPos, 1);
    // The flag is expected clear after every case, including those with SIB and displacement.
    EXPECT_FALSE(s.DispFollows);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeModRmTest, testing::ValuesIn(kModRmCases), CaseName<ModRmCase>);

// With CurrentPos on B6, the ModRM byte 45 is read after it, and the position is back at 2 after
// the call.
TEST(DecodeModRmState, TwoByteOpcodeReadsAfterTheSecondByte) {
    ReadyDecoder decoder;
    StartInstruction(decoder, Bytes("0F B6 45 08"));
    DecoderState& s = decoder.State();
    // The two-byte map points CurrentPos at its second byte around the call.
    s.BytesText = "0FB6";
    s.CurrentPos = 2;
    decoder.DecodeModRm8();
    EXPECT_EQ(s.OperandText, "byte ptr [ebp+08],al");
    EXPECT_EQ(s.BytesText, "0FB64508");
    EXPECT_EQ(s.CurrentPos, 2);
}

// For 8A 0D, ModRmLowDigit and ByteValue both become 13 (0x0D), replacing the 9 set before. The
// register form C1 then leaves ModRmLowDigit at 13 while ByteValue takes 1, its rm field.
TEST(DecodeModRmState, LowDigitIsKeptByRegisterForms) {
    ReadyDecoder decoder;
    StartInstruction(decoder, Bytes("8A 0D 00 00 00 00"));
    DecoderState& s = decoder.State();
    s.ModRmLowDigit = 9;
    decoder.DecodeModRm8();
    EXPECT_EQ(s.ModRmLowDigit, 13);
    EXPECT_EQ(s.ByteValue, 13);

    StartInstruction(decoder, Bytes("8A C1"));
    decoder.DecodeModRm8();
    EXPECT_EQ(s.ModRmLowDigit, 13);
    EXPECT_EQ(s.ByteValue, 1);
}

// The first call ends with the last displacement byte in HexScratch; the second's 8-bit
// displacement leaves the SIB byte there. Both leave ByteValue at 8 after SIB 8D.
TEST(DecodeModRmState, ScratchAndValueAfterSibAndDisplacement) {
    ReadyDecoder decoder;
    StartInstruction(decoder, Bytes("8A 04 8D 00 10 40 00"));
    DecoderState& s = decoder.State();
    decoder.DecodeModRm8();
    EXPECT_EQ(s.ByteValue, 8);
    EXPECT_EQ(s.HexScratch, "00");  // the last displacement byte

    StartInstruction(decoder, Bytes("8A 44 8D 10"));
    decoder.DecodeModRm8();
    EXPECT_EQ(s.ByteValue, 8);
    EXPECT_EQ(s.HexScratch, "8D");  // the SIB byte; the 8-bit displacement leaves it
}

}  // namespace
}  // namespace dravel::test
