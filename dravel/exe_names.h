#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exe_header.h"
#include "file_window.h"

namespace dravel {

enum class NameKind { Export, Import, Symbol, Plt };

// A name a program gives to a place in its file.
struct ExeName {
    // File offset of the code named, or, for an import, of its slot in the
    // import address table.
    std::uint32_t Offset = 0;
    // "CreateFileW", "#7" (an export without a name), "KERNEL32.dll!CreateFileW",
    // "KERNEL32.dll!#7" (an import by ordinal), "memcpy", "memcpy@plt".
    std::string Text;
    NameKind Kind = NameKind::Symbol;
    // The ordinal of an export, or of an import by ordinal.
    std::optional<std::uint32_t> Ordinal;
};

// The names of a 32-bit PE program (exports, imports through the import
// address table) or ELF program (function symbols of .symtab and .dynsym, PLT
// entries through their relocations), sorted by offset, then text. Only names
// of places inside the file are kept. Every read is bounds-checked and the
// bytes read are bounded by a few times the file's length, so a damaged table
// gives fewer names, never a crash or a loop.
std::vector<ExeName> ReadExeNames(const FileWindow& file);

// The names of file, read on first need, and where its addresses lie in it,
// from its headers read on first need.
class ExeNames {
public:
    explicit ExeNames(const FileWindow& file) : mFile(file) {}

    const std::vector<ExeName>& All() const;
    // The first name whose text is exactly text.
    const ExeName* Find(std::string_view text) const;
    // The first name at offset.
    const ExeName* At(std::uint32_t offset) const;
    // The file's headers, read on first need.
    const ExeHeader& Header() const;
    // The file offset of a virtual address of the program.
    std::optional<std::uint32_t> FileOffset(std::uint32_t address) const { return Header().FileOffset(address); }

private:
    const FileWindow& mFile;
    mutable std::optional<std::vector<ExeName>> mNames;
    mutable std::optional<ExeHeader> mHeader;
};

}  // namespace dravel
