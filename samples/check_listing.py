#!/usr/bin/env python3
"""Checks that Dravel lists a file as real instructions only: no "[Reserved]"
row, rows that cover the file to its last byte, and the same instruction
boundaries as ndisasm (Dravel lists a prefix as a row of its own).
  check_listing.py DRAVEL_LIST NDISASM FILE"""
import subprocess
import sys

PREFIXES = {"F0", "F2", "F3", "26", "2E", "36", "3E", "64", "65", "66", "67"}


def dravel_rows(tool, path):
    out = subprocess.run([tool, path], check=True, capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines():
        offset, code, mnemonic, operands = line.split("\t")
        rows.append((int(offset.replace(":", ""), 16), code, mnemonic, operands))
    return rows


def instructions(rows):
    """(offset, length) of each instruction, a prefix row joined to the row after it."""
    found = []
    start = None
    for offset, code, _, _ in rows:
        if start is None:
            start = offset
        if code in PREFIXES:
            continue
        found.append((start, offset + len(code) // 2 - start))
        start = None
    return found


def ndisasm_instructions(tool, path):
    out = subprocess.run([tool, "-b", "32", path], check=True, capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        fields = line.split()
        if fields[0].startswith("-"):  # continuation of a long instruction's bytes
            offset, length = found[-1]
            found[-1] = (offset, length + len(fields[0]) // 2 - 1)
            continue
        found.append((int(fields[0], 16), len(fields[1]) // 2))
    return found


def main():
    dravel_list, ndisasm, path = sys.argv[1:4]
    rows = dravel_rows(dravel_list, path)
    size = len(open(path, "rb").read())
    errors = [f"{o:08X} {c} {m} {a}" for o, c, m, a in rows if m in ("", "[Reserved]")]
    expected = 0
    for offset, code, _, _ in rows:
        if offset != expected:
            errors.append(f"gap or overlap at {offset:08X} (expected {expected:08X})")
        expected = offset + len(code) // 2
    if expected != size:
        errors.append(f"the listing ends at {expected:08X}, the file at {size:08X}")
    ours, theirs = instructions(rows), ndisasm_instructions(ndisasm, path)
    for a, b in zip(ours, theirs):
        if a != b:
            errors.append(f"instruction at {a[0]:08X}, {a[1]} bytes; ndisasm: {b[0]:08X}, {b[1]} bytes")
            break
    if len(ours) != len(theirs) and not errors:
        errors.append(f"{len(ours)} instructions; ndisasm: {len(theirs)}")
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
