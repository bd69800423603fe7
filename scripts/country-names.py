#!/usr/bin/env python3
"""Writes assets/country_names.tsv: the names of the countries of assets/countries.tsv in the
interface languages other than English, from Debian's iso-codes (its ISO 3166-1 list and the
translations of that list). A country the list does not know, or a language without a translation
of its name, keeps an empty field, and the game shows the English name there.

Usage: scripts/country-names.py [ISO_CODES_PREFIX]   (default /usr/share)
"""
import gettext
import json
import pathlib
import sys

# The interface languages after English, in the words table's column order, with the locale of
# their translations.
LANGUAGES = [("ru", "ru"), ("de", "de"), ("fr", "fr"), ("es", "es"), ("zh", "zh_CN"),
             ("it", "it"), ("cs", "cs"), ("ja", "ja"), ("ko", "ko")]

def main():
    prefix = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "/usr/share")
    root = pathlib.Path(__file__).resolve().parent.parent
    entries = json.loads((prefix / "iso-codes/json/iso_3166-1.json").read_text(encoding="utf-8"))["3166-1"]
    by_code = {entry["alpha_2"].lower(): entry for entry in entries}
    catalogues = []
    for _, locale in LANGUAGES:
        path = prefix / "locale" / locale / "LC_MESSAGES/iso_3166-1.mo"
        with open(path, "rb") as mo:
            catalogues.append(gettext.GNUTranslations(mo))
    lines = [
        "# Country names in the interface languages after English, made by scripts/country-names.py from",
        "# Debian's iso-codes (LGPL-2.1-or-later). Columns: continent, number (as in countries.tsv), then",
        "# " + ", ".join(code for code, _ in LANGUAGES) + ". An empty field shows the English name.",
        "continent\tnumber\t" + "\t".join(code for code, _ in LANGUAGES),
    ]
    for row in (root / "assets/countries.tsv").read_text(encoding="utf-8").splitlines():
        if not row or row.startswith("#") or row.startswith("continent\t"):
            continue
        continent, number, _name, _short, flag = row.split("\t")
        entry = by_code.get(flag)
        names = []
        for catalogue in catalogues:
            shown = ""
            if entry:
                for key in ("common_name", "name"):
                    if key in entry and catalogue.gettext(entry[key]) != entry[key]:
                        shown = catalogue.gettext(entry[key])
                        break
            # Tabs, quotes and backslashes would break the table; none occur, but never pass one on.
            names.append("".join(c for c in shown if c not in '\t"\\'))
        lines.append("\t".join([continent, number] + names))
    (root / "assets/country_names.tsv").write_text("\n".join(lines) + "\n", encoding="utf-8")

if __name__ == "__main__":
    main()
