/*
 * Collects named file offsets in a 32-bit x86 PE or ELF program: a PE's exports and import address
 * slots, and an ELF's function symbols and PLT entries. Each PLT entry is named after the
 * relocation of the slot it jumps through. Every read goes through one HeaderBytes whose byte
 * budget, set by Budget, bounds the work on any file, and each loop also stops once that budget is
 * spent. ReadExeNames tries PE, then ELF, sorts the result by offset and text and drops exact
 * duplicates. ExeNames computes the names and the header on first use and keeps them, and At
 * relies on that sort for its binary search.
 */
#include "exe_names.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "exe_bytes.h"

namespace dravel {

namespace {

constexpr std::size_t kMaxNameSize = 1024;
constexpr std::size_t kMaxLibraryNameSize = 256;
// Sections kept for mapping addresses; a program has a few dozen.
constexpr std::size_t kMaxSections = 256;

// Bytes read, at most: enough to read every table of a sound file a few
// times over, and the same bound for a damaged one.
std::uint64_t Budget(std::uint64_t length) { return 8 * length + (std::uint64_t{1} << 20); }

// A name that ends with its 0 inside the file; a cut one is none.
std::string Text(const HeaderBytes& bytes, std::uint64_t offset, std::size_t maxSize) {
    // Name stops at a 0, at maxSize bytes, at the end of the file or when the budget is spent. It
    // turns each non-printable byte into one '?', so text.size() is the number of bytes consumed
    // and the byte after them must be the terminator. Example: "abc\0" gives "abc"; 1024 bytes
    // with no 0 among them give nothing.
    std::string text = bytes.Name(offset, maxSize);
    if (bytes.Read(offset + text.size(), 1) != 0) return {};
    return text;
}

void Add(std::vector<ExeName>& names, std::uint64_t offset, std::string text, NameKind kind,
         std::optional<std::uint32_t> ordinal, std::uint64_t length) {
    // Names at offsets outside the file and empty names are dropped, so callers can pass the
    // result of a failed read without checking it.
    if (offset >= length || text.empty()) return;
    names.push_back({static_cast<std::uint32_t>(offset), std::move(text), kind, ordinal});
}

// ---- PE ----

struct PeSection {
    std::uint32_t Address, VirtualSize, RawSize, RawOffset;
};

// Maps addresses relative to the image base to file bytes, built from the section table and the
// headers size.
struct PeImage {
    std::uint64_t Length = 0;
    std::vector<PeSection> Sections;
    std::uint32_t HeadersSize = 0;

    // The file offset of address (relative to the image base) and how many
    // bytes from there belong to the same section and the file.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> Map(std::uint32_t address) const {
        // Sections are checked in table order, and the first that covers the address wins.
        // Example: Address 0x1000, VirtualSize 0x300, RawSize 0x400, RawOffset 0x400; address
        // 0x1100 gives into 0x100 and size 0x300, so the result is (0x500, 0x200) before clipping
        // to the file.
        for (const PeSection& s : Sections) {
            if (address < s.Address) continue;
            const std::uint64_t into = std::uint64_t{address} - s.Address;
            std::uint64_t size = s.RawSize;
            if (s.VirtualSize != 0) size = std::min<std::uint64_t>(size, s.VirtualSize);
            if (into < size) return InFile(std::uint64_t{s.RawOffset} + into, size - into);
        }
        // Addresses below the headers size lie at the same offsets in the file.
        if (address < HeadersSize) return InFile(address, std::uint64_t{HeadersSize} - address);
        return std::nullopt;
    }

    // What of size bytes at offset lies inside the file.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> InFile(std::uint64_t offset, std::uint64_t size) const {
        if (offset >= Length) return std::nullopt;
        return std::make_pair(offset, std::min(size, Length - offset));
    }

    std::optional<std::uint64_t> Offset(std::uint32_t address) const {
        const auto mapped = Map(address);
        return mapped ? std::optional(mapped->first) : std::nullopt;
    }
};

// The address and size of a data directory; a zero address means the directory is absent.
struct PeDirectory {
    std::uint32_t Address = 0, Size = 0;
};

void ReadPeExports(const HeaderBytes& bytes, const PeImage& image, PeDirectory directory, std::vector<ExeName>& names) {
    const auto table = image.Map(directory.Address);
    // The fixed part of the export directory is 40 bytes. Its fields at 16 to 36 are the ordinal
    // base, the function and name counts, and the addresses of the function, name and ordinal
    // tables.
    if (directory.Address == 0 || !table || table->second < 40) return;
    const std::uint64_t at = table->first;
    const auto base = bytes.Read(at + 16, 4), functionCount = bytes.Read(at + 20, 4);
    const auto nameCount = bytes.Read(at + 24, 4), functionsAt = bytes.Read(at + 28, 4);
    const auto namesAt = bytes.Read(at + 32, 4), ordinalsAt = bytes.Read(at + 36, 4);
    if (!base || !functionCount || !nameCount || !functionsAt || !namesAt || !ordinalsAt) return;
    const auto functions = image.Map(*functionsAt);
    if (!functions) return;
    // The count is clipped to the 4-byte entries that the table's section holds in the file, so a
    // huge count in a damaged header cannot drive the loop.
    const std::uint64_t functionTotal = std::min<std::uint64_t>(*functionCount, functions->second / 4);

    // Names by function index, from the name table and its ordinal table.
    // Each table is read through in turn, then the texts in the order the
    // table gives them, so that a file read through a window of its bytes
    // reads each part once.
    std::vector<std::pair<std::uint32_t, std::string>> named;
    const auto nameTable = image.Map(*namesAt), ordinalTable = image.Map(*ordinalsAt);
    if (nameTable && ordinalTable) {
        // Both parallel tables are clipped the same way: 4-byte name addresses and 2-byte function
        // indexes.
        const std::uint64_t total =
            std::min({std::uint64_t{*nameCount}, nameTable->second / 4, ordinalTable->second / 2});
        std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;  // function index, name address
        for (std::uint64_t i = 0; i < total && !bytes.Spent(); ++i) {
            const auto index = bytes.Read(ordinalTable->first + 2 * i, 2);
            if (!index) break;
            entries.emplace_back(*index, 0);
        }
        for (std::size_t i = 0; i < entries.size() && !bytes.Spent(); ++i) {
            const auto nameAt = bytes.Read(nameTable->first + 4 * i, 4);
            if (!nameAt) {
                // Truncating keeps the pairs complete; otherwise a trailing entry whose name
                // address failed to read would keep address 0.
                entries.resize(i);
                break;
            }
            entries[i].second = *nameAt;
        }
        for (const auto& [index, nameAt] : entries) {
            if (bytes.Spent()) break;
            // An index past the function table names nothing.
            if (index >= functionTotal) continue;
            const auto text = image.Offset(nameAt);
            std::string name = text ? Text(bytes, *text, kMaxNameSize) : std::string();
            if (!name.empty()) named.emplace_back(index, std::move(name));
        }
    }
    // Sorting by index, then text, lets the function loop hand out names with one forward cursor.
    std::sort(named.begin(), named.end());

    auto nextName = named.begin();
    for (std::uint64_t i = 0; i < functionTotal && !bytes.Spent(); ++i) {
        const auto address = bytes.Read(functions->first + 4 * i, 4);
        if (!address) break;
        // The ordinal is base plus index: base 1 and index 4 give ordinal 5.
        const std::uint32_t ordinal = *base + static_cast<std::uint32_t>(i);
        // The cursor moves past this index's names before the checks that skip the function, so
        // names of skipped functions never drift onto later ones.
        const auto first = nextName;
        while (nextName != named.end() && nextName->first == i) ++nextName;
        // No code: an empty slot, or a forwarder, whose address is the text
        // "DLL.name" inside the export table.
        if (*address == 0 || (*address >= directory.Address && *address - directory.Address < directory.Size)) {
            continue;
        }
        const auto offset = image.Offset(*address);
        if (!offset) continue;
        // A function with no name is named by its ordinal, for example "#5".
        if (first == nextName)
            Add(names, *offset, "#" + std::to_string(ordinal), NameKind::Export, ordinal, bytes.Length());
        // Every name of a function gets its own entry at the same offset.
        for (auto name = first; name != nextName; ++name) {
            Add(names, *offset, name->second, NameKind::Export, ordinal, bytes.Length());
        }
    }
}

void ReadPeImports(const HeaderBytes& bytes, const PeImage& image, PeDirectory directory, std::vector<ExeName>& names) {
    const auto table = image.Map(directory.Address);
    if (directory.Address == 0 || !table) return;
    constexpr std::uint32_t kByOrdinal = 0x80000000;
    // Descriptors are 20 bytes. The walk is bounded by the bytes the directory's section holds,
    // and it ends earlier at an all-zero descriptor or a failed read.
    for (std::uint64_t at = table->first; at + 20 <= table->first + table->second && !bytes.Spent(); at += 20) {
        // The fields at 0, 12 and 16 are the addresses of the lookup table, the library name and
        // the address table.
        const auto lookupAt = bytes.Read(at, 4), libraryAt = bytes.Read(at + 12, 4), slotsAt = bytes.Read(at + 16, 4);
        if (!lookupAt || !libraryAt || !slotsAt) return;
        if (*lookupAt == 0 && *libraryAt == 0 && *slotsAt == 0) return;
        const auto libraryText = image.Offset(*libraryAt);
        const std::string library = libraryText ? Text(bytes, *libraryText, kMaxLibraryNameSize) : std::string();
        // The lookup table names what the address table's slots will hold;
        // without one the address table itself still names them.
        const auto lookup = image.Map(*lookupAt != 0 ? *lookupAt : *slotsAt);
        const auto slots = image.Map(*slotsAt);
        // A descriptor without a readable library name or tables is skipped, and the walk goes on.
        if (library.empty() || !lookup || !slots) continue;
        // Bounding by the shorter table gives each lookup entry a slot.
        const std::uint64_t total = std::min(lookup->second, slots->second) / 4;
        for (std::uint64_t i = 0; i < total && !bytes.Spent(); ++i) {
            const auto entry = bytes.Read(lookup->first + 4 * i, 4);
            if (!entry || *entry == 0) break;
            // The name goes at the slot's file offset, where the loader will put the imported
            // address.
            const std::uint64_t slot = slots->first + 4 * i;
            // With the high bit set, the low 16 bits are an ordinal: entry 0x80000005 in library
            // "a.dll" gives "a.dll!#5".
            if ((*entry & kByOrdinal) != 0) {
                const std::uint32_t ordinal = *entry & 0xFFFF;
                Add(names, slot, library + "!#" + std::to_string(ordinal), NameKind::Import, ordinal, bytes.Length());
            } else if (const auto hint = image.Offset(*entry)) {
                // Otherwise the entry is the address of a 2-byte hint followed by the name text.
                const std::string name = Text(bytes, *hint + 2, kMaxNameSize);
                if (!name.empty())
                    Add(names, slot, library + "!" + name, NameKind::Import, std::nullopt, bytes.Length());
            }
        }
    }
}

// Returns true once the PE signatures match, even if the optional header is not PE32 or is shorter
// than 96 bytes. ELF is then not tried, and such a file yields no names.
bool ReadPeNames(const HeaderBytes& bytes, std::vector<ExeName>& names) {
    const auto coffAt = PeCoffHeader(bytes);
    if (!coffAt) return false;
    const std::uint64_t coff = *coffAt;
    const auto sectionCount = bytes.Read(coff + 2, 2), optionalSize = bytes.Read(coff + 16, 2);
    const std::uint64_t optional = coff + 20;
    if (!sectionCount || !optionalSize || bytes.Read(optional, 2) != kPe32 || *optionalSize < 96) return true;

    PeImage image;
    image.Length = bytes.Length();
    image.HeadersSize = bytes.Read(optional + 60, 4).value_or(0);
    const std::uint64_t sections = optional + *optionalSize;
    // At most 256 sections are kept, and the walk stops at the first header that cannot be read,
    // so later sections are never mapped.
    for (std::uint32_t i = 0; i < *sectionCount && image.Sections.size() < kMaxSections; ++i) {
        const std::uint64_t at = sections + std::uint64_t{i} * kPeSectionSize;
        const auto virtualSize = bytes.Read(at + 8, 4), address = bytes.Read(at + 12, 4);
        const auto rawSize = bytes.Read(at + 16, 4), rawOffset = bytes.Read(at + 20, 4);
        if (!virtualSize || !address || !rawSize || !rawOffset) break;
        image.Sections.push_back({*address, *virtualSize, *rawSize, *rawOffset});
    }

    // Directories 0 (exports) and 1 (imports), if the optional header holds them.
    const std::uint32_t directoryCount = bytes.Read(optional + 92, 4).value_or(0);
    PeDirectory directories[2];
    // The directory count is at 92 and 8-byte entries start at 96. Each entry is used only if both
    // the count and the optional-header size cover it. Absent entries stay zero, which both
    // readers treat as no directory.
    for (std::uint32_t i = 0; i < 2 && i < directoryCount && 96 + 8 * (i + 1) <= *optionalSize; ++i) {
        directories[i] = {bytes.Read(optional + 96 + 8 * i, 4).value_or(0),
                          bytes.Read(optional + 100 + 8 * i, 4).value_or(0)};
    }
    // Exports are read before imports, so when the budget runs out it is the imports that are cut
    // short.
    ReadPeExports(bytes, image, directories[0], names);
    ReadPeImports(bytes, image, directories[1], names);
    return true;
}

// ---- ELF ----

constexpr std::uint32_t kElfRelocatable = 1;
// These are the standard ELF values: section types SYMTAB, REL and DYNSYM, the FUNC and GNU
// indirect-function symbol types, and the i386 relocation types GLOB_DAT and JUMP_SLOT.
constexpr std::uint32_t kElfSymbolTable = 2;
constexpr std::uint32_t kElfRelocations = 9;
constexpr std::uint32_t kElfDynamicSymbols = 11;
constexpr std::uint32_t kElfFunction = 2;
constexpr std::uint32_t kElfIndirectFunction = 10;
constexpr std::uint32_t kElfGlobalData = 6;
constexpr std::uint32_t kElfJumpSlot = 7;
constexpr std::uint32_t kElfSectionCountLimit = 0xFF00;  // indexes from here on are special

// Name is filled in only after every section header has been read, from the section-name string
// table.
struct ElfSection {
    std::string Name;
    std::uint32_t Type, Address, Offset, Size, Link;
};

struct ElfSegment {
    std::uint32_t Offset, Address, FileSize;
};

struct ElfImage {
    bool Relocatable = false;
    std::vector<ElfSection> Sections;
    std::vector<ElfSegment> Segments;

    // The file offset of address, through the section of index section if
    // there is one, else through the loaded segments.
    std::optional<std::uint64_t> Offset(std::uint32_t address, std::uint32_t section) const {
        // In a relocatable file, symbol values are offsets within their section, so the section's
        // start counts as 0. Example for an executable file: a section at Address 0x8048100,
        // Offset 0x100, Size 0x50 maps 0x8048120 to file offset 0x120.
        if (section < Sections.size()) {
            const ElfSection& s = Sections[section];
            const std::uint32_t start = Relocatable ? 0 : s.Address;
            if (s.Type == kElfNoBits || address < start || address - start >= s.Size) return std::nullopt;
            return std::uint64_t{s.Offset} + (address - start);
        }
        // With no valid section index, the first loaded segment holding the address maps it.
        for (const ElfSegment& s : Segments) {
            if (address >= s.Address && address - s.Address < s.FileSize) {
                return std::uint64_t{s.Offset} + (address - s.Address);
            }
        }
        return std::nullopt;
    }

    const ElfSection* Named(std::string_view name) const {
        for (const ElfSection& s : Sections) {
            if (s.Name == name) return &s;
        }
        return nullptr;
    }
};

// These are the fields kept from a 16-byte ELF32 symbol; its size and other byte are not read.
struct ElfSymbol {
    std::uint32_t NameAt, Value, Info, Section;
};

std::optional<ElfSymbol> ReadSymbol(const HeaderBytes& bytes, const ElfSection& table, std::uint64_t index) {
    // The table's size bounds the index, so a walk ends at the table's last whole entry.
    if (index >= table.Size / 16) return std::nullopt;
    const std::uint64_t at = std::uint64_t{table.Offset} + 16 * index;
    const auto nameAt = bytes.Read(at, 4), value = bytes.Read(at + 4, 4);
    const auto info = bytes.Read(at + 12, 1), section = bytes.Read(at + 14, 2);
    if (!nameAt || !value || !info || !section) return std::nullopt;
    return ElfSymbol{*nameAt, *value, *info, *section};
}

std::string SymbolName(const HeaderBytes& bytes, const ElfImage& image, const ElfSection& table,
                       const ElfSymbol& symbol) {
    // Link gives the string table's section index; an index out of range gives an empty name,
    // which Add drops.
    if (table.Link >= image.Sections.size()) return {};
    const ElfSection& strings = image.Sections[table.Link];
    if (symbol.NameAt >= strings.Size) return {};
    // The read is capped at 1024 bytes and at what remains of the string table.
    return Text(bytes, std::uint64_t{strings.Offset} + symbol.NameAt,
                std::min<std::uint64_t>(kMaxNameSize, strings.Size - symbol.NameAt));
}

void ReadElfSymbols(const HeaderBytes& bytes, const ElfImage& image, std::vector<ExeName>& names) {
    for (const ElfSection& table : image.Sections) {
        if (table.Type != kElfSymbolTable && table.Type != kElfDynamicSymbols) continue;
        // The table first, then the names, each read through once.
        std::vector<std::pair<ElfSymbol, std::uint64_t>> functions;
        // The walk starts at 1 because entry 0 of an ELF symbol table is the null symbol.
        for (std::uint64_t i = 1; !bytes.Spent(); ++i) {
            const std::optional<ElfSymbol> symbol = ReadSymbol(bytes, table, i);
            if (!symbol) break;
            const std::uint32_t type = symbol->Info & 0xF;
            // Only functions, whose type is in the low 4 bits of info, that are defined in a
            // section are kept; section 0 marks an undefined symbol.
            if ((type != kElfFunction && type != kElfIndirectFunction) || symbol->Section == 0) continue;
            const auto offset =
                image.Offset(symbol->Value, symbol->Section < kElfSectionCountLimit ? symbol->Section : UINT32_MAX);
            if (offset) functions.emplace_back(*symbol, *offset);
        }
        // Symbols whose value maps nowhere were dropped before any name was read, so no budget is
        // spent on their names.
        for (const auto& [symbol, offset] : functions) {
            if (bytes.Spent()) break;
            Add(names, offset, SymbolName(bytes, image, table, symbol), NameKind::Symbol, {}, bytes.Length());
        }
    }
}

// PLT entries, named as the relocation of the slot they jump through.
void ReadElfPlt(const HeaderBytes& bytes, const ElfImage& image, std::vector<ExeName>& names) {
    // Maps a slot's address to its symbol name; emplace keeps the first name found for a slot.
    std::unordered_map<std::uint32_t, std::string> slotNames;
    for (const ElfSection& relocations : image.Sections) {
        if (relocations.Type != kElfRelocations || relocations.Link >= image.Sections.size()) continue;
        const ElfSection& symbols = image.Sections[relocations.Link];
        // REL entries are 8 bytes: the slot address, then info with the type in the low byte and
        // the symbol index above it. For example, info 0x00000307 is a jump slot for symbol 3.
        for (std::uint64_t i = 0; i < relocations.Size / 8 && !bytes.Spent(); ++i) {
            const std::uint64_t at = std::uint64_t{relocations.Offset} + 8 * i;
            const auto slot = bytes.Read(at, 4), info = bytes.Read(at + 4, 4);
            if (!slot || !info) break;
            if ((*info & 0xFF) != kElfJumpSlot && (*info & 0xFF) != kElfGlobalData) continue;
            if (const std::optional<ElfSymbol> symbol = ReadSymbol(bytes, symbols, *info >> 8)) {
                std::string name = SymbolName(bytes, image, symbols, *symbol);
                if (!name.empty()) slotNames.emplace(*slot, std::move(name));
            }
        }
    }
    if (slotNames.empty()) return;
    // PIC entries jump through the global offset table, which ebx holds.
    const ElfSection* got = image.Named(".got.plt");
    if (got == nullptr) got = image.Named(".got");
    // Without either section, the ebx-relative displacement is looked up as it stands.
    const std::uint32_t gotAddress = got != nullptr ? got->Address : 0;

    for (const auto& [section, entrySize] : {std::pair{".plt", 16}, {".plt.sec", 16}, {".plt.got", 8}}) {
        const ElfSection* plt = image.Named(section);
        if (plt == nullptr || plt->Type == kElfNoBits) continue;
        // Entries are stepped by their size from the section's start, and each needs 6 bytes for
        // the jump. An entry that begins with any other instruction, such as a push, gets no name.
        for (std::uint64_t into = 0; into + 6 <= plt->Size && !bytes.Spent(); into += entrySize) {
            std::uint64_t at = std::uint64_t{plt->Offset} + into;
            if (bytes.Read(at, 4) == 0xFB1E0FF3) at += 4;  // endbr32
            // Bytes are read little-endian. For example, FF 25 0C A0 04 08 reads as opcode 0x25FF
            // and slot 0x0804A00C; FF A3 0C 00 00 00 with .got.plt at 0x0804A000 gives the same
            // slot.
            const auto opcode = bytes.Read(at, 2), operand = bytes.Read(at + 2, 4);
            if (!opcode || !operand) break;
            std::optional<std::uint32_t> slot;
            if (*opcode == 0x25FF) slot = *operand;               // jmp dword ptr [slot]
            if (*opcode == 0xA3FF) slot = gotAddress + *operand;  // jmp dword ptr [ebx+disp]
            if (!slot) continue;
            const auto name = slotNames.find(*slot);
            if (name != slotNames.end()) {
                // The name is placed at the entry's start, even when an endbr32 precedes the jump.
                Add(names, plt->Offset + into, name->second + "@plt", NameKind::Plt, {}, bytes.Length());
            }
        }
    }
}

// Returns true once the ELF identification matches, even if later header fields cannot be read.
bool ReadElfNames(const HeaderBytes& bytes, std::vector<ExeName>& names) {
    if (!IsElf386(bytes)) return false;
    const auto type = bytes.Read(16, 2), programOffset = bytes.Read(28, 4), sectionOffset = bytes.Read(32, 4);
    const auto programSize = bytes.Read(42, 2), programCount = bytes.Read(44, 2);
    const auto sectionSize = bytes.Read(46, 2), sectionCount = bytes.Read(48, 2), namesIndex = bytes.Read(50, 2);
    if (!type || !programOffset || !sectionOffset || !programSize || !programCount || !sectionSize || !sectionCount ||
        !namesIndex) {
        return true;
    }
    ElfImage image;
    image.Relocatable = *type == kElfRelocatable;
    // The loaded segments are kept, up to 256, and the walk stops at the first program header that
    // cannot be read.
    for (std::uint32_t i = 0; *programOffset != 0 && *programSize >= 32 && i < *programCount; ++i) {
        const std::uint64_t at = *programOffset + std::uint64_t{i} * *programSize;
        const auto kind = bytes.Read(at, 4), offset = bytes.Read(at + 4, 4);
        const auto address = bytes.Read(at + 8, 4), fileSize = bytes.Read(at + 16, 4);
        if (!kind || !offset || !address || !fileSize) break;
        if (*kind == kElfLoad && image.Segments.size() < kMaxSections) {
            image.Segments.push_back({*offset, *address, *fileSize});
        }
    }
    // nameAts runs parallel to Sections. Symbols and links refer to sections by index, so sections
    // are appended in file order and the walk stops at a failed read rather than skipping one.
    std::vector<std::uint32_t> nameAts;
    for (std::uint32_t i = 0; *sectionOffset != 0 && *sectionSize >= 40 && i < *sectionCount; ++i) {
        const std::uint64_t at = *sectionOffset + std::uint64_t{i} * *sectionSize;
        const auto nameAt = bytes.Read(at, 4), kind = bytes.Read(at + 4, 4), address = bytes.Read(at + 12, 4);
        const auto offset = bytes.Read(at + 16, 4), size = bytes.Read(at + 20, 4), link = bytes.Read(at + 24, 4);
        if (!nameAt || !kind || !address || !offset || !size || !link) break;
        image.Sections.push_back({{}, *kind, *address, *offset, *size, *link});
        nameAts.push_back(*nameAt);
    }
    if (*namesIndex < image.Sections.size()) {
        const ElfSection& strings = image.Sections[*namesIndex];
        for (std::size_t i = 0; i < image.Sections.size(); ++i) {
            // A name offset is used only if it lies inside the section-name string table.
            if (nameAts[i] < strings.Size)
                image.Sections[i].Name = bytes.Name(std::uint64_t{strings.Offset} + nameAts[i], 32);
        }
    }
    ReadElfSymbols(bytes, image, names);
    // PLT reading runs after the section names are set, because it finds its sections by name.
    ReadElfPlt(bytes, image, names);
    return true;
}

}  // namespace

std::vector<ExeName> ReadExeNames(const FileWindow& file) {
    // A 1 MiB file, for example, gets 8 MiB + 1 MiB = 9 MiB of reads.
    const HeaderBytes bytes(file, Budget(file.Length()));
    std::vector<ExeName> names;
    // ReadPeNames returns false only when the PE signatures do not match.
    if (!ReadPeNames(bytes, names)) ReadElfNames(bytes, names);
    // .symtab and .dynsym name most functions twice.
    std::sort(names.begin(), names.end(), [](const ExeName& a, const ExeName& b) {
        // Sorting by offset, then text, is the order that unique and At rely on.
        return std::tie(a.Offset, a.Text) < std::tie(b.Offset, b.Text);
    });
    // Entries equal in offset and text collapse to one; their kinds are not compared.
    names.erase(
        std::unique(names.begin(), names.end(),
                    [](const ExeName& a, const ExeName& b) { return a.Offset == b.Offset && a.Text == b.Text; }),
        names.end());
    // Kept as long as the file is shown: no room beyond the names.
    names.shrink_to_fit();
    return names;
}

// The names are computed on the first call and then kept, so pointers returned by Find and At stay
// valid as long as this object.
const std::vector<ExeName>& ExeNames::All() const {
    if (!mNames) mNames = ReadExeNames(mFile);
    return *mNames;
}

// A linear search that returns the lowest-offset name with this text.
const ExeName* ExeNames::Find(std::string_view text) const {
    for (const ExeName& name : All()) {
        if (name.Text == text) return &name;
    }
    return nullptr;
}

// A binary search on offset; where several names share an offset, it returns the one whose text
// sorts first.
const ExeName* ExeNames::At(std::uint32_t offset) const {
    const std::vector<ExeName>& names = All();
    const auto first = std::lower_bound(names.begin(), names.end(), offset,
                                        [](const ExeName& name, std::uint32_t at) { return name.Offset < at; });
    return first != names.end() && first->Offset == offset ? &*first : nullptr;
}

const ExeHeader& ExeNames::Header() const {
    // The header is read separately from the names, with no byte budget, on the first call.
    if (!mHeader) mHeader = ReadExeHeader(mFile);
    return *mHeader;
}

}  // namespace dravel
