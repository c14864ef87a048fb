#include "full_set.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "row_harness.h"

namespace dravel::test {
namespace {

using test::PrintTo;

// Every row the full set lists from the start of bytes.
std::vector<Row> ListFull(std::vector<std::uint8_t> bytes) {
    ReadyDecoder decoder(std::move(bytes));
    FullSet full(decoder);
    RowCollector collector;
    full.ListAll(0, collector);
    return std::move(collector.Rows);
}

struct FullRowCase {
    std::string_view Hex;
    std::string_view Bytes, Mnemonic, Operands;
};

// The first row of each case, each checked by hand against
// objdump -D -b binary -mi386 -M intel (numbers there in 0x form, sizes in
// capitals, objdump's synonyms noted where the names differ).
constexpr FullRowCase kRows[] = {
    // Integer instructions the period map lacks; branch targets as offsets.
    {"0F B6 C0", "0FB6C0", "movzx", "eax,al"},
    {"0F BF 4D 08", "0FBF4D08", "movsx", "ecx,word ptr [ebp+08]"},
    {"0F B1 0B", "0FB10B", "cmpxchg", "dword ptr [ebx],ecx"},
    {"0F BC C1", "0FBCC1", "bsf", "eax,ecx"},
    {"F3 0F B8 C1", "F30FB8C1", "popcnt", "eax,ecx"},
    {"F3 0F BD C1", "F30FBDC1", "lzcnt", "eax,ecx"},
    {"F3 0F BC C1", "F30FBCC1", "tzcnt", "eax,ecx"},
    {"0F 38 F0 06", "0F38F006", "movbe", "eax,dword ptr [esi]"},
    {"F2 0F 38 F1 C1", "F20F38F1C1", "crc32", "eax,ecx"},
    {"C4 E2 70 F2 C2", "C4E270F2C2", "andn", "eax,ecx,edx"},
    {"C4 E2 6B F7 C1", "C4E26BF7C1", "shrx", "eax,ecx,edx"},
    {"66 0F 38 F6 C1", "660F38F6C1", "adcx", "eax,ecx"},
    {"E8 00 00 00 00", "E800000000", "call", "00000005"},
    {"E9 FB FF FF FF", "E9FBFFFFFF", "jmp", "00000000"},
    // objdump: jne.
    {"0F 85 FA FF FF FF", "0F85FAFFFFFF", "jnz", "00000000"},
    // 66, 67, segment overrides, lock and rep on their instruction's row.
    {"66 8B C0", "668BC0", "mov", "ax,ax"},
    {"66 B8 34 12", "66B83412", "mov", "ax,1234"},
    {"66 05 34 12", "66053412", "add", "ax,1234"},
    {"67 8B 47 08", "678B4708", "mov", "eax,dword ptr [bx+08]"},
    // objdump: mov eax,fs:0x30.
    {"64 A1 30 00 00 00", "64A130000000", "mov", "eax,dword ptr fs:[00000030]"},
    {"2E 8B 00", "2E8B00", "mov", "eax,dword ptr cs:[eax]"},
    {"65 89 4C 24 F8", "65894C24F8", "mov", "dword ptr gs:[esp-08],ecx"},
    {"F0 0F B1 0B", "F00FB10B", "lock cmpxchg", "dword ptr [ebx],ecx"},
    {"F0 FF 00", "F0FF00", "lock inc", "dword ptr [eax]"},
    // The period's string rows with the prefix's word; objdump: rep movs, repnz scas.
    {"F3 A5", "F3A5", "rep movsd", "es:[edi],ds:[esi]"},
    {"F3 AB", "F3AB", "rep stosd", "es:[edi],eax"},
    {"F2 AE", "F2AE", "repne scasb", "es:[edi],al"},
    {"F3 0F 10 00", "F30F1000", "movss", "xmm0,dword ptr [eax]"},
    // String instructions Zydis gives no operands: written as the period writes them.
    {"66 A5", "66A5", "movsw", "es:[edi],ds:[esi]"},
    {"F3 66 AB", "F366AB", "rep stosw", "es:[edi],ax"},
    // x87: the forms the period set lacks (objdump: fisttp QWORD PTR ds:0x1000), and
    // one it has (objdump: fucomip st,st(1)).
    {"DD 0D 00 10 00 00", "DD0D00100000", "fisttp", "qword ptr [00001000]"},
    {"DF C0", "DFC0", "ffreep", "st(0)"},
    // Memory sizes the period set writes as dword.
    {"DD 45 08", "DD4508", "fld", "qword ptr [ebp+08]"},
    {"DB 28", "DB28", "fld", "tbyte ptr [eax]"},
    {"DE 00", "DE00", "fiadd", "word ptr [eax]"},
    {"DF E9", "DFE9", "fucomip", "st(0),st(1)"},
    // Kept as the period lists it (objdump: fnclex).
    {"DB E2", "DBE2", "fclex", ""},
    // MMX.
    {"0F 7F C1", "0F7FC1", "movq", "mm1,mm0"},
    // The period set names mm0 for the general register.
    {"0F 6E D0", "0F6ED0", "movd", "mm2,eax"},
    {"0F D4 C1", "0FD4C1", "paddq", "mm0,mm1"},
    {"0F 6F 45 08", "0F6F4508", "movq", "mm0,qword ptr [ebp+08]"},
    {"0F 71 D0 04", "0F71D004", "psrlw", "mm0,04"},
    // SSE to SSE4.2.
    {"0F 28 C1", "0F28C1", "movaps", "xmm0,xmm1"},
    {"66 0F 6F 45 08", "660F6F4508", "movdqa", "xmm0,xmmword ptr [ebp+08]"},
    {"F2 0F 58 C1", "F20F58C1", "addsd", "xmm0,xmm1"},
    {"66 0F 38 00 C1", "660F3800C1", "pshufb", "xmm0,xmm1"},
    {"66 0F 3A 0F C1 08", "660F3A0FC108", "palignr", "xmm0,xmm1,08"},
    {"66 0F 38 17 C1", "660F3817C1", "ptest", "xmm0,xmm1"},
    {"66 0F 3A 63 C1 0C", "660F3A63C10C", "pcmpistri", "xmm0,xmm1,0C"},
    // AES, PCLMULQDQ (objdump: pclmullqlqdq, its alias for imm 00), SHA.
    {"66 0F 38 DC C1", "660F38DCC1", "aesenc", "xmm0,xmm1"},
    {"66 0F 3A 44 C1 00", "660F3A44C100", "pclmulqdq", "xmm0,xmm1,00"},
    {"0F 38 C9 C1", "0F38C9C1", "sha1msg1", "xmm0,xmm1"},
    // AVX, AVX2, FMA, F16C.
    {"C5 FC 58 C1", "C5FC58C1", "vaddps", "ymm0,ymm0,ymm1"},
    {"C4 E2 7D 58 C1", "C4E27D58C1", "vpbroadcastd", "ymm0,xmm1"},
    {"C4 E2 F1 A8 C2", "C4E2F1A8C2", "vfmadd213pd", "xmm0,xmm1,xmm2"},
    {"C4 E2 79 13 C1", "C4E27913C1", "vcvtph2ps", "xmm0,xmm1"},
    {"C4 E3 7D 19 C1 01", "C4E37D19C101", "vextractf128", "xmm1,ymm0,01"},
    // AVX-512: masks, zeroing, broadcast (objdump: DWORD BCST), rounding, scaled displacement.
    {"62 F1 7C B9 58 40 01", "62F17CB9584001", "vaddps", "ymm0{k1}{z},ymm0,dword ptr [eax+04]{1to8}"},
    {"62 F1 7C 48 58 C1", "62F17C4858C1", "vaddps", "zmm0,zmm0,zmm1"},
    {"62 F1 7C 18 58 C1", "62F17C1858C1", "vaddps", "zmm0,zmm0,zmm1{rn-sae}"},
    {"62 F1 FD 48 6F 40 01", "62F1FD486F4001", "vmovdqa64", "zmm0,zmmword ptr [eax+40]"},
    {"62 F2 7D 49 18 00", "62F27D491800", "vbroadcastss", "zmm0{k1},dword ptr [eax]"},
    // Bytes no processor decodes (objdump: (bad)): one byte a row.
    {"0F 04", "0F", "[Reserved]", ""},
    {"FF FF", "FF", "[Reserved]", ""},
    {"8D C0", "8D", "[Reserved]", ""},
    // The period's own row where it decodes alike, quirks included (objdump: push 0xffffffff).
    {"8B 45 08", "8B4508", "mov", "eax,dword ptr [ebp+08]"},
    {"6A FF", "6AFF", "push", "FF"},
    {"74 05", "7405", "jz", "00000007 "},
};

class FullRows : public testing::TestWithParam<FullRowCase> {};

TEST_P(FullRows, FirstRowAsObjdumpReadsIt) {
    const FullRowCase& c = GetParam();
    const std::vector<Row> rows = ListFull(Bytes(c.Hex));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].Offset, 0);
    EXPECT_EQ(rows[0].Bytes, c.Bytes) << "bytes";
    EXPECT_EQ(rows[0].Mnemonic, c.Mnemonic) << "mnemonic";
    EXPECT_EQ(rows[0].Operands, c.Operands) << "operands";
    EXPECT_EQ(rows[0].Length, static_cast<std::int64_t>(c.Bytes.size() / 2)) << "length";
    if (rows.size() > 1) {
        EXPECT_EQ(rows[1].Offset, rows[0].Length) << "next row";
    }
}

INSTANTIATE_TEST_SUITE_P(Families, FullRows, testing::ValuesIn(kRows), HexCaseName<FullRowCase>);

struct CutCase {
    std::string_view Hex;
    std::string_view Offsets;  // the rows listed before the listing ends
};

// An instruction cut by the end of the data ends the listing without its row.
// clang-format off
constexpr CutCase kCuts[] = {
    {"0F B6", ""},
    {"90 66 8B", "0"},
    {"90 C5 FC", "0"},
    {"90 8B 45", "0"},           // the period set would list it with a zero displacement
    {"90 00 8A 4C 48 10", "0"},  // and this one as two bytes, its displacement cut
    {"90 E8 00 00 00", "0"},
    {"0F 04 E8 00", "0 1"},      // [Reserved], add al,E8, then 00 without its ModRM byte
};
// clang-format on

TEST(FullCuts, ListingEndsBeforeACutInstruction) {
    for (const CutCase& c : kCuts) {
        std::string offsets;
        for (const Row& row : ListFull(Bytes(c.Hex))) {
            if (!offsets.empty()) offsets += ' ';
            offsets += std::to_string(row.Offset);
        }
        EXPECT_EQ(offsets, c.Offsets) << c.Hex;
    }
}

// Both sets keep the same contract towards the pager.
enum class SetKind { Period, Full };

struct ListingUnderTest {
    explicit ListingUnderTest(SetKind kind, std::vector<std::uint8_t> bytes) : Period(std::move(bytes)), Full(Period) {
        Set = kind == SetKind::Full ? static_cast<InstructionSet*>(&Full) : &Period;
    }
    ReadyDecoder Period;
    FullSet Full;
    InstructionSet* Set;
};

class SetContract : public testing::TestWithParam<SetKind> {};

class CountingSink final : public RowSink {
public:
    void AddRow(ListedRow) override { ++Rows; }
    std::int64_t Rows = 0;
};

// nop; movzx (a [Reserved] row and more in the period set); nop; then a
// call far cut off by the end.
std::vector<std::uint8_t> ContractFile() { return Bytes("90 0F B6 C0 90 90 90 9A 01 02 03"); }

TEST_P(SetContract, TrialPageLeavesTheShownPageAndMatchesListPage) {
    ListingUnderTest listing(GetParam(), ContractFile());
    DecoderState& s = listing.Set->State();
    for (std::int16_t rows = 1; rows <= 8; ++rows) {
        for (std::int64_t start = 0; start <= 12; ++start) {
            s.PageStart = 77;
            s.NextPageStart = 88;
            s.RowCount = 99;
            s.VisibleRows = 5;
            const TrialPage trial = listing.Set->TryPage(start, rows);
            EXPECT_EQ(s.PageStart, 77);
            EXPECT_EQ(s.NextPageStart, 88u);
            EXPECT_EQ(s.RowCount, 99);
            EXPECT_EQ(s.VisibleRows, 5);

            s.VisibleRows = rows;
            CountingSink sink;
            listing.Set->ListPage(start, sink);
            EXPECT_EQ(trial.Rows, sink.Rows) << "start " << start << ", rows " << rows;
            EXPECT_EQ(trial.RanIntoEnd, s.NextPageStart == 88u) << "start " << start << ", rows " << rows;
            if (!trial.RanIntoEnd) {
                EXPECT_EQ(trial.Next, s.NextPageStart);
            }
        }
    }
}

TEST_P(SetContract, PagesRunIntoTheCutInstructionAndKeepTheirNextStart) {
    ListingUnderTest listing(GetParam(), ContractFile());
    DecoderState& s = listing.Set->State();
    s.VisibleRows = 2;
    CountingSink sink;
    listing.Set->FirstPage(sink);
    const std::uint32_t second = s.NextPageStart;
    EXPECT_GT(second, 0u);
    for (int page = 0; page < 8; ++page) listing.Set->NextPage(sink);
    const std::uint32_t last = s.NextPageStart;
    listing.Set->NextPage(sink);
    EXPECT_EQ(s.NextPageStart, last) << "the last page lists again";
    EXPECT_EQ(s.PageStart, last);
}

INSTANTIATE_TEST_SUITE_P(BothSets, SetContract, testing::Values(SetKind::Period, SetKind::Full),
                         [](const testing::TestParamInfo<SetKind>& info) {
                             return info.param == SetKind::Full ? "Full" : "Period";
                         });

}  // namespace
}  // namespace dravel::test
