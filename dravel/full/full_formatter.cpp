/*
 * Writes a Zydis-decoded 32-bit instruction as the listing's mnemonic and operand texts.
 * FormatMnemonic puts prefix words before the mnemonic. FormatOperands joins the visible operands
 * with commas, writing each by its kind, and adds the AVX-512 decorations: write mask and zeroing
 * after the first operand, broadcast after a memory operand, and rounding or SAE at the end. Hex
 * widths follow the raw encoding, so a field's digit count shows how many bytes it took. String
 * instructions whose operands are all implied take a separate path that writes their hidden memory
 * and accumulator operands.
 */
#include "full_formatter.h"

#include <string_view>

#include "hex_text.h"

namespace dravel {

namespace {

// The low digits hex digits of value, upper case, with leading zeros.
void AppendHex(std::string& out, std::uint64_t value, int digits) {
    // Only the low digits are kept, so a sign-extended value prints as its encoded bytes: -1 in 2
    // digits gives "FF". A digits value of 0 appends nothing.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(orbelin::kHexDigits[(value >> shift) & 15]);
}

// Digits enough for value, at least minimum: EVEX's scaled 8-bit
// displacements can outgrow their two digits.
int DigitsFor(std::uint64_t value, int minimum) {
    // For value 1F4 and minimum 2 the loop stops at 3 digits, giving "1F4"; a value of 0 keeps
    // minimum.
    int digits = minimum;
    while (digits < 16 && (value >> (digits * 4)) != 0) ++digits;
    return digits;
}

void AppendRegister(std::string& out, ZydisRegister reg) {
    // The x87 stack as the period set names it.
    if (reg >= ZYDIS_REGISTER_ST0 && reg <= ZYDIS_REGISTER_ST7) {
        out += "st(";
        out.push_back(static_cast<char>('0' + (reg - ZYDIS_REGISTER_ST0)));
        out.push_back(')');
        return;
    }
    const char* name = ZydisRegisterGetString(reg);
    // A register that Zydis has no name for appends nothing, leaving only the separators around
    // it.
    if (name != nullptr) out += name;
}

std::string_view SizeWord(std::uint16_t bits) {
    switch (bits) {
        case 8: return "byte ptr ";
        case 16: return "word ptr ";
        case 32: return "dword ptr ";
        case 48: return "pword ptr ";
        case 64: return "qword ptr ";
        case 80: return "tbyte ptr ";
        case 128: return "xmmword ptr ";
        case 256: return "ymmword ptr ";
        case 512: return "zmmword ptr ";
        // Any other size gets no size word, and the operand then starts at its segment or bracket.
        default: return {};
    }
}

std::string_view BroadcastText(ZydisBroadcastMode mode) {
    switch (mode) {
        case ZYDIS_BROADCAST_MODE_1_TO_2: return "{1to2}";
        case ZYDIS_BROADCAST_MODE_1_TO_4: return "{1to4}";
        case ZYDIS_BROADCAST_MODE_1_TO_8: return "{1to8}";
        case ZYDIS_BROADCAST_MODE_1_TO_16: return "{1to16}";
        case ZYDIS_BROADCAST_MODE_1_TO_32: return "{1to32}";
        case ZYDIS_BROADCAST_MODE_1_TO_64: return "{1to64}";
        case ZYDIS_BROADCAST_MODE_2_TO_4: return "{2to4}";
        case ZYDIS_BROADCAST_MODE_2_TO_8: return "{2to8}";
        case ZYDIS_BROADCAST_MODE_2_TO_16: return "{2to16}";
        case ZYDIS_BROADCAST_MODE_4_TO_8: return "{4to8}";
        case ZYDIS_BROADCAST_MODE_4_TO_16: return "{4to16}";
        case ZYDIS_BROADCAST_MODE_8_TO_16: return "{8to16}";
        default: return {};
    }
}

std::string_view RoundingText(ZydisRoundingMode mode) {
    switch (mode) {
        case ZYDIS_ROUNDING_MODE_RN: return "{rn-sae}";
        case ZYDIS_ROUNDING_MODE_RD: return "{rd-sae}";
        case ZYDIS_ROUNDING_MODE_RU: return "{ru-sae}";
        case ZYDIS_ROUNDING_MODE_RZ: return "{rz-sae}";
        // Without a rounding mode this is empty, and FormatOperands then checks for SAE alone.
        default: return {};
    }
}

// ‹dword ptr fs:[esi+ecx*4+10]›; with no base the displacement comes first,
// unsigned, as in ‹[00000010+ecx*4]›.
void AppendMemory(std::string& out, const ZydisDecodedInstruction& instruction, const ZydisDecodedOperand& operand) {
    const ZydisDecodedOperandMem& mem = operand.mem;
    out += SizeWord(operand.size);
    // A segment shows only when the instruction carries a segment attribute, so default segments
    // stay unwritten.
    if ((instruction.attributes & ZYDIS_ATTRIB_HAS_SEGMENT) != 0 && mem.segment != ZYDIS_REGISTER_NONE) {
        AppendRegister(out, mem.segment);
        out.push_back(':');
    }
    out.push_back('[');
    // The raw displacement's bits divided by 4: 8 bits give 2 digits and 32 give 8. With no
    // encoded displacement, 8.
    const int dispDigits = instruction.raw.disp.size > 0 ? instruction.raw.disp.size / 4 : 8;
    const bool hasBase = mem.base != ZYDIS_REGISTER_NONE;
    const bool hasIndex = mem.index != ZYDIS_REGISTER_NONE;
    const bool hasDisp = mem.disp.has_displacement;
    // With no base, the displacement leads, unsigned in 32 bits. It is also written when there is
    // neither base nor index, so a bare address such as [0804C010] appears.
    if (!hasBase && (hasDisp || !hasIndex)) {
        const std::uint64_t value = static_cast<std::uint64_t>(mem.disp.value) & 0xFFFFFFFFULL;
        AppendHex(out, value, DigitsFor(value, dispDigits));
        if (hasIndex) out.push_back('+');
    }
    if (hasBase) AppendRegister(out, mem.base);
    if (hasIndex) {
        if (hasBase) out.push_back('+');
        AppendRegister(out, mem.index);
        if (mem.scale > 1) {
            out.push_back('*');
            // The scale > 1 test keeps a scale of 1 unwritten; the other scales are written as one
            // digit.
            out.push_back(static_cast<char>('0' + mem.scale));
        }
    }
    if (hasBase && hasDisp) {
        const std::int64_t value = mem.disp.value;
        // With a base, the sign is written and the magnitude follows: -8 from an 8-bit
        // displacement gives "ebp-08".
        const std::uint64_t magnitude =
            (value < 0 ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value)) & 0xFFFFFFFFULL;
        out.push_back(value < 0 ? '-' : '+');
        AppendHex(out, magnitude, DigitsFor(magnitude, dispDigits));
    }
    out.push_back(']');
    // A broadcast the instruction always makes (vbroadcastss) is its name's, not a decoration.
    if (!instruction.avx.broadcast.is_static) out += BroadcastText(instruction.avx.broadcast.mode);
}

// A string instruction's operands are all implied (Zydis shows none): written
// as the period set writes movsb's, ‹es:[edi],ds:[esi]›, with the accumulator
// or dx where the instruction reads or writes one.
void AppendStringOperands(std::string& out, const ZydisDecodedOperand* operands, int count) {
    bool first = true;
    for (int i = 0; i < count; ++i) {
        const ZydisDecodedOperand& operand = operands[i];
        if (operand.type == ZYDIS_OPERAND_TYPE_MEMORY) {
            if (!first) out.push_back(',');
            // Memory operands are written only as segment:[base], in the order Zydis gives them.
            AppendRegister(out, operand.mem.segment);
            out += ":[";
            AppendRegister(out, operand.mem.base);
            out.push_back(']');
            first = false;
        } else if (operand.type == ZYDIS_OPERAND_TYPE_REGISTER) {
            const ZydisRegister reg = operand.reg.value;
            const bool accumulator = reg == ZYDIS_REGISTER_AL || reg == ZYDIS_REGISTER_AX || reg == ZYDIS_REGISTER_EAX;
            // Any other register operand is skipped, so only al, ax, eax and dx appear.
            if (!accumulator && reg != ZYDIS_REGISTER_DX) continue;
            if (!first) out.push_back(',');
            AppendRegister(out, reg);
            first = false;
        }
    }
}

bool IsStringInstruction(const ZydisDecodedInstruction& instruction) {
    switch (instruction.mnemonic) {
        case ZYDIS_MNEMONIC_MOVSB:
        case ZYDIS_MNEMONIC_MOVSW:
        case ZYDIS_MNEMONIC_MOVSD:
        case ZYDIS_MNEMONIC_CMPSB:
        case ZYDIS_MNEMONIC_CMPSW:
        case ZYDIS_MNEMONIC_CMPSD:
        case ZYDIS_MNEMONIC_STOSB:
        case ZYDIS_MNEMONIC_STOSW:
        case ZYDIS_MNEMONIC_STOSD:
        case ZYDIS_MNEMONIC_LODSB:
        case ZYDIS_MNEMONIC_LODSW:
        case ZYDIS_MNEMONIC_LODSD:
        case ZYDIS_MNEMONIC_SCASB:
        case ZYDIS_MNEMONIC_SCASW:
        case ZYDIS_MNEMONIC_SCASD:
        case ZYDIS_MNEMONIC_INSB:
        case ZYDIS_MNEMONIC_INSW:
        case ZYDIS_MNEMONIC_INSD:
        case ZYDIS_MNEMONIC_OUTSB:
        case ZYDIS_MNEMONIC_OUTSW:
        // Forms with visible operands take the general path, including the SSE movsd and cmpsd
        // that share these mnemonics.
        case ZYDIS_MNEMONIC_OUTSD: return instruction.operand_count_visible == 0;
        default: return false;
    }
}

}  // namespace

void FormatMnemonic(const ZydisDecodedInstruction& instruction, std::string& out) {
    const ZydisInstructionAttributes attributes = instruction.attributes;
    // The words always come in this fixed order, whatever order the prefix bytes had.
    if ((attributes & ZYDIS_ATTRIB_HAS_LOCK) != 0) out += "lock ";
    if ((attributes & ZYDIS_ATTRIB_HAS_REP) != 0) out += "rep ";
    if ((attributes & ZYDIS_ATTRIB_HAS_REPE) != 0) out += "repe ";
    if ((attributes & ZYDIS_ATTRIB_HAS_REPNE) != 0) out += "repne ";
    if ((attributes & ZYDIS_ATTRIB_HAS_XACQUIRE) != 0) out += "xacquire ";
    if ((attributes & ZYDIS_ATTRIB_HAS_XRELEASE) != 0) out += "xrelease ";
    if ((attributes & ZYDIS_ATTRIB_HAS_BND) != 0) out += "bnd ";
    if ((attributes & ZYDIS_ATTRIB_HAS_NOTRACK) != 0) out += "notrack ";
    const char* name = ZydisMnemonicGetString(instruction.mnemonic);
    // A mnemonic with no name leaves just the prefix words.
    if (name != nullptr) out += name;
}

void FormatOperands(const ZydisDecodedInstruction& instruction, const ZydisDecodedOperand* operands,
                    std::uint32_t offset, std::string& out) {
    if (IsStringInstruction(instruction)) {
        // Walks operand_count entries, hidden ones included, so the array must hold that many
        // decoded operands.
        AppendStringOperands(out, operands, instruction.operand_count);
        return;
    }
    int immediates = 0;
    bool first = true;
    for (int i = 0; i < instruction.operand_count_visible; ++i) {
        const ZydisDecodedOperand& operand = operands[i];
        // The write mask shows as a decoration of the destination.
        if (operand.encoding == ZYDIS_OPERAND_ENCODING_MASK) continue;
        if (!first) out.push_back(',');
        switch (operand.type) {
            case ZYDIS_OPERAND_TYPE_REGISTER: AppendRegister(out, operand.reg.value); break;
            case ZYDIS_OPERAND_TYPE_MEMORY: AppendMemory(out, instruction, operand); break;
            case ZYDIS_OPERAND_TYPE_POINTER:
                AppendHex(out, operand.ptr.segment, 4);
                out.push_back(':');
                // A far pointer: a four-digit segment, then four or eight offset digits by operand
                // width, as in 0008:00401000.
                AppendHex(out, operand.ptr.offset, instruction.operand_width == 16 ? 4 : 8);
                break;
            case ZYDIS_OPERAND_TYPE_IMMEDIATE: {
                if (operand.imm.is_relative) {
                    ZyanU64 target = 0;
                    // The target counts from offset as the instruction's address, so it is a file
                    // offset, written in eight digits.
                    ZydisCalcAbsoluteAddress(&instruction, &operand, offset, &target);
                    AppendHex(out, target & 0xFFFFFFFFULL, 8);
                } else if (operand.encoding == ZYDIS_OPERAND_ENCODING_NONE) {
                    // A constant the opcode implies, as the period's ‹shl eax,1›.
                    AppendHex(out, operand.imm.value.u, DigitsFor(operand.imm.value.u, 1));
                } else {
                    // Zydis records two raw immediates, and the counter picks this operand's
                    // encoded width: enter's 16-bit then 8-bit immediates give four digits, then
                    // two. A third immediate, or a width of 0, falls back to two digits.
                    const int bits = immediates < 2 ? instruction.raw.imm[immediates].size : 0;
                    ++immediates;
                    const int digits = bits > 0 ? bits / 4 : 2;
                    AppendHex(out, operand.imm.value.u, digits);
                }
                break;
            }
            default: break;
        }
        // Mask and zeroing follow only the first written operand, the destination. k0 means no
        // masking and is not shown.
        if (first && instruction.avx.mask.reg != ZYDIS_REGISTER_NONE && instruction.avx.mask.reg != ZYDIS_REGISTER_K0) {
            out.push_back('{');
            AppendRegister(out, instruction.avx.mask.reg);
            out.push_back('}');
        }
        if (first && instruction.avx.mask.mode == ZYDIS_MASK_MODE_ZEROING) out += "{z}";
        first = false;
    }
    // Embedded rounding decorates the last operand, as objdump writes it.
    const std::string_view rounding = RoundingText(instruction.avx.rounding.mode);
    // A rounding mode is written instead of plain SAE, since its text already carries it, as in
    // {rn-sae}.
    if (!rounding.empty()) {
        out += rounding;
    } else if (instruction.avx.has_sae) {
        out += "{sae}";
    }
}

}  // namespace dravel
