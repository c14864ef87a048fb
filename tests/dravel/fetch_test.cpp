/*
 * Checks single Decoder steps by setting DecoderState fields directly and reading back its text
 * fields. FetchBytes appends immediate bytes to BytesText and puts their hex in front of
 * OperandText. Other tests cover the short and near branch targets, four edits of OperandText, and
 * ByteAt. Positions are 1-based, as ByteAt(1) reading the first byte shows.
 */
#include <string_view>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "decoder.h"
#include "dravel_test_support.h"

namespace dravel::test {
namespace {

using test::PrintTo;

struct FetchCase {
    std::string_view Name;
    std::string_view File;  // the opcode first
    std::int64_t Pos;       // CurrentPos on the call
    // High and Low are byte counts. With Low above zero, the Low bytes are read first and printed
    // after a colon, so FarPointer's 78 56 34 12 CD AB gives "ABCD:12345678".
    std::int16_t High, Low;
    std::string_view OperandBefore;
    std::int64_t FetchCountBefore;
    std::string_view Operand, Bytes;
    std::int64_t FetchCount;
    // Holds the hex of the last byte fetched, or the "--" set before the call when the fetch
    // fails.
    std::string_view HexScratch;
};

// Bytes are read from CurrentPos + 1 on, lowest first. In PastTheEnd four bytes are asked for and
// three exist: OperandText becomes "!" in place of the old text, BytesText gets nothing, and
// FetchCount stays 0.
constexpr FetchCase kFetchCases[] = {
    {"OneByte", "6A 7F", 1, 1, 0, "", 0, "7F", "6A7F", 1, "7F"},
    {"InFrontOfOldText", "6A 7F", 1, 1, 0, ",eax", 0, "7F,eax", "6A7F", 1, "7F"},
    {"DwordLittleEndian", "B8 78 56 34 12", 1, 4, 0, "", 0, "12345678", "B878563412", 4, "12"},
    {"FarPointer", "9A 78 56 34 12 CD AB", 1, 2, 4, "", 0, "ABCD:12345678", "9A78563412CDAB", 6, "AB"},
    {"LastByteAtFileLength", "B8 01 02 03 04", 1, 4, 0, "", 0, "04030201", "B801020304", 4, "04"},
    {"PastTheEnd", "B8 01 02 03", 1, 4, 0, "eax,", 0, "!", "B8", 0, "--"},
    {"PastTheEndByOne", "6A", 1, 1, 0, "", 0, "!", "6A", 0, "--"},
    // Reads after CurrentPos whatever FetchCount says; the count is raised, not set.
    {"AfterModRm", "C6 00 7F", 2, 1, 0, "", 1, "7F", "C67F", 2, "7F"},
    {"AfterModRmPastTheEnd", "C6 00", 2, 1, 0, "", 1, "!", "C6", 1, "--"},
};

class FetchBytesTest : public testing::TestWithParam<FetchCase> {};

TEST_P(FetchBytesTest, TakesBytesOrMarksTheEnd) {
    const FetchCase& c = GetParam();
    ReadyDecoder decoder;
    StartInstruction(decoder, Bytes(c.File));
    DecoderState& s = decoder.State();
    s.CurrentPos = c.Pos;
    s.FetchCount = c.FetchCountBefore;
    s.OperandText = c.OperandBefore;
    s.HexScratch = "--";

    decoder.FetchBytes(c.High, c.Low);

    EXPECT_EQ(s.OperandText, c.Operand);
    EXPECT_EQ(s.BytesText, c.Bytes);
    EXPECT_EQ(s.FetchCount, c.FetchCount);
    EXPECT_EQ(s.HexScratch, c.HexScratch);
    // FetchBytes never moves CurrentPos.
    EXPECT_EQ(s.CurrentPos, c.Pos);
}

INSTANTIATE_TEST_SUITE_P(Cases, FetchBytesTest, testing::ValuesIn(kFetchCases), CaseName<FetchCase>);

struct ShortBranchCase {
    std::string_view Name;
    std::int64_t Offset;  // of the opcode
    std::string_view Bytes;
    std::int64_t FetchCountBefore;
    std::string_view Operand, BytesText;
    std::int64_t FetchCount;
    // count is passed in as 1, and no case changes it.
    std::int16_t CountAfter;
};

// The target is the opcode's offset plus 2 plus the signed byte, printed as 8 hex digits and a
// space. For example, 0x10 + 2 + 5 = 0x17, and 0 + 2 - 128 = -126 prints as FFFFFF82. Unlike
// FetchBytes, this sets FetchCount to 1, even from 3.
constexpr ShortBranchCase kShortBranchCases[] = {
    {"Forward", 0x10, "EB 05", 0, "00000017 ", "EB05", 1, 1},
    {"ToItself", 0x10, "EB FE", 0, "00000010 ", "EBFE", 1, 1},
    {"BeforeTheFileIsTwosComplement", 0, "EB 80", 0, "FFFFFF82 ", "EB80", 1, 1},
    {"SetsFetchCount", 0, "E3 00", 3, "00000002 ", "E300", 1, 1},
    {"PastTheEnd", 0x10, "EB", 0, "!", "EB", 0, 1},
};

class ShortBranchTargetTest : public testing::TestWithParam<ShortBranchCase> {};

TEST_P(ShortBranchTargetTest, TargetsTheNextInstructionPlusTheByte) {
    const ShortBranchCase& c = GetParam();
    std::vector<std::uint8_t> file(static_cast<std::size_t>(c.Offset), 0x90);
    for (const std::uint8_t b : Bytes(c.Bytes)) file.push_back(b);
    ReadyDecoder decoder;
    StartInstruction(decoder, file, c.Offset);
    DecoderState& s = decoder.State();
    s.FetchCount = c.FetchCountBefore;
    std::int16_t count = 1;

    decoder.ShortBranchTarget(count);

    EXPECT_EQ(s.OperandText, c.Operand);
    EXPECT_EQ(s.BytesText, c.BytesText);
    EXPECT_EQ(s.FetchCount, c.FetchCount);
    EXPECT_EQ(count, c.CountAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortBranchTargetTest, testing::ValuesIn(kShortBranchCases), CaseName<ShortBranchCase>);

struct NearBranchCase {
    std::string_view Name;
    std::int64_t Pos, FetchCount;
    // OperandBefore holds the displacement as hex text, and Operand is CurrentPos + FetchCount +
    // displacement in 32 bits. For example, 1 + 5 + FFFFFFFA = 0, and 0x101 + 5 + 0x10 = 0x116.
    // "!" or "" counts as 0, giving 5.
    std::string_view OperandBefore, Operand;
};

// clang-format off
constexpr NearBranchCase kNearBranchCases[] = {
    {"BackToOffsetZero", 1, 5, "FFFFFFFA", "00000000"},
    {"HighHalfPositive", 1, 4, "0000FFFE", "00010003"},
    {"BeforeTheFile", 1, 4, "FFFFFFF0", "FFFFFFF5"},
    {"TwoByteOpcode", 0x101, 5, "00000010", "00000116"},
    {"EndMarkReadsAsZero", 1, 4, "!", "00000005"},
    {"EmptyReadsAsZero", 1, 4, "", "00000005"},
};
// clang-format on

class NearBranchTargetTest : public testing::TestWithParam<NearBranchCase> {};

TEST_P(NearBranchTargetTest, AddsTheDisplacementToTheNextInstruction) {
    const NearBranchCase& c = GetParam();
    ReadyDecoder decoder;
    DecoderState& s = decoder.State();
    s.CurrentPos = c.Pos;
    s.FetchCount = c.FetchCount;
    s.OperandText = c.OperandBefore;

    decoder.NearBranchTarget();

    EXPECT_EQ(s.OperandText, c.Operand);
}

INSTANTIATE_TEST_SUITE_P(Cases, NearBranchTargetTest, testing::ValuesIn(kNearBranchCases), CaseName<NearBranchCase>);

enum class Rewrite { DwordToPword, QwordToDword, SwapOperands, CutAtComma };

struct RewriteCase {
    std::string_view Name;
    Rewrite Op;
    std::string_view Before, After;
};

// Each rewrite acts only on the first "dword", "qword" or comma and leaves text without one
// unchanged. SwapOperands moves everything after the first comma to the front, so "a,b,c" becomes
// "b,c,a".
constexpr RewriteCase kRewriteCases[] = {
    {"Pword", Rewrite::DwordToPword, "dword ptr [eax]", "pword ptr [eax]"},
    {"PwordOnlyFirst", Rewrite::DwordToPword, "eax,dword ptr [ebx],dword", "eax,pword ptr [ebx],dword"},
    {"PwordWithoutDword", Rewrite::DwordToPword, "eax", "eax"},
    {"QwordToDword", Rewrite::QwordToDword, "qword ptr [eax],mm0", "dword ptr [eax],mm0"},
    {"QwordWithoutQword", Rewrite::QwordToDword, "dword ptr [eax]", "dword ptr [eax]"},
    {"Swap", Rewrite::SwapOperands, "byte ptr [eax],cl", "cl,byte ptr [eax]"},
    {"SwapAtFirstComma", Rewrite::SwapOperands, "a,b,c", "b,c,a"},
    {"SwapEmptyParts", Rewrite::SwapOperands, "eax,", ",eax"},
    {"SwapWithoutComma", Rewrite::SwapOperands, "eax", "eax"},
    {"Cut", Rewrite::CutAtComma, "byte ptr [eax],cl", "byte ptr [eax]"},
    {"CutAtFirstComma", Rewrite::CutAtComma, "a,b,c", "a"},
    {"CutWithoutComma", Rewrite::CutAtComma, "eax", "eax"},
};

class RewriteTest : public testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteTest, RewritesTheOperandText) {
    const RewriteCase& c = GetParam();
    ReadyDecoder decoder;
    decoder.State().OperandText = c.Before;
    switch (c.Op) {
        case Rewrite::DwordToPword: decoder.DwordToPword(); break;
        case Rewrite::QwordToDword: decoder.QwordToDword(); break;
        case Rewrite::SwapOperands: decoder.SwapOperands(); break;
        case Rewrite::CutAtComma: decoder.CutAtComma(); break;
    }
    EXPECT_EQ(decoder.State().OperandText, c.After);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewriteTest, testing::ValuesIn(kRewriteCases), CaseName<RewriteCase>);

// Position 0, negatives and values far past the end all read as 0, as does the first position past
// the data.
TEST(ByteAtTest, ReadsZeroOutsideTheDataWhateverTheDistance) {
    ReadyDecoder decoder(Bytes("11 22"));
    EXPECT_EQ(decoder.ByteAt(1), 0x11);
    EXPECT_EQ(decoder.ByteAt(2), 0x22);
    for (const std::int64_t pos :
         {std::int64_t{3}, std::int64_t{23}, std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} << 40, INT64_MAX}) {
        EXPECT_EQ(decoder.ByteAt(pos), 0) << pos;
    }
}

}  // namespace
}  // namespace dravel::test
