#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file_window.h"

namespace dravel {

enum class ExeKind { None, Pe, Elf };

// Bytes of a program's image in memory that the file holds: Size bytes from
// virtual address Address lie at file offset Offset.
struct ImageRange {
    std::uint32_t Address = 0;
    std::uint32_t Size = 0;
    std::uint32_t Offset = 0;
};

// Where the code of a 32-bit x86 program lies in its file: a PE file (MZ,
// then PE, machine 14C) or an ELF file (32-bit, little-endian, EM_386).
struct ExeHeader {
    ExeKind Kind = ExeKind::None;
    // File offset of the entry point, when it maps to bytes of the file.
    std::optional<std::uint32_t> EntryPoint;
    // File offset of the code section: the section holding the entry point,
    // else the one named .text, else the first executable one (without
    // section headers, the executable segment holding the entry point, else
    // the first executable one).
    std::optional<std::uint32_t> CodeSection;
    // Its name as the file gives it (".text"), printable ASCII only; empty
    // for a segment.
    std::string CodeSectionName;
    // Where the image lies in the file: a PE's sections (at the image base
    // plus their address) and headers, an ELF's loaded segments; each cut to
    // the bytes inside the file, none of them empty.
    std::vector<ImageRange> Image;

    // The file offset of a virtual address: through the first range that
    // holds it.
    std::optional<std::uint32_t> FileOffset(std::uint32_t address) const;
};

// Reads the headers through file, a few bytes at a time. Any header that is
// cut short, points outside the file or does not add up gives less, or
// ExeKind::None; no read goes past the file, and every table walked is bounded
// by its count in the header.
ExeHeader ReadExeHeader(const FileWindow& file);

}  // namespace dravel
