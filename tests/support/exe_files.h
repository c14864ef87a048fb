#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace dravel::test {

inline void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int size) {
    if (bytes.size() < offset + static_cast<std::size_t>(size)) bytes.resize(offset + static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void PutText(std::vector<std::uint8_t>& bytes, std::size_t offset, std::string_view text) {
    if (bytes.size() < offset + text.size()) bytes.resize(offset + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) bytes[offset + i] = static_cast<std::uint8_t>(text[i]);
}

// A hand-made 32-bit Windows program of 1 KiB: headers, then one section
// .text at file offset 200 (address 1000), its entry point 10 bytes in.
// Offsets of the fields: e_lfanew 3C; PE at 40; optional header at 58;
// the section at 138.
inline std::vector<std::uint8_t> TinyPe() {
    std::vector<std::uint8_t> bytes(0x400, 0x90);
    std::fill(bytes.begin(), bytes.begin() + 0x200, std::uint8_t{0});
    PutText(bytes, 0, "MZ");
    Put(bytes, 0x3C, 0x40, 4);
    PutText(bytes, 0x40, std::string_view("PE\0\0", 4));
    Put(bytes, 0x44, 0x14C, 2);   // machine
    Put(bytes, 0x46, 1, 2);       // sections
    Put(bytes, 0x54, 0xE0, 2);    // optional header size
    Put(bytes, 0x56, 0x102, 2);   // characteristics
    Put(bytes, 0x58, 0x10B, 2);   // PE32
    Put(bytes, 0x68, 0x1010, 4);  // AddressOfEntryPoint
    Put(bytes, 0x94, 0x200, 4);   // SizeOfHeaders
    PutText(bytes, 0x138, ".text");
    Put(bytes, 0x138 + 8, 0x100, 4);        // VirtualSize
    Put(bytes, 0x138 + 12, 0x1000, 4);      // VirtualAddress
    Put(bytes, 0x138 + 16, 0x200, 4);       // SizeOfRawData
    Put(bytes, 0x138 + 20, 0x200, 4);       // PointerToRawData
    Put(bytes, 0x138 + 36, 0x60000020, 4);  // code, executable, readable
    return bytes;
}

// A hand-made 32-bit Linux program of 90h bytes without section headers: one
// loaded executable segment from offset 0 at 08048000, entry at offset 80.
inline std::vector<std::uint8_t> TinyElf() {
    std::vector<std::uint8_t> bytes(0x80, 0);
    PutText(bytes, 0,
            "\x7F"
            "ELF");
    Put(bytes, 4, 0x010101, 3);     // 32-bit, little-endian, version 1
    Put(bytes, 16, 2, 2);           // executable
    Put(bytes, 18, 3, 2);           // EM_386
    Put(bytes, 20, 1, 4);           // version
    Put(bytes, 24, 0x08048080, 4);  // entry
    Put(bytes, 28, 52, 4);          // program headers
    Put(bytes, 40, 52, 2);          // header size
    Put(bytes, 42, 32, 2);          // program header size
    Put(bytes, 44, 1, 2);           // one program header
    Put(bytes, 46, 40, 2);          // section header size
    Put(bytes, 52, 1, 4);           // PT_LOAD
    Put(bytes, 52 + 8, 0x08048000, 4);
    Put(bytes, 52 + 12, 0x08048000, 4);
    Put(bytes, 52 + 16, 0x90, 4);  // file size
    Put(bytes, 52 + 20, 0x90, 4);  // memory size
    Put(bytes, 52 + 24, 5, 4);     // read, execute
    Put(bytes, 52 + 28, 0x1000, 4);
    // mov eax,1; mov ebx,0; int 80
    for (const std::uint8_t b : {0xB8, 0x01, 0x00, 0x00, 0x00, 0xBB, 0x00, 0x00, 0x00, 0x00, 0xCD, 0x80}) {
        bytes.push_back(b);
    }
    bytes.resize(0x90, 0x90);
    return bytes;
}

}  // namespace dravel::test
