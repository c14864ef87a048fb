/*
 * Checks the first row the decoder lists for the one-byte opcodes 00 to BF. Each RowCase gives the
 * input bytes, the expected bytes column, the mnemonic, the operand text and the length, and
 * ExpectListsRow checks them for each table. The cut-off cases show the rules at the end of the
 * data. A missing ModRM byte reads as 00. An operand that does not fit prints as "!" and keeps
 * only the bytes read so far. A cut push, branch or far call ends the listing instead. ListingCase
 * sequences then check the rows that follow prefixes and cut operands, and EveryOpcode checks the
 * bytes column against the length over four ModRM shapes.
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
#include "hex_text.h"
#include "row_harness.h"

namespace dravel::test {
namespace {

using test::PrintTo;

// Rows go through the driver, so a row that ends the listing shows up as a
// missing row. Length exceeds the bytes column where a displacement was cut
// off by the end of the data.
class RowTable : public testing::TestWithParam<RowCase> {};

// Each case is one parameter, and each table below is instantiated on its own, one table per high
// nibble of the opcode.
TEST_P(RowTable, ListsFirstInstruction) { ExpectListsRow(GetParam()); }

// 05 12 34 56 shows the immediate rule: four bytes are needed and three remain. So the immediate
// prints as "!", the bytes column holds only 05, and the length is 1, so the next row starts at
// the byte after the opcode.
constexpr RowCase kRow0[] = {
    {"00 18", "0018", "add", "byte ptr [eax],bl", 2},
    {"01 C8", "01C8", "add", "eax,ecx", 2},
    {"02 18", "0218", "add", "bl,byte ptr [eax]", 2},
    {"03 C8", "03C8", "add", "ecx,eax", 2},
    {"04 7F", "047F", "add", "al,7F", 2},
    {"04 FF", "04FF", "add", "al,FF", 2},
    {"05 78 56 34 12", "0578563412", "add", "eax,12345678", 5},
    {"06", "06", "push", "es", 1},
    {"07", "07", "pop", "es", 1},
    {"08 C1", "08C1", "or", "cl,al", 2},
    {"0B 45 08", "0B4508", "or", "eax,dword ptr [ebp+08]", 3},
    {"0D 00 00 01 00", "0D00000100", "or", "eax,00010000", 5},
    {"0E", "0E", "push", "cs", 1},
    // The ModRM byte past the data reads as 00.
    {"00", "0000", "add", "byte ptr [eax],al", 2},
    {"04", "04", "add", "al,!", 1},
    {"05 12 34 56", "05", "add", "eax,!", 1},
    {"0C", "0C", "or", "al,!", 1},
};
INSTANTIATE_TEST_SUITE_P(Row0, RowTable, testing::ValuesIn(kRow0), HexCaseName<RowCase>);

// In 1D 01 02 the 32-bit immediate has only two bytes left, so the row shrinks to the opcode
// alone, like 05 in the table above.
constexpr RowCase kRow1[] = {
    {"10 C0", "10C0", "adc", "al,al", 2},
    {"13 45 FC", "1345FC", "adc", "eax,dword ptr [ebp-04]", 3},
    {"15 01 00 00 00", "1501000000", "adc", "eax,00000001", 5},
    {"16", "16", "push", "ss", 1},
    {"17", "17", "pop", "ss", 1},
    {"19 D8", "19D8", "sbb", "eax,ebx", 2},
    {"1A 0C 24", "1A0C24", "sbb", "cl,byte ptr [esp]", 3},
    {"1C 01", "1C01", "sbb", "al,01", 2},
    {"1E", "1E", "push", "ds", 1},
    {"1F", "1F", "pop", "ds", 1},
    {"1D 01 02", "1D", "sbb", "eax,!", 1},
};
INSTANTIATE_TEST_SUITE_P(Row1, RowTable, testing::ValuesIn(kRow1), HexCaseName<RowCase>);

// In 29 04 8D, ModRM 04 calls for a SIB byte. SIB 8D has scale 4, index ecx and base 5, which
// under mod 0 takes a 32-bit displacement, giving [00401000+ecx*4] and 7 bytes. Segment prefixes
// list alone with no operands; ES: prints in uppercase and the others in lowercase.
constexpr RowCase kRow2[] = {
    {"20 C0", "20C0", "and", "al,al", 2},
    {"25 FF 00 00 00", "25FF000000", "and", "eax,000000FF", 5},
    {"26", "26", "ES:", "", 1},
    {"27", "27", "daa", "", 1},
    {"29 04 8D 00 10 40 00", "29048D00104000", "sub", "dword ptr [00401000+ecx*4],eax", 7},
    {"2B 45 08", "2B4508", "sub", "eax,dword ptr [ebp+08]", 3},
    {"2C 01", "2C01", "sub", "al,01", 2},
    {"2E", "2E", "cs:", "", 1},
    {"2F", "2F", "das", "", 1},
    {"24", "24", "and", "al,!", 1},
};
INSTANTIATE_TEST_SUITE_P(Row2, RowTable, testing::ValuesIn(kRow2), HexCaseName<RowCase>);

// In 32 84 24, mod 2 with rm 4 brings SIB 24 (base esp, no index) and then a 32-bit displacement,
// printed with all eight digits. The 8-bit displacement of 3B 4C 24 04 prints with two.
constexpr RowCase kRow3[] = {
    {"31 C0", "31C0", "xor", "eax,eax", 2},
    {"32 84 24 00 01 00 00", "32842400010000", "xor", "al,byte ptr [esp+00000100]", 7},
    {"36", "36", "ss:", "", 1},
    {"37", "37", "aaa", "", 1},
    {"39 D8", "39D8", "cmp", "eax,ebx", 2},
    {"3B 4C 24 04", "3B4C2404", "cmp", "ecx,dword ptr [esp+04]", 4},
    {"3C 0D", "3C0D", "cmp", "al,0D", 2},
    {"3D 00 00 00 80", "3D00000080", "cmp", "eax,80000000", 5},
    {"3E", "3E", "ds:", "", 1},
    {"3F", "3F", "aas", "", 1},
    {"3D 01 02 03", "3D", "cmp", "eax,!", 1},
};
INSTANTIATE_TEST_SUITE_P(Row3, RowTable, testing::ValuesIn(kRow3), HexCaseName<RowCase>);

// The low three bits of 40..4F pick the register in the order eax, ecx, edx, ebx, esp, ebp, esi,
// edi: 43 is ebx and 4C is esp.
constexpr RowCase kRow4[] = {
    {"40", "40", "inc", "eax", 1}, {"43", "43", "inc", "ebx", 1}, {"47", "47", "inc", "edi", 1},
    {"48", "48", "dec", "eax", 1}, {"4C", "4C", "dec", "esp", 1}, {"4F", "4F", "dec", "edi", 1},
};
INSTANTIATE_TEST_SUITE_P(Row4, RowTable, testing::ValuesIn(kRow4), HexCaseName<RowCase>);

// Push and pop use the same register order: 5D is 58 plus 5, which is ebp.
constexpr RowCase kRow5[] = {
    {"50", "50", "push", "eax", 1}, {"54", "54", "push", "esp", 1}, {"57", "57", "push", "edi", 1},
    {"58", "58", "pop", "eax", 1},  {"5D", "5D", "pop", "ebp", 1},  {"5F", "5F", "pop", "edi", 1},
};
INSTANTIATE_TEST_SUITE_P(Row5, RowTable, testing::ValuesIn(kRow5), HexCaseName<RowCase>);

// 66 and 67 list as db rows of their own. 6A FF and 6B C0 FF print the 8-bit immediate as FF with
// no sign extension. In 6B 05 11 22 the length of 7 counts the opcode, the ModRM byte, the full
// four-byte displacement and the immediate, even though the bytes column shows three bytes.
constexpr RowCase kRow6[] = {
    {"60", "60", "pushad", "", 1},
    {"61", "61", "popad", "", 1},
    {"62 03", "6203", "bound", "eax,dword ptr [ebx]", 2},
    {"63 C8", "63C8", "arpl", "ax,cx", 2},
    {"63 01", "6301", "arpl", "word ptr [ecx],ax", 2},
    {"64", "64", "fs:", "", 1},
    {"65", "65", "gs:", "", 1},
    {"66", "66", "db", "66", 1},
    {"67", "67", "db", "67", 1},
    {"68 00 10 40 00", "6800104000", "push", "00401000", 5},
    {"69 C8 E8 03 00 00", "69C8E8030000", "imul", "ecx,eax,000003E8", 6},
    {"69 4D 08 E8 03 00 00", "694D08E8030000", "imul", "ecx,dword ptr [ebp+08],000003E8", 7},
    {"6A FF", "6AFF", "push", "FF", 2},
    {"6B 45 08 0C", "6B45080C", "imul", "eax,dword ptr [ebp+08],0C", 4},
    {"6B C0 FF", "6BC0FF", "imul", "eax,eax,FF", 3},
    {"6B 04 24 02", "6B042402", "imul", "eax,dword ptr [esp],02", 4},
    {"6C", "6C", "insb", "es:[edi],dx", 1},
    {"6D", "6D", "insd", "es:[edi],dx", 1},
    {"6E", "6E", "outsb", "dx,ds:[esi]", 1},
    {"6F", "6F", "outsd", "dx,ds:[esi]", 1},
    EndsListing("68 00 10 40"),
    EndsListing("6A"),
    {"69 C8 E8 03 00", "69C8", "imul", "ecx,eax,!", 2},
    {"6B 45 08", "6B4508", "imul", "eax,dword ptr [ebp+08],!", 3},
    // The displacement is cut off, so the immediate is fetched right after the
    // bytes listed so far: the skip counts BytesText, not FetchCount.
    {"6B 05 11 22", "6B0511", "imul", "eax,dword ptr [!],11", 7},
};
INSTANTIATE_TEST_SUITE_P(Row6, RowTable, testing::ValuesIn(kRow6), HexCaseName<RowCase>);

// A short branch prints its target as eight hex digits plus a trailing space: the offset after its
// two bytes plus the signed displacement. 7C 80 gives 2 - 128 = -126, which prints as FFFFFF82,
// and 70 FE gives 0.
constexpr RowCase kRow7[] = {
    {"74 05", "7405", "jz", "00000007 ", 2},
    {"70 FE", "70FE", "jo", "00000000 ", 2},
    {"72 00", "7200", "jb", "00000002 ", 2},
    {"7B 7F", "7B7F", "jnp", "00000081 ", 2},
    {"7C 80", "7C80", "jl", "FFFFFF82 ", 2},
    {"7F 10", "7F10", "jnle", "00000012 ", 2},
    EndsListing("7F"),
};
INSTANTIATE_TEST_SUITE_P(Row7, RowTable, testing::ValuesIn(kRow7), HexCaseName<RowCase>);

// Opcodes 80..83 take their mnemonic from the ModRM reg field: C8 is reg 1, or; D0 is reg 2, adc;
// 7D is reg 7, cmp. 8C F8 and 8E F0 have reg fields 7 and 6, past the six segment registers, and
// show "!s" and "?s". 81 05 11 22 is cut in both displacement and immediate, so the length of 6
// counts the opcode, the ModRM byte and the four-byte displacement, and no immediate byte.
constexpr RowCase kRow8[] = {
    {"80 C3 05", "80C305", "add", "bl,05", 3},
    {"80 7D 08 00", "807D0800", "cmp", "byte ptr [ebp+08],00", 4},
    {"80 C8 01", "80C801", "or", "al,01", 3},
    {"80 D0 01", "80D001", "adc", "al,01", 3},
    {"80 04 24 05", "80042405", "add", "byte ptr [esp],05", 4},
    {"81 EC 00 01 00 00", "81EC00010000", "sub", "esp,00000100", 6},
    {"81 D8 01 00 00 00", "81D801000000", "sbb", "eax,00000001", 6},
    {"81 04 24 10 00 00 00", "81042410000000", "add", "dword ptr [esp],00000010", 7},
    {"82 C0 01", "82C001", "add", "al,01", 3},
    {"83 C4 08", "83C408", "add", "esp,08", 3},
    {"83 C4 F8", "83C4F8", "add", "esp,F8", 3},
    {"83 7D 08 FF", "837D08FF", "cmp", "dword ptr [ebp+08],FF", 4},
    {"83 E0 F0", "83E0F0", "and", "eax,F0", 3},
    {"83 E8 04", "83E804", "sub", "eax,04", 3},
    {"83 F0 01", "83F001", "xor", "eax,01", 3},
    {"84 C0", "84C0", "test", "al,al", 2},
    {"85 C0", "85C0", "test", "eax,eax", 2},
    {"86 0B", "860B", "xchg", "byte ptr [ebx],cl", 2},
    {"87 0B", "870B", "xchg", "dword ptr [ebx],ecx", 2},
    {"88 45 FF", "8845FF", "mov", "byte ptr [ebp-01],al", 3},
    {"89 45 FC", "8945FC", "mov", "dword ptr [ebp-04],eax", 3},
    {"8A 45 FF", "8A45FF", "mov", "al,byte ptr [ebp-01]", 3},
    {"8B 45 08", "8B4508", "mov", "eax,dword ptr [ebp+08]", 3},
    {"8C D8", "8CD8", "mov", "eax,ds", 2},
    {"8C F8", "8CF8", "mov", "eax,!s", 2},
    {"8C 00", "8C00", "mov", "word ptr [eax],es", 2},
    {"8D 04 24", "8D0424", "lea", "eax,dword ptr [esp]", 3},
    {"8D 05 00 10 40 00", "8D0500104000", "lea", "eax,dword ptr [00401000]", 6},
    {"8E D8", "8ED8", "mov", "ds,eax", 2},
    {"8E F0", "8EF0", "mov", "?s,eax", 2},
    {"8F 00", "8F00", "pop", "dword ptr [eax]", 2},
    {"8F C0", "8FC0", "pop", "eax", 2},
    {"8B", "8B00", "mov", "eax,dword ptr [eax]", 2},
    {"81 C0 01 00", "81C0", "add", "eax,!", 2},
    {"83 C0", "83C0", "add", "eax,!", 2},
    // 80 reads its immediate unchecked: past the data it is 00.
    {"80 C0", "80C000", "add", "al,00", 3},
    // Displacement cut off: the immediate is taken right after the bytes listed
    // so far, whether read directly (80) or fetched (83).
    {"80 05 AA BB", "8005AA", "add", "byte ptr [!],AA", 7},
    {"83 05 11 22", "830511", "add", "dword ptr [!],11", 7},
    {"81 05 11 22", "8105", "add", "dword ptr [!],!", 6},
};
INSTANTIATE_TEST_SUITE_P(Row8, RowTable, testing::ValuesIn(kRow8), HexCaseName<RowCase>);

// 9A takes a four-byte offset and then a two-byte selector, both little-endian, and prints them as
// selector:offset.
constexpr RowCase kRow9[] = {
    {"90", "90", "nop", "", 1},
    {"91", "91", "xchg", "eax,ecx", 1},
    {"93", "93", "xchg", "eax,ebx", 1},
    {"97", "97", "xchg", "eax,edi", 1},
    {"98", "98", "cwde", "", 1},
    {"99", "99", "cdq", "", 1},
    {"9A 00 10 40 00 1B 00", "9A001040001B00", "call", "001B:00401000", 7},
    {"9B", "9B", "wait", "", 1},
    {"9C", "9C", "pushf", "", 1},
    {"9D", "9D", "popf", "", 1},
    {"9E", "9E", "sahf", "", 1},
    {"9F", "9F", "lahf", "", 1},
    EndsListing("9A 00 10 40 00 1B"),
};
INSTANTIATE_TEST_SUITE_P(Row9, RowTable, testing::ValuesIn(kRow9), HexCaseName<RowCase>);

// The moffs forms of A0..A3 print the address in brackets with no size word. Cut short, they print
// [!] with length 1, and the listing goes on from the next byte. The string instructions print
// their implied operands.
constexpr RowCase kRowA[] = {
    {"A0 00 10 40 00", "A000104000", "mov", "al,[00401000]", 5},
    {"A1 00 30 40 00", "A100304000", "mov", "eax,[00403000]", 5},
    {"A2 00 30 40 00", "A200304000", "mov", "[00403000],al", 5},
    {"A3 00 30 40 00", "A300304000", "mov", "[00403000],eax", 5},
    {"A4", "A4", "movsb", "es:[edi],ds:[esi]", 1},
    {"A5", "A5", "movsd", "es:[edi],ds:[esi]", 1},
    {"A6", "A6", "cmpsb", "es:[edi],ds:[esi]", 1},
    {"A7", "A7", "cmpsd", "es:[edi],ds:[esi]", 1},
    {"A8 80", "A880", "test", "al,80", 2},
    {"A9 00 01 00 00", "A900010000", "test", "eax,00000100", 5},
    {"AA", "AA", "stosb", "es:[edi],al", 1},
    {"AB", "AB", "stosd", "es:[edi],eax", 1},
    {"AC", "AC", "lodsb", "al,ds:[esi]", 1},
    {"AD", "AD", "lodsd", "eax,ds:[esi]", 1},
    {"AE", "AE", "scasb", "es:[edi],al", 1},
    {"AF", "AF", "scasd", "es:[edi],eax", 1},
    {"A0 00 10 40", "A0", "mov", "al,[!]", 1},
    {"A1", "A1", "mov", "eax,[!]", 1},
    {"A2 00", "A2", "mov", "[!],al", 1},
    {"A3 01 02 03", "A3", "mov", "[!],eax", 1},
    {"A8", "A8", "test", "al,!", 1},
    {"A9 01", "A9", "test", "eax,!", 1},
};
INSTANTIATE_TEST_SUITE_P(RowA, RowTable, testing::ValuesIn(kRowA), HexCaseName<RowCase>);

// B0..B7 load the 8-bit registers in the order al, cl, dl, bl, ah, ch, dh, bh, so B4 is ah and B7
// is bh; B8..BF load the 32-bit registers.
constexpr RowCase kRowB[] = {
    {"B0 05", "B005", "mov", "al,05", 2},
    {"B4 4C", "B44C", "mov", "ah,4C", 2},
    {"B7 FF", "B7FF", "mov", "bh,FF", 2},
    {"B8 01 00 00 00", "B801000000", "mov", "eax,00000001", 5},
    {"BB 78 56 34 12", "BB78563412", "mov", "ebx,12345678", 5},
    {"BC 00 00 10 00", "BC00001000", "mov", "esp,00100000", 5},
    {"BF FF FF FF FF", "BFFFFFFFFF", "mov", "edi,FFFFFFFF", 5},
    {"B0", "B0", "mov", "al,!", 1},
    {"B8 01 02 03", "B8", "mov", "eax,!", 1},
};
INSTANTIATE_TEST_SUITE_P(RowB, RowTable, testing::ValuesIn(kRowB), HexCaseName<RowCase>);

// Whole listings: prefixes as rows of their own, and where the listing goes
// on or stops after an instruction that runs past the data.
struct ListingCase {
    std::string_view Name;
    std::string_view Hex;
    std::string_view Rows;  // offset|bytes|mnemonic|operands, one line per row
};

// Offsets print as 0000:0000. In CutAddressGoesOnInsideIt, decoding resumes at offset 1 inside the
// cut address: 00 10 is add with ModRM reg dl, then 40 is inc eax. In
// ShortBranchCountsFromItsOwnOffset, 75 FD at offset 1 targets 1 + 2 - 3 = 0.
constexpr ListingCase kListings[] = {
    {"EsOverrideIsItsOwnRow", "26 8B 00", "0000:0000|26|ES:|\n0000:0001|8B00|mov|eax,dword ptr [eax]\n"},
    {"OperandSizePrefixKeeps32BitImmediate", "66 05 34 12 00 00",
     "0000:0000|66|db|66\n0000:0001|0534120000|add|eax,00001234\n"},
    {"AddressSizePrefixKeeps32BitModRm", "67 8B 00", "0000:0000|67|db|67\n0000:0001|8B00|mov|eax,dword ptr [eax]\n"},
    {"FsOverrideLeavesMemoryOffsetAlone", "64 A1 00 00 00 00",
     "0000:0000|64|fs:|\n0000:0001|A100000000|mov|eax,[00000000]\n"},
    {"RunOfZeroBytes", "00 00 00 00", "0000:0000|0000|add|byte ptr [eax],al\n0000:0002|0000|add|byte ptr [eax],al\n"},
    {"CutImmediateGoesOnWithNextByte", "05 90", "0000:0000|05|add|eax,!\n0000:0001|90|nop|\n"},
    {"CutAddressGoesOnInsideIt", "A0 00 10 40",
     "0000:0000|A0|mov|al,[!]\n0000:0001|0010|add|byte ptr [eax],dl\n0000:0003|40|inc|eax\n"},
    {"CutPushEndsListing", "90 68 00 10 90", "0000:0000|90|nop|\n"},
    {"ShortBranchCountsFromItsOwnOffset", "90 75 FD", "0000:0000|90|nop|\n0000:0001|75FD|jnz|00000000 \n"},
    {"CutBranchEndsListing", "B0 05 7F", "0000:0000|B005|mov|al,05\n"},
    {"RepeatPrefixIsItsOwnRow", "F3 A5", "0000:0000|F3|repe|\n0000:0001|A5|movsd|es:[edi],ds:[esi]\n"},
    {"PortStringKeepsItsTextAfterPrefix", "F3 6C", "0000:0000|F3|repe|\n0000:0001|6C|insb|es:[edi],dx\n"},
};

// Shows the case's hex in gtest's messages instead of the struct's raw bytes.
void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.Hex; }

class Listing : public testing::TestWithParam<ListingCase> {};

// Compares the whole listing of the case's bytes, fields joined by '|', against the expected text.
TEST_P(Listing, ListsRows) { EXPECT_EQ(ListedLines(Bytes(GetParam().Hex), '|'), GetParam().Rows); }

INSTANTIATE_TEST_SUITE_P(Sequences, Listing, testing::ValuesIn(kListings), CaseName<ListingCase>);

// Every opcode of 00..BF but the 0F escape lists a row whose bytes column is
// exactly the bytes it stepped over, for ModRM bytes without and with SIB and
// displacement.
TEST(EveryOpcode, ListsExactlyTheBytesItTakes) {
    // The followers fill ModRM and what comes after it. 00 is [eax] with nothing more; 45 is [ebp]
    // with an 8-bit displacement; 84 adds a SIB byte (84 again) and a 32-bit displacement; 05 is a
    // bare 32-bit displacement.
    for (const std::uint8_t follower : {0x00, 0x45, 0x84, 0x05}) {
        for (int opcode = 0x00; opcode <= 0xBF; ++opcode) {
            // 0F starts a two-byte opcode, which this test leaves out.
            if (opcode == 0x0F) continue;
            // Sixteen bytes hold the longest form these opcodes take, eleven bytes, so no operand
            // is cut short and the bytes column must cover the full length.
            std::vector<std::uint8_t> data(16, follower);
            data[0] = static_cast<std::uint8_t>(opcode);
            std::string hex;
            for (const std::uint8_t b : data) orbelin::AppendHexByte(hex, b);
            const std::vector<Row> rows = ListBytes(data);
            ASSERT_FALSE(rows.empty()) << hex;
            const Row& row = rows.front();
            EXPECT_EQ(row.Offset, 0) << hex;
            EXPECT_FALSE(row.Mnemonic.empty()) << hex;
            // Length counts bytes, so the expected text is the first 2*Length hex digits of the
            // input.
            EXPECT_EQ(row.Bytes, hex.substr(0, 2 * static_cast<std::size_t>(row.Length))) << hex;
        }
    }
}

}  // namespace
}  // namespace dravel::test
