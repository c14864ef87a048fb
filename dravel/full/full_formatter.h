#pragma once

#include <cstdint>
#include <string>

#include <Zydis/Zydis.h>

namespace dravel {

// The texts of a decoded instruction in the listing's conventions: lower-case
// names, Intel order, operands joined by "," with no space, memory as
// ‹dword ptr [ebp+08]›, numbers as bare upper-case hex in the widths the
// bytes have, branch targets as the eight-digit offset they go to.

// lock, rep, repe or repne before the mnemonic, as the processor applies them.
void FormatMnemonic(const ZydisDecodedInstruction& instruction, std::string& out);

// offset: where the instruction starts, from which relative targets count.
void FormatOperands(const ZydisDecodedInstruction& instruction, const ZydisDecodedOperand* operands,
                    std::uint32_t offset, std::string& out);

}  // namespace dravel
