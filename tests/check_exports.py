#!/usr/bin/python3
"""Reads exported contacts with readers that share nothing with the program.

check_exports.py vcard FILE COUNT   every card parses with python3-vobject; COUNT cards
check_exports.py csv FILE COUNT     Python's csv module reads COUNT rows of the header's width
Prints one line per contact (vCard: FN|N|TEL values; CSV: the fields joined by '|') for the caller to compare.
"""
import csv
import sys

import vobject


def main():
    kind, path, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    lines = []
    if kind == "vcard":
        for raw in text.split("\r\n"):
            if len(raw.encode("utf-8")) > 75:
                sys.exit("line longer than 75 octets: %r" % raw)
        cards = list(vobject.readComponents(text))
        for card in cards:
            if not hasattr(card, "uid"):
                sys.exit("card without UID")
            n = card.n.value
            tels = [t.value for t in card.contents.get("tel", [])]
            lines.append("|".join([card.fn.value, n.family, n.given] + tels))
        found = len(cards)
    else:
        rows = list(csv.reader(text.splitlines(keepends=True)))
        header, body = rows[0], rows[1:]
        for row in body:
            if len(row) != len(header):
                sys.exit("row of %d fields under a header of %d" % (len(row), len(header)))
            lines.append("|".join(row).replace("\r\n", "\n").replace("\n", "\\n"))
        found = len(body)
    if found != count:
        sys.exit("%d contacts read, %d expected" % (found, count))
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
