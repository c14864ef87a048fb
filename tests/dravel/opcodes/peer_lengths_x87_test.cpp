/*
 * Compares the length of every x87 escape D8..DF, under every ModRM byte and two SIB bytes, with
 * the peer decoder's length. An encoding outside the two gap tables must be accepted by the peer
 * at exactly our row's length. A gap encoding must be rejected by the peer and listed with a
 * reserved mnemonic. Its length must equal what the peer gives the same bytes once the ModRM byte
 * is changed to a form the peer knows.
 */
#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "peer_decoder.h"
#include "row_harness.h"

namespace dravel::test {
namespace {

// Encodings the peer rejects but the listing shows as placeholder rows, so
// that it stays in step with the bytes.
struct MemoryFormGap {
    std::uint8_t Escape;
    int Reg;
    std::string_view Reason;
};
// Matched by escape and reg field, for ModRM bytes below C0 only.
constexpr MemoryFormGap kPeerLacksMemoryForms[] = {
    {0xD9, 1, "no instruction: \"[reserved]\" with its memory operand"},
    {0xDB, 4, "no instruction: \"[Reserved]\" with its memory operand"},
    {0xDB, 6, "no instruction: \"[Reserved]\" with its memory operand"},
    {0xDD, 5, "no instruction: \"[Reserved]\" with its memory operand"},
};

// An inclusive range of ModRM bytes from C0 up under one escape.
struct RegisterFormGap {
    std::uint8_t Escape;
    std::uint8_t First;
    std::uint8_t Last;
    std::string_view Reason;
};
constexpr std::string_view kUndefinedStackForm = "undefined register form: a two-byte \"[Reserved]\" row";
constexpr RegisterFormGap kPeerLacksRegisterForms[] = {
    {0xD9, 0xD1, 0xD7, kUndefinedStackForm}, {0xD9, 0xE2, 0xE3, kUndefinedStackForm},
    {0xD9, 0xE6, 0xE7, kUndefinedStackForm}, {0xD9, 0xEF, 0xEF, kUndefinedStackForm},
    {0xDA, 0xE0, 0xE8, kUndefinedStackForm}, {0xDA, 0xEA, 0xFF, kUndefinedStackForm},
    {0xDB, 0xE5, 0xE7, kUndefinedStackForm}, {0xDB, 0xF8, 0xFF, kUndefinedStackForm},
    {0xDD, 0xF0, 0xFF, kUndefinedStackForm}, {0xDE, 0xD8, 0xD8, kUndefinedStackForm},
    {0xDE, 0xDA, 0xDF, kUndefinedStackForm}, {0xDF, 0xE1, 0xE7, kUndefinedStackForm},
    {0xDF, 0xF8, 0xFF, kUndefinedStackForm},
};

// ModRM bytes below C0 are memory forms and match on their reg field; the rest match on the whole
// byte. E.g. D9 08 has reg 1 and matches the first memory entry, while D9 C8 lies in no register
// range and yields nullptr.
const std::string_view* PeerGapReason(std::uint8_t escape, std::uint8_t modRm) {
    if (modRm < 0xC0) {
        for (const MemoryFormGap& gap : kPeerLacksMemoryForms)
            if (gap.Escape == escape && gap.Reg == ((modRm >> 3) & 7)) return &gap.Reason;
    } else {
        for (const RegisterFormGap& gap : kPeerLacksRegisterForms)
            if (gap.Escape == escape && modRm >= gap.First && modRm <= gap.Last) return &gap.Reason;
    }
    return nullptr;
}

// The bytes after the ModRM byte serve as SIB byte and displacement; the two
// SIB bytes give a base register and, under mod 00, a 32-bit displacement.
TEST(x87PeerLengths, EveryEscapeAndModRmTakesAsManyBytesAsThePeer) {
    const PeerDecoder peer;
    for (int escape = 0xD8; escape <= 0xDF; ++escape) {
        for (int modRm = 0; modRm < 256; ++modRm) {
            // The SIB byte is only read as one when rm is 100; otherwise it and the bytes after it
            // act as displacement or trailing filler.
            for (const std::uint8_t sib : {0x88, 0x8D}) {
                std::vector<std::uint8_t> bytes = {
                    static_cast<std::uint8_t>(escape), static_cast<std::uint8_t>(modRm), sib, 0x44, 0x33, 0x22, 0x11};
                // Sixteen bytes, nop-padded, so the input stays long enough whatever the
                // instruction's length.
                bytes.resize(16, 0x90);
                const auto row = DecodeFirstRow(bytes);
                const auto peerLength = peer.Length(bytes);
                SCOPED_TRACE(testing::Message() << std::hex << std::uppercase << escape << ' ' << modRm << ' '
                                                << int{sib} << ": " << row.Mnemonic << ' ' << row.Operands);

                const std::string_view* gap =
                    PeerGapReason(static_cast<std::uint8_t>(escape), static_cast<std::uint8_t>(modRm));
                if (gap == nullptr) {
                    // ASSERT stops the whole test at the first unlisted rejection, since its row
                    // would give no length to compare.
                    ASSERT_TRUE(peerLength.has_value()) << "the peer rejects an encoding not listed";
                    EXPECT_EQ(row.Length, *peerLength);
                    continue;
                }
                SCOPED_TRACE(*gap);
                EXPECT_FALSE(peerLength.has_value()) << "the peer now decodes a listed exception";
                EXPECT_TRUE(row.Mnemonic == "[Reserved]" || row.Mnemonic == "[reserved]");
                // Same operand bytes under a reg field or second byte the peer knows.
                std::vector<std::uint8_t> known = bytes;
                // Memory forms keep mod and rm and clear reg, e.g. 4C becomes 44, so the operand
                // bytes are unchanged; register forms take no bytes after the ModRM byte, and C0
                // stands for them all.
                known[1] = modRm < 0xC0 ? static_cast<std::uint8_t>(modRm & 0xC7) : 0xC0;
                const auto knownLength = peer.Length(known);
                // The substitute must be decodable by the peer, or the length comparison has no
                // reference.
                ASSERT_TRUE(knownLength.has_value());
                EXPECT_EQ(row.Length, *knownLength);
            }
        }
    }
}

}  // namespace
}  // namespace dravel::test
