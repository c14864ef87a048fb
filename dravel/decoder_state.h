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
    // The file: set when a file is opened or bytes are handed over, kept until the next one.

    // The bytes, read only through Decoder::ByteAt: all in memory, or the open file and a window of it.
    FileWindow FileData;
    // The end of the data; positions past it read as 0.
    std::uint32_t FileLength = 0;
    // The path input.txt names, shown in the window's caption.
    std::string InputPath;

    // The instruction: the driver starts each one, the decoders fill the rest.

    // Position of the opcode byte; decoders move it forward around a helper call and back.
    std::int64_t CurrentPos = 0;
    // Bytes taken after the opcode; the next instruction starts FetchCount + 1 bytes on.
    std::int64_t FetchCount = 0;
    // The bytes taken, two digits each, in file order; the driver puts the opcode's there.
    std::string BytesText;
    // The mnemonic; left empty for bytes no decoder recognises, which then list no row.
    std::string MnemonicText;
    // The operands; exactly "!" when the instruction runs past the data.
    std::string OperandText;
    // Digits of the last byte read or value formatted (a branch target); also a peeked ModRM byte.
    std::string HexScratch;
    // A ModRM operand held aside while the immediate after it is fetched.
    std::string SavedOperandText;
    // Bytes after the opcode that a fetched immediate skips, counted from BytesText.
    std::int16_t ImmediateSkip = 0;
    // Low hex digit of the opcode byte, set by every row decoder.
    int OpcodeLowDigit = 0;
    // Low hex digit of the last memory-form ModRM byte; F7 also keeps its immediate's skip here.
    std::int16_t ModRmLowDigit = 0;
    // The ModRM byte's low digit, the SIB byte's high digit or the 0F second byte; also a short branch's target.
    std::int64_t ByteValue = 0;
    // True only while DecodeModRm has the SIB byte of a form with a displacement decoded.
    bool DispFollows = false;

    // Register names by a 4-bit digit, filled by FillRegisterTables; empty texts before it.

    RegNames Reg32Names{};     // eax..edi
    RegNames Reg16Names{};     // ax..di
    RegNames Reg8Names{};      // al..bh
    RegNames SegRegNames{};    // es..gs, then "?s" and "!s" for the two undefined ones
    RegNames MmxRegNames{};    // mm0..mm7
    RegNames CtrlRegNames{};   // cr0..cr7
    RegNames DebugRegNames{};  // dr0..dr7

    // The listing's place and page size, kept from one page to the next.

    // Rows listed so far on this page.
    std::int64_t RowCount = 0;
    // Offset the page shown began at.
    std::int64_t PageStart = 0;
    // Offset key a lists from; a page that ends on the end of the data or on "!" leaves it as it was.
    std::uint32_t NextPageStart = 0;
    // Rows the grid has room for, set by the window's resize; a page lists at least one.
    std::int16_t VisibleRows = 0;
    // The first page is listed; a later activation reopens the file without listing.
    bool ListingShown = false;
};

}  // namespace dravel
