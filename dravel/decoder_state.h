#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "file_window.h"

namespace dravel {

using RegNames = std::array<std::string_view, 16>;

// Entries 8..15 repeat 0..7 so a decoder may index with a 4-bit digit unmasked.
inline constexpr RegNames kReg32Names = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi",
                                         "eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
inline constexpr RegNames kReg16Names = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di",
                                         "ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
inline constexpr RegNames kReg8Names = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh",
                                        "al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
inline constexpr RegNames kSegRegNames = {"es", "cs", "ss", "ds", "fs", "gs", "?s", "!s",
                                          "es", "cs", "ss", "ds", "fs", "gs", "?s", "!s"};
inline constexpr RegNames kMmxRegNames = {"mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7",
                                          "mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7"};
inline constexpr RegNames kCtrlRegNames = {"cr0", "cr1", "cr2", "cr3", "cr4", "cr5", "cr6", "cr7",
                                           "cr0", "cr1", "cr2", "cr3", "cr4", "cr5", "cr6", "cr7"};
inline constexpr RegNames kDebugRegNames = {"dr0", "dr1", "dr2", "dr3", "dr4", "dr5", "dr6", "dr7",
                                            "dr0", "dr1", "dr2", "dr3", "dr4", "dr5", "dr6", "dr7"};

// The one record every decoding step reads and writes. Positions are 1-based:
// the byte at offset k of the file is at position k + 1.
struct DecoderState {
    // The file's bytes: held in memory, or the file opened at activation and
    // the window of it that the last read needed. Read only through ByteAt.
    FileWindow FileData;
    std::uint32_t FileLength = 0;
    std::string InputPath;

    std::int64_t CurrentPos = 0;
    std::int64_t FetchCount = 0;
    std::string BytesText;
    std::string MnemonicText;
    std::string OperandText;
    std::string HexScratch;
    std::string SavedOperandText;
    std::int16_t ImmediateSkip = 0;
    int OpcodeLowDigit = 0;
    std::int16_t ModRmLowDigit = 0;
    std::int64_t ByteValue = 0;
    bool DispFollows = false;

    RegNames Reg32Names{};
    RegNames Reg16Names{};
    RegNames Reg8Names{};
    RegNames SegRegNames{};
    RegNames MmxRegNames{};
    RegNames CtrlRegNames{};
    RegNames DebugRegNames{};

    std::int64_t RowCount = 0;
    std::int64_t PageStart = 0;
    std::uint32_t NextPageStart = 0;
    std::int16_t VisibleRows = 0;
    bool ListingShown = false;
};

}  // namespace dravel
