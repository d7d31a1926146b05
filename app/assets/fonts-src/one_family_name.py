#!/usr/bin/env python3
# Gives every bundled face file its family's one name ("Barlow", "Barlow Condensed") with the
# weight as its style. The files as published name each weight outside regular and bold as a
# family of its own ("Barlow Condensed ExtraBold"), so asking for the family at weight 800 found
# only the bold file, drawn thicker. Needs fontTools (Debian: python3-fonttools).
# Usage: one_family_name.py app/assets/fonts/*.woff
import os
import sys

from fontTools.ttLib import TTFont

STYLES = {400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold", 800: "ExtraBold", 900: "Black"}

for path in sys.argv[1:]:
    font = TTFont(path)
    family = "Barlow Condensed" if "condensed" in os.path.basename(path) else "Barlow"
    style = STYLES[font["OS/2"].usWeightClass]
    names = font["name"]
    for name_id in (1, 2, 4, 16, 17):
        names.removeNames(nameID=name_id)
    for name_id, value in ((1, family), (2, style), (4, f"{family} {style}"), (16, family), (17, style)):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)
    font.flavor = "woff"
    font.save(path)
