#!/usr/bin/env python3
"""Lays out expected EDL files from hand-worked values.

Each input line is one record; the values in it were worked out by hand from
the rules, this only puts them into their columns:
  H title                          the heading block
  E num reel chan trans dur sin sout rin rout   an event line ("-" = blank field,
                                   "_" in trans stands for a blank)
  SLV reel time                    a sub-event line: its reel and source time
  PEG letter speed reel            a speed line: reel letter, percent, reel
  COUNT pegs slvs                  the count line closing an event's PEG lines
  GAIN level time                  "* AUDIO GAIN IS": level as the list gives
                                   it without " DB" (0, +2.3, -6.0, -INF)
  KEYLEVEL percent time            "* KEY LEVEL IS": the key's opacity, 0-100
  KEYTYPE text                     "* KEY TYPE IS" and the type
  EFFECT text                      "* EFFECTS NAME IS" and the name
  T text                           a line written as it stands
  B                                an empty line
Lines starting with "#" are comments. Lines are joined with CR LF.

Usage: edl.py < case.txt > expected.edl
       edl.py --check DIR   lays out every case under DIR (expected.txt and
                            expected.breel.txt) and fails, naming the file and
                            line, where the stored expected.edl or
                            expected.breel differs or is missing.
"""
import os
import sys

HEADER = "GVG SUPER EDIT V4.X - V7.X FROM TALVO VELDRANE V4.01\r\nSMPTE FRAME CODE\r\n"
LAYOUTS = [("expected.txt", "expected.edl"), ("expected.breel.txt", "expected.breel")]


class Columns:
    """A fixed-width line of blanks that fields are put into, by 1-based column."""

    def __init__(self, width, start=""):
        self.line = list(start.ljust(width))

    def put(self, col, text, width=None):
        width = len(text) if width is None else width
        if len(text) > width or col - 1 + width > len(self.line):
            sys.exit("field %r does not fit %d columns at column %d" % (text, width, col))
        self.line[col - 1:col - 1 + len(text)] = text

    def text(self):
        return "".join(self.line) + "\r\n"


def event(num, reel, chan, trans, dur, sin, sout, rin, rout):
    line = Columns(80)
    line.put(1, num)
    line.put(6, reel)
    line.put(13, chan)
    line.put(20, trans.replace("_", " "))
    if dur != "-":
        line.put(25, dur)
    line.put(29, sin)
    line.put(41, sout)
    line.put(54, rin)
    line.put(66, rout)
    return line.text()


def slv(reel, time):
    line = Columns(25, "SLV")
    line.put(5, reel, 6)
    line.put(12, time, 11)
    line.put(24, "0")
    return line.text()


def peg(letter, speed, reel):
    line = Columns(27, "PEG    000 00:00:00")
    line.put(5, letter, 1)
    line.put(8, "%03d" % int(speed))
    line.put(22, reel, 6)
    return line.text()


def count(pegs, slvs):
    return "* %03d PEGS, %03d SLVS\r\n" % (int(pegs), int(slvs))


def gain(level, time):
    return "* AUDIO GAIN IS %s AT %s\r\n" % (level if level == "-INF" else level + " DB", time)


def key_level(percent, time):
    return "* KEY LEVEL IS %3d%% AT %s\r\n" % (int(percent), time)


FIELDS = {"E": event, "SLV": slv, "PEG": peg, "COUNT": count, "GAIN": gain, "KEYLEVEL": key_level}
TEXTS = {
    "H": lambda rest: "\r\n" + rest + "\r\n" + HEADER + "\r\n",
    "T": lambda rest: rest + "\r\n",
    "KEYTYPE": lambda rest: "* KEY TYPE IS " + rest + "\r\n",
    "EFFECT": lambda rest: "* EFFECTS NAME IS " + rest + "\r\n",
}


def layout(text):
    """The EDL of a case text; exits naming the line of a record it cannot lay out."""
    out = []
    for number, raw in enumerate(text.splitlines(), 1):
        if not raw.strip() or raw.startswith("#"):
            continue
        kind, _, rest = raw.partition(" ")
        try:
            if kind == "B":
                out.append("\r\n")
            elif kind in TEXTS:
                out.append(TEXTS[kind](rest))
            elif kind in FIELDS:
                out.append(FIELDS[kind](*rest.split()))
            else:
                sys.exit("line %d: unknown record kind: %s" % (number, kind))
        except (TypeError, ValueError) as fault:
            sys.exit("line %d: %s: %s" % (number, raw, fault))
    return "".join(out)


def first_difference(expected, actual):
    """The first line (from 1) where two EDL texts differ, shown with CR LF visible."""
    e, a = expected.split("\n"), actual.split("\n")
    for number in range(max(len(e), len(a))):
        le = e[number] if number < len(e) else "<end>"
        la = a[number] if number < len(a) else "<end>"
        if le != la:
            return "line %d\n  laid out: %r\n  stored:   %r" % (number + 1, le, la)
    return "they differ"


def check(root):
    """Lays out every case under root; the number of faults, each printed."""
    faults = 0
    for case in sorted(os.listdir(root)):
        folder = os.path.join(root, case)
        if not os.path.isdir(folder):
            continue
        for source, target in LAYOUTS:
            source_path, target_path = os.path.join(folder, source), os.path.join(folder, target)
            if not os.path.exists(source_path):
                if os.path.exists(target_path):
                    print("%s: no %s to lay it out from" % (target_path, source))
                    faults += 1
                continue
            with open(source_path, encoding="utf-8", newline="") as f:
                laid = layout(f.read()).encode("cp1252")
            if not os.path.exists(target_path):
                print("%s: missing (laid out from %s)" % (target_path, source))
                faults += 1
                continue
            with open(target_path, "rb") as f:
                stored = f.read()
            if laid != stored:
                print("%s differs from %s laid out: %s" % (target_path, source,
                      first_difference(laid.decode("cp1252"), stored.decode("cp1252", "replace"))))
                faults += 1
    return faults


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        sys.exit(1 if check(sys.argv[2]) else 0)
    if len(sys.argv) != 1:
        sys.exit(__doc__)
    sys.stdout.buffer.write(layout(sys.stdin.read()).encode("cp1252"))
