#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <Zydis/Zydis.h>
#include <gtest/gtest.h>

#include "branch_target.h"
#include "hex_text.h"

// Branch targets against the peer decoder's, in 32-bit mode: every relative
// branch with each prefix mix and random displacements and places, and random
// bytes, where a target found must be the peer's too.
namespace dravel::test {
namespace {

class Peer {
public:
    Peer() { ZydisDecoderInit(&mDecoder, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32); }

    // The peer's instruction at the start of bytes: its length, and its
    // relative target from offset where it has one. Nothing if no instruction.
    struct Decoded {
        std::size_t Length = 0;
        std::optional<std::uint32_t> Target;
    };
    std::optional<Decoded> Decode(const std::vector<std::uint8_t>& bytes, std::uint32_t offset) const {
        ZydisDecodedInstruction instruction;
        ZydisDecodedOperand operands[ZYDIS_MAX_OPERAND_COUNT];
        if (!ZYAN_SUCCESS(ZydisDecoderDecodeFull(&mDecoder, bytes.data(), bytes.size(), &instruction, operands))) {
            return std::nullopt;
        }
        Decoded decoded;
        decoded.Length = instruction.length;
        for (int i = 0; i < instruction.operand_count_visible; ++i) {
            const ZydisDecodedOperand& operand = operands[i];
            if (operand.type != ZYDIS_OPERAND_TYPE_IMMEDIATE || !operand.imm.is_relative) continue;
            ZyanU64 address = 0;
            if (ZYAN_SUCCESS(ZydisCalcAbsoluteAddress(&instruction, &operand, offset, &address))) {
                decoded.Target = static_cast<std::uint32_t>(address);
            }
        }
        return decoded;
    }

private:
    ZydisDecoder mDecoder;
};

// The target as the window takes it: none outside the file.
std::optional<std::uint32_t> Inside(std::optional<std::uint32_t> target, std::uint32_t fileLength) {
    return target && *target < fileLength ? target : std::nullopt;
}

TEST(BranchTargetPeer, EveryRelativeBranchWithItsPrefixes) {
    const std::vector<std::vector<std::uint8_t>> prefixes = {
        {}, {0x66}, {0x67}, {0x66, 0x67}, {0x67, 0x66}, {0x2E}, {0x3E}, {0xF2}, {0x3E, 0x66}, {0xF2, 0x66, 0x67},
    };
    std::vector<std::vector<std::uint8_t>> opcodes = {{0xE8}, {0xE9}, {0xEB}, {0xE0}, {0xE1}, {0xE2}, {0xE3}};
    for (std::uint8_t condition = 0; condition < 16; ++condition) {
        opcodes.push_back({static_cast<std::uint8_t>(0x70 + condition)});
        opcodes.push_back({0x0F, static_cast<std::uint8_t>(0x80 + condition)});
    }
    const Peer peer;
    std::mt19937 random(25);
    for (const auto& prefix : prefixes) {
        for (const auto& opcode : opcodes) {
            for (int trial = 0; trial < 64; ++trial) {
                std::vector<std::uint8_t> bytes = prefix;
                bytes.insert(bytes.end(), opcode.begin(), opcode.end());
                for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(random()));
                // Places near the start, the 64 KiB edge and the end of 32 bits.
                const std::uint32_t offset = trial % 4 == 0   ? random() % 0x100
                                             : trial % 4 == 1 ? 0xFF00 + random() % 0x200
                                             : trial % 4 == 2 ? 0xFFFFFF00u + random() % 0x100
                                                              : static_cast<std::uint32_t>(random());
                const std::uint32_t fileLength = trial % 2 == 0 ? 0xFFFFFFFFu : 0x20000;
                const std::optional<Peer::Decoded> decoded = peer.Decode(bytes, offset);
                ASSERT_TRUE(decoded && decoded->Target) << orbelin::OffsetText(offset);
                bytes.resize(decoded->Length);
                EXPECT_EQ(BranchTarget(offset, bytes, fileLength), Inside(decoded->Target, fileLength))
                    << "at " << orbelin::OffsetText(offset) << ", bytes " << [&] {
                           std::string hex;
                           for (const std::uint8_t byte : bytes) orbelin::AppendHexByte(hex, byte);
                           return hex;
                       }();
            }
        }
    }
}

// Whatever the bytes: a target found is the peer's, for the peer's whole instruction.
TEST(BranchTargetPeer, RandomBytesFindNoTargetThePeerLacks) {
    const Peer peer;
    std::mt19937 random(2025);
    int found = 0;
    for (int trial = 0; trial < 200000; ++trial) {
        std::vector<std::uint8_t> bytes(15);
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        // Often a branch opcode after a prefix or two.
        if (trial % 2 == 0)
            bytes[trial % 3] = std::array<std::uint8_t, 6>{0xE8, 0xEB, 0x74, 0x0F, 0xE2, 0x66}[trial % 6];
        const auto offset = static_cast<std::uint32_t>(random());
        const std::optional<Peer::Decoded> decoded = peer.Decode(bytes, offset);
        for (std::size_t length = 0; length <= bytes.size(); ++length) {
            const std::vector<std::uint8_t> row(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
            const std::optional<std::uint32_t> target = BranchTarget(offset, row, 0xFFFFFFFFu);
            if (!target) continue;
            ++found;
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(length, decoded->Length);
            EXPECT_EQ(target, Inside(decoded->Target, 0xFFFFFFFFu));
        }
    }
    EXPECT_GT(found, 10000);
}

}  // namespace
}  // namespace dravel::test
