#!/usr/bin/python3
"""Cuts the fonts the game ships down to the characters it can show.

The sources are Debian's Noto packages (fonts-noto-core, fonts-noto-cjk); the characters are
every text of assets/Localization (the string tables and the locale names), printable ASCII
(numbers, scores, prices and the texts the code writes itself) and a few signs the layout
adds (the ellipsis of a cut label). Each font keeps every layout feature, so HarfBuzz still
finds its ligatures, joining forms, conjuncts and marks. Writes assets/Fonts/*.ttf|otf and
assets/Fonts/LICENSE-OFL.txt (the SIL Open Font License the fonts are under, from Debian's
copyright file) and assets/Fonts/FONTS.txt (what each file is cut from).

Usage: tools/fonts/subset-fonts.py [ASSETS_DIR]   (default: assets/ beside this tool's repo)
Needs: fonttools (Debian package fonttools), fonts-noto-core, fonts-noto-cjk.
"""

import json
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

NOTO = pathlib.Path("/usr/share/fonts/truetype/noto")
NOTO_CJK = pathlib.Path("/usr/share/fonts/opentype/noto")
COPYRIGHT = pathlib.Path("/usr/share/doc/fonts-noto-core/copyright")

# (shipped file, source file, face number in a collection). The order is the game's order of
# fallback; engine/text/FontLibrary.cpp names the same files.
FONTS = []
for weight in ("Regular", "Bold"):
    FONTS += [
        (f"NotoSans-{weight}.ttf", NOTO / f"NotoSans-{weight}.ttf", 0),
        (f"NotoSansArabic-{weight}.ttf", NOTO / f"NotoSansArabic-{weight}.ttf", 0),
        (f"NotoSansHebrew-{weight}.ttf", NOTO / f"NotoSansHebrew-{weight}.ttf", 0),
        (f"NotoSansDevanagari-{weight}.ttf", NOTO / f"NotoSansDevanagari-{weight}.ttf", 0),
        (f"NotoSansThai-{weight}.ttf", NOTO / f"NotoSansThai-{weight}.ttf", 0),
        # Face 2 of the collection is Simplified Chinese; it has the kana and hangul too.
        (f"NotoSansCJKsc-{weight}.otf", NOTO_CJK / f"NotoSansCJK-{weight}.ttc", 2),
    ]

# Printable ASCII, the no-break space, the ellipsis, the Arabic-Indic digits (shown when a label
# asks for Hindu numbers), the dotted circle HarfBuzz puts under a stray mark, and the two
# halves HarfBuzz splits Thai sara am (U+0E33) into.
EXTRA = ("".join(chr(c) for c in range(0x20, 0x7F)) + "\u00A0\u2026\u00D7\u25CC\u0E4D\u0E32" +
         "".join(chr(c) for c in range(0x0660, 0x066A)))


def shown_characters(assets: pathlib.Path) -> str:
    chars = set(EXTRA)
    for table in sorted((assets / "Localization").glob("*.json")):
        data = json.loads(table.read_text(encoding="utf-8"))

        def walk(value):
            if isinstance(value, str):
                chars.update(value)
            elif isinstance(value, dict):
                for v in value.values():
                    walk(v)
            elif isinstance(value, list):
                for v in value:
                    walk(v)

        walk(data)
    chars.discard("\n")
    return "".join(sorted(chars))


def licence_text() -> str:
    lines = COPYRIGHT.read_text(encoding="utf-8").splitlines()
    # The stanza that holds the licence's text: its first line is followed by indented lines.
    start = next(i for i, line in enumerate(lines[:-1])
                 if line == "License: OFL-1.1" and lines[i + 1].startswith(" "))
    body = []
    for line in lines[start + 1:]:
        if line and not line.startswith(" "):
            break
        body.append("" if line.strip() == "." else line[1:])
    return "Copyright 2010-2020 Google Inc. and Google LLC (Noto fonts)\n\n" + "\n".join(body).strip() + "\n"


def cut(source: pathlib.Path, number: int, text: str, target: pathlib.Path) -> None:
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = True
    # The source's own timestamp is kept, so cutting again with the same characters changes nothing.
    font = TTFont(str(source), fontNumber=number, lazy=False, recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    font.save(str(target))


def main() -> int:
    assets = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "assets"
    out = assets / "Fonts"
    out.mkdir(parents=True, exist_ok=True)
    text = shown_characters(assets)
    notes = ["Fonts shipped with Ringfall, cut to the characters the string tables use by",
             "tools/fonts/subset-fonts.py. All are Noto fonts under the SIL Open Font License 1.1",
             "(LICENSE-OFL.txt); the cut fonts keep their names and copyright notices.", ""]
    for name, source, number in FONTS:
        target = out / name
        cut(source, number, text, target)
        notes.append(f"{name}: from Debian's {source.name}" + (f" (face {number})" if source.suffix == ".ttc" else ""))
        print(f"{target} ({target.stat().st_size // 1024} KiB)")
    (out / "LICENSE-OFL.txt").write_text(licence_text(), encoding="utf-8")
    (out / "FONTS.txt").write_text("\n".join(notes) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
