#!/usr/bin/env python3
"""Writes chart/draw/radical_ideographs.cpp: each CJK radical and stroke (U+2E80..U+2FD5,
U+31C0..U+31E3) with the unified ideograph that looks the same, 4 entries a line.

Run by hand:  python3 tools/gen_radical_ideographs.py [EQUIVALENTS] [OUTPUT]
  EQUIVALENTS  EquivalentUnifiedIdeograph.txt of the Unicode Character Database (default:
               the one of Debian's unicode-data package, /usr/share/unicode/)
  OUTPUT       default: chart/draw/radical_ideographs.cpp beside this folder
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/EquivalentUnifiedIdeograph.txt"
output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
    HERE, "..", "chart", "draw", "radical_ideographs.cpp")

version = "?"
pairs = []
with open(source, encoding="utf-8") as f:
    for line in f:
        m = re.match(r"# EquivalentUnifiedIdeograph-([0-9.]+)\.txt", line)
        if m:
            version = m.group(1)
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        codes, ideograph = (field.strip() for field in line.split(";"))
        first, _, last = codes.partition("..")
        for code in range(int(first, 16), int(last or first, 16) + 1):
            pairs.append((code, int(ideograph, 16)))
pairs.sort()

entries = [f"{{0x{r:04X}, 0x{i:04X}}}," for r, i in pairs]
rows = [" ".join(entries[k:k + 4]) for k in range(0, len(entries), 4)]
with open(output, "w", encoding="utf-8") as out:
    out.write(f"""// Written by tools/gen_radical_ideographs.py from the Unicode Character Database
// {version} (EquivalentUnifiedIdeograph.txt); do not edit by hand.
#include "chart/draw/radical_ideographs.h"

#include <algorithm>
#include <iterator>

namespace taiyi {{
namespace {{

struct RadicalIdeograph {{
  char32_t radical;
  char32_t ideograph;
}};

// Code points, sorted by radical.
constexpr RadicalIdeograph kRadicalIdeographs[] = {{
""")
    for row in rows:
        out.write(f"    {row}\n")
    out.write("""};

}  // namespace

char32_t IdeographOfRadical(char32_t c) {
  const auto* found =
      std::lower_bound(std::begin(kRadicalIdeographs), std::end(kRadicalIdeographs), c,
                       [](const RadicalIdeograph& entry, char32_t code) { return entry.radical < code; });
  return found != std::end(kRadicalIdeographs) && found->radical == c ? found->ideograph : c;
}

}  // namespace taiyi
""")
print(f"{len(pairs)} radicals and strokes -> {output}")
