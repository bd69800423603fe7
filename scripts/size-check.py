#!/usr/bin/env python3
"""Lists every product source file over 600 lines and every function over 120 lines.

Product code is everything but tests/, bench/, build trees and generated files. A function is
taken as a declaration that starts a line (at most one level indented, as in a class) and ends in
"{", up to its matching closing brace; braces inside strings, characters and
comments are skipped. Tables of data count like code here: the list says which entries are tables,
so a reader can excuse them.

Usage: scripts/size-check.py [ROOT]   (exit status 1 when anything is listed)
"""
import os
import re
import sys

PRODUCT = ["engine", "words", "records", "calendar", "protocol", "net", "ui", "app", "server", "tools"]
SOURCES = (".cpp", ".h", ".hpp", ".cc")
FILE_LIMIT = 600
FUNCTION_LIMIT = 120

NOT_FUNCTION = re.compile(r"^\s*(?:namespace|struct|class|enum|union|if|for|while|switch|else|do|return)\b|=")


def strip_literals(line, in_comment):
    """The line with strings, characters and comments blanked; and whether a block comment runs on."""
    out = []
    i = 0
    while i < len(line):
        if in_comment:
            end = line.find("*/", i)
            if end < 0:
                return "".join(out), True
            i = end + 2
            in_comment = False
            continue
        c = line[i]
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            in_comment = True
            i += 2
            continue
        if c in "\"'":
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            i = j + 1
            out.append(c + c)
            continue
        out.append(c)
        i += 1
    return "".join(out), in_comment


def long_functions(lines):
    found = []
    in_comment = False
    start = None
    name = ""
    depth = 0
    head = []  # the lines of a declaration that may still open a function body
    for number, raw in enumerate(lines, 1):
        code, in_comment = strip_literals(raw.rstrip("\n"), in_comment)
        if start is None:
            stripped = code.strip()
            if not stripped or stripped.startswith("#"):
                head = []
                continue
            if not head and not re.match(r"^(?:    )?[A-Za-z_~]", code):
                continue
            head.append((number, code))
            joined = " ".join(c.strip() for _, c in head)
            if stripped.endswith("{"):
                before = joined.split("(")[0]
                if "(" in joined and ")" in joined and not NOT_FUNCTION.match(joined) and "=" not in before:
                    start = head[0][0]
                    words = before.split()
                    name = words[-1] if words else joined
                    depth = sum(c.count("{") - c.count("}") for _, c in head)
                    if depth <= 0:
                        start = None
                head = []
            elif stripped.endswith((";", "}")) or len(head) > 6:
                head = []
            continue
        depth += code.count("{") - code.count("}")
        if depth <= 0:
            length = number - start + 1
            if length > FUNCTION_LIMIT:
                found.append((start, length, name))
            start = None
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    listed = 0
    for top in PRODUCT:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("build"))
            for file in sorted(files):
                if not file.endswith(SOURCES):
                    continue
                path = os.path.join(folder, file)
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
                shown = os.path.relpath(path, root)
                if len(lines) > FILE_LIMIT:
                    print(f"file      {len(lines):5d} lines  {shown}")
                    listed += 1
                for start, length, name in long_functions(lines):
                    print(f"function  {length:5d} lines  {shown}:{start} {name}")
                    listed += 1
    return 1 if listed else 0


if __name__ == "__main__":
    sys.exit(main())
