#!/usr/bin/env python3
"""page_pixels.py SHOT.ppm: checks a capture of Faq showing the table and
picture page of desktop_page_test.sh; prints what is wrong and fails."""
import sys

def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[at + 1:]

width, height, pixels = read_ppm(sys.argv[1])

def spans(colour):
    """x range of the colour on each row that has it."""
    rows = {}
    for y in range(height):
        line = pixels[3 * width * y: 3 * width * (y + 1)]
        xs = [x for x in range(width) if line[3 * x: 3 * x + 3] == colour]
        if xs:
            rows[y] = (min(xs), max(xs))
    return rows

problems = []
lefts = []
for name, colour, wide in (("first", b"\0\xff\0", 100), ("second", b"\0\0\xff", 60), ("third", b"\xff\0\xff", 140)):
    rows = spans(colour)
    if not rows:
        problems.append(f"{name} column not drawn")
        continue
    # The two table rows are the upper and the lower half of the colour's band;
    # a line through each, clear of the edges, gives the cell's left and right.
    first, last = min(rows), max(rows)
    top, bottom = first + (last - first) // 4, last - (last - first) // 4
    if top not in rows or bottom not in rows:
        problems.append(f"{name} column has a gap")
        continue
    if rows[top] != rows[bottom]:
        problems.append(f"{name} column: {rows[top]} in the first row, {rows[bottom]} in the second")
    left, right = rows[top]
    if abs((right - left + 1) - wide) > 4:
        problems.append(f"{name} column {right - left + 1} px wide, {wide} expected")
    lefts.append(left)
if lefts != sorted(lefts):
    problems.append(f"columns out of order: {lefts}")
red = spans(b"\xff\0\0")
if not red:
    problems.append("no picture")
else:
    size = (max(r for _, r in red.values()) - min(l for l, _ in red.values()) + 1, max(red) - min(red) + 1)
    if size != (60, 30):
        problems.append(f"picture {size[0]} x {size[1]}, 60 x 30 expected")
if problems:
    print("; ".join(problems))
    sys.exit(1)
