#!/usr/bin/env python3
# Joins the Latin and Latin Extended subsets of each face into one file. As two files of one
# family and style, Qt kept one of them by chance: where it kept the extended subset, plain
# letters fell back to another font. Needs fontTools (Debian: python3-fonttools).
# Usage: one_file_per_face.py app/assets/fonts
import glob
import os
import sys

from fontTools.merge import Merger

folder = sys.argv[1]
for latin in sorted(glob.glob(os.path.join(folder, "*-latin-[0-9]*-normal.woff"))):
    extended = latin.replace("-latin-", "-latin-ext-")
    face = Merger().merge([latin, extended])
    face.flavor = "woff"
    face.save(latin.replace("-latin-", "-"))
    os.remove(latin)
    os.remove(extended)
