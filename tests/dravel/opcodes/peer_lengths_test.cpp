/*
 * Generates inputs for every opcode of the one-byte map and of the 0F map, grouped by high hex
 * digit, and checks their lengths. Each opcode gets every ModRM byte, plus four SIB shapes for
 * memory forms with rm 100, followed by fixed filler bytes. The test lists the first row with the
 * project's decoder and compares its length with the peer decoder's. Each PeerException entry
 * pairs a predicate over an Encoding with the way its matches are judged. A second suite runs each
 * entry's Example back through FindException and the peer, so every entry must cover its own
 * example and the peer must still differ there.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "case_printing.h"
#include "decoder.h"
#include "hex_text.h"
#include "peer_decoder.h"
#include "row_harness.h"

// Instruction lengths of the integer one-byte map and the 0F map against the
// peer decoder in 32-bit mode, over every ModRM byte with SIB and displacement
// shapes. The peer is only a length oracle here; texts are checked elsewhere.
namespace dravel::test {
namespace {

// TwoByte means a 0F byte precedes Opcode in Bytes.
enum class OpcodeMap : std::uint8_t { OneByte, TwoByte };

// One generated input: Opcode is the first opcode byte, or the byte after 0F for the two-byte map,
// and ModRm is the byte after it.
struct Encoding {
    OpcodeMap Map = OpcodeMap::OneByte;
    std::uint8_t Opcode = 0;
    std::uint8_t ModRm = 0;
    std::vector<std::uint8_t> Bytes;  // the instruction and enough bytes after it for any length
};

// The mod field, bits 7..6; 3 is the register form, e.g. ModRm C1 gives 3.
int Mod(const Encoding& e) { return e.ModRm >> 6; }
// The reg field, bits 5..3; e.g. C8 is 11 001 000, so Reg is 1.
int Reg(const Encoding& e) { return (e.ModRm >> 3) & 7; }
// These two helpers check map and opcode together, so one predicate cannot match both maps.
bool OneByte(const Encoding& e, std::uint8_t opcode) { return e.Map == OpcodeMap::OneByte && e.Opcode == opcode; }
bool TwoByte(const Encoding& e, std::uint8_t second) { return e.Map == OpcodeMap::TwoByte && e.Opcode == second; }

// Both ends are inclusive, so a single byte is written as {x, x}.
struct ByteRange {
    std::uint8_t First;
    std::uint8_t Last;
};

// Second bytes the 0F map names; every other one is "[Reserved]".
constexpr ByteRange kNamedSecondBytes[] = {
    {0x00, 0x03}, {0x05, 0x09}, {0x0B, 0x0B}, {0x20, 0x23}, {0x30, 0x33}, {0x40, 0x4F}, {0x60, 0x6B},
    {0x6E, 0x6F}, {0x80, 0x9F}, {0xA0, 0xA5}, {0xA8, 0xAD}, {0xAF, 0xAF}, {0xC0, 0xC1}, {0xC7, 0xCF},
    {0xD1, 0xD3}, {0xD5, 0xD5}, {0xD8, 0xD9}, {0xDB, 0xDD}, {0xDF, 0xDF}, {0xE1, 0xE2}, {0xE5, 0xE5},
    {0xE8, 0xE9}, {0xEB, 0xED}, {0xEF, 0xEF}, {0xF1, 0xF3}, {0xF5, 0xF5}, {0xF8, 0xFA}, {0xFC, 0xFE},
};

// One-byte encodings are never reserved here; a two-byte encoding is reserved only when no range
// of kNamedSecondBytes holds its Opcode.
bool ReservedSecondByte(const Encoding& e) {
    if (e.Map != OpcodeMap::TwoByte) return false;
    for (const ByteRange& range : kNamedSecondBytes) {
        if (e.Opcode >= range.First && e.Opcode <= range.Last) return false;
    }
    return true;
}

// The main test treats a match as follows: PeerEscape skips the encoding once our row exists, and
// TwoBytes checks our row without the peer. PeerRejects lets the peer reject, but lengths are
// still compared whenever the peer does decode.
enum class ExceptionCheck : std::uint8_t {
    PeerRejects,  // the peer has no instruction there; lengths are compared where it has one
    PeerEscape,   // the peer reads a later escape into the bytes; lengths are not compared
    TwoBytes,     // listed as "[Reserved]" over the two opcode bytes, whatever the peer says
};

// Where the listing deliberately differs from the peer.
struct PeerException {
    std::string_view Name;
    // A plain function pointer, so the captureless lambdas below convert to it and the table can
    // stay constexpr.
    bool (*Applies)(const Encoding&);
    ExceptionCheck Check;
    std::string_view Example;  // bytes on which the peer and the listing differ
    std::string_view Reason;
};

// The ListedException suite requires each entry to be the first match FindException returns for
// that entry's own Example, so predicates must not overlap on those examples.
constexpr PeerException kExceptions[] = {
    {"BoundRegisterForm", [](const Encoding& e) { return OneByte(e, 0x62) && Mod(e) == 3; }, ExceptionCheck::PeerEscape,
     "62 C1", "62 is always bound with a ModRM operand; the peer reads mod 11 as an EVEX escape"},
    {"LesLdsRegisterForm", [](const Encoding& e) { return (OneByte(e, 0xC4) || OneByte(e, 0xC5)) && Mod(e) == 3; },
     ExceptionCheck::PeerEscape, "C5 C1 12 34",
     "C4 and C5 are always les and lds with a ModRM operand; the peer reads mod 11 as a VEX escape"},
    {"PopIgnoresRegField", [](const Encoding& e) { return OneByte(e, 0x8F) && Reg(e) != 0; },
     ExceptionCheck::PeerEscape, "8F C8",
     "8F is pop whatever its reg field; the peer reads the other reg fields as an XOP escape or rejects them"},
    {"LeaRegisterForm", [](const Encoding& e) { return OneByte(e, 0x8D) && Mod(e) == 3; }, ExceptionCheck::PeerRejects,
     "8D C0", "lea decodes its ModRM byte like any other; the peer has no register form"},
    {"UndefinedSegmentRegisters",
     [](const Encoding& e) {
         // The Example "8C F0" has ModRm F0 = 11 110 000, so Reg is 6 and the first clause holds;
         // for 8E, reg 1 also matches.
         return (OneByte(e, 0x8C) && Reg(e) >= 6) || (OneByte(e, 0x8E) && (Reg(e) == 1 || Reg(e) >= 6));
     },
     ExceptionCheck::PeerRejects, "8C F0",
     "segment registers 6 and 7 are listed as ?s and !s, and a move into cs is listed; the peer rejects them"},
    {"MovImmediateIgnoresRegField",
     [](const Encoding& e) { return (OneByte(e, 0xC6) || OneByte(e, 0xC7)) && Reg(e) != 0; },
     ExceptionCheck::PeerRejects, "C6 C8 00", "C6 and C7 are mov whatever their reg field"},
    {"ReservedGroupMembers",
     [](const Encoding& e) { return (OneByte(e, 0xFE) && Reg(e) >= 2) || (OneByte(e, 0xFF) && Reg(e) == 7); },
     ExceptionCheck::PeerRejects, "FE D0", "listed as [Reserved] over their ModRM operand's bytes"},
    {"FarBranchThroughRegister",
     [](const Encoding& e) { return OneByte(e, 0xFF) && (Reg(e) == 3 || Reg(e) == 5) && Mod(e) == 3; },
     ExceptionCheck::PeerRejects, "FF D8",
     "listed with a register operand; the peer takes far branches through memory only"},
    {"ReservedSecondBytes", ReservedSecondByte, ExceptionCheck::TwoBytes, "0F B6 C0",
     "second bytes the map does not name are [Reserved] rows of the two opcode bytes; the peer decodes later "
     "instructions there, with ModRM operands, and the 0F 38 and 0F 3A maps"},
    {"ReservedSldtGroupMembers", [](const Encoding& e) { return TwoByte(e, 0x00) && Reg(e) >= 6; },
     ExceptionCheck::PeerRejects, "0F 00 30", "listed as [Reserved] with their ModRM operand"},
    {"SgdtWhateverRegField", [](const Encoding& e) { return TwoByte(e, 0x01); }, ExceptionCheck::PeerRejects,
     "0F 01 28", "0F 01 is sgdt with a ModRM operand whatever its reg field"},
    {"UndefinedControlRegisters",
     [](const Encoding& e) { return (TwoByte(e, 0x20) || TwoByte(e, 0x22)) && (Reg(e) == 1 || Reg(e) >= 5); },
     ExceptionCheck::PeerRejects, "0F 20 C8", "moves of cr1 and cr5 to cr7 are listed like the others"},
    {"ReservedCmpxchg8bGroupMembers", [](const Encoding& e) { return TwoByte(e, 0xC7) && Reg(e) != 1; },
     ExceptionCheck::PeerRejects, "0F C7 00", "listed as [Reserved] with their ModRM operand"},
    {"Cmpxchg8bRegisterForm", [](const Encoding& e) { return TwoByte(e, 0xC7) && Reg(e) == 1 && Mod(e) == 3; },
     ExceptionCheck::PeerRejects, "0F C7 C8", "listed as cmpxchg8b with an empty operand column"},
};

// Linear scan in table order; the first entry whose predicate holds wins. With nullptr, the peer
// must accept the encoding and agree on its length.
const PeerException* FindException(const Encoding& e) {
    for (const PeerException& exception : kExceptions) {
        if (exception.Applies(e)) return &exception;
    }
    return nullptr;
}

// Not generated: the prefixes, which the listing shows as rows of their own
// while the peer folds them into the next instruction; 0F, whose map is
// generated on its own; the x87 escapes, cross-checked with the x87 rows.
bool OutsideGeneratedSet(OpcodeMap map, int opcode) {
    // Every 0F second byte is generated; unnamed ones are handled by the ReservedSecondBytes entry
    // instead of being skipped.
    if (map == OpcodeMap::TwoByte) return false;
    switch (opcode) {
        case 0x26:
        case 0x2E:
        case 0x36:
        case 0x3E:
        case 0x64:
        case 0x65:
        case 0x66:
        case 0x67:
        case 0xF0:
        case 0xF2:
        case 0xF3:
        case 0x0F: return true;
        // The x87 escapes D8..DF.
        default: return opcode >= 0xD8 && opcode <= 0xDF;
    }
}

// SIB bytes after rm 100: base esp without index, no base (a displacement
// under mod 00), no base with a scaled index, base and scaled index.
constexpr std::array<std::uint8_t, 4> kSibSamples = {0x24, 0x25, 0x8D, 0xC8};
// The architectural maximum instruction length; every generated or padded input has exactly this
// many bytes.
constexpr std::size_t kBufferLength = 15;

// Each of the 256 ModRM bytes gives one encoding, or four when a SIB byte follows. 24 bytes (mod
// 0..2, any reg, rm 4) take a SIB, so an opcode yields 232 + 24 * 4 = 328 encodings.
std::vector<Encoding> EncodingsOf(OpcodeMap map, int opcode) {
    constexpr std::array<std::uint8_t, kBufferLength> kTail = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0,
                                                               0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
    std::vector<Encoding> encodings;
    for (int modRm = 0; modRm < 256; ++modRm) {
        // A SIB byte follows only a memory form with rm 100; e.g. 44 (mod 01) takes one, C4 (mod
        // 11) does not.
        const bool sib = (modRm >> 6) != 3 && (modRm & 7) == 4;
        for (std::size_t s = 0; s < (sib ? kSibSamples.size() : 1); ++s) {
            Encoding e{map, static_cast<std::uint8_t>(opcode), static_cast<std::uint8_t>(modRm), {}};
            if (map == OpcodeMap::TwoByte) e.Bytes.push_back(0x0F);
            e.Bytes.push_back(e.Opcode);
            e.Bytes.push_back(e.ModRm);
            if (sib) e.Bytes.push_back(kSibSamples[s]);
            // At least two bytes are already in place, so i stays inside kTail. A two-byte-map
            // encoding with a SIB byte holds 0F, opcode, ModRM and SIB, and takes kTail[0] through
            // kTail[10].
            for (std::size_t i = 0; e.Bytes.size() < kBufferLength; ++i) e.Bytes.push_back(kTail[i]);
            encodings.push_back(std::move(e));
        }
    }
    return encodings;
}

// The bytes, padded with nops to the length of a generated encoding.
std::vector<std::uint8_t> PaddedBytes(std::string_view hex) {
    std::vector<std::uint8_t> bytes = Bytes(hex);
    // Pads with nops up to kBufferLength; resize would also cut anything longer.
    bytes.resize(kBufferLength, 0x90);
    return bytes;
}

// The first count bytes as space-separated hex, stopping early at the end of bytes; the test
// passes 4, which covers 0F, opcode, ModRM and SIB.
std::string HexText(const std::vector<std::uint8_t>& bytes, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < bytes.size(); ++i) {
        if (i > 0) text.push_back(' ');
        orbelin::AppendHexByte(text, bytes[i]);
    }
    return text;
}

// The row listed at offset 0, if any.
std::optional<Row> ListFirst(const std::vector<std::uint8_t>& bytes) {
    // The listing may hold several rows; only the one at offset 0 describes the encoding under
    // test.
    std::vector<Row> rows = ListBytes(bytes);
    // An empty listing or a first row past offset 0 gives nullopt, which the test reports as "no
    // row listed".
    if (rows.empty() || rows.front().Offset != 0) return std::nullopt;
    return std::move(rows.front());
}

// One test instance covers the sixteen opcodes HighDigit*16 to HighDigit*16+15 of one map; e.g.
// {TwoByte, 12} covers 0F C0 to 0F CF.
struct RowGroup {
    OpcodeMap Map;
    int HighDigit;
};

// Prints a group as, e.g., "0F Cx" or "3x" in gtest messages.
void PrintTo(const RowGroup& g, std::ostream* os) {
    *os << (g.Map == OpcodeMap::TwoByte ? "0F " : "") << orbelin::kHexDigits[g.HighDigit] << "x";
}

class PeerLengths : public testing::TestWithParam<RowGroup> {};

TEST_P(PeerLengths, EqualPeerOutsideListedExceptions) {
    const RowGroup group = GetParam();
    const PeerDecoder peer;
    std::vector<std::string> faults;
    int checked = 0;
    // Faults are collected over the whole group and reported once, so one bad opcode does not hide
    // the others.
    for (int opcode = group.HighDigit * 16; opcode < group.HighDigit * 16 + 16; ++opcode) {
        if (OutsideGeneratedSet(group.Map, opcode)) continue;
        for (const Encoding& e : EncodingsOf(group.Map, opcode)) {
            const std::optional<Row> ours = ListFirst(e.Bytes);
            // A row with an empty mnemonic counts as missing too; this check comes before any
            // exception, so every entry still needs a row of ours.
            if (!ours || ours->Mnemonic.empty()) {
                faults.push_back(HexText(e.Bytes, 4) + ": no row listed");
                continue;
            }
            const PeerException* exception = FindException(e);
            // PeerEscape encodings are not compared at all; the peer's length there belongs to a
            // different instruction.
            if (exception != nullptr && exception->Check == ExceptionCheck::PeerEscape) continue;
            // TwoBytes encodings never reach the peer and count as checked once our row is
            // inspected.
            if (exception != nullptr && exception->Check == ExceptionCheck::TwoBytes) {
                if (ours->Length != 2 || ours->Mnemonic != "[Reserved]") {
                    faults.push_back(HexText(e.Bytes, 4) + ": " + ours->Mnemonic + " of length " +
                                     std::to_string(ours->Length) + ", expected [Reserved] of length 2");
                }
                ++checked;
                continue;
            }
            const std::optional<std::int64_t> theirs = peer.Length(e.Bytes);
            // A peer rejection is a fault only when no entry matches; with a matching entry, which
            // here can only be PeerRejects, it is allowed.
            if (!theirs) {
                if (exception == nullptr) {
                    faults.push_back(HexText(e.Bytes, 4) + ": the peer rejects it and no exception lists it");
                }
                continue;
            }
            // Lengths are compared for any encoding the peer accepts, including those under a
            // PeerRejects entry.
            if (*theirs != ours->Length) {
                // Shows enough bytes to cover both lengths; e.g. ours 2 and peer 6 prints six
                // bytes.
                const auto shown = static_cast<std::size_t>(std::max(*theirs, ours->Length));
                faults.push_back(HexText(e.Bytes, shown) + ": length " + std::to_string(ours->Length) + ", peer " +
                                 std::to_string(*theirs));
            }
            ++checked;
        }
    }
    std::string shown;
    // At most twenty faults are printed, while the count covers all of them.
    for (std::size_t i = 0; i < faults.size() && i < 20; ++i) shown += "\n  " + faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first ones:" << shown;
    // Fails a group in which every encoding was skipped, escaped or rejected.
    EXPECT_GT(checked, 0) << "every group has encodings with a known length";
}

// Thirty-two groups: the one-byte digits 0 to F, then the 0F digits 0 to F.
std::vector<RowGroup> AllGroups() {
    std::vector<RowGroup> groups;
    for (const OpcodeMap map : {OpcodeMap::OneByte, OpcodeMap::TwoByte}) {
        for (int digit = 0; digit < 16; ++digit) groups.push_back({map, digit});
    }
    return groups;
}

// Test names such as "OneByte3x" and "TwoByte0FCx"; each must be a unique identifier.
INSTANTIATE_TEST_SUITE_P(Maps, PeerLengths, testing::ValuesIn(AllGroups()),
                         [](const testing::TestParamInfo<RowGroup>& info) {
                             return std::string(info.param.Map == OpcodeMap::TwoByte ? "TwoByte0F" : "OneByte") +
                                    orbelin::kHexDigits[info.param.HighDigit] + "x";
                         });

using test::PrintTo;

class ListedException : public testing::TestWithParam<PeerException> {};

// An exception stays in the list only while its example still differs.
TEST_P(ListedException, CoversItsExampleWhereThePeerDiffers) {
    const PeerException& exception = GetParam();
    const std::vector<std::uint8_t> bytes = PaddedBytes(exception.Example);
    Encoding e;
    // An example starting with 0F is read in the two-byte map, shifting Opcode and ModRm by one
    // byte; e.g. "0F 20 C8" gives Opcode 20 and ModRm C8, whose Reg is 1.
    const bool twoByte = bytes[0] == 0x0F;
    e.Map = twoByte ? OpcodeMap::TwoByte : OpcodeMap::OneByte;
    e.Opcode = bytes[twoByte ? 1 : 0];
    e.ModRm = bytes[twoByte ? 2 : 1];
    e.Bytes = bytes;
    // Builds the Encoding as EncodingsOf would, so the same predicates judge the example.
    const PeerException* found = FindException(e);
    ASSERT_NE(found, nullptr) << "no entry covers the example";
    // A different first match means another entry shadows this one on its own example.
    EXPECT_EQ(found->Name, exception.Name) << "the example falls under another entry";

    const std::optional<Row> ours = ListFirst(bytes);
    ASSERT_TRUE(ours.has_value());
    const std::optional<std::int64_t> theirs = PeerDecoder().Length(bytes);
    // A PeerRejects entry is stale once the peer decodes the example at all. The other kinds are
    // stale only when the peer accepts it at our length.
    if (exception.Check == ExceptionCheck::PeerRejects) {
        EXPECT_FALSE(theirs.has_value()) << "the peer now decodes it, length " << *theirs;
    } else {
        EXPECT_TRUE(!theirs || *theirs != ours->Length) << "the peer now agrees: length " << ours->Length;
    }
}

INSTANTIATE_TEST_SUITE_P(Exceptions, ListedException, testing::ValuesIn(kExceptions), CaseName<PeerException>);

}  // namespace
}  // namespace dravel::test
