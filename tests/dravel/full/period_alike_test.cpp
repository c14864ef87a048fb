#include "period_alike.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "full_formatter.h"
#include "full_set.h"
#include "hex_text.h"
#include "row_harness.h"

// The forms the full set takes from the period set: over every ModRM byte with
// SIB and displacement shapes, the period row there is Zydis's instruction,
// of Zydis's length, under the period's name or a synonym of it, with the
// same registers and memory size.
namespace dravel::test {
namespace {

// Period name, Zydis name: the same instruction.
const std::set<std::pair<std::string, std::string>> kSynonyms = {
    {"UD2", "ud2"},      {"cmove", "cmovz"},  {"cmovne", "cmovnz"}, {"fclex", "fnclex"},
    {"finit", "fninit"}, {"fsave", "fnsave"}, {"fstcw", "fnstcw"},  {"fstenv", "fnstenv"},
    {"fstsw", "fnstsw"}, {"icebp", "int1"},   {"int", "int3"},      {"popf", "popfd"},
    {"pushf", "pushfd"}, {"retf", "ret"},     {"sal", "shl"},       {"wait", "fwait"},
};

// The memory size word of an operand text, if any: "dword" of "dword ptr [eax]".
std::string SizeWord(const std::string& operands) {
    const std::size_t ptr = operands.find(" ptr ");
    if (ptr == std::string::npos) return {};
    const std::size_t start = operands.find_last_of(",", ptr);
    return operands.substr(start == std::string::npos ? 0 : start + 1,
                           ptr - (start == std::string::npos ? 0 : start + 1));
}

// The registers an operand text names, each as its 32-bit register where it
// has one (the period writes lar eax,ax where the processor reads eax) and
// st(0) left out (written or implied: fcom st(0),st(1) is fcom st(1)).
std::set<std::string> Registers(const std::string& operands) {
    static const std::set<std::string> kNames = {
        "eax", "ecx", "edx", "ebx", "esp", "ebp", "esi",   "edi",   "ax",    "cx",    "dx",    "bx",    "sp",   "bp",
        "si",  "di",  "al",  "cl",  "dl",  "bl",  "ah",    "ch",    "dh",    "bh",    "es",    "cs",    "ss",   "ds",
        "fs",  "gs",  "mm0", "mm1", "mm2", "mm3", "mm4",   "mm5",   "mm6",   "mm7",   "cr0",   "cr2",   "cr3",  "cr4",
        "dr0", "dr1", "dr2", "dr3", "dr6", "dr7", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"};
    std::set<std::string> found;
    std::string word;
    auto flush = [&] {
        if (kNames.count(word) != 0) found.insert(kNames.count("e" + word) != 0 ? "e" + word : word);
        word.clear();
    };
    for (const char c : operands) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '(' || c == ')') {
            word.push_back(c);
        } else {
            flush();
        }
    }
    flush();
    return found;
}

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
                    ZydisDecodedOperand operands[ZYDIS_MAX_OPERAND_COUNT];
                    const bool decoded = ZYAN_SUCCESS(
                        ZydisDecoderDecodeFull(&zydis, bytes.data(), bytes.size(), &instruction, operands));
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
                        continue;
                    }
                    // The operands by value: the same registers, the same memory size.
                    std::string formatted;
                    FormatOperands(instruction, operands, 0, formatted);
                    const std::string size = SizeWord(rows[0].Operands);
                    const std::string theirSize = SizeWord(formatted);
                    if (Registers(rows[0].Operands) != Registers(formatted) ||
                        (!size.empty() && !theirSize.empty() && size != theirSize)) {
                        faults.push_back(Hex(bytes, 4) + ": " + rows[0].Mnemonic + " " + rows[0].Operands + ", Zydis " +
                                         theirs + " " + formatted);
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
