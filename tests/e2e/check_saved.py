#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks a text file saved by the window after a run on the sample files.

Usage: check_saved.py SAVED COUNT WORDFILE...

The file must hold exactly COUNT lines, each ended by CR LF and nothing else, and
every line must be one line of each word file, in the order given, joined by one
blank (the window's "Add space between text files"), with blanks at both ends of the
whole sentence trimmed as the window trims them. Words may contain blanks themselves,
so a line is matched against the word files rather than split at its blanks.
"""
import sys
from functools import lru_cache


def word_lines(path):
    data = open(path, "rb").read()
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    # CR LF, LF alone and CR alone each end a line, as the program reads them.
    lines = data.splitlines()
    if not lines:
        sys.exit(f"check: word file {path} has no lines")
    return lines


def leading_blanks(word):
    return len(word) - len(word.lstrip(b" "))


def trailing_blanks(word):
    return len(word) - len(word.rstrip(b" "))


def matcher(files):
    choices = [sorted(set(lines)) for lines in files]
    # Trimming may have removed blanks the picks brought to either end; at most this
    # many, since every pick past an empty one adds a joining blank.
    pad_front = sum(max(map(leading_blanks, lines)) + 1 for lines in files)
    pad_back = sum(max(map(trailing_blanks, lines)) + 1 for lines in files)

    def joins(sentence):
        @lru_cache(maxsize=None)
        def from_file(index, at):
            if index == len(choices):
                return at == len(sentence)
            for word in choices[index]:
                if not sentence.startswith(word, at):
                    continue
                end = at + len(word)
                if index + 1 == len(choices):
                    if end == len(sentence):
                        return True
                elif sentence[end:end + 1] == b" " and from_file(index + 1, end + 1):
                    return True
            return False

        return from_file(0, 0)

    def matches(line):
        if line != line.strip(b" "):
            return False  # the window never leaves a blank at either end
        for front in range(pad_front + 1):
            for back in range(pad_back + 1):
                if joins(b" " * front + line + b" " * back):
                    return True
        return False

    return matches


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    saved, count, paths = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    data = open(saved, "rb").read()

    if count == 0:
        if data:
            sys.exit(f"check: {saved} should be empty, holds {len(data)} bytes")
        return
    if not data.endswith(b"\r\n"):
        sys.exit(f"check: {saved} does not end with CR LF (last bytes {data[-8:]!r})")
    lines = data[:-2].split(b"\r\n")
    stray = [n for n, line in enumerate(lines, 1) if b"\r" in line or b"\n" in line]
    if stray:
        sys.exit(f"check: lines {stray[:5]} of {saved} hold a CR or LF that is not part of a CR LF")
    if len(lines) != count:
        sys.exit(f"check: {saved} holds {len(lines)} CR LF lines, expected {count}")

    matches = matcher([word_lines(p) for p in paths])
    bad = [(n, line) for n, line in enumerate(lines, 1) if not matches(line)]
    if bad:
        for n, line in bad[:5]:
            print(f"check: line {n} is not one line of each word file joined by one blank: "
                  f"{line!r}", file=sys.stderr)
        sys.exit(f"check: {len(bad)} of {count} lines do not match the word files in order")
    print(f"check: {count} CR LF lines, each one line of each of the {len(paths)} word files "
          f"in order")


if __name__ == "__main__":
    main()
