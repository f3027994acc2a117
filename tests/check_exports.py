#!/usr/bin/python3
"""Reads exported contacts with readers that share nothing with the program.

check_exports.py vcard FILE COUNT   every card parses with python3-vobject; COUNT cards
check_exports.py csv FILE COUNT     Python's csv module reads COUNT rows of the header's width
check_exports.py khard FILE COUNT   khard reads the cards, one file each in an address book folder
Prints one line per contact (vCard: FN|N|TEL values; CSV: the fields joined by '|'; khard: the
name, then its numbers and e-mail addresses as khard lists them) for the caller to compare.
"""
import csv
import os
import subprocess
import sys
import tempfile

import vobject

KHARD_CONFIG = """[addressbooks]
[[book]]
path = {path}
[general]
default_action = list
editor = /bin/false
merge_editor = /bin/false
[contact table]
display = first_name
sort = last_name
preferred_phone_number_type = pref, cell, home
preferred_email_address_type = pref, work, home
[vcard]
private_objects = ,
search_in_source_files = no
skip_unparsable = no
"""


def khard(text, count):
    """khard's own view of the cards: it reads an address book folder of one card a file."""
    with tempfile.TemporaryDirectory() as home:
        book = os.path.join(home, "book")
        os.mkdir(book)
        cards = [c for c in text.split("BEGIN:VCARD") if c.strip()]
        for i, card in enumerate(cards):
            with open(os.path.join(book, "%d.vcf" % i), "w", encoding="utf-8", newline="") as f:
                f.write("BEGIN:VCARD" + card)
        config = os.path.join(home, "khard.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(KHARD_CONFIG.format(path=book))
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home, XDG_CACHE_HOME=home)

        def listed(action):
            out = subprocess.run(["khard", "-c", config, action, "--parsable"], env=env, check=True,
                                 capture_output=True, text=True).stdout
            return [row for row in (line.split("\t") for line in out.splitlines()) if len(row) >= 2]

        names = [row[1] for row in listed("list")]
        if len(names) != count:
            sys.exit("khard lists %d contacts, %d expected" % (len(names), count))
        lines = []
        phones, emails = listed("phone"), listed("email")
        for name in sorted(names):
            numbers = sorted(row[0] for row in phones if row[1] == name)
            addresses = sorted(row[0] for row in emails if row[1] == name)
            lines.append("|".join([name] + numbers + addresses))
        return lines


def main():
    kind, path, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    lines = []
    if kind == "khard":
        sys.stdout.write("\n".join(khard(text, count)) + "\n")
        return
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
