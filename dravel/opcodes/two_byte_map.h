#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "condition_names.h"
#include "decoder_state.h"

namespace dravel {

// How the row of a 0F second byte is built.
enum class TwoByteForm : std::uint8_t {
    Reserved,         // "[Reserved]", the two opcode bytes only
    Fixed,            // no ModRM byte; mnemonic and operand as listed
    DescriptorGroup,  // 0F 00: mnemonic by reg field, 16-bit r/m
    Rm32,             // r/m32 alone
    Reg32Rm16,        // lar, lsl
    Reg32Rm32,        // cmovcc, imul
    Rm8,              // setcc
    RmReg8,           // xadd r/m8, r8
    RmReg32,          // bt, bts, xadd
    RmReg32Count,     // shld, shrd with a count byte
    RmReg32Cl,        // shld, shrd by cl
    Cmpxchg8bGroup,   // 0F C7: mnemonic by reg field, bare memory operand
    SpecialRegMove,   // 0F 20..23: control and debug registers
    NearJump,         // 0F 80..8F
    MmxRegRm,         // mm, mm/m64
    MmxRegRm32,       // movd: mm, mm/m32
};

struct TwoByteEntry {
    TwoByteForm Form = TwoByteForm::Reserved;
    std::string_view Mnemonic;
    std::string_view Operand;
};

// Conditional moves and set-on-condition by the low digit of the second byte;
// the moves say "e"/"ne" where the jumps and sets say "z"/"nz".
// clang-format off
inline constexpr std::array<std::string_view, 16> kCmovNames = {
    "cmovo", "cmovno", "cmovb", "cmovnb", "cmove", "cmovne", "cmovbe", "cmovnbe",
    "cmovs", "cmovns", "cmovp", "cmovnp", "cmovl", "cmovnl", "cmovle", "cmovnle"};
inline constexpr std::array<std::string_view, 16> kSetccNames = {
    "seto", "setno", "setb", "setnb", "setz", "setnz", "setbe", "setnbe",
    "sets", "setns", "setp", "setnp", "setl", "setnl", "setle", "setnle"};
// clang-format on

// 0F 6E, movd, is set apart: its memory operand is a dword.
// clang-format off
inline constexpr auto kMmxNames = std::to_array<std::pair<std::uint8_t, std::string_view>>({
    {0x60, "punpcklbw"}, {0x61, "punpcklwd"}, {0x62, "punpckldq"}, {0x63, "packsswb"},
    {0x64, "pcmpgtb"},   {0x65, "pcmpgtw"},   {0x66, "pcmpgtd"},   {0x67, "packuswb"},
    {0x68, "punpckhbw"}, {0x69, "punpckhwd"}, {0x6A, "punpckhdq"}, {0x6B, "packssdw"},
    {0x6F, "movq"},
    {0xD1, "psrlw"},   {0xD2, "psrld"},   {0xD3, "psrlq"},   {0xD5, "pmullw"},
    {0xD8, "psubusb"}, {0xD9, "psubusw"}, {0xDB, "pand"},    {0xDC, "paddusb"},
    {0xDD, "paddusw"}, {0xDF, "pandn"},
    {0xE1, "psraw"},   {0xE2, "psrad"},   {0xE5, "pmulhw"},  {0xE8, "psubsb"},
    {0xE9, "psubsw"},  {0xEB, "por"},     {0xEC, "paddsb"},  {0xED, "paddsw"},
    {0xEF, "pxor"},
    {0xF1, "psllw"},   {0xF2, "pslld"},   {0xF3, "psllq"},   {0xF5, "pmaddwd"},
    {0xF8, "psubb"},   {0xF9, "psubw"},   {0xFA, "psubd"},   {0xFC, "paddb"},
    {0xFD, "paddw"},   {0xFE, "paddd"},
});
// clang-format on

constexpr std::array<TwoByteEntry, 256> MakeTwoByteMap() {
    using F = TwoByteForm;
    std::array<TwoByteEntry, 256> map{};
    map.fill({F::Reserved, "[Reserved]", {}});
    auto set = [&map](int second, F form, std::string_view mnemonic, std::string_view operand = {}) {
        map[second] = {form, mnemonic, operand};
    };
    set(0x00, F::DescriptorGroup, "");
    set(0x01, F::Rm32, "sgdt");
    set(0x02, F::Reg32Rm16, "lar");
    set(0x03, F::Reg32Rm16, "lsl");
    set(0x05, F::Fixed, "loadall");
    set(0x06, F::Fixed, "clts");
    set(0x07, F::Fixed, "loadalld");
    set(0x08, F::Fixed, "invd");
    set(0x09, F::Fixed, "wbinvd");
    set(0x0B, F::Fixed, "UD2", "Invalid Opcode Exception (#UD)");
    for (int i = 0; i < 4; ++i) set(0x20 + i, F::SpecialRegMove, "mov");
    set(0x30, F::Fixed, "wrmsr");
    set(0x31, F::Fixed, "rdtsc");
    set(0x32, F::Fixed, "rdmsr");
    set(0x33, F::Fixed, "rdpmc");
    for (int i = 0; i < 16; ++i) {
        set(0x40 + i, F::Reg32Rm32, kCmovNames[i]);
        set(0x80 + i, F::NearJump, kJccNames[i]);
        set(0x90 + i, F::Rm8, kSetccNames[i]);
    }
    for (const auto& [second, name] : kMmxNames) set(second, F::MmxRegRm, name);
    set(0x6E, F::MmxRegRm32, "movd");
    set(0xA0, F::Fixed, "push", "fs");
    set(0xA1, F::Fixed, "pop", "fs");
    set(0xA2, F::Fixed, "cpuid");
    set(0xA3, F::RmReg32, "bt");
    set(0xA4, F::RmReg32Count, "shld");
    set(0xA5, F::RmReg32Cl, "shld");
    set(0xA8, F::Fixed, "push", "gs");
    set(0xA9, F::Fixed, "pop", "gs");
    set(0xAA, F::Fixed, "rsm");
    set(0xAB, F::RmReg32, "bts");
    set(0xAC, F::RmReg32Count, "shrd");
    set(0xAD, F::RmReg32Cl, "shrd");
    set(0xAF, F::Reg32Rm32, "imul");
    set(0xC0, F::RmReg8, "xadd");
    set(0xC1, F::RmReg32, "xadd");
    set(0xC7, F::Cmpxchg8bGroup, "");
    for (int i = 0; i < 8; ++i) set(0xC8 + i, F::Fixed, "bswap", kReg32Names[i]);
    return map;
}

inline constexpr std::array<TwoByteEntry, 256> kTwoByteMap = MakeTwoByteMap();

}  // namespace dravel
