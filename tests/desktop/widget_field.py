#!/usr/bin/python3
"""Reads values out of an `atspi_dump.py --flat` dump given on standard input.

  widget_field.py ROLE NAME KEY   the first widget with that role and accessible name ("" matches
                                  any name): KEY "rect" prints its centre "x y", "size" its
                                  "width height", any other key its value (JSON for lists and objects)
  widget_field.py --table         the first table: its headers, then its first rows, tab-separated
Exit 1 when no widget matches.
"""
import json
import sys


def main(args):
    widgets = json.load(sys.stdin)["widgets"]
    if args == ["--table"]:
        for widget in widgets:
            table = widget.get("table")
            if table is not None:
                print("\t".join(table.get("headers", [])))
                for row in table.get("first_rows", []):
                    print("\t".join(row))
                return 0
        sys.exit("no table")
    role, name, key = args
    for widget in widgets:
        if widget["role"] == role and (not name or widget["name"] == name):
            value = widget.get(key)
            if key == "rect":
                print(value[0] + value[2] // 2, value[1] + value[3] // 2)
            elif key == "size":
                print(widget["rect"][2], widget["rect"][3])
            elif isinstance(value, (dict, list)):
                print(json.dumps(value))
            else:
                print(value)
            return 0
    sys.exit("no %s %r" % (role, name))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
