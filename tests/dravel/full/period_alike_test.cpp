#include "period_alike.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "full_set.h"
#include "hex_text.h"
#include "row_harness.h"

// The forms the full set takes from the period set: over every ModRM byte with
// SIB and displacement shapes, the period row there is Zydis's instruction,
// of Zydis's length, under the period's name or a synonym of it.
namespace dravel::test {
namespace {

// Period name, Zydis name: the same instruction.
const std::set<std::pair<std::string, std::string>> kSynonyms = {
    {"UD2", "ud2"},      {"cmove", "cmovz"},  {"cmovne", "cmovnz"}, {"fclex", "fnclex"},
    {"finit", "fninit"}, {"fsave", "fnsave"}, {"fstcw", "fnstcw"},  {"fstenv", "fnstenv"},
    {"fstsw", "fnstsw"}, {"icebp", "int1"},   {"int", "int3"},      {"popf", "popfd"},
    {"pushf", "pushfd"}, {"retf", "ret"},     {"sal", "shl"},       {"wait", "fwait"},
};

std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) orbelin::AppendHexByte(text, bytes[i]);
    return text;
}

TEST(PeriodAlike, EveryFormTakenFromThePeriodSetIsZydisInstruction) {
    constexpr std::array<std::uint8_t, 15> kTail = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0,
                                                    0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    ZydisDecoder zydis;
    ZydisDecoderInit(&zydis, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32);
    std::vector<std::string> faults;
    int alike = 0;
    for (const bool twoByte : {false, true}) {
        for (int opcode = 0; opcode < 256; ++opcode) {
            for (int modRm = 0; modRm < 256; ++modRm) {
                const bool sib = (modRm >> 6) != 3 && (modRm & 7) == 4;
                for (const std::uint8_t sibByte : {std::uint8_t{0x8C}, std::uint8_t{0x25}}) {
                    if (!sib && sibByte == 0x25) continue;
                    std::vector<std::uint8_t> bytes;
                    if (twoByte) bytes.push_back(0x0F);
                    bytes.push_back(static_cast<std::uint8_t>(opcode));
                    bytes.push_back(static_cast<std::uint8_t>(modRm));
                    if (sib) bytes.push_back(sibByte);
                    for (std::size_t i = 0; bytes.size() < FullSet::kMaxLength; ++i) bytes.push_back(kTail[i]);
                    if (!PeriodDecodesAlike(bytes.data(), bytes.size())) continue;
                    ++alike;
                    const std::vector<Row> rows = ListBytes(bytes);
                    ZydisDecodedInstruction instruction;
                    const bool decoded = ZYAN_SUCCESS(
                        ZydisDecoderDecodeInstruction(&zydis, nullptr, bytes.data(), bytes.size(), &instruction));
                    if (rows.empty() || rows[0].Offset != 0 || !decoded) {
                        faults.push_back(Hex(bytes, 4) + ": not decoded by both");
                        continue;
                    }
                    const std::string theirs = ZydisMnemonicGetString(instruction.mnemonic);
                    if (rows[0].Length != instruction.length) {
                        faults.push_back(Hex(bytes, 4) + ": length " + std::to_string(rows[0].Length) + ", Zydis " +
                                         std::to_string(instruction.length));
                    } else if (rows[0].Mnemonic != theirs && kSynonyms.count({rows[0].Mnemonic, theirs}) == 0) {
                        faults.push_back(Hex(bytes, 4) + ": " + rows[0].Mnemonic + ", Zydis " + theirs);
                    }
                }
            }
        }
    }
    std::string shown;
    for (std::size_t i = 0; i < faults.size() && i < 20; ++i) shown += "\n  " + faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first ones:" << shown;
    EXPECT_GT(alike, 100000) << "most of the two maps come from the period set";
}

}  // namespace
}  // namespace dravel::test
