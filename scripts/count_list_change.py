#!/usr/bin/env python3
"""Counts the entries added, removed and changed between two issues of a nodelist, written apart
from the C++ reader so that each checks the other.

    scripts/count_list_change.py OLDLIST NEWLIST     prints "ADDED REMOVED CHANGED"

An entry is a Zone, Region, Host, Hub, Pvt, Hold, Down, plain node or Point line; its address comes
from the Zone (zone and net), Region and Host (net) lines before it, a Point belongs to the node
before it. An address listed several times pairs its occurrences in list order. Lines that are
comments, empty, or no entry at all are left out; so is everything from the 0x1A end mark on.
"""
import sys

NODE_KEYWORDS = {"", "hub", "pvt", "hold", "down"}
NET_KEYWORDS = {"region", "host"}


def entries(path):
    data = open(path, "rb").read().split(b"\x1a", 1)[0]
    zone = net = 0
    boss = None
    seen = {}
    result = {}
    for raw in data.split(b"\n"):
        line = raw[:-1] if raw.endswith(b"\r") else raw
        if not line or line.startswith(b";"):
            continue
        fields = line.split(b",")
        if len(fields) < 2:
            continue
        keyword = fields[0].decode("latin-1").lower()
        number = fields[1].decode("latin-1")
        if not (number.isascii() and number.isdigit()) or int(number) > 65535:
            continue
        number = int(number)
        if keyword == "zone":
            zone = net = number
            boss = address = (zone, net, 0, 0)
        elif keyword in NET_KEYWORDS:
            net = number
            boss = address = (zone, net, 0, 0)
        elif keyword in NODE_KEYWORDS:
            boss = address = (zone, net, number, 0)
        elif keyword == "point" and boss is not None:
            address = boss[:3] + (number,)
        else:
            continue
        seen[address] = seen.get(address, 0) + 1
        result[(address, seen[address])] = line
    return result


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: count_list_change.py OLDLIST NEWLIST")
    old, new = entries(sys.argv[1]), entries(sys.argv[2])
    added = sum(1 for key in new if key not in old)
    removed = sum(1 for key in old if key not in new)
    changed = sum(1 for key in old if key in new and old[key] != new[key])
    print(added, removed, changed)


if __name__ == "__main__":
    main()
