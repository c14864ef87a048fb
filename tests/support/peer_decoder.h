#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <Zydis/Zydis.h>

namespace dravel::test {

// The peer decoder in 32-bit mode, as a length oracle only: texts are never
// taken from it.
class PeerDecoder {
public:
    PeerDecoder() { ZydisDecoderInit(&mDecoder, ZYDIS_MACHINE_MODE_LEGACY_32, ZYDIS_STACK_WIDTH_32); }

    // Empty where the peer has no instruction for the bytes.
    std::optional<std::int64_t> Length(const std::vector<std::uint8_t>& bytes) const {
        ZydisDecodedInstruction instruction;
        if (!ZYAN_SUCCESS(
                ZydisDecoderDecodeInstruction(&mDecoder, nullptr, bytes.data(), bytes.size(), &instruction))) {
            return std::nullopt;
        }
        return instruction.length;
    }

private:
    ZydisDecoder mDecoder;
};

}  // namespace dravel::test
