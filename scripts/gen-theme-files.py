#!/usr/bin/env python3
"""Writes the two theme files of the component library from its compact token table.

    scripts/gen-theme-files.py [TABLE] [OUTDIR]

TABLE defaults to components/theme/theme-tokens.txt and OUTDIR to components/resources.
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEX = re.compile(r"^#([0-9A-Fa-f]{6})([0-9A-Fa-f]{2})?$")
NUMBER = re.compile(r"^-?[0-9]+(\.[0-9]+)?$")


def rgba(text):
    m = HEX.match(text)
    if not m:
        raise ValueError("not a colour: " + text)
    rgb = m.group(1)
    alpha = int(m.group(2), 16) / 255 if m.group(2) else 1
    return {"r": int(rgb[0:2], 16), "g": int(rgb[2:4], 16), "b": int(rgb[4:6], 16), "a": round(alpha, 3)}


def number(text):
    value = float(text)
    return int(value) if value.is_integer() else value


class Table:
    def __init__(self, path):
        self.palette = []          # (name, rgba)
        self.colors = []           # (key, light, dark)
        self.sizes = []            # (key, number)
        self.fonts = []            # (key, size, family, face)
        self.comps = []            # (key, light, dark)
        with open(path, encoding="utf-8") as f:
            for lineno, raw in enumerate(f, 1):
                line = raw.strip()
                if not line or line.startswith("#"):
                    continue
                try:
                    self.add(line.split())
                except (ValueError, IndexError) as error:
                    sys.exit(f"{path}:{lineno}: {error}")
        self.palette_names = {name for name, _ in self.palette}
        self.color_keys = {key for key, _, _ in self.colors}
        self.size_keys = {key for key, _ in self.sizes}

    def add(self, words):
        kind = words[0]
        if kind == "palette":
            self.palette.append((words[1], rgba(words[2])))
        elif kind == "color":
            self.colors.append((words[1], words[2], words[3]))
        elif kind == "size":
            self.sizes.append((words[1], number(words[2])))
        elif kind == "font":
            self.fonts.append((words[1], number(words[2]), words[3], " ".join(words[4:])))
        elif kind == "comp":
            light = words[2]
            self.comps.append((words[1], light, words[3] if len(words) > 3 else light))
        elif kind == "button":
            style, part, values = words[1], words[2], words[3:7]
            if len(values) != 4:
                raise ValueError("a button line needs four values")
            for suffix, value in zip(("nor", "hov", "pres", "dis"), values):
                if value == "-":
                    continue
                light, _, dark = value.partition("|")
                self.comps.append((f"comp-button/{style}-{part}-{suffix}", light, dark or light))
        elif kind == "bsize":
            size, values = words[1], words[2:7]
            tails = ("", "-radius", "-spacing", "-spacing-compact", "-gap")
            for tail, value in zip(tails, values):
                self.comps.append((f"comp-button/{size}{tail}", value, value))
        else:
            raise ValueError("unknown line kind " + kind)


def global_color(table, key, value):
    if value in table.palette_names:
        return {"name": key, "type": "color", "isAlias": True, "value": {"name": value}}
    return {"name": key, "type": "color", "isAlias": False, "value": rgba(value)}


def component(table, key, value):
    if value in table.color_keys:
        return {"name": key, "type": "color", "isAlias": True,
                "value": {"collection": "1. Global Colors", "name": value}}
    if value in table.size_keys:
        return {"name": key, "type": "float", "isAlias": True,
                "value": {"collection": "2. Global Size", "name": value}}
    if value in table.palette_names:
        return {"name": key, "type": "color", "isAlias": True, "value": {"name": value}}
    if NUMBER.match(value):
        return {"name": key, "type": "float", "isAlias": False, "value": number(value)}
    if HEX.match(value):
        return {"name": key, "type": "color", "isAlias": False, "value": rgba(value)}
    raise SystemExit(f"{key}: {value} is no colour, size, palette name or value")


def main():
    table_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "components/theme/theme-tokens.txt")
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "components/resources")
    table = Table(table_path)

    brand = {"collections": [{
        "name": "Base Color Palettes",
        "modes": [{
            "name": " Base Color Palettes.Light Theme Value",
            "variables": [{"name": n, "type": "color", "isAlias": False, "value": v} for n, v in table.palette],
        }],
    }]}

    colors = [{"name": mode, "variables": [global_color(table, k, (l, d)[i]) for k, l, d in table.colors]}
              for i, mode in enumerate(("Light Mode", "Dark Mode"))]
    comps = [{"name": mode, "variables": [component(table, k, (l, d)[i]) for k, l, d in table.comps]}
             for i, mode in enumerate(("Light Mode", "Dark Mode"))]
    sizes = [{"name": "Value", "variables": [
        {"name": k, "type": "float", "isAlias": False, "value": v} for k, v in table.sizes]}]
    fonts = [{"name": "Value", "variables": [
        {"name": k, "type": "typography",
         "value": {"fontSize": s, "fontFamily": fam, "fontWeight": face}} for k, s, fam, face in table.fonts]}]

    app = {"collections": [
        {"name": "3. Components", "modes": comps},
        {"name": "Typography", "modes": fonts},
        {"name": "1. Global Colors", "modes": colors},
        {"name": "2. Global Size", "modes": sizes},
    ]}

    for name, content in (("app-variables.json", app), ("brand-variables.json", brand)):
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            json.dump(content, f, indent=1, ensure_ascii=False)
            f.write("\n")
    count = len(table.colors) + len(table.sizes) + len(table.fonts) + len(table.comps)
    print(f"gen-theme-files: {count} tokens, {len(table.palette)} palette colours")


if __name__ == "__main__":
    main()
