#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "file_window.h"

namespace dravel {

// Little-endian reads that fail past the end of the file, and, once a budget
// of bytes is spent, everywhere: a walk over damaged tables ends however
// their counts and offsets point.
class HeaderBytes {
public:
    explicit HeaderBytes(const FileWindow& file, std::uint64_t budget = UINT64_MAX) : mFile(file), mBudget(budget) {}

    std::uint64_t Length() const { return mFile.Length(); }

    bool Has(std::uint64_t offset, std::uint64_t size) const {
        return offset <= mFile.Length() && size <= mFile.Length() - offset;
    }

    std::optional<std::uint32_t> Read(std::uint64_t offset, int size) const {
        if (!Has(offset, static_cast<std::uint64_t>(size)) || !Spend(static_cast<std::uint64_t>(size))) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = (value << 8) | mFile.At(offset + static_cast<std::uint64_t>(i));
        return value;
    }

    // Up to maxSize bytes from offset, up to the first 0; bytes outside
    // printable ASCII show as '?'.
    std::string Name(std::uint64_t offset, std::size_t maxSize) const {
        std::string name;
        for (std::size_t i = 0; i < maxSize && Has(offset + i, 1) && Spend(1); ++i) {
            const std::uint8_t c = mFile.At(offset + i);
            if (c == 0) break;
            name.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
        }
        return name;
    }

    bool Spent() const { return mBudget == 0; }

private:
    bool Spend(std::uint64_t size) const {
        if (mBudget < size) {
            mBudget = 0;
            return false;
        }
        mBudget -= size;
        return true;
    }

    const FileWindow& mFile;
    mutable std::uint64_t mBudget;
};

// Format values both the header and the names readers test.
constexpr std::uint32_t kPeMachineI386 = 0x14C;
constexpr std::uint32_t kPe32 = 0x10B;
constexpr std::uint32_t kPeSectionSize = 40;
constexpr std::uint32_t kElfMachineI386 = 3;
constexpr std::uint32_t kElfLoad = 1;
constexpr std::uint32_t kElfNoBits = 8;

// Where the COFF header of a 32-bit x86 PE program starts: after "MZ", the
// offset at 3C, and "PE\0\0".
inline std::optional<std::uint64_t> PeCoffHeader(const HeaderBytes& bytes) {
    if (bytes.Read(0, 2) != 0x5A4D) return std::nullopt;
    const std::optional<std::uint32_t> peOffset = bytes.Read(0x3C, 4);
    if (!peOffset || bytes.Read(*peOffset, 4) != 0x00004550) return std::nullopt;
    const std::uint64_t coff = std::uint64_t{*peOffset} + 4;
    if (bytes.Read(coff, 2) != kPeMachineI386) return std::nullopt;
    return coff;
}

// 7F "ELF", 32-bit, little-endian, for x86.
inline bool IsElf386(const HeaderBytes& bytes) {
    return bytes.Read(0, 4) == 0x464C457F && bytes.Read(4, 1) == 1 && bytes.Read(5, 1) == 1 &&
           bytes.Read(18, 2) == kElfMachineI386;
}

}  // namespace dravel
