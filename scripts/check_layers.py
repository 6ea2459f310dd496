#!/usr/bin/env python3
"""Fails when a subsystem includes one it does not stand on, or a logic/ file includes a windows/ header.

The floors, lowest first: foundation → printing → masterdata → finance → inventory → (purchasing, sales) →
reports; the till stands on inventory, the backup program on the foundation only.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STANDS_ON = {
    "foundation": [],
    "printing": ["foundation"],
    "masterdata": ["printing", "foundation"],
    "finance": ["masterdata", "printing", "foundation"],
    "inventory": ["finance", "masterdata", "printing", "foundation"],
    "purchasing": ["inventory", "finance", "masterdata", "printing", "foundation"],
    "sales": ["inventory", "finance", "masterdata", "printing", "foundation"],
    "reports": ["sales", "inventory", "finance", "masterdata", "printing", "foundation"],
    "till": ["inventory", "finance", "masterdata", "printing", "foundation"],
    "backup": ["foundation"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"((\w+)/(\w+)/[^"]+)"', re.M)


def main():
    problems = []
    for sub, allowed in STANDS_ON.items():
        for folder, _, names in os.walk(os.path.join(ROOT, sub)):
            for name in sorted(n for n in names if n.endswith((".h", ".cpp"))):
                path = os.path.relpath(os.path.join(folder, name), ROOT)
                half = path.split("/")[1]
                with open(os.path.join(ROOT, path), encoding="utf-8") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    target, target_sub, target_half = m.groups()
                    if target_sub not in STANDS_ON:
                        continue
                    if target_sub != sub and target_sub not in allowed:
                        problems.append(f"{path}: {sub} includes {target} of {target_sub}, a floor it does not "
                                        f"stand on")
                    elif half == "logic" and target_half == "windows":
                        problems.append(f"{path}: logic includes the window header {target}")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
