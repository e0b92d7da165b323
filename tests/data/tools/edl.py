#!/usr/bin/env python3
"""Lays out expected EDL files from hand-worked values.

Each input line is one record; the values in it were worked out by hand from
the rules, this only puts them into their columns:
  H title                          the heading block
  E num reel chan trans dur sin sout rin rout   an event line ("-" = blank field)
  T text                           a line written as it stands
  B                                an empty line
Lines are joined with CR LF. Usage: edl.py < case.txt > expected.edl
"""
import sys

HEADER = "GVG SUPER EDIT V4.X - V7.X FROM TALVO VELDRANE V4.01\r\nSMPTE FRAME CODE\r\n"


def event(num, reel, chan, trans, dur, sin, sout, rin, rout):
    line = [" "] * 80

    def put(col, text):
        for i, ch in enumerate(text):
            line[col - 1 + i] = ch

    put(1, num)
    put(6, reel)
    put(13, chan)
    put(20, trans.replace("_", " "))
    if dur != "-":
        put(25, dur)
    put(29, sin)
    put(41, sout)
    put(54, rin)
    put(66, rout)
    return "".join(line) + "\r\n"


out = []
for raw in sys.stdin.read().splitlines():
    if not raw.strip() or raw.startswith("#"):
        continue
    kind, _, rest = raw.partition(" ")
    if kind == "H":
        out.append("\r\n" + rest + "\r\n" + HEADER + "\r\n")
    elif kind == "E":
        out.append(event(*rest.split()))
    elif kind == "T":
        out.append(rest + "\r\n")
    elif kind == "B":
        out.append("\r\n")
    else:
        sys.exit("unknown record kind: " + kind)
sys.stdout.write("".join(out))
