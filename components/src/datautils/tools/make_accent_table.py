#!/usr/bin/env python3
"""Writes accenttable.h, the table DataUtilities::RemoveAccents uses.

Run by hand (python3 make_accent_table.py > ../accenttable.h); the build only
compiles the committed output. The table is derived from the Unicode
character database that Python's unicodedata module carries, so the result
depends on Python's Unicode version: newer versions add Latin letters. The
committed table comes from Unicode 14.0.0 (Python 3.11) and holds 930
entries; the script refuses to write a table of another size unless given
--any-size.

Which characters get an entry (general category Lu, Ll or Lt, name starting
"LATIN "):

1. Letters with a diacritic: "LATIN CAPITAL|SMALL LETTER X WITH ..." become
   X (upper or lower case as named). Every letter whose canonical
   decomposition is an ASCII letter plus combining marks is of this form;
   the script checks that the two agree.
2. Ligatures and digraphs: the letters named by the ligature ("LATIN SMALL
   LIGATURE OE", "LATIN SMALL LETTER DZ DIGRAPH", "LATIN CAPITAL LETTER L
   WITH SMALL LETTER J", "SHARP S" as ss), cased like the character: upper
   case for Lu, title case for Lt, lower case for Ll.
3. Special letters: other forms of one or two letters, named by words in
   front of the letter ("DOTLESS I", "LONG S", "SMALL CAPITAL G", "TURNED A",
   "INSULAR D", "MIDDLE-WELSH LL", "SMALL CAPITAL OE"), with or without
   marks, become that letter. Names describing a doubled letter or part of
   one (DOUBLE R, HALF H, TOP HALF O) are distinct letters and are left out.
4. Eth and eng of Latin-1 and Latin Extended-A (Icelandic, Faroese, Sami),
   whose names do not spell their letter, become d and n. Their phonetic
   forms (small capital eth, eng with crossed-tail) are not included.

Only the replacements below are allowed; characters whose replacement would
be another text (thorn as th, Ǆ as DZ, ﬁ as fi, ꜩ as tz, ...) get no entry.
"""

import re
import sys
import unicodedata

ALLOWED = (
    [chr(c) for c in range(ord("a"), ord("z") + 1)]
    + [chr(c) for c in range(ord("A"), ord("Z") + 1)]
    + "ae AE aa AA ao AO au AU db dz Dz ij IJ ll LL ls lz lj Lj nj Nj oe OE ss SS ts ue".split()
)
EXPECTED_SIZE = 930

# Special letters whose ASCII letter is not part of their name.
NAMED_SPECIALS = {0x00D0: "D", 0x00F0: "d", 0x014A: "N", 0x014B: "n"}
# Name words that make a letter something other than a form of that letter.
NOT_THE_LETTER = {"DOUBLE", "HALF"}

TITLE_DIGRAPH = re.compile(r"^LATIN CAPITAL LETTER ([A-Z]) WITH SMALL LETTER ([A-Z])(?: WITH .+)?$")
LATIN_NAME = re.compile(r"^LATIN (?:(?:CAPITAL|SMALL) )?(LETTER|LIGATURE) (.+?)(?: DIGRAPH)?(?: WITH (.+))?$")


def cased(letters, category):
    if category == "Lu":
        return letters.upper()
    if category == "Lt":
        return letters[0].upper() + letters[1:].lower()
    return letters.lower()


def replacement(ch):
    """The (replacement, kind) for ch, or None."""
    category = unicodedata.category(ch)
    if category not in ("Lu", "Ll", "Lt"):
        return None
    if ord(ch) in NAMED_SPECIALS:
        return NAMED_SPECIALS[ord(ch)], "special"
    name = unicodedata.name(ch, "")
    digraph = TITLE_DIGRAPH.match(name)
    if digraph:
        return cased(digraph.group(1) + digraph.group(2), category), "ligature"
    match = LATIN_NAME.match(name)
    if not match:
        return None
    kind, base, marks = match.groups()
    words = base.split()
    if kind == "LIGATURE":
        # "LONG S T" is the ligature of s and t.
        return cased("".join(w for w in words if w != "LONG"), category), "ligature"
    if NOT_THE_LETTER & set(words):
        return None
    if words == ["SHARP", "S"]:
        return cased("ss", category), "ligature"
    letters = words[-1]
    if len(letters) > 2:
        return None
    if len(words) == 1:
        if len(letters) == 1:
            return (cased(letters, category), "diacritic") if marks else None
        return cased(letters, category), "ligature"
    return cased(letters, category), "special"


def build_table():
    table = {}
    for cp in range(0x80, sys.maxunicode + 1):
        found = replacement(chr(cp))
        if found and found[0] in ALLOWED:
            table[cp] = found
    return table


def check(table):
    """Cross-checks the names against the decomposition data."""
    for cp in range(0x80, sys.maxunicode + 1):
        ch = chr(cp)
        decomposed = unicodedata.normalize("NFD", ch)
        if decomposed == ch:
            continue
        base, marks = decomposed[0], decomposed[1:]
        if not marks or not all(unicodedata.category(m).startswith("M") for m in marks):
            continue
        if not unicodedata.name(ch, "").startswith("LATIN "):
            continue
        # An ASCII letter plus marks: in the table, as that letter.
        if base.isascii() and base.isalpha():
            assert table.get(cp, (None,))[0] == base, "%04X %s" % (cp, unicodedata.name(ch))
        # A table letter plus marks (ǽ, ẛ, Ǿ): replaced like that letter.
        elif ord(base) in table:
            assert table.get(cp, (None,))[0] == table[ord(base)][0], "%04X %s" % (cp, unicodedata.name(ch))


def main():
    table = build_table()
    check(table)
    kinds = {}
    for _, kind in table.values():
        kinds[kind] = kinds.get(kind, 0) + 1
    sys.stderr.write("Unicode %s: %d entries %s\n" % (unicodedata.unidata_version, len(table), kinds))
    if len(table) != EXPECTED_SIZE and "--any-size" not in sys.argv:
        sys.exit("Unicode %s gives %d entries, not %d" % (unicodedata.unidata_version, len(table), EXPECTED_SIZE))

    out = sys.stdout
    out.write("// Generated by tools/make_accent_table.py from Unicode %s; do not edit.\n" % unicodedata.unidata_version)
    out.write("// Latin letters with diacritics, ligatures and special letters, each with\n")
    out.write("// its ASCII replacement. Sorted by code point.\n")
    out.write("#ifndef TAVOLUX_ACCENTTABLE_H\n#define TAVOLUX_ACCENTTABLE_H\n\n")
    out.write("struct tvAccentTableEntry\n{\n    char32_t codePoint;\n    const char* replacement;\n};\n\n")
    # The table keeps the generator's own layout.
    out.write("// clang-format off\n")
    out.write("inline constexpr tvAccentTableEntry tvAccentTable[] = {\n")
    for cp in sorted(table):
        entry = "    {0x%04X, \"%s\"}," % (cp, table[cp][0])
        out.write("%-22s // %s\n" % (entry, unicodedata.name(chr(cp))))
    out.write("};\n// clang-format on\n\n#endif\n")


if __name__ == "__main__":
    main()
