#!/usr/bin/python3
"""Reads Dravel's window through accessibility and checks its layout: the grid and the button lie
inside the window, the button's right edge 240 twips (16 px) in from the window's, and the page
holds as many rows as fit whole in the grid, inside its frame and below its header row: no row cut,
so no scroll bar.

  window_layout.py TITLE_REGEX     prints "WIDTH HEIGHT ROWS" (the window, the rows of the page);
                                   exit 1 with the reasons when the layout is wrong.
Run inside with_desktop.sh, which exports ATSPI_DUMP.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.environ["ATSPI_DUMP"]))
import atspi_dump  # noqa: E402
from atspi_dump import Atspi, rect_of  # noqa: E402


def find(acc, role):
    if acc.get_role_name() == role:
        return acc
    for i in range(acc.get_child_count()):
        child = acc.get_child_at_index(i)
        found = find(child, role) if child is not None else None
        if found is not None:
            return found
    return None


def inside(outer, inner):
    return (outer[0] <= inner[0] and outer[1] <= inner[1] and
            inner[0] + inner[2] <= outer[0] + outer[2] and inner[1] + inner[3] <= outer[1] + outer[3])


def main(title):
    _, window = atspi_dump.find_window(title, 20)
    if window is None:
        return "no window"
    grid, button = find(window, "table"), find(window, "push button")
    if grid is None or button is None:
        return "no grid or no button"
    win, gr, bt = rect_of(window), rect_of(grid), rect_of(button)
    rows = Atspi.Table.get_n_rows(grid)
    faults = []
    if not inside(win, gr):
        faults.append("grid %s outside the window %s" % (gr, win))
    if not inside(win, bt):
        faults.append("button %s outside the window %s" % (bt, win))
    if win[0] + win[2] - (bt[0] + bt[2]) != 16:
        faults.append("button %s not 16 px in from the right of the window %s" % (bt, win))
    if rows < 2:
        faults.append("only %d rows" % rows)
    else:
        first = rect_of(Atspi.Table.get_accessible_at(grid, 0, 0))
        second = rect_of(Atspi.Table.get_accessible_at(grid, 1, 0))
        last = rect_of(Atspi.Table.get_accessible_at(grid, rows - 1, 0))
        pitch = second[1] - first[1]
        # The header row is as high as a row; above it, the grid's frame.
        frame = first[1] - pitch - gr[1]
        bottom = gr[1] + gr[3] - frame
        fit = (bottom - first[1]) // pitch
        if rows != fit:
            faults.append("%d rows of %d px where %d fit whole in a grid %d px high (frame %d px)" %
                          (rows, pitch, fit, gr[3], frame))
        if last[1] + pitch > bottom:
            faults.append("the last row %s is cut at the bottom of the grid %s" % (last, gr))
    if faults:
        return "; ".join(faults)
    print(win[2], win[3], rows)
    return None


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
