/*
 * Finds the entry point, the code section and the file-backed address ranges of a 32-bit x86 PE or
 * ELF program. ReadExeHeader tries ReadPe, then ReadElf. Each walks its section table, offers
 * every section to a CodeSectionChoice, and records ImageRange entries through AddRange, which
 * clips each range to the file and to 32-bit addresses. The CodeSectionChoice picks the code
 * section by priority once the walk ends. FileOffset later maps a virtual address back to the file
 * through the first range that holds it.
 */
#include "exe_header.h"

#include <algorithm>

#include "exe_bytes.h"

namespace dravel {

namespace {

// A program has a few dozen sections; more are not kept for mapping addresses.
constexpr std::size_t kMaxImageRanges = 256;

// A file offset, if it lies inside the file.
std::optional<std::uint32_t> InFile(const HeaderBytes& bytes, std::uint64_t offset) {
    // Callers add 32-bit header fields together, so the sum arrives as 64 bits; one at or past the
    // end of the file yields nothing.
    if (offset >= bytes.Length()) return std::nullopt;
    return static_cast<std::uint32_t>(offset);
}

// The code section: the one holding the entry point, else .text, else the
// first executable one, offered section by section in file order.
class CodeSectionChoice {
public:
    // Each category keeps only its first offer, so file order breaks ties: of two executable
    // sections the earlier one is kept. A section with no start in the file is never considered,
    // whatever its name or flags.
    void Offer(std::optional<std::uint32_t> start, const std::string& name, bool executable, bool holdsEntry) {
        if (!start) return;
        if (holdsEntry && !mEntry.Start) mEntry = {start, name};
        if (name == ".text" && !mText.Start) mText = {start, name};
        if (executable && !mFirstCode.Start) mFirstCode = {start, name};
    }
    void Apply(ExeHeader& header) const {
        // The entry-holding section beats .text, which beats the first executable one. For
        // example, if .text comes before an executable section holding the entry, the latter is
        // chosen.
        const Place& chosen = mEntry.Start ? mEntry : mText.Start ? mText : mFirstCode;
        if (chosen.Start) header.CodeSection = chosen.Start, header.CodeSectionName = chosen.Name;
    }

private:
    struct Place {
        std::optional<std::uint32_t> Start;
        std::string Name;
    };
    Place mEntry, mText, mFirstCode;
};

// A range of the image, if any of it lies inside the file.
void AddRange(const HeaderBytes& bytes, ExeHeader& header, std::uint64_t address, std::uint64_t size,
              std::uint64_t offset) {
    // Ranges past the 256th are dropped, as are ranges that start at or after the end of the file
    // or above the 32-bit address space.
    if (header.Image.size() >= kMaxImageRanges || offset >= bytes.Length() || address > UINT32_MAX) return;
    // The range is clipped to the file and to the 32-bit address space. Example: address
    // 0xFFFFF000, size 0x3000, offset 0x200 in a 0x10000-byte file gives min(0x3000, 0xFE00,
    // 0x1000) = 0x1000, so the range ends exactly at 4 GiB and its size fits 32 bits.
    size = std::min({size, bytes.Length() - offset, std::uint64_t{UINT32_MAX} + 1 - address});
    if (size == 0) return;
    header.Image.push_back(
        {static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(offset)});
}

// A section counts as executable if either flag is set.
constexpr std::uint32_t kPeCodeFlags = 0x00000020 | 0x20000000;  // contains code, executable
// No image base read (above every 32-bit one).
constexpr std::uint64_t kNoBase = std::uint64_t{1} << 32;

// Returns false, with header untouched, unless the MZ and PE signatures, machine 14C, section
// count and optional-header size all read. From then on it returns true, however little else can
// be read.
bool ReadPe(const HeaderBytes& bytes, ExeHeader& header) {
    const std::optional<std::uint64_t> coffAt = PeCoffHeader(bytes);
    if (!coffAt) return false;
    const std::uint64_t coff = *coffAt;
    const std::optional<std::uint32_t> sectionCount = bytes.Read(coff + 2, 2);
    const std::optional<std::uint32_t> optionalSize = bytes.Read(coff + 16, 2);
    if (!sectionCount || !optionalSize) return false;
    header.Kind = ExeKind::Pe;
    const std::uint64_t optional = coff + 20;
    // The section table follows the optional header at the size the COFF header declares, so a
    // damaged size moves the table rather than failing the read.
    const std::uint64_t sections = optional + *optionalSize;
    // AddressOfEntryPoint (0: none) and SizeOfHeaders, if the optional header holds them.
    const std::uint32_t entry = *optionalSize >= 20 ? bytes.Read(optional + 16, 4).value_or(0) : 0;
    // Optional-header fields are read only when the declared size covers them. A missing field
    // reads as 0, which turns off the entry and header uses below.
    const std::uint32_t headersSize = *optionalSize >= 64 ? bytes.Read(optional + 60, 4).value_or(0) : 0;
    // ImageBase, in the PE32 optional header.
    const std::uint64_t imageBase = *optionalSize >= 32 && bytes.Read(optional, 2) == kPe32
                                        ? bytes.Read(optional + 28, 4).value_or(kNoBase)
                                        : kNoBase;

    CodeSectionChoice code;
    // The count comes from the header, but the walk stops at the first section header that does
    // not lie wholly inside the file.
    for (std::uint32_t i = 0; i < *sectionCount; ++i) {
        const std::uint64_t at = sections + std::uint64_t{i} * kPeSectionSize;
        if (!bytes.Has(at, kPeSectionSize)) break;
        // Has has just confirmed that these 40 bytes lie in the file, and ReadExeHeader gives the
        // reader an unlimited budget, so each of these reads holds a value.
        const std::uint32_t virtualSize = *bytes.Read(at + 8, 4);
        const std::uint32_t virtualAddress = *bytes.Read(at + 12, 4);
        const std::uint32_t rawSize = *bytes.Read(at + 16, 4);
        const std::uint32_t rawOffset = *bytes.Read(at + 20, 4);
        const std::uint32_t flags = *bytes.Read(at + 36, 4);
        // A section with no raw bytes has no start in the file and so cannot be chosen as the code
        // section.
        const std::optional<std::uint32_t> start = rawSize > 0 ? InFile(bytes, rawOffset) : std::nullopt;
        const std::string name = bytes.Name(at, 8);
        if (imageBase != kNoBase) {
            // A nonzero virtual size caps the raw size, because raw bytes past it are not part of
            // the section in memory. AddRange drops the range when image base plus address exceeds
            // 32 bits.
            const std::uint32_t size = virtualSize != 0 ? std::min(rawSize, virtualSize) : rawSize;
            AddRange(bytes, header, imageBase + virtualAddress, size, rawOffset);
        }
        bool holdsEntry = false;
        // The entry point maps to the file only within the section's raw bytes.
        if (entry != 0 && !header.EntryPoint && entry >= virtualAddress) {
            const std::uint64_t into = std::uint64_t{entry} - virtualAddress;
            // Example: entry 0x1200 in a section at 0x1000 with 0x600 raw bytes at offset 0x400
            // gives into 0x200, which is inside both sizes, so the entry point is file offset
            // 0x600. Only the first section that maps the entry is used.
            if (into < rawSize && (virtualSize == 0 || into < virtualSize)) {
                header.EntryPoint = InFile(bytes, std::uint64_t{rawOffset} + into);
                holdsEntry = header.EntryPoint.has_value();
            }
        }
        code.Offer(start, name, (flags & kPeCodeFlags) != 0, holdsEntry);
    }
    // Applied after the walk, so that the entry-holding section can win even when .text or another
    // executable section came first.
    code.Apply(header);
    // An entry point among the headers, which lie at the same offsets in memory.
    if (entry != 0 && !header.EntryPoint && entry < headersSize) {
        header.EntryPoint = InFile(bytes, entry);
    }
    // The headers range is added after the sections. FileOffset takes the first matching range, so
    // it prefers a section where the two overlap.
    if (imageBase != kNoBase) AddRange(bytes, header, imageBase, headersSize, 0);
    return true;
}

// These are the ELF32 entry sizes. The entry sizes the file declares may be larger, but not
// smaller, for a table to be walked.
constexpr std::uint32_t kElfProgramHeaderSize = 32;
constexpr std::uint32_t kElfSectionHeaderSize = 40;
constexpr std::uint32_t kElfExecutableSegment = 1;
constexpr std::uint32_t kElfAlloc = 2;
constexpr std::uint32_t kElfExecutableSection = 4;

// Reads the fixed ELF32 header fields at their standard offsets. Returns false, with header
// untouched, if any of them cannot be read; after that it always returns true.
bool ReadElf(const HeaderBytes& bytes, ExeHeader& header) {
    if (!IsElf386(bytes)) return false;
    const std::optional<std::uint32_t> entry = bytes.Read(24, 4);
    const std::optional<std::uint32_t> programOffset = bytes.Read(28, 4);
    const std::optional<std::uint32_t> sectionOffset = bytes.Read(32, 4);
    const std::optional<std::uint32_t> programSize = bytes.Read(42, 2);
    const std::optional<std::uint32_t> programCount = bytes.Read(44, 2);
    const std::optional<std::uint32_t> sectionSize = bytes.Read(46, 2);
    const std::optional<std::uint32_t> sectionCount = bytes.Read(48, 2);
    const std::optional<std::uint32_t> namesIndex = bytes.Read(50, 2);
    if (!entry || !programOffset || !sectionOffset || !programSize || !programCount || !sectionSize || !sectionCount ||
        !namesIndex) {
        return false;
    }
    header.Kind = ExeKind::Elf;

    // The section names' strings.
    std::optional<std::uint64_t> names;
    // The string table's file offset is the sh_offset field of the section at namesIndex. Without
    // section headers, or with an index out of range, it stays empty and every section name is
    // empty.
    if (*sectionOffset != 0 && *sectionSize >= kElfSectionHeaderSize && *namesIndex < *sectionCount) {
        const std::uint64_t at = *sectionOffset + std::uint64_t{*namesIndex} * *sectionSize;
        if (const std::optional<std::uint32_t> offset = bytes.Read(at + 16, 4)) names = *offset;
    }
    std::optional<std::uint32_t> entryBySection;
    CodeSectionChoice code;
    for (std::uint32_t i = 0; *sectionOffset != 0 && *sectionSize >= kElfSectionHeaderSize && i < *sectionCount; ++i) {
        const std::uint64_t at = *sectionOffset + std::uint64_t{i} * *sectionSize;
        if (!bytes.Has(at, kElfSectionHeaderSize)) break;
        const std::uint32_t type = *bytes.Read(at + 4, 4);
        const std::uint32_t flags = *bytes.Read(at + 8, 4);
        const std::uint32_t address = *bytes.Read(at + 12, 4);
        const std::uint32_t offset = *bytes.Read(at + 16, 4);
        const std::uint32_t size = *bytes.Read(at + 20, 4);
        // NOBITS and empty sections have no bytes in the file, so they are neither offered as code
        // nor used to map the entry.
        if (type == kElfNoBits || size == 0) continue;
        const std::optional<std::uint32_t> start = InFile(bytes, offset);
        // The name is read from the string table at this section's sh_name, up to 32 bytes, and
        // only for sections that start in the file.
        const std::string name = names && start ? bytes.Name(*names + *bytes.Read(at, 4), 32) : std::string();
        bool holdsEntry = false;
        // Only allocated sections occupy memory, so only they can hold the entry address.
        if (!entryBySection && *entry != 0 && (flags & kElfAlloc) != 0 && *entry >= address &&
            *entry - address < size) {
            entryBySection = InFile(bytes, std::uint64_t{offset} + (*entry - address));
            holdsEntry = entryBySection.has_value();
        }
        code.Offer(start, name, (flags & kElfExecutableSection) != 0, holdsEntry);
    }
    code.Apply(header);

    // Segments: the entry point through the loaded one that holds it; without
    // a code section, the executable segment holding the entry point, else
    // the first executable one.
    std::optional<std::uint32_t> entrySegment, firstSegment;
    for (std::uint32_t i = 0; *programOffset != 0 && *programSize >= kElfProgramHeaderSize && i < *programCount; ++i) {
        const std::uint64_t at = *programOffset + std::uint64_t{i} * *programSize;
        if (!bytes.Has(at, kElfProgramHeaderSize)) break;
        if (*bytes.Read(at, 4) != kElfLoad) continue;
        const std::uint32_t offset = *bytes.Read(at + 4, 4);
        const std::uint32_t address = *bytes.Read(at + 8, 4);
        const std::uint32_t fileSize = *bytes.Read(at + 16, 4);
        const std::uint32_t flags = *bytes.Read(at + 24, 4);
        // Every loaded segment becomes an image range whatever its flags, clipped by AddRange.
        AddRange(bytes, header, address, fileSize, offset);
        const bool holdsEntry = *entry != 0 && *entry >= address && *entry - address < fileSize;
        // A loaded segment's mapping of the entry takes precedence; the section mapping fills in
        // only when no loaded segment holds the entry.
        if (!header.EntryPoint && holdsEntry) {
            header.EntryPoint = InFile(bytes, std::uint64_t{offset} + (*entry - address));
        }
        // Segments with no file bytes can never become the code section.
        if ((flags & kElfExecutableSegment) != 0 && fileSize > 0) {
            if (!firstSegment) firstSegment = InFile(bytes, offset);
            if (!entrySegment && holdsEntry) entrySegment = InFile(bytes, offset);
        }
    }
    if (!header.CodeSection) {
        header.CodeSection = entrySegment ? entrySegment : firstSegment;
        // A segment has no name, so the name is cleared.
        header.CodeSectionName.clear();
    }
    if (!header.EntryPoint) header.EntryPoint = entryBySection;
    return true;
}

}  // namespace

// Ranges are searched in Image order. Subtracting before comparing keeps Address + Size from
// overflowing. Example: for range {0x401000, 0x200, 0x400}, address 0x401010 gives 0x410 and
// address 0x401200 gives nothing.
std::optional<std::uint32_t> ExeHeader::FileOffset(std::uint32_t address) const {
    for (const ImageRange& range : Image) {
        if (address >= range.Address && address - range.Address < range.Size) {
            return range.Offset + (address - range.Address);
        }
    }
    return std::nullopt;
}

ExeHeader ReadExeHeader(const FileWindow& file) {
    const HeaderBytes bytes(file);
    ExeHeader header;
    // An MZ file that fails the PE tests is still tried as ELF. A file that matches neither gets a
    // default header of kind None.
    if (ReadPe(bytes, header) || ReadElf(bytes, header)) return header;
    return {};
}

}  // namespace dravel
