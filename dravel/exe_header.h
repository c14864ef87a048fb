#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "file_window.h"

namespace dravel {

enum class ExeKind { None, Pe, Elf };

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
};

// Reads the headers through file, a few bytes at a time. Any header that is
// cut short, points outside the file or does not add up gives less, or
// ExeKind::None; no read goes past the file, and every table walked is bounded
// by its count in the header.
ExeHeader ReadExeHeader(const FileWindow& file);

}  // namespace dravel
