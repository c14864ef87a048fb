#!/usr/bin/env python3
"""Compares Dravel's listing with objdump's on the same bytes and prints how
far they agree: instruction starts of objdump that are row starts ("in step"),
mnemonics that agree (with the usual synonyms), operands equal by value
(registers and numbers, not their spelling).

  check_agreement.py [--full] [--text] [--min-step P] [--min-mnemonic P] [--min-operands P]
                     [--show N] DRAVEL_LIST OBJDUMP FILE

--full lists in the full set; --text takes the .text section of the ELF FILE;
the --min options make it exit 1 when a figure (percent) falls below them;
--show prints the first N disagreements."""
import argparse
import os
import re
import subprocess
import sys
import tempfile

CONDITIONS = {
    "e": "z", "ne": "nz", "c": "b", "nae": "b", "nc": "nb", "ae": "nb", "na": "be", "a": "nbe",
    "nge": "l", "ge": "nl", "ng": "le", "g": "nle", "pe": "p", "po": "np",
}
SYNONYMS = {
    "wait": "fwait", "icebp": "int1", "int": "int3", "sal": "shl", "xlat": "xlatb", "pushf": "pushfd",
    "popf": "popfd", "pusha": "pushad", "popa": "popad", "iret": "iretd", "loope": "loopz",
    "loopne": "loopnz", "lret": "retf", "retf": "ret", "retn": "ret", "cmovc": "cmovb",
    "ud1": "ud1", "movsxd": "movsx", "xchg": "xchg", "fstcw": "fnstcw", "fstsw": "fnstsw", "fclex": "fnclex",
    "finit": "fninit", "fsave": "fnsave", "fstenv": "fnstenv", "fdisi": "fndisi", "feni": "fneni",
    "sgdtd": "sgdt", "sidtd": "sidt", "lgdtd": "lgdt", "lidtd": "lidt", "pushw": "push", "popw": "pop",
}
STRING_OPS = ("movs", "cmps", "scas", "lods", "stos", "ins", "outs")
PREFIX_WORDS = {"lock", "rep", "repz", "repnz", "repe", "repne", "bnd", "notrack", "data16", "addr16", "data32",
                "addr32", "cs", "ds", "es", "ss", "fs", "gs", "xacquire", "xrelease"}
SEGMENTS = {"cs", "ds", "es", "ss", "fs", "gs"}
REGISTER = re.compile(r"^(?:[re]?[abcd]x|[abcd][lh]|[re]?(?:si|di|sp|bp)|[cdefgs]s|st\(\d\)|st|mm\d|[xyz]mm\d+|"
                      r"k\d|cr\d|dr\d|tr\d|bnd\d)$")


def canonical_mnemonic(text):
    words = text.lower().split()
    words = [w for w in words if w not in PREFIX_WORDS] or words[-1:]
    name = words[-1] if words else ""
    name = SYNONYMS.get(name, name)
    for stem in ("j", "set", "cmov"):
        if name.startswith(stem) and name[len(stem):] in CONDITIONS:
            name = stem + CONDITIONS[name[len(stem):]]
    for op in STRING_OPS:
        if name in (op + "b", op + "w", op + "d"):
            name = op
    # objdump writes a comparison's predicate into the name: cmpltps, vcmpneq_oqpd, pclmullqhqdq.
    match = re.match(r"^(v?)cmp[a-z_]+(ps|pd|ss|sd)$", name)
    if match and name not in ("cmpxchg", "cmpsd", "cmpss"):
        name = match.group(1) + "cmp" + match.group(2)
    if re.match(r"^v?pclmul[lh]q[lh]qdq$", name):
        name = name.replace(name[name.index("pclmul") + 6:-3], "")
    match = re.match(r"^(v?pcom|vpcmp)(lt|le|gt|ge|eq|neq|false|true)(u?[bwdq])$", name)
    if match:
        name = match.group(1) + match.group(3)
    return name


def operand_values(text, ours):
    """The registers and numbers of an operand text, as a set."""
    values = set()
    text = text.lower()
    text = re.sub(r"\{(?:1to\d+|[a-z]{2}-sae|sae|z)\}", "", text)
    # objdump spells out a scale of 1 and the no-index register eiz.
    text = re.sub(r"\+?eiz\*1|\*1\b", "", text)
    for token in re.finditer(r"-?(?:0x)?[0-9a-f]+|[a-z]+\(\d\)|[a-z]+\d*", text):
        word = token.group(0)
        end = token.end()
        if REGISTER.match(word):
            if word in SEGMENTS and end < len(text) and text[end] == ":":
                continue  # a segment override: spelled out by objdump even where implied
            values.add("st(0)" if word == "st" else word)
            continue
        if re.match(r"^-?(0x)?[0-9a-f]+$", word) and (ours or word.lstrip("-").startswith("0x") or word.isdigit()):
            digits = word.lstrip("-")
            negative = word.startswith("-")
            value = int(digits, 16) if (ours or digits.startswith("0x")) else int(digits, 10)
            if negative:
                value = -value
            values.add(("n", value & 0xFFFFFFFF))
            if ours and not negative:
                bits = len(digits) * 4
                if bits < 32 and value >> (bits - 1):
                    # objdump sign-extends to the operand's size, 16 or 32 bits.
                    values.add(("n", (value - (1 << bits)) & 0xFFFFFFFF))
                    values.add(("n", (value - (1 << bits)) & 0xFFFF))
    return values


def numbers_agree(ours, theirs):
    mine = {v for v in ours if not isinstance(v, tuple)}
    other = {v for v in theirs if not isinstance(v, tuple)}
    # st(0) stands written or implied: fxch st(0),st(1) and fxch st(1) are one instruction.
    if mine != other and mine - {"st(0)"} != other - {"st(0)"}:
        return False
    their_numbers = {v for v in theirs if isinstance(v, tuple)}
    our_numbers = {v for v in ours if isinstance(v, tuple)}
    return their_numbers <= our_numbers


def dravel_rows(tool, path, full):
    args = [tool] + (["--full"] if full else []) + [path]
    out = subprocess.run(args, check=True, capture_output=True, text=True, errors="replace").stdout
    rows = {}
    for line in out.splitlines():
        offset, code, mnemonic, operands = line.split("\t")
        rows[int(offset.replace(":", ""), 16)] = (len(code) // 2, mnemonic, operands)
    return rows


def objdump_instructions(tool, path):
    out = subprocess.run([tool, "-D", "-b", "binary", "-mi386", "-M", "intel", path], check=True,
                         capture_output=True, text=True, errors="replace").stdout
    found = []
    for line in out.splitlines():
        fields = line.split("\t")
        if len(fields) < 3 or not fields[0].strip().endswith(":"):
            continue
        text = fields[2].split("#")[0].split("<")[0].strip()
        parts = text.split(None, 1)
        # lock and rep stand before the mnemonic; a lone prefix word is a prefix listed alone.
        while len(parts) == 2 and parts[0].split()[-1] in PREFIX_WORDS:
            head = parts[1].split(None, 1)
            if head[0] in PREFIX_WORDS or not REGISTER.match(head[0]):
                parts = [parts[0] + " " + head[0]] + head[1:]
            else:
                break
        mnemonic = parts[0] if parts else ""
        operands = parts[1] if len(parts) > 1 else ""
        found.append((int(fields[0].strip()[:-1], 16), mnemonic, operands))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--text", action="store_true")
    parser.add_argument("--min-step", type=float, default=0)
    parser.add_argument("--min-mnemonic", type=float, default=0)
    parser.add_argument("--min-operands", type=float, default=0)
    parser.add_argument("--show", type=int, default=0)
    parser.add_argument("dravel_list")
    parser.add_argument("objdump")
    parser.add_argument("file")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        path = args.file
        if args.text:
            path = os.path.join(work, "text.bin")
            subprocess.run(["objcopy", "-O", "binary", "--only-section=.text", args.file, path], check=True)
        rows = dravel_rows(args.dravel_list, path, args.full)
        theirs = objdump_instructions(args.objdump, path)

    in_step = mnemonics = operands = 0
    shown = 0
    for offset, mnemonic, operand_text in theirs:
        row = rows.get(offset)
        if row is None:
            if shown < args.show:
                print(f"{offset:08X}: objdump {mnemonic} {operand_text}: not a row start")
                shown += 1
            continue
        in_step += 1
        if mnemonic == "(bad)":
            mnemonic = "[reserved]"  # both say no processor decodes the byte
        if mnemonic == "xchg" and operand_text in ("ax,ax", "eax,eax"):
            mnemonic, operand_text = "nop", ""  # 66 90: objdump's name for the operand-size nop
        if row[1] in ("wait", "fwait") and mnemonic.startswith("f"):
            mnemonic, operand_text = row[1], row[2]  # objdump folds 9B into the x87 instruction after it
        if canonical_mnemonic(row[1]) != canonical_mnemonic(mnemonic):
            if shown < args.show:
                print(f"{offset:08X}: {row[1]} {row[2]} | objdump {mnemonic} {operand_text}")
                shown += 1
            continue
        mnemonics += 1
        if numbers_agree(operand_values(row[2], True), operand_values(operand_text, False)):
            operands += 1
        elif shown < args.show:
            print(f"{offset:08X}: {row[1]} {row[2]} | objdump {mnemonic} {operand_text} (operands)")
            shown += 1

    total = max(len(theirs), 1)
    figures = (100.0 * in_step / total, 100.0 * mnemonics / total, 100.0 * operands / total)
    print(f"{'full' if args.full else 'period'} set, {len(theirs)} objdump instructions: "
          f"in step {figures[0]:.2f}%, mnemonics agree {figures[1]:.2f}%, operands agree {figures[2]:.2f}%")
    if figures[0] < args.min_step or figures[1] < args.min_mnemonic or figures[2] < args.min_operands:
        print(f"below --min-step {args.min_step} / --min-mnemonic {args.min_mnemonic} / "
              f"--min-operands {args.min_operands}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
