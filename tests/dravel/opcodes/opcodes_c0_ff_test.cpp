/*
 * Tests how the row decoder lists one-byte opcodes C0 to FF (apart from D0 to DF) and the two-byte
 * 0F map. Most cases are table rows run through ExpectDecodesRow. Each row gives the input hex,
 * the expected bytes column, the mnemonic, the operand text and the length, and a "!" in the
 * operand text marks a value that runs past the data. NearJumpTest puts code behind 0x90 padding
 * to check branch targets against a nonzero offset. Sweeps cover every opcode, every 0F second
 * byte and every cut-off point, and ListingTest checks the multi-row text from ListedLines.
 */
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "decoder.h"
#include "dravel_test_support.h"
#include "row_harness.h"

namespace dravel::test {
namespace {

using test::PrintTo;

// The row decoder alone, so that a row ending in "!" shows what it holds.
class RowTest : public testing::TestWithParam<RowCase> {};

// Every instance below runs this single check, with a test name built by HexCaseName from the
// case's hex.
TEST_P(RowTest, Decodes) { ExpectDecodesRow(GetParam()); }

// C0 and C1 take an 8-bit count after any ModRM extension. For "C1 2D 00 10 40 00 07", ModRM 2D
// has mod 00 and rm 101, so a 32-bit address 00401000 follows and the count 07 comes after it,
// giving a length of 1+1+4+1 = 7. With "C0 05 11 22" the length is still 7, even though only four
// bytes are present.
constexpr RowCase kRowC[] = {
    {"C1 E0 04", "C1E004", "shl", "eax,04", 3},
    {"C0 E8 02", "C0E802", "shr", "al,02", 3},
    // Reg field 6 is "sal", not an alias of 4.
    {"C1 F0 01", "C1F001", "sal", "eax,01", 3},
    {"C0 CB 01", "C0CB01", "ror", "bl,01", 3},
    {"C1 FF 1F", "C1FF1F", "sar", "edi,1F", 3},
    {"C1 D1 FF", "C1D1FF", "rcl", "ecx,FF", 3},
    {"C0 D9 10", "C0D910", "rcr", "cl,10", 3},
    // The count follows the displacement, and the SIB byte.
    {"C1 65 08 03", "C1650803", "shl", "dword ptr [ebp+08],03", 4},
    {"C0 04 24 05", "C0042405", "rol", "byte ptr [esp],05", 4},
    {"C1 2D 00 10 40 00 07", "C12D0010400007", "shr", "dword ptr [00401000],07", 7},
    // Count and ModRM bytes past the data read as 00.
    {"C0 D1", "C0D100", "rcl", "cl,00", 3},
    {"C0", "C00000", "rol", "byte ptr [eax],00", 3},
    // Cut-off displacement: the count is read FetchCount bytes on, past the
    // data, not at the byte right after the ModRM byte.
    {"C0 05 11 22", "C00500", "rol", "byte ptr [!],00", 7},
    {"C2 08 00", "C20800", "ret", "0008", 3},
    {"C2 08", "C2", "ret", "!", 1},
    {"C3", "C3", "ret", "", 1},
    {"C4 03", "C403", "les", "eax,pword ptr [ebx]", 2},
    {"C5 C8", "C5C8", "lds", "ecx,eax", 2},
    {"C5 45 08", "C54508", "lds", "eax,pword ptr [ebp+08]", 3},
    {"C6 45 FF 00", "C645FF00", "mov", "byte ptr [ebp-01],00", 4},
    {"C6 C1 7F", "C6C17F", "mov", "cl,7F", 3},
    {"C7 C0 01 00 00 00", "C7C001000000", "mov", "eax,00000001", 6},
    {"C7 45 FC 00 00 00 00", "C745FC00000000", "mov", "dword ptr [ebp-04],00000000", 7},
    {"C7 44 24 04 78 56 34 12", "C744240478563412", "mov", "dword ptr [esp+04],12345678", 8},
    {"C7 45 FC 00 00", "C745FC", "mov", "dword ptr [ebp-04],!", 3},
    {"C6 45", "C64500", "mov", "byte ptr [ebp+00],!", 3},
    // Cut-off displacement: the skip counts the bytes listed, so the
    // immediate is the byte right after the ModRM byte.
    {"C6 05 11 22 33", "C60511", "mov", "byte ptr [!],11", 7},
    {"C8 10 00 00", "C8100000", "enter", "0010,00", 4},
    {"C8 00 01 02", "C8000102", "enter", "0100,02", 4},
    {"C8 10 00", "C8", "enter", ",!", 1},
    {"C9", "C9", "leave", "", 1},
    {"CA 04 00", "CA0400", "retf", "0004", 3},
    {"CA 04", "CA", "retf", "!", 1},
    {"CB", "CB", "retf", "", 1},
    {"CC", "CC", "int", "3", 1},
    {"CD 21", "CD21", "int", "21", 2},
    {"CD", "CD", "int", "!", 1},
    {"CE", "CE", "into", "", 1},
    {"CF", "CF", "iretd", "", 1},
};
// Each table is instantiated on its own, so a failure names the table as well as the case.
INSTANTIATE_TEST_SUITE_P(RowC, RowTest, testing::ValuesIn(kRowC), HexCaseName<RowCase>);

// A short branch at offset 0 targets 2 plus the signed byte. For E0 FE that is 2-2 = 0, and for E2
// 80 it is 2-128 = -126, shown as FFFFFF82. Targets carry a trailing space. When the displacement
// or immediate is missing, the length counts only the opcode, for example 1 for a bare "EB".
constexpr RowCase kRowE[] = {
    // Short branches at offset 0: the target counts from offset 2.
    {"E0 FE", "E0FE", "loopne", "00000000 ", 2},
    {"E1 05", "E105", "loope", "00000007 ", 2},
    {"E2 80", "E280", "loop", "FFFFFF82 ", 2},
    {"E3 00", "E300", "jecxz", "00000002 ", 2},
    {"E3", "E3", "jecxz", "!", 1},
    {"EB 7F", "EB7F", "jmp", "00000081 ", 2},
    {"EB", "EB", "jmp", "!", 1},
    {"E4 60", "E460", "in", "al,60", 2},
    {"E5 60", "E560", "in", "eax,60", 2},
    {"E6 64", "E664", "out", "64,al", 2},
    {"E7 64", "E764", "out", "64,eax", 2},
    {"E4", "E4", "in", "al,!", 1},
    {"E5", "E5", "in", "eax,!", 1},
    {"E6", "E6", "out", "!,al", 1},
    {"E7", "E7", "out", "!,eax", 1},
    // The near call and jump show the displacement, not the target.
    {"E8 00 00 00 00", "E800000000", "call", "00000000", 5},
    {"E8 FB FF FF FF", "E8FBFFFFFF", "call", "FFFFFFFB", 5},
    {"E8 00 00 00", "E8", "call", "!", 1},
    {"E9 FB FF FF FF", "E9FBFFFFFF", "jmp", "FFFFFFFB", 5},
    {"E9 FB FF FF", "E9", "jmp", "!", 1},
    {"EA 00 10 40 00 08 00", "EA001040000800", "jmp", "0008:00401000", 7},
    {"EA 00 10 40 00 08", "EA", "jmp", "!", 1},
    {"EC", "EC", "in", "al,dx", 1},
    {"ED", "ED", "in", "eax,dx", 1},
    {"EE", "EE", "out", "dx,al", 1},
    {"EF", "EF", "out", "dx,eax", 1},
};
// Rows E0 to EF, instantiated as RowE.
INSTANTIATE_TEST_SUITE_P(RowE, RowTest, testing::ValuesIn(kRowE), HexCaseName<RowCase>);

// F6 and F7 with reg field 1 (C3 against CB, C1 against C9) still list "test" with an immediate.
// FE lists "[Reserved]" for reg fields other than 0 and 1, and FF does so for reg field 7. FF with
// reg field 3 in register form (FF D8) shows "call eax", while its memory form takes "pword ptr".
// A lone "FF" reads its ModRM byte as 00, giving "inc dword ptr [eax]" with length 2.
constexpr RowCase kRowF[] = {
    {"F0", "F0", "lock", "", 1},
    {"F1", "F1", "icebp", "", 1},
    {"F2", "F2", "repne", "", 1},
    {"F3", "F3", "repe", "", 1},
    {"F4", "F4", "hlt", "", 1},
    {"F5", "F5", "cmc", "", 1},
    {"F8", "F8", "clc", "", 1},
    {"F9", "F9", "stc", "", 1},
    {"FA", "FA", "cli", "", 1},
    {"FB", "FB", "sti", "", 1},
    {"FC", "FC", "cld", "", 1},
    {"FD", "FD", "std", "", 1},
    {"F6 C3 01", "F6C301", "test", "bl,01", 3},
    {"F6 CB 01", "F6CB01", "test", "bl,01", 3},
    {"F6 D0", "F6D0", "not", "al", 2},
    {"F6 D8", "F6D8", "neg", "al", 2},
    {"F6 E1", "F6E1", "mul", "cl", 2},
    {"F6 E9", "F6E9", "imul", "cl", 2},
    {"F6 F1", "F6F1", "div", "cl", 2},
    {"F6 F9", "F6F9", "idiv", "cl", 2},
    {"F6 4D 08 07", "F64D0807", "test", "byte ptr [ebp+08],07", 4},
    {"F6 C3", "F6C300", "test", "bl,00", 3},
    // Cut-off displacement: the immediate is read FetchCount bytes on.
    {"F6 05 11 22 33", "F60500", "test", "byte ptr [!],00", 7},
    {"F7 D8", "F7D8", "neg", "eax", 2},
    {"F7 F1", "F7F1", "div", "ecx", 2},
    {"F7 E0", "F7E0", "mul", "eax", 2},
    {"F7 3E", "F73E", "idiv", "dword ptr [esi]", 2},
    {"F7 C1 00 01 00 00", "F7C100010000", "test", "ecx,00000100", 6},
    {"F7 C9 00 01 00 00", "F7C900010000", "test", "ecx,00000100", 6},
    {"F7 45 08 FF 00 00 00", "F74508FF000000", "test", "dword ptr [ebp+08],000000FF", 7},
    {"F7 04 24 78 56 34 12", "F7042478563412", "test", "dword ptr [esp],12345678", 7},
    {"F7 45 08 FF 00 00", "F74508", "test", "dword ptr [ebp+08],!", 3},
    {"F7 05 11 22 33", "F705", "test", "dword ptr [!],!", 6},
    {"FE C0", "FEC0", "inc", "al", 2},
    {"FE C8", "FEC8", "dec", "al", 2},
    {"FE 45 08", "FE4508", "inc", "byte ptr [ebp+08]", 3},
    {"FE D0", "FED0", "[Reserved]", "", 2},
    {"FE 7D 08", "FE7D08", "[Reserved]", "", 3},
    {"FF C0", "FFC0", "inc", "eax", 2},
    {"FF 4D FC", "FF4DFC", "dec", "dword ptr [ebp-04]", 3},
    {"FF D0", "FFD0", "call", "eax", 2},
    {"FF 15 00 20 40 00", "FF1500204000", "call", "dword ptr [00402000]", 6},
    {"FF 1D 00 20 40 00", "FF1D00204000", "call", "pword ptr [00402000]", 6},
    {"FF D8", "FFD8", "call", "eax", 2},
    {"FF E0", "FFE0", "jmp", "eax", 2},
    {"FF 24 85 00 20 40 00", "FF248500204000", "jmp", "dword ptr [00402000+eax*4]", 7},
    {"FF 2D 00 20 40 00", "FF2D00204000", "jmp", "pword ptr [00402000]", 6},
    {"FF 75 08", "FF7508", "push", "dword ptr [ebp+08]", 3},
    {"FF FF", "FFFF", "[Reserved]", "", 2},
    {"FF 3D 00 20 40 00", "FF3D00204000", "[Reserved]", "", 6},
    {"FF", "FF00", "inc", "dword ptr [eax]", 2},
};
// Rows F0 to FF, instantiated as RowF.
INSTANTIATE_TEST_SUITE_P(RowF, RowTest, testing::ValuesIn(kRowF), HexCaseName<RowCase>);

// A near conditional jump at offset 0 targets 6 plus the signed 32-bit displacement. For 0F 84 10
// 00 00 00 that is 6+0x10 = 0x16, for 0F 80 FA FF FF FF it is 6-6 = 0, and 0F 8F with 80000000
// gives 80000006. For 0F C7, reg field 1 lists cmpxchg8b, with empty operands in register form,
// and reg field 0 lists "[Reserved]".
constexpr RowCase kTwoByte[] = {
    {"0F 0B", "0F0B", "UD2", "Invalid Opcode Exception (#UD)", 2},
    {"0F 05", "0F05", "loadall", "", 2},
    {"0F 06", "0F06", "clts", "", 2},
    {"0F 07", "0F07", "loadalld", "", 2},
    {"0F 08", "0F08", "invd", "", 2},
    {"0F 09", "0F09", "wbinvd", "", 2},
    {"0F 30", "0F30", "wrmsr", "", 2},
    {"0F 31", "0F31", "rdtsc", "", 2},
    {"0F 32", "0F32", "rdmsr", "", 2},
    {"0F 33", "0F33", "rdpmc", "", 2},
    {"0F A0", "0FA0", "push", "fs", 2},
    {"0F A1", "0FA1", "pop", "fs", 2},
    {"0F A2", "0FA2", "cpuid", "", 2},
    {"0F A8", "0FA8", "push", "gs", 2},
    {"0F A9", "0FA9", "pop", "gs", 2},
    {"0F AA", "0FAA", "rsm", "", 2},
    {"0F C8", "0FC8", "bswap", "eax", 2},
    {"0F C9", "0FC9", "bswap", "ecx", 2},
    {"0F CF", "0FCF", "bswap", "edi", 2},
    {"0F 00 C0", "0F00C0", "sldt", "ax", 3},
    {"0F 00 18", "0F0018", "ltr", "word ptr [eax]", 3},
    {"0F 00 E8", "0F00E8", "verw", "ax", 3},
    {"0F 00 30", "0F0030", "[Reserved]", "word ptr [eax]", 3},
    // The second byte and its ModRM byte past the data read as 00.
    {"0F", "0F0000", "sldt", "word ptr [eax]", 3},
    {"0F 01 15 00 10 40 00", "0F011500104000", "sgdt", "dword ptr [00401000]", 7},
    {"0F 01 C8", "0F01C8", "sgdt", "eax", 3},
    {"0F 02 C1", "0F02C1", "lar", "eax,cx", 3},
    {"0F 03 06", "0F0306", "lsl", "eax,word ptr [esi]", 3},
    {"0F 20 C0", "0F20C0", "mov", "eax,cr0", 3},
    {"0F 21 F8", "0F21F8", "mov", "eax,dr7", 3},
    {"0F 22 D8", "0F22D8", "mov", "cr3,eax", 3},
    {"0F 23 C1", "0F23C1", "mov", "dr0,ecx", 3},
    {"0F 23 F8", "0F23F8", "mov", "dr7,eax", 3},
    // The mod field is ignored: no displacement is taken.
    {"0F 20 1A 44 33 22 11", "0F201A", "mov", "edx,cr3", 3},
    {"0F 40 C1", "0F40C1", "cmovo", "eax,ecx", 3},
    {"0F 44 C1", "0F44C1", "cmove", "eax,ecx", 3},
    {"0F 45 C1", "0F45C1", "cmovne", "eax,ecx", 3},
    {"0F 4F 45 08", "0F4F4508", "cmovnle", "eax,dword ptr [ebp+08]", 4},
    {"0F 84 10 00 00 00", "0F8410000000", "jz", "00000016", 6},
    {"0F 80 FA FF FF FF", "0F80FAFFFFFF", "jo", "00000000", 6},
    {"0F 8F 00 00 00 80", "0F8F00000080", "jnle", "80000006", 6},
    // A cut-off displacement reads as 0: the target is the next byte.
    {"0F 84 10 00 00", "0F84", "jz", "00000002", 2},
    {"0F 90 C3", "0F90C3", "seto", "bl", 3},
    {"0F 94 C0", "0F94C0", "setz", "al", 3},
    {"0F 95 C0", "0F95C0", "setnz", "al", 3},
    {"0F 9F 45 FF", "0F9F45FF", "setnle", "byte ptr [ebp-01]", 4},
    {"0F A3 C8", "0FA3C8", "bt", "eax,ecx", 3},
    {"0F AB 08", "0FAB08", "bts", "dword ptr [eax],ecx", 3},
    {"0F A4 C2 04", "0FA4C204", "shld", "edx,eax,04", 4},
    {"0F A4 45 08 04", "0FA4450804", "shld", "dword ptr [ebp+08],eax,04", 5},
    {"0F AC C2 04", "0FACC204", "shrd", "edx,eax,04", 4},
    {"0F AC C2", "0FACC200", "shrd", "edx,eax,00", 4},
    // Cut-off displacement: the count is read FetchCount bytes on.
    {"0F A4 05 11 22 33", "0FA40500", "shld", "dword ptr [!],eax,00", 8},
    {"0F A5 C2", "0FA5C2", "shld", "edx,eax,cl", 3},
    {"0F AD C2", "0FADC2", "shrd", "edx,eax,cl", 3},
    {"0F AF C1", "0FAFC1", "imul", "eax,ecx", 3},
    {"0F AF 45 08", "0FAF4508", "imul", "eax,dword ptr [ebp+08]", 4},
    {"0F C0 C8", "0FC0C8", "xadd", "al,cl", 3},
    {"0F C1 08", "0FC108", "xadd", "dword ptr [eax],ecx", 3},
    {"0F C7 0E", "0FC70E", "cmpxchg8b", "[esi]", 3},
    {"0F C7 4D 08", "0FC74D08", "cmpxchg8b", "[ebp+08]", 4},
    {"0F C7 C8", "0FC7C8", "cmpxchg8b", "", 3},
    {"0F C7 06", "0FC706", "[Reserved]", "[esi]", 3},
    {"0F 60 C1", "0F60C1", "punpcklbw", "mm0,mm1", 3},
    {"0F 6F 06", "0F6F06", "movq", "mm0,qword ptr [esi]", 3},
    {"0F EF C0", "0FEFC0", "pxor", "mm0,mm0", 3},
    {"0F FE 0C 88", "0FFE0C88", "paddd", "mm1,qword ptr [eax+ecx*4]", 4},
    {"0F 6E 45 08", "0F6E4508", "movd", "mm0,dword ptr [ebp+08]", 4},
    {"0F 6E C1", "0F6EC1", "movd", "mm0,mm1", 3},
    {"0F 77", "0F77", "[Reserved]", "", 2},
    // Reserved rows take the second byte only: C0 starts the next row.
    {"0F B6 C0", "0FB6", "[Reserved]", "", 2},
};
// The 0F map, instantiated as TwoByte.
INSTANTIATE_TEST_SUITE_P(TwoByte, RowTest, testing::ValuesIn(kTwoByte), HexCaseName<RowCase>);

// Near conditional jumps count from the offset of the next instruction.
struct BranchCase {
    // The instruction bytes placed at Offset.
    std::string_view Hex;
    // The number of 0x90 bytes placed in front of the instruction, which is also the offset it is
    // decoded at. It must not be negative, because it sizes a vector.
    std::int64_t Offset;
    // The expected mnemonic for the instruction.
    std::string_view Mnemonic;
    // The expected operand text, which is the absolute target in eight hex digits.
    std::string_view Target;
};

// Printing the offset in hex makes a failing parameter read like "0F 85 F0 FF FF FF at 100".
void PrintTo(const BranchCase& c, std::ostream* os) { *os << c.Hex << " at " << std::hex << c.Offset; }

// The fixture for the near-jump cases, parameterized by BranchCase.
class NearJumpTest : public testing::TestWithParam<BranchCase> {};

TEST_P(NearJumpTest, Target) {
    const BranchCase& c = GetParam();
    // The padding makes the instruction start at c.Offset, so the target has to include the offset
    // as well as the instruction length.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(c.Offset), 0x90);
    const std::vector<std::uint8_t> code = Bytes(c.Hex);
    data.insert(data.end(), code.begin(), code.end());
    // The decoder takes ownership of the padded buffer.
    ReadyDecoder decoder(std::move(data));
    // Decoding starts at the instruction rather than at 0, so the padding bytes are never decoded.
    const Row got = DecodeRowAt(decoder, c.Offset);
    // The mnemonic is checked apart from the target so that a failure shows which column is wrong.
    EXPECT_EQ(got.Mnemonic, c.Mnemonic) << "mnemonic";
    // The target text is compared exactly, including its width of eight hex digits.
    EXPECT_EQ(got.Operands, c.Target) << "target";
}

// Each target is offset plus 6 plus the displacement. 0x100+6-0x10 gives F6, 0x20+6+0x100 gives
// 126, and 0x10+6+0 gives 16.
constexpr BranchCase kNearJumps[] = {
    {"0F 85 F0 FF FF FF", 0x100, "jnz", "000000F6"},
    {"0F 8C 00 01 00 00", 0x20, "jl", "00000126"},
    {"0F 82 00 00 00 00", 0x10, "jb", "00000016"},
};
// The near-jump cases share the TwoByte prefix but are a separate suite.
INSTANTIATE_TEST_SUITE_P(TwoByte, NearJumpTest, testing::ValuesIn(kNearJumps), HexCaseName<BranchCase>);

// F7 keeps its skip, the bytes counted by FetchCount, in ModRmLowDigit.
TEST(RowF, TestFormKeepsSkipInModRmLowDigit) {
    // In "F7 05 11 22 33" the ModRM byte 05 calls for a 32-bit displacement, so the skip is ModRM
    // plus four, which is 5.
    ReadyDecoder decoder(Bytes("F7 05 11 22 33"));
    DecodeRowAt(decoder, 0);
    EXPECT_EQ(decoder.State().ModRmLowDigit, 5);
    // The same decoder is reused, so the second check needs the field to be overwritten rather
    // than left at 5. In "F7 44 24 08" the skip is ModRM, SIB and disp8, which is 3.
    decoder.SetFileData(Bytes("F7 44 24 08 FF 00 00 00"));
    DecodeRowAt(decoder, 0);
    EXPECT_EQ(decoder.State().ModRmLowDigit, 3);
}

// Every one-byte opcode of these rows lists something, whatever follows it.
TEST(RowsCToF, EveryOpcodeListsARow) {
    // D0 to DF are skipped because the shift and x87 row is covered by its own test file.
    for (int opcode = 0xC0; opcode <= 0xFF; ++opcode) {
        if (opcode >= 0xD0 && opcode <= 0xDF) continue;
        // Zeros after the opcode give a register-free ModRM 00 and zero immediates, so every
        // opcode gets enough bytes to decode fully.
        const Row got = DecodeFirstRow({static_cast<std::uint8_t>(opcode), 0, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_FALSE(got.Mnemonic.empty()) << std::hex << opcode;
    }
}

// The second bytes that name no instruction, as listed for the 0F map.
bool IsReservedSecondByte(int b) {
    // Both ends of the range are inclusive.
    auto in = [b](int from, int to) { return b >= from && b <= to; };
    // The set is static, so it is built once for all 256 calls.
    static const std::set<int> kSingles = {0x04, 0x0A, 0x6C, 0x6D, 0xA6, 0xA7, 0xAE, 0xD0, 0xD4,
                                           0xD6, 0xD7, 0xDA, 0xDE, 0xE0, 0xE3, 0xE4, 0xE6, 0xE7,
                                           0xEA, 0xEE, 0xF0, 0xF4, 0xF6, 0xF7, 0xFB, 0xFF};
    // A byte is reserved if it appears in the singles set or falls within any of the listed
    // ranges.
    return kSingles.count(b) > 0 || in(0x0C, 0x1F) || in(0x24, 0x2F) || in(0x34, 0x3F) || in(0x50, 0x5F) ||
           in(0x70, 0x7F) || in(0xB0, 0xBF) || in(0xC2, 0xC6);
}

TEST(TwoByte, ReservedExactlyWhereNoInstructionIsNamed) {
    // All 256 second bytes are tried. The ModRM byte 08 is a memory form with no displacement.
    for (int second = 0; second < 256; ++second) {
        // A ModRM byte of reg field 1 keeps the groups 0F 00 and 0F C7 named.
        const Row got = DecodeFirstRow({0x0F, static_cast<std::uint8_t>(second), 0x08, 0, 0, 0, 0, 0, 0});
        // A reserved row takes only the opcode and the second byte, with no operands. This is why
        // "0F B6 C0" leaves C0 for the next row.
        if (IsReservedSecondByte(second)) {
            EXPECT_EQ(got.Mnemonic, "[Reserved]") << std::hex << second;
            EXPECT_EQ(got.Operands, "") << std::hex << second;
            EXPECT_EQ(got.Length, 2) << std::hex << second;
        } else {
            // Every other second byte must name an instruction, not just avoid the reserved mark.
            EXPECT_NE(got.Mnemonic, "[Reserved]") << std::hex << second;
            EXPECT_FALSE(got.Mnemonic.empty()) << std::hex << second;
        }
    }
}

// Cut at every point, each opcode still gives a row or the end mark, and no
// byte is listed that FetchCount does not count.
TEST(RowsCToF, EveryTruncationStaysConsistent) {
    // The tail supplies a SIB byte, displacements and immediates, so every addressing form has its
    // bytes when the data is whole.
    const std::vector<std::uint8_t> tail = {0x84, 0x24, 0x78, 0x56, 0x34, 0x12, 0x11, 0x22, 0x33, 0x44};
    std::vector<std::vector<std::uint8_t>> heads;
    for (int opcode = 0xC0; opcode <= 0xFF; ++opcode) {
        // The heads are the C0 to FF one-byte opcodes without D0 to DF.
        if (opcode < 0xD0 || opcode > 0xDF) heads.push_back({static_cast<std::uint8_t>(opcode)});
    }
    // The 0F heads add all 256 second bytes.
    for (int second = 0; second < 256; ++second) heads.push_back({0x0F, static_cast<std::uint8_t>(second)});
    for (const auto& head : heads) {
        // The ModRM bytes cover four forms: 05 is a bare disp32, 44 is SIB with disp8, 84 is SIB
        // with disp32, and C1 is a register.
        for (std::uint8_t modRm : {0x05, 0x44, 0x84, 0xC1}) {
            std::vector<std::uint8_t> full = head;
            full.push_back(modRm);
            full.insert(full.end(), tail.begin(), tail.end());
            // Each prefix of the full sequence is decoded, from the opcode alone up to every byte.
            for (std::size_t size = 1; size <= full.size(); ++size) {
                const Row got = DecodeFirstRow({full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size)});
                const std::string where = HexName(got.Bytes) + " of " + std::to_string(size);
                // A row either names an instruction or carries the "!" end mark with an empty
                // mnemonic.
                EXPECT_TRUE(!got.Mnemonic.empty() || got.Operands == "!") << where;
                // The bytes column is hex text with two characters for each byte.
                EXPECT_EQ(got.Bytes.size() % 2, 0U) << where;
                // The listed bytes may fall short of Length when data is cut off, but they never
                // exceed it.
                EXPECT_LE(static_cast<std::int64_t>(got.Bytes.size() / 2), got.Length) << where;
            }
        }
    }
}

struct ListingCase {
    // The input bytes of the listing as hex text.
    std::string_view Hex;
    // The expected listing text, with one "offset bytes mnemonic operands" line for each row and a
    // newline after each.
    std::string_view Rows;
};

// The fixture for the listing cases, parameterized by ListingCase.
class ListingTest : public testing::TestWithParam<ListingCase> {};

// Rows as the listing shows them: "offset bytes mnemonic operands" per line.
TEST_P(ListingTest, Lists) { EXPECT_EQ(ListedLines(Bytes(GetParam().Hex), ' '), GetParam().Rows); }

// The last case starts at offset 0, so "jz 00000000" is 6-6. The C3 after it begins at 0000:0006,
// right after the six bytes taken.
constexpr ListingCase kListings[] = {
    // A fetch whose text the decoder leaves alone ends the listing on its "!".
    {"C3 E8 00 00 00", "0000:0000 C3 ret \n"},
    {"C3 E9 00", "0000:0000 C3 ret \n"},
    {"C3 EA 00 10 40 00 08", "0000:0000 C3 ret \n"},
    {"C3 C2 08", "0000:0000 C3 ret \n"},
    {"C3 CD", "0000:0000 C3 ret \n"},
    {"C3 EB", "0000:0000 C3 ret \n"},
    // Text placed around the "!" makes an ordinary row; decoding goes on
    // with the byte after the opcode.
    {"C3 E4", "0000:0000 C3 ret \n0000:0001 E4 in al,!\n"},
    {"C8 C3", "0000:0000 C8 enter ,!\n0000:0001 C3 ret \n"},
    {"C7 45 FC C3", "0000:0000 C745FC mov dword ptr [ebp-04],!\n0000:0003 C3 ret \n"},
    // Prefixes are rows of their own.
    {"F3 C3", "0000:0000 F3 repe \n0000:0001 C3 ret \n"},
    {"F0 FF 03", "0000:0000 F0 lock \n0000:0001 FF03 inc dword ptr [ebx]\n"},
    {"0F B6 C3", "0000:0000 0FB6 [Reserved] \n0000:0002 C3 ret \n"},
    {"0F 84 FA FF FF FF C3", "0000:0000 0F84FAFFFFFF jz 00000000\n0000:0006 C3 ret \n"},
};
// The listing cases, instantiated as Listing.
INSTANTIATE_TEST_SUITE_P(Listing, ListingTest, testing::ValuesIn(kListings), HexCaseName<ListingCase>);

}  // namespace
}  // namespace dravel::test
