#!/usr/bin/env python3
"""Writes foundation/utf8_case_data.cpp: the upper-case and lower-case tables of single
UTF-8 characters that ovGetUTF8CharUppercase and ovGetUTF8CharLowercase search.

Run from the repository root:   python3 scripts/gen_case_tables.py
The output is checked in; run the script again only to change the tables, and review the
diff. It was made with Python 3.11 (unicodedata 14.0.0).

The tables hold the character repertoire of Unicode 6.0, in blocks in a fixed order (see
BLOCKS). Entry i of one table and entry i of the other form a pair. Two kinds of pairs:

* Case pairs: a capital C whose simple lower-case mapping is one character c, and whose
  c maps back to C. Python's str.lower/str.upper use the full mappings; a pair that only
  holds by the full mapping (the Greek capitals with prosgegrammeni, whose upper case is
  two characters) is therefore not a pair here, and neither are one-way mappings such as
  KELVIN SIGN -> k or LATIN SMALL LETTER DOTLESS I -> I.
* Pairs by name: "... CAPITAL X" with "... SMALL X" where the case mapping says nothing
  (fullwidth and circled letters happen to be case pairs too, the name rule gives the same).

A row belongs to the block of its capital letter. Rows that needed a decision:

* Unicode versions after 6.0 added letters inside several of these blocks (Glagolitic
  U+2C2F, Coptic U+2CF2, Cyrillic U+0528.., Latin Extended-D U+A792.., modifier letters,
  Georgian U+10C7, U+10CD, Greek U+037F). They are listed in ADDED_AFTER_6_0 and left out.
  Georgian Mkhedruli gained capitals (Mtavruli, U+1C90..) in Unicode 11; the Georgian rows
  are the old capitals (Asomtavruli) with Nuskhuri, as walked from U+10A0.
* Cyrillic: CYRILLIC LETTER PALOCHKA U+04C0 and its small letter U+04CF are left out; it
  is the one Cyrillic pair outside the block's regular layout (the small letter came in
  Unicode 5.0, far from its capital) and the block holds 143 pairs without it.
* Latin: the four digraphs with a title-case form (DZ with caron, LJ, NJ, DZ) have three
  forms rather than a pair and are left out. A Latin row pairs letters of the Latin blocks
  up to Extended-B or of the IPA extensions (the small forms of the African and phonetic
  capitals); so U+023A/U+2C65 and U+023E/U+2C66, whose small letters lie in Latin
  Extended-C, are in no block.
* Latin Extended-C holds MODIFIER LETTER CAPITAL V (U+2C7D) with MODIFIER LETTER SMALL V
  (U+1D5B), by name, since its capital lies in that block; the modifier block holds the
  modifier capitals of the phonetic extensions.
* Greek and Coptic: the Coptic letters of that block (U+03E2..U+03EF) are not Greek and
  are left out; the Coptic block's rows are those of U+2C80.. only.
* Greek Extended: every entry is kept in composed normal form (NFC). The seven capitals with
  oxia and their small letters are canonically the tonos letters of the Greek block, so those
  seven rows repeat rows of the Greek block; a search finds the first.
* U+1E9E LATIN CAPITAL LETTER SHARP S pairs with U+00DF (Latin Extended Additional); the
  small letter's own upper case is "SS", so the case rule alone would miss the pair.
"""

import os
import sys
import unicodedata as ud

ROWS = 1456

# From DerivedAge.txt: characters assigned after Unicode 6.0 that the walks below would
# otherwise pick up with Python's newer data. A pair with either letter here is left out.
ADDED_AFTER_6_0 = {
    0x037F, 0x0528, 0x052A, 0x052C, 0x052E, 0x10C7, 0x10CD, 0x2C2F, 0x2CF2, 0xA698, 0xA69A,
    0xA792, 0xA796, 0xA798, 0xA79A, 0xA79C, 0xA79E, 0xA7AA, 0xA7AB, 0xA7AC, 0xA7AD, 0xA7AE,
    0xA7B0, 0xA7B1, 0xA7B2, 0xA7B3, 0xA7B4, 0xA7B6, 0xA7B8, 0xA7BA, 0xA7BC, 0xA7BE, 0xA7C0,
    0xA7C2, 0xA7C4, 0xA7C5, 0xA7C6, 0xA7C7, 0xA7C9, 0xA7D0, 0xA7D6, 0xA7D8, 0xA7F2, 0xA7F3,
    0xA7F4, 0xA7F5, 0xA7F8, 0x10783, 0x1078E,
}

PALOCHKA = 0x04C0
TITLECASE_DIGRAPHS = {0x01C4, 0x01C7, 0x01CA, 0x01F1}
CAPITAL_SHARP_S = 0x1E9E

NAMES = {}
for cp in range(0x110000):
    name = ud.name(chr(cp), "")
    if name:
        NAMES[name] = cp


def case_pairs(lo, hi, keep=lambda capital, small: True):
    """Capitals in lo..hi with a one-character small letter that maps back."""
    rows = []
    for cp in range(lo, hi + 1):
        ch = chr(cp)
        small = ch.lower()
        if len(small) != 1 or small == ch or small.upper() != ch:
            continue
        if cp in ADDED_AFTER_6_0 or ord(small) in ADDED_AFTER_6_0:
            continue
        if keep(cp, ord(small)):
            rows.append((cp, ord(small)))
    return rows


def name_pairs(lo, hi, prefix, capital_word="CAPITAL", small_word="SMALL"):
    """Characters in lo..hi named prefix...CAPITAL... with the one named ...SMALL...."""
    rows = []
    for cp in range(lo, hi + 1):
        name = ud.name(chr(cp), "")
        if not name.startswith(prefix) or capital_word not in name:
            continue
        small = NAMES.get(name.replace(capital_word, small_word, 1))
        if small is None or cp in ADDED_AFTER_6_0 or small in ADDED_AFTER_6_0:
            continue
        rows.append((cp, small))
    return rows


def latin():
    def both_latin(capital, small):
        return capital not in TITLECASE_DIGRAPHS and small <= 0x02AF

    return case_pairs(0x0000, 0x024F, both_latin)


def greek():
    return case_pairs(0x0370, 0x03FF, lambda c, s: ud.name(chr(c)).startswith("GREEK"))


def latin_extended_c():
    rows = case_pairs(0x2C60, 0x2C7F) + name_pairs(0x2C60, 0x2C7F, "MODIFIER LETTER CAPITAL")
    return sorted(rows)


def latin_extended_additional():
    rows = case_pairs(0x1E00, 0x1EFF) + [(CAPITAL_SHARP_S, 0x00DF)]
    return sorted(rows)


# (name, rows, count) in table order.
BLOCKS = [
    ("Cyrillic", case_pairs(0x0400, 0x052F, lambda c, s: c != PALOCHKA), 143),
    ("Armenian", case_pairs(0x0530, 0x058F), 38),
    ("Latin", latin(), 215),
    ("Greek and Coptic", greek(), 48),
    ("Georgian", case_pairs(0x10A0, 0x10FF), 38),
    ("Input symbols", name_pairs(0x1F520, 0x1F521, "INPUT SYMBOL FOR LATIN CAPITAL"), 1),
    ("Fullwidth Latin", name_pairs(0xFF00, 0xFF5F, "FULLWIDTH LATIN CAPITAL LETTER"), 26),
    ("Circled Latin", name_pairs(0x2460, 0x24FF, "CIRCLED LATIN CAPITAL LETTER"), 26),
    ("Glagolitic", case_pairs(0x2C00, 0x2C5F), 47),
    ("Latin Extended-C", latin_extended_c(), 16),
    ("Coptic", case_pairs(0x2C80, 0x2CFF), 52),
    ("Mathematical alphanumerics", name_pairs(0x1D400, 0x1D7FF, "MATHEMATICAL"), 436),
    ("Letterlike symbols", name_pairs(0x2100, 0x214F, ""), 6),
    ("Cyrillic Extended-B", case_pairs(0xA640, 0xA69F), 35),
    ("Latin Extended-D", case_pairs(0xA720, 0xA7FF), 54),
    ("Deseret", case_pairs(0x10400, 0x1044F), 40),
    ("Parenthesized Latin", name_pairs(0x1F110, 0x1F12F, "PARENTHESIZED LATIN CAPITAL LETTER"),
     26),
    ("Modifier letters", name_pairs(0x1D00, 0x1D7F, "MODIFIER LETTER CAPITAL"), 16),
    ("Latin Extended Additional", latin_extended_additional(), 124),
    ("Greek Extended", case_pairs(0x1F00, 0x1FFF), 69),
]


def check_and_collect():
    table = []
    for name, rows, count in BLOCKS:
        assert len(rows) == count, f"{name}: {len(rows)} rows, expected {count}"
        for capital, small in rows:
            table.append((name, capital, small))
    assert len(table) == ROWS, len(table)

    # Composed normal form: only the seven oxia rows of Greek Extended change, and each then
    # repeats an earlier row.
    out = []
    changed = []
    for block, capital, small in table:
        upper = ud.normalize("NFC", chr(capital))
        lower = ud.normalize("NFC", chr(small))
        if (upper, lower) != (chr(capital), chr(small)):
            changed.append((block, upper, lower))
        assert len(upper) == 1 and len(lower) == 1
        out.append((block, upper, lower, capital, small))
    assert len(changed) == 7 and all(b == "Greek Extended" for b, _, _ in changed), changed
    seen = [(u, l) for _, u, l, _, _ in out]
    for _, upper, lower in changed:
        assert seen.index((upper, lower)) < seen.index((upper, lower), seen.index((upper, lower)) + 1)

    # No other duplicates; ß and ẞ pair.
    assert len(set(seen)) == ROWS - 7
    assert ("\u1E9E", "\u00DF") in seen
    return out


def literal(ch):
    return '"' + "".join(f"\\x{b:02X}" for b in ch.encode("utf-8")) + '"'


def comment(ch, cp):
    text = f"U+{ord(ch):04X} {ud.name(ch)}"
    if ord(ch) != cp:
        text += f" (for U+{cp:04X})"
    return text


def write(rows, path):
    lines = [
        "// Generated by scripts/gen_case_tables.py; edit the script, not this file.",
        "// Paired single characters by block; entry i of one table pairs with entry i of",
        "// the other.",
        '#include "foundation/utf8_case_internal.h"',
        "",
        "// clang-format off",
    ]
    for which, index in (("ovUTF8UppercaseTable", 1), ("ovUTF8LowercaseTable", 2)):
        lines.append(f"const char* const {which}[OV_UTF8_CASE_ROWS] = {{")
        block = None
        for i, row in enumerate(rows):
            if row[0] != block:
                block = row[0]
                lines.append(f"    // {block} (from row {i})")
            ch = row[index]
            lines.append(f"    {literal(ch)}, // {comment(ch, row[index + 2])}")
        lines.append("};")
        lines.append("")
    lines[-1] = "// clang-format on"
    lines.append("")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "foundation",
                                                               "utf8_case_data.cpp")
    write(check_and_collect(), path)


if __name__ == "__main__":
    main()
