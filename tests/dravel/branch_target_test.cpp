/*
 * Table tests of BranchTarget, which takes a row's offset, all of its bytes and the file length,
 * and gives the relative branch target or nothing. Cases cover each relative branch opcode, the 66
 * and 67 prefixes, hint and bnd prefixes, bounds against the file length, wrapping through zero,
 * and byte runs that are not exactly one relative branch. A last test lists real rows with the
 * decoder and checks that each short branch's operand text names the same target.
 */
#include "branch_target.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "dravel_test_support.h"

namespace dravel::test {
namespace {

// Target is 64-bit so that -1 can stand for none beside any 32-bit target.
struct TargetCase {
    std::string_view Name;
    std::uint32_t Offset;
    std::string_view RowBytes;  // the row's bytes, all of them
    std::uint32_t FileLength;
    std::int64_t Target;  // -1: none
};

constexpr std::int64_t kNone = -1;

// clang-format off
constexpr TargetCase kTargets[] = {
    // Every kind, forward and back: the target counts from the instruction's end.
    {"call_forward",          0x23510, "E8 08 B8 14 00",      0x200000, 0x16ED1D},
    {"call_back",             0x1000, "E8 FB EF FF FF",       0x2000,   0x0000},
    {"jmp_near",              0x0100, "E9 00 00 00 00",       0x2000,   0x0105},
    {"jmp_short_forward",     0x0010, "EB 10",                0x2000,   0x0022},
    {"jmp_short_back",        0x0100, "EB 80",                0x2000,   0x0082},
    {"jmp_short_to_itself",   0x0010, "EB FE",                0x2000,   0x0010},
    {"jo_short",              0x0010, "70 05",                0x2000,   0x0017},
    {"jg_short",              0x0010, "7F FC",                0x2000,   0x000E},
    {"je_near",               0x0040, "0F 84 10 00 00 00",    0x2000,   0x0056},
    {"jg_near_back",          0x0040, "0F 8F F0 FF FF FF",    0x2000,   0x0036},
    {"loopne",                0x0020, "E0 FB",                0x2000,   0x001D},
    {"loope",                 0x0020, "E1 00",                0x2000,   0x0022},
    {"loop",                  0x0020, "E2 F0",                0x2000,   0x0012},
    {"jecxz",                 0x0020, "E3 7F",                0x2000,   0x00A1},
    // 66: a 16-bit displacement where there is a 32-bit one, the target cut to 16 bits.
    {"call_16",               0x12340, "66 E8 10 00",         0x20000,  0x2344 + 0x10},
    {"jmp_near_16_back",      0x0100, "66 E9 FC FE",          0x2000,   0x0000},
    {"je_near_16",            0x0100, "66 0F 84 00 01",       0x2000,   0x0205},
    {"jmp_short_16_wraps",    0xFFF0, "66 EB 20",             0x20000,  0x0013},
    {"loop_16",               0x10020, "66 E2 F0",            0x20000,  0x0013},
    // 67 changes the count register only; hints and bnd change nothing.
    {"jcxz",                  0x10020, "67 E3 10",            0x20000,  0x10033},
    {"loop_cx",               0x0020, "67 E2 F0",             0x2000,   0x0013},
    {"jne_hinted",            0x0030, "3E 75 02",             0x2000,   0x0035},
    {"jne_near_hinted",       0x0030, "2E 0F 85 02 00 00 00", 0x2000,   0x0039},
    {"bnd_jmp",               0x0030, "F2 E9 00 00 00 00",    0x2000,   0x0036},
    {"call_16_and_32_address", 0x0030, "67 66 E8 00 00",      0x2000,   0x0035},
    // The target against the end of the file, and wrapping through zero.
    {"target_last_byte",      0x0000, "EB 0E",                0x0011,   0x0010},
    {"target_at_the_end",     0x0000, "EB 0F",                0x0011,   kNone},
    {"target_past_the_end",   0x0000, "E8 00 00 00 40",       0x0011,   kNone},
    {"target_before_zero",    0x0004, "EB F0",                0x2000,   kNone},
    {"call_wraps_to_start",   0x0010, "E8 EB FF FF FF",       0x2000,   0x0000},
    {"call_wraps_past_end",   0x0010, "E8 EA FF FF FF",       0xFFFFFFFF, kNone},
    {"wraps_into_a_4_gib_file", 0x0000, "E8 F0 FF FF FF",     0xFFFFFFFF, 0xFFFFFFF5},
    // Not a relative branch, or not exactly one.
    {"nop",                   0x0000, "90",                   0x2000,   kNone},
    {"ret",                   0x0000, "C3",                   0x2000,   kNone},
    {"call_indirect",         0x0000, "FF 15 00 10 00 00",    0x2000,   kNone},
    {"jmp_far",               0x0000, "EA 00 10 00 00 08 00", 0x2000,   kNone},
    {"call_far",              0x0000, "9A 00 10 00 00 08 00", 0x2000,   kNone},
    {"setz_not_a_jump",       0x0000, "0F 94 C0",             0x2000,   kNone},
    {"call_cut_short",        0x0000, "E8 00 00 00",          0x2000,   kNone},
    {"call_16_with_32_bits",  0x0000, "66 E8 00 00 00 00",    0x2000,   kNone},
    {"jmp_short_with_more",   0x0000, "EB 00 90",             0x2000,   kNone},
    {"two_byte_cut_short",    0x0000, "0F",                   0x2000,   kNone},
    {"prefixes_alone",        0x0000, "66 67",                0x2000,   kNone},
    {"other_prefix",          0x0000, "F0 EB 00",             0x2000,   kNone},
    {"no_bytes",              0x0000, "",                     0x2000,   kNone},
    {"longer_than_any",       0x0000, "66 66 66 66 66 66 66 66 66 66 66 66 66 66 EB 00", 0x2000, kNone},
    {"fifteen_bytes",         0x0000, "66 66 66 66 66 66 66 66 66 66 66 66 66 EB 00", 0x2000, 0x000F},
};
// clang-format on

class BranchTargets : public testing::TestWithParam<TargetCase> {};

// Worked examples: call_forward ends at 0x23510 + 5 = 0x23515, and adding 0x14B808 gives 0x16ED1D.
// call_16 ends at 0x12344, and adding 0x10 gives 0x12354, cut to 16 bits as 0x2354.
// jmp_short_16_wraps gives 0xFFF3 + 0x20 = 0x10013, cut to 0x0013. jcxz has only 67 and keeps
// 0x10033 whole.
TEST_P(BranchTargets, FromTheRowsBytes) {
    const TargetCase& c = GetParam();
    const std::optional<std::uint32_t> target = BranchTarget(c.Offset, Bytes(c.RowBytes), c.FileLength);
    // Wrapped cases: call_wraps_past_end gives 0x15 - 0x16 = 0xFFFFFFFF, which is not below that
    // length, so none. target_before_zero gives 6 - 16, which wraps far past 0x2000.
    // target_at_the_end lands on the length itself. fifteen_bytes targets its own end, 0xF, while
    // sixteen bytes give none.
    if (c.Target == kNone) {
        EXPECT_EQ(target, std::nullopt);
    } else {
        EXPECT_EQ(target, std::optional<std::uint32_t>(static_cast<std::uint32_t>(c.Target)));
    }
}

// Each case is named by its Name field.
INSTANTIATE_TEST_SUITE_P(Cases, BranchTargets, testing::ValuesIn(kTargets), CaseName<TargetCase>);

// The period listing shows the target of every short branch: following one
// goes where its row says, for every displacement.
TEST(BranchTargets, ShortBranchesGoWhereTheirRowsSay) {
    // For each short branch opcode, every displacement byte from 00 to FF is tried.
    for (const std::uint8_t opcode : {0xEB, 0x70, 0x7A, 0x7F, 0xE0, 0xE1, 0xE2, 0xE3}) {
        for (int displacement = 0; displacement < 256; ++displacement) {
            // With the branch at 0x100 in a 0x200-byte file, targets span 0x102 - 128 = 0x82 to
            // 0x102 + 127 = 0x181, all inside. So a target must always be found.
            std::vector<std::uint8_t> file(0x200, 0x90);
            file[0x100] = opcode;
            file[0x101] = static_cast<std::uint8_t>(displacement);
            ReadyDecoder decoder(file);
            // Keeps only the first row listed, since the page may list more.
            struct FirstRow : RowSink {
                void AddRow(ListedRow row) override {
                    if (Bytes.empty()) {
                        Bytes = orbelin::HexBytes(row.Bytes());
                        Operands = row.Operands();
                    }
                }
                std::vector<std::uint8_t> Bytes;
                std::string Operands;
            } row;
            // The page size is set before ListPage so that the page lists from 0x100.
            decoder.State().VisibleRows = 1;
            decoder.ListPage(0x100, row);
            const std::optional<std::uint32_t> target = BranchTarget(0x100, row.Bytes, 0x200);
            ASSERT_TRUE(target.has_value()) << int(opcode) << " " << displacement;
            // The operand text must start with the target in hex.
            EXPECT_EQ(orbelin::ParseLeadingHex(row.Operands).Value, *target) << row.Operands;
        }
    }
}

}  // namespace
}  // namespace dravel::test
