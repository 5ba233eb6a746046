#!/usr/bin/env python3
"""Writes the cat block sprites and the board's effect sprites as SVG.

    tools/cat_sprites.py [ASSETS_DIR]

Block "block_<type>_<length>" is <length> cells wide (100 per cell, 10 between
cells) and 100 high. Sprites/ holds the open-eyed cats; the atlases Cat1, Cat2
and Cat3 hold the same cats blinking, each with its own closed eyes. The five
plain kinds differ in pattern and ears as well as colour; kind 6 is the
electric cat. Only shapes that every SVG rasteriser draws are used (no clip
paths, masks or filters).
"""

import os
import sys

CELL = 100
GAP = 10
HEIGHT = 100
TOP = 22      # top edge of the body
BOTTOM = 96   # bottom edge of the body

KINDS = {
    1: dict(name="tabby", base="#F5A644", dark="#C7651A", light="#FFE6BF", line="#7A3A0C",
            iris="#3A2A1A", ears="pointed", pattern="stripes"),
    2: dict(name="blue", base="#95ABC4", dark="#5C7490", light="#E6EEF6", line="#33465C",
            iris="#2A3340", ears="round", pattern="dots"),
    3: dict(name="calico", base="#FFF3E0", dark="#E2863A", light="#FFFFFF", line="#8A6548",
            iris="#3A2A1A", ears="tufted", pattern="patches", patch2="#4B3B36"),
    4: dict(name="tuxedo", base="#3C3944", dark="#24222A", light="#F4F4F4", line="#141218",
            iris="#9ED93B", ears="tall", pattern="tuxedo"),
    5: dict(name="sweater", base="#EBA9CB", dark="#B65A8C", light="#FFE9F3", line="#7A2F5A",
            iris="#3A2430", ears="folded", pattern="zigzag"),
    6: dict(name="electric", base="#FFE04A", dark="#F29E00", light="#FFF7C2", line="#8A5600",
            iris="#1F4E8C", ears="spiky", pattern="bolts", glow="#7FE8FF"),
}

PINK = "#F59BB0"


def width(length):
    return CELL * length + GAP * (length - 1)


def head_x(length):
    return 50 if length == 1 else width(length) - 54


class Svg:
    def __init__(self, w, h):
        self.w, self.h, self.parts = w, h, []

    def add(self, text):
        self.parts.append(text)

    def text(self):
        body = "\n  ".join(self.parts)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n  {body}\n</svg>\n')


def ears(svg, k, hx):
    style, base, line = k["ears"], k["base"], k["line"]
    for side in (-1, 1):
        outer, inner = hx + side * 38, hx + side * 8
        if style in ("pointed", "tufted", "tall", "spiky"):
            tip_y = 0 if style == "tall" else 4
            tip_x = hx + side * (30 if style != "tall" else 26)
            svg.add(f'<path d="M{outer} {TOP + 14} L{tip_x} {tip_y} L{inner} {TOP + 6} Z" '
                    f'fill="{base}" stroke="{line}" stroke-width="4" stroke-linejoin="round"/>')
            svg.add(f'<path d="M{hx + side * 32} {TOP + 8} L{tip_x} {tip_y + 9} L{hx + side * 14} {TOP + 4} Z" '
                    f'fill="{PINK}"/>')
            if style == "tufted":
                svg.add(f'<path d="M{tip_x} {tip_y + 10} l{-side * 3} -9 M{tip_x + side * 4} {tip_y + 12} '
                        f'l{side * 2} -9" stroke="{line}" stroke-width="2.5" stroke-linecap="round"/>')
            if style == "spiky":
                svg.add(f'<path d="M{tip_x} {tip_y} l{side * 6} -4 l{-side * 2} 6" fill="none" '
                        f'stroke="{k["glow"]}" stroke-width="3" stroke-linecap="round"/>')
        elif style == "round":
            svg.add(f'<path d="M{outer} {TOP + 14} Q{hx + side * 42} -14 {inner} {TOP + 6} Z" '
                    f'fill="{base}" stroke="{line}" stroke-width="4" stroke-linejoin="round"/>')
            svg.add(f'<path d="M{hx + side * 32} {TOP + 8} Q{hx + side * 36} -2 {hx + side * 14} {TOP + 4} Z" '
                    f'fill="{PINK}"/>')
        else:  # folded: small flaps that droop forward
            svg.add(f'<path d="M{outer} {TOP + 12} Q{hx + side * 30} {TOP - 26} {inner} {TOP + 4} '
                    f'Q{hx + side * 30} {TOP - 2} {hx + side * 40} {TOP + 16} Z" '
                    f'fill="{k["dark"]}" stroke="{line}" stroke-width="4" stroke-linejoin="round"/>')


def tail(svg, k, length):
    if length == 1:
        return
    x0 = 6
    d = f"M{x0 + 22} {TOP + 26} C{x0 + 2} {TOP + 18} {x0 - 2} {TOP - 4} {x0 + 12} 6"
    svg.add(f'<path d="{d}" fill="none" stroke="{k["line"]}" stroke-width="17" stroke-linecap="round"/>')
    svg.add(f'<path d="{d}" fill="none" stroke="{k["base"]}" stroke-width="10" stroke-linecap="round"/>')
    if k["pattern"] == "tuxedo":
        svg.add(f'<circle cx="{x0 + 12}" cy="6.5" r="4.5" fill="{k["light"]}"/>')
    if k["pattern"] == "stripes":
        svg.add(f'<path d="M{x0 + 3} {TOP + 4} l9 -3 M{x0 + 4} {TOP - 8} l9 0" stroke="{k["dark"]}" '
                f'stroke-width="4" stroke-linecap="round"/>')


def body_rect(length):
    x0, x1 = 4, width(length) - 4
    rx = 40 if length == 1 else 34
    return x0, x1, rx


def body(svg, k, length, outline):
    x0, x1, rx = body_rect(length)
    if outline:
        if "glow" in k:
            svg.add(f'<rect x="{x0}" y="{TOP}" width="{x1 - x0}" height="{BOTTOM - TOP}" rx="{rx}" '
                    f'fill="none" stroke="{k["glow"]}" stroke-width="7" stroke-opacity="0.8"/>')
        svg.add(f'<rect x="{x0}" y="{TOP}" width="{x1 - x0}" height="{BOTTOM - TOP}" rx="{rx}" '
                f'fill="none" stroke="{k["line"]}" stroke-width="4"/>')
    else:
        svg.add(f'<rect x="{x0}" y="{TOP}" width="{x1 - x0}" height="{BOTTOM - TOP}" rx="{rx}" '
                f'fill="{k["base"]}"/>')
        # A soft light belly along the bottom.
        svg.add(f'<rect x="{x0 + 14}" y="{BOTTOM - 22}" width="{x1 - x0 - 28}" height="18" rx="9" '
                f'fill="{k["light"]}" fill-opacity="0.55"/>')


def bolt(cx, cy, s):
    pts = [(-3, -12), (5, -12), (1, -3), (7, -3), (-5, 13), (-1, 2), (-7, 2)]
    return " ".join(f"{cx + x * s:.1f},{cy + y * s:.1f}" for x, y in pts)


def pattern(svg, k, length):
    hx = head_x(length)
    x0 = body_rect(length)[0]
    kind = k["pattern"]
    dark = k["dark"]
    if kind == "stripes":
        for dx in (-11, 0, 11):
            svg.add(f'<path d="M{hx + dx} {TOP + 3} L{hx + dx * 0.8:.1f} {TOP + 15}" stroke="{dark}" '
                    f'stroke-width="5" stroke-linecap="round"/>')
        for x in range(x0 + 26, hx - 44, 21):
            svg.add(f'<path d="M{x} {TOP + 3} Q{x - 6} {TOP + 20} {x - 2} {TOP + 38}" fill="none" '
                    f'stroke="{dark}" stroke-width="7" stroke-linecap="round"/>')
    elif kind == "dots":
        for (dx, dy, r) in ((-16, 9, 4), (0, 5, 4.5), (15, 10, 3.5)):
            svg.add(f'<circle cx="{hx + dx}" cy="{TOP + dy}" r="{r}" fill="{dark}"/>')
        row = 0
        for x in range(x0 + 26, hx - 40, 23):
            y = 42 if row % 2 == 0 else 64
            svg.add(f'<circle cx="{x}" cy="{y}" r="7" fill="{dark}"/>')
            row += 1
    elif kind == "patches":
        svg.add(f'<ellipse cx="{hx + 20}" cy="{TOP + 12}" rx="17" ry="11" fill="{dark}"/>')
        svg.add(f'<ellipse cx="{hx - 24}" cy="{TOP + 16}" rx="11" ry="9" fill="{k["patch2"]}"/>')
        colours = (dark, k["patch2"])
        for i, x in enumerate(range(x0 + 34, hx - 46, 44)):
            svg.add(f'<ellipse cx="{x}" cy="{48 + (8 if i % 2 else -4)}" rx="20" ry="15" '
                    f'fill="{colours[i % 2]}"/>')
    elif kind == "tuxedo":
        svg.add(f'<ellipse cx="{hx}" cy="{BOTTOM - 8}" rx="24" ry="13" fill="{k["light"]}"/>')
        svg.add(f'<ellipse cx="{hx}" cy="71" rx="17" ry="10" fill="{k["light"]}"/>')
        svg.add(f'<path d="M{hx - 5} {TOP + 2} L{hx} {TOP + 18} L{hx + 5} {TOP + 2} Z" fill="{k["light"]}"/>')
    elif kind == "zigzag":
        svg.add(f'<path d="M{hx - 7} {TOP + 9} a4 4 0 0 1 7 -3 a4 4 0 0 1 7 3 l-7 8 Z" fill="{dark}"/>')
        if hx - 40 > x0 + 26:
            pts = []
            up = True
            for x in range(x0 + 20, hx - 38, 12):
                pts.append(f"{x},{44 if up else 58}")
                up = not up
            svg.add(f'<polyline points="{" ".join(pts)}" fill="none" stroke="{dark}" stroke-width="6" '
                    f'stroke-linejoin="round" stroke-linecap="round"/>')
            svg.add(f'<path d="M{x0 + 20} {TOP + 8} H{hx - 40} M{x0 + 20} 70 H{hx - 40}" '
                    f'stroke="{k["light"]}" stroke-width="4" stroke-linecap="round"/>')
    elif kind == "bolts":
        svg.add(f'<polygon points="{bolt(hx, TOP + 9, 0.75)}" fill="#3FA9F5" stroke="#FFFFFF" '
                f'stroke-width="1.5" stroke-linejoin="round"/>')
        for x in range(x0 + 34, hx - 40, 36):
            svg.add(f'<polygon points="{bolt(x, 56, 1.6)}" fill="#3FA9F5" stroke="#FFFFFF" '
                    f'stroke-width="2" stroke-linejoin="round"/>')


def paws(svg, k, length):
    hx = head_x(length)
    light = "#FFFFFF" if k["pattern"] == "tuxedo" else k["light"]
    xs = [hx - 20, hx + 20]
    if length > 1:
        x0, _, _ = body_rect(length)
        xs += [x0 + 30, x0 + 54]
    for x in xs:
        svg.add(f'<ellipse cx="{x}" cy="{BOTTOM - 2}" rx="11" ry="6" fill="{light}" '
                f'stroke="{k["line"]}" stroke-width="3"/>')


def eyes(svg, k, hx, blink):
    line = k["line"] if k["pattern"] != "tuxedo" else "#F4F4F4"
    for side in (-1, 1):
        ex, ey = hx + side * 18, 54
        if blink == 0:
            svg.add(f'<ellipse cx="{ex}" cy="{ey}" rx="9" ry="10.5" fill="#FFFFFF" stroke="{k["line"]}" '
                    f'stroke-width="2"/>')
            svg.add(f'<ellipse cx="{ex + side}" cy="{ey + 1}" rx="6.5" ry="8.5" fill="{k["iris"]}"/>')
            svg.add(f'<ellipse cx="{ex + side}" cy="{ey + 1}" rx="2.6" ry="6" fill="#111111"/>')
            svg.add(f'<circle cx="{ex + 3}" cy="{ey - 3}" r="2.6" fill="#FFFFFF"/>')
        elif blink == 1:  # content: closed and curved down
            svg.add(f'<path d="M{ex - 9} {ey} Q{ex} {ey + 9} {ex + 9} {ey}" fill="none" stroke="{line}" '
                    f'stroke-width="3.5" stroke-linecap="round"/>')
        elif blink == 2:  # happy: closed and curved up
            svg.add(f'<path d="M{ex - 9} {ey + 4} Q{ex} {ey - 7} {ex + 9} {ey + 4}" fill="none" '
                    f'stroke="{line}" stroke-width="3.5" stroke-linecap="round"/>')
        else:  # sleepy: a flat lid with lashes
            svg.add(f'<path d="M{ex - 9} {ey + 1} H{ex + 9} M{ex - 5} {ey + 1} l-2 5 M{ex + 5} {ey + 1} '
                    f'l2 5 M{ex} {ey + 1} v5" fill="none" stroke="{line}" stroke-width="3" '
                    f'stroke-linecap="round"/>')


def face(svg, k, length, blink):
    hx = head_x(length)
    line = k["line"] if k["pattern"] != "tuxedo" else "#2A2A2A"
    svg.add(f'<ellipse cx="{hx - 27}" cy="70" rx="7" ry="4.5" fill="{PINK}" fill-opacity="0.7"/>')
    svg.add(f'<ellipse cx="{hx + 27}" cy="70" rx="7" ry="4.5" fill="{PINK}" fill-opacity="0.7"/>')
    eyes(svg, k, hx, blink)
    svg.add(f'<path d="M{hx - 4} 64 H{hx + 4} L{hx} 68.5 Z" fill="#E86A86" stroke="{line}" '
            f'stroke-width="1.5" stroke-linejoin="round"/>')
    svg.add(f'<path d="M{hx - 8} 71 Q{hx - 4} 77 {hx} 70 Q{hx + 4} 77 {hx + 8} 71" fill="none" '
            f'stroke="{line}" stroke-width="2.5" stroke-linecap="round"/>')
    whisker = "#FFFFFF" if k["pattern"] == "tuxedo" else k["line"]
    for side in (-1, 1):
        a, b = hx + side * 22, hx + side * 40
        svg.add(f'<path d="M{a} 66 L{b} 63 M{a} 70 L{b} 71" stroke="{whisker}" stroke-width="1.8" '
                f'stroke-linecap="round" stroke-opacity="0.8"/>')


def cat(kind, length, blink):
    k = KINDS[kind]
    svg = Svg(width(length), HEIGHT)
    svg.add(f"<!-- {k['name']} cat, {length} cell(s) -->")
    tail(svg, k, length)
    ears(svg, k, head_x(length))
    body(svg, k, length, outline=False)
    pattern(svg, k, length)
    body(svg, k, length, outline=True)
    paws(svg, k, length)
    face(svg, k, length, blink)
    return svg.text()


def gem_shape(cx, cy, s):
    """A cut gem centred at (cx, cy), s pixels wide."""
    h = s * 0.85
    top, mid, bot = cy - h * 0.45, cy - h * 0.12, cy + h * 0.55
    l, r = cx - s / 2, cx + s / 2
    tl, tr = cx - s * 0.28, cx + s * 0.28
    out = [f'<polygon points="{tl:.1f},{top:.1f} {tr:.1f},{top:.1f} {r:.1f},{mid:.1f} {cx:.1f},{bot:.1f} '
           f'{l:.1f},{mid:.1f}" fill="#37C8F0" stroke="#1466A8" stroke-width="{max(1.5, s / 20):.1f}" '
           f'stroke-linejoin="round"/>',
           f'<polygon points="{tl:.1f},{top:.1f} {tr:.1f},{top:.1f} {cx + s * 0.16:.1f},{mid:.1f} '
           f'{cx - s * 0.16:.1f},{mid:.1f}" fill="#A8EEFF"/>',
           f'<polygon points="{cx - s * 0.16:.1f},{mid:.1f} {cx + s * 0.16:.1f},{mid:.1f} {cx:.1f},{bot:.1f}" '
           f'fill="#6FDCFA"/>',
           f'<polygon points="{l:.1f},{mid:.1f} {cx - s * 0.16:.1f},{mid:.1f} {cx:.1f},{bot:.1f}" '
           f'fill="#1E9BDB"/>']
    return out


def sparkle(cx, cy, r, colour="#FFFFFF"):
    return (f'<path d="M{cx} {cy - r} Q{cx} {cy} {cx + r} {cy} Q{cx} {cy} {cx} {cy + r} '
            f'Q{cx} {cy} {cx - r} {cy} Q{cx} {cy} {cx} {cy - r} Z" fill="{colour}" '
            f'stroke="#FFD84A" stroke-width="1"/>')


def gem_block(length):
    svg = Svg(width(length), HEIGHT)
    svg.add(f"<!-- the gem a {length}-cell cat carries -->")
    if length == 1:
        cx, cy, s = 78, 78, 30
    else:
        cx, cy, s = (4 + 30 + head_x(length) - 40) / 2, 56, 40
    svg.add(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{s * 0.72:.1f}" fill="#FFFFFF" fill-opacity="0.55"/>')
    for part in gem_shape(cx, cy, s):
        svg.add(part)
    svg.add(sparkle(round(cx - s * 0.55), round(cy - s * 0.5), 6))
    svg.add(sparkle(round(cx + s * 0.6), round(cy - s * 0.15), 4))
    return svg.text()


def gem():
    svg = Svg(64, 64)
    svg.add("<!-- a gem -->")
    for part in gem_shape(32, 34, 56):
        svg.add(part)
    svg.add(sparkle(50, 12, 7))
    return svg.text()


def lightning():
    svg = Svg(200, 48)
    svg.add("<!-- an electric arc, stretched from one block to another -->")
    pts = "0,24 22,14 40,30 62,10 84,34 104,12 126,32 146,14 166,30 184,16 200,24"
    svg.add(f'<polyline points="{pts}" fill="none" stroke="#7FE8FF" stroke-opacity="0.6" '
            f'stroke-width="14" stroke-linejoin="round" stroke-linecap="round"/>')
    svg.add(f'<polyline points="{pts}" fill="none" stroke="#3FA9F5" stroke-width="7" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')
    svg.add(f'<polyline points="{pts}" fill="none" stroke="#FFFFFF" stroke-width="3" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')
    return svg.text()


def frame():
    svg = Svg(100, 100)
    svg.add("<!-- a glowing frame, drawn nine-sliced around a struck block -->")
    svg.add('<rect x="5" y="5" width="90" height="90" rx="24" fill="none" stroke="#FFF36B" '
            'stroke-opacity="0.6" stroke-width="10"/>')
    svg.add('<rect x="5" y="5" width="90" height="90" rx="24" fill="none" stroke="#FFFFFF" '
            'stroke-width="4"/>')
    return svg.text()


def sparkle_sprite():
    svg = Svg(32, 32)
    svg.add("<!-- one sparkle of a gem's glitter -->")
    svg.add('<path d="M16 1 Q16 16 31 16 Q16 16 16 31 Q16 16 1 16 Q16 16 16 1 Z" fill="#FFFFFF"/>')
    svg.add('<circle cx="16" cy="16" r="3.5" fill="#FFF6B0"/>')
    return svg.text()


def board_cells():
    w, h = 8 * CELL + 7 * GAP, 10 * CELL + 9 * GAP
    svg = Svg(w, h)
    svg.add("<!-- the 80 cell slots of the board -->")
    for y in range(10):
        for x in range(8):
            svg.add(f'<rect x="{x * (CELL + GAP) + 3}" y="{y * (CELL + GAP) + 3}" width="{CELL - 6}" '
                    f'height="{CELL - 6}" rx="18" fill="#FFFFFF" fill-opacity="0.10"/>')
    return svg.text()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    for kind in KINDS:
        for length in range(1, 5):
            name = f"block_{kind}_{length}.svg"
            write(os.path.join(assets, "Sprites", name), cat(kind, length, 0))
            for atlas in (1, 2, 3):
                write(os.path.join(assets, f"Cat{atlas}", name), cat(kind, length, atlas))
    for length in range(1, 5):
        write(os.path.join(assets, "Sprites", f"gem_block_{length}.svg"), gem_block(length))
    write(os.path.join(assets, "Sprites", "gem.svg"), gem())
    write(os.path.join(assets, "Sprites", "lightning.svg"), lightning())
    write(os.path.join(assets, "Sprites", "frame.svg"), frame())
    write(os.path.join(assets, "Sprites", "board_cells.svg"), board_cells())
    write(os.path.join(assets, "Sprites", "sparkle.svg"), sparkle_sprite())


if __name__ == "__main__":
    main()
