#!/usr/bin/env python3
"""Writes the scenery and music of the game scenes: data/templates/art/*.json (skies, parallax
layers, textured ground, signs, props, weather and lights of each location, the laboratories'
walls, the music objects), and puts one root object per template into world.json, labs.json,
labs2.json and Menu.json (only if the scene does not hold it yet; the rest of the scene is left
as it is). Silhouettes are drawn from seeded generators, so the output is the same every run.

Run from the repository root: python3 scripts/gen_world_art.py
"""
import json
import math
import os
import random

ART = "data/templates/art"

# --- shapes -----------------------------------------------------------------------------

def r3(v):
    return round(v, 3)


def rect(x, y, w, h, color, alpha=1.0, rot=0):
    s = {"type": "rect", "offset": [r3(x), r3(y)], "size": [r3(w), r3(h)], "color": color}
    if alpha != 1.0:
        s["alpha"] = alpha
    if rot:
        s["rotation"] = rot
    return s


def poly(points, color, alpha=1.0):
    s = {"type": "polygon", "points": [[r3(x), r3(y)] for x, y in points], "color": color}
    if alpha != 1.0:
        s["alpha"] = alpha
    return s


def circle(x, y, radius, color, alpha=1.0, segments=None):
    s = {"type": "circle", "offset": [r3(x), r3(y)], "radius": r3(radius), "color": color}
    if alpha != 1.0:
        s["alpha"] = alpha
    if segments:
        s["segments"] = segments
    return s


def line(points, thickness, color, alpha=1.0):
    s = {"type": "line", "points": [[r3(x), r3(y)] for x, y in points], "thickness": thickness, "color": color}
    if alpha != 1.0:
        s["alpha"] = alpha
    return s


def obj(name, components, position=None, children=None):
    o = {"name": name}
    if position is not None:
        o["position"] = [r3(position[0]), r3(position[1])]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(shapes, layer, order=0):
    return {"type": "ShapeSprite", "shapes": shapes, "sortingLayer": layer, "order": order}


def layer(shapes, factor, repeat, region, layer_no, order=0, scroll=0.0, fade=8.0):
    c = {"type": "ParallaxLayer", "shapes": shapes, "factor": factor, "repeat": repeat, "region": region,
         "fade": fade, "sortingLayer": layer_no, "order": order}
    if scroll:
        c["scroll"] = scroll
    return c


def tiled(tile, size, offset, tint, layer_no, order, tile_size=1.6, seed=0):
    return {"type": "TiledSprite", "tile": tile, "seed": seed, "size": [r3(size[0]), r3(size[1])],
            "offset": [r3(offset[0]), r3(offset[1])], "tileSize": tile_size, "tint": tint,
            "sortingLayer": layer_no, "order": order}


def text(s, size, color, offset=(0, 0), layer_no=0, order=5):
    return {"type": "WorldText", "text": s, "size": size, "color": color, "offset": list(offset),
            "sortingLayer": layer_no, "order": order}


def motes(count, cell, drift, size, color, sway=0.3, rate=0.8, twinkle=0.0, span=(0, 0), layer_no=4):
    return {"type": "AmbientMotes", "count": count, "cell": list(cell), "drift": list(drift), "sway": sway,
            "swayRate": rate, "size": size, "twinkle": twinkle, "color": color, "span": list(span),
            "sortingLayer": layer_no}


def sky(top, bottom, horizon, region, fade=8.0):
    # Below the ground's top the ground covers the view, so the sky stops there.
    return {"type": "SkyGradient", "top": top, "bottom": bottom, "horizon": horizon, "floor": -0.5,
            "region": region, "fade": fade, "sortingLayer": -20}


def light(radius, color, intensity=1.0):
    return {"type": "Light2D", "kind": "point", "radius": radius, "color": color, "intensity": intensity}


# --- signs ------------------------------------------------------------------------------

def text_width(s, size):
    return len(s) * size * 0.62


def board(name, x, words, width, color="#d9cfb4", ink="#2b2a24", height=0.7, post="#4b3b28", y=1.9,
          size=0.34, lines=None):
    """A signboard on a post with its words; `lines` adds smaller lines under the first."""
    rows = [words] + (lines or [])
    width = max([width, text_width(words, size) + 0.4] + [text_width(l, size * 0.7) + 0.4 for l in lines or []])
    h = max(height, 0.12 + 0.5 * len(rows) * size * 1.6)
    shapes = [rect(0, y / 2, 0.12, y, post), rect(0, y + h / 2 - 0.1, width + 0.14, h + 0.14, "#1e1c18"),
              rect(0, y + h / 2 - 0.1, width, h, color)]
    comps = [sprite(shapes, 0, 3)]
    children = []
    top = y + h - 0.1 - 0.08
    for i, row in enumerate(rows):
        s = size if i == 0 else size * 0.7
        top -= s * 0.85
        children.append(obj(f"Line{i}", [text(row, s, ink, (0, r3(top)), 0, 4)]))
        top -= s * 0.35
    return obj(name, comps, (x, 0), children)


def trefoil(cx, cy, r, color="#1a1a1a", back="#e8c020"):
    """The radiation sign: a yellow disc with three black blades and a hub."""
    shapes = [circle(cx, cy, r, back, segments=32)]
    for k in range(3):
        a0 = math.radians(90 + k * 120 - 30)
        a1 = math.radians(90 + k * 120 + 30)
        pts = [(cx + math.cos(a0) * r * 0.25, cy + math.sin(a0) * r * 0.25)]
        for j in range(7):
            a = a0 + (a1 - a0) * j / 6
            pts.append((cx + math.cos(a) * r * 0.85, cy + math.sin(a) * r * 0.85))
        pts.append((cx + math.cos(a1) * r * 0.25, cy + math.sin(a1) * r * 0.25))
        shapes.append(poly(pts, color))
    shapes.append(circle(cx, cy, r * 0.15, color, segments=16))
    return shapes


def hazard_sign(name, x, words, y=1.6):
    shapes = [rect(0, y / 2, 0.1, y, "#3a3a3a"), rect(0, y + 0.5, 1.6, 1.5, "#1a1a1a"), rect(0, y + 0.5, 1.5, 1.4, "#e8c020")]
    shapes += trefoil(0, y + 0.72, 0.42)
    return obj(name, [sprite(shapes, 0, 3)], (x, 0),
               [obj("Words", [text(words, 0.22, "#1a1a1a", (0, r3(y + 0.0)), 0, 4)])])


# --- silhouettes ------------------------------------------------------------------------

def ridge(rng, width, base, lo, hi, step, color, jag=0.0):
    pts = [(0, base)]
    x = 0.0
    while x < width:
        h = rng.uniform(lo, hi)
        pts.append((x, h))
        if jag:
            pts.append((x + step * 0.5, h + rng.uniform(-jag, jag * 2)))
        x += step
    pts.append((width, pts[1][1]))  # meets its own start when repeated
    pts.append((width, base))
    return poly(pts, color)


def dead_tree(x, y, h, color, rng):
    shapes = [poly([(x - 0.12 * h / 3, y), (x + 0.12 * h / 3, y), (x + 0.04, y + h), (x - 0.04, y + h)], color)]
    for k in range(3):
        by = y + h * (0.45 + 0.17 * k)
        side = 1 if k % 2 == 0 else -1
        shapes.append(line([(x, by), (x + side * h * 0.22, by + h * 0.18), (x + side * h * 0.3, by + h * 0.3)],
                           0.05 * h / 3 + 0.03, color))
    return shapes


def pine(x, y, h, color):
    shapes = [rect(x, y + h * 0.1, h * 0.06, h * 0.2, color)]
    for k in range(4):
        w = h * (0.36 - k * 0.07)
        b = y + h * (0.15 + k * 0.2)
        shapes.append(poly([(x - w, b), (x + w, b), (x, b + h * 0.35)], color))
    return shapes


def round_tree(x, y, h, color, rng):
    shapes = [rect(x, y + h * 0.3, h * 0.07, h * 0.6, color)]
    for k in range(3):
        shapes.append(circle(x + rng.uniform(-0.25, 0.25) * h, y + h * rng.uniform(0.65, 0.85), h * rng.uniform(0.22, 0.3), color))
    return shapes


def house(x, y, w, h, color, broken=False, window=None):
    shapes = [rect(x, y + h / 2, w, h, color)]
    roof = [(x - w / 2 - 0.2, y + h), (x + w / 2 + 0.2, y + h), (x, y + h + w * 0.45)]
    if broken:
        roof = [(x - w / 2 - 0.2, y + h), (x + w * 0.1, y + h), (x - w * 0.15, y + h + w * 0.3)]
    shapes.append(poly(roof, color))
    if window:
        for k in (-1, 1):
            shapes.append(rect(x + k * w * 0.22, y + h * 0.55, w * 0.16, h * 0.22, window))
    return shapes


def pylon(x, y, h, color):
    t = 0.06
    return [line([(x - h * 0.18, y), (x, y + h), (x + h * 0.18, y)], t, color),
            line([(x - h * 0.12, y + h * 0.35), (x + h * 0.12, y + h * 0.35)], t, color),
            line([(x - h * 0.28, y + h * 0.8), (x + h * 0.28, y + h * 0.8)], t, color),
            line([(x - h * 0.1, y + h * 0.35), (x + h * 0.08, y + h * 0.62), (x - h * 0.06, y + h * 0.8)], t * 0.7, color)]


def factory(x, y, w, h, color, rng, chimneys=2):
    shapes = [rect(x, y + h / 2, w, h, color)]
    for k in range(chimneys):
        cx = x - w / 2 + w * (k + 1) / (chimneys + 1)
        ch = h * rng.uniform(1.4, 2.2)
        shapes.append(poly([(cx - 0.35, y + h), (cx + 0.35, y + h), (cx + 0.22, y + ch), (cx - 0.22, y + ch)], color))
    # saw-tooth roof
    n = int(w // 2)
    for k in range(n):
        x0 = x - w / 2 + k * w / n
        shapes.append(poly([(x0, y + h), (x0 + w / n, y + h), (x0 + w / n, y + h + 0.7)], color))
    return shapes


def windows_grid(x, y, w, h, cols, rows, color, rng, broken_color=None):
    shapes = []
    for i in range(cols):
        for j in range(rows):
            if rng.random() < 0.15:
                continue
            c = broken_color if broken_color and rng.random() < 0.3 else color
            shapes.append(rect(x - w / 2 + (i + 0.5) * w / cols, y + (j + 0.5) * h / rows, w / cols * 0.5, h / rows * 0.5, c))
    return shapes


def car_wreck(x, y, color, rng, s=1.0):
    return [poly([(x - 1.6 * s, y), (x + 1.6 * s, y), (x + 1.5 * s, y + 0.6 * s), (x + 0.8 * s, y + 0.7 * s),
                  (x + 0.4 * s, y + 1.2 * s), (x - 0.9 * s, y + 1.2 * s), (x - 1.3 * s, y + 0.7 * s), (x - 1.6 * s, y + 0.6 * s)], color),
            circle(x - 1.0 * s, y + 0.05, 0.35 * s, color), circle(x + 1.0 * s, y + 0.05, 0.35 * s, color)]


# --- the locations of the open world ----------------------------------------------------

LOC = {
    # name: (x0, x1, sky top, sky bottom, far, mid, near, ground body tile, tint, top tile, tint)
    "Bolota": (0, 120), "Kordon": (120, 240), "Svalka": (240, 360), "Dolina": (360, 480), "Agroprom": (480, 600),
}


def scenery(reg, sky_comp, far, mid, near, near_repeat):
    """The backdrop of a place: its sky, then far, middle and near layers, slower the farther."""
    return [obj("Sky", [sky_comp]),
            obj("Far", [layer(far, [0.1, 0.1], 60, reg, -14)]),
            obj("Mid", [layer(mid, [0.35, 0.3], 48, reg, -12)]),
            obj("Near", [layer(near, [0.65, 0.6], near_repeat, reg, -10)])]


def ground(x0, x1, body, body_tint, top, top_tint, seed):
    w = x1 - x0
    cx = (x0 + x1) / 2
    return [
        obj("Soil", [tiled(body, (w, 5.6), (cx, -3.2), body_tint, 1, 1, 1.6, seed)]),
        obj("Top", [tiled(top, (w, 0.42), (cx, -0.21), top_tint, 1, 2, 1.6, seed + 1)]),
        obj("Edge", [sprite([rect(cx, -0.44, w, 0.06, "#000000", 0.25)], 1, 3)]),
    ]


def bolota():
    x0, x1 = LOC["Bolota"]
    reg = [x0 - 60, x1]  # the first place: its sky also fills the view past the world's west end
    rng = random.Random(11)
    far = [ridge(rng, 60, -2, 1.0, 1.8, 1.5, "#7f8d80")]
    for k in range(6):
        far += dead_tree(rng.uniform(2, 58), 0.8, rng.uniform(2.5, 4), "#74827a", rng)
    far.append(rect(40, 3.2, 0.3, 4.8, "#74827a"))  # a distant water tower
    far.append(poly([(38.8, 5.6), (41.2, 5.6), (40.8, 6.6), (39.2, 6.6)], "#74827a"))
    mid = [ridge(rng, 48, -2, 0.2, 0.8, 3, "#56644f")]
    for k in range(5):
        mid += dead_tree(rng.uniform(1, 47), 0.3, rng.uniform(3, 5.5), "#48543f", rng)
    mid += [rect(24, 1.6, 0.15, 2.4, "#48543f"), rect(27, 1.6, 0.15, 2.4, "#48543f"),
            rect(25.5, 3.4, 4.2, 1.8, "#48543f"), poly([(23, 4.3), (28, 4.3), (25.5, 5.6)], "#48543f"),
            rect(25.5, 3.4, 0.7, 0.8, "#2e3628")]  # a hut on stilts
    near = []
    for k in range(14):
        bx = rng.uniform(0, 36)
        for j in range(5):
            h = rng.uniform(1.2, 2.4)
            near.append(line([(bx + j * 0.12, -0.4), (bx + j * 0.12 + rng.uniform(-0.2, 0.2), h)], 0.06, "#2e3a22"))
        near.append(rect(bx + 0.25, 2.0, 0.1, 0.35, "#4a3320"))  # a cattail
    fog = [circle(rng.uniform(0, 40), rng.uniform(0.2, 1.2), rng.uniform(1.5, 3.0), "#c8d4c4", 0.10, 24) for _ in range(12)]
    children = [
        *scenery(reg, sky("#46585e", "#a9b7a2", 3.0, reg), far, mid, near, 36),
        obj("Fog", [layer(fog, [0.9, 1.0], 40, reg, -2, 0, 0.35)]),
        obj("FogFront", [layer(fog[:6], [1.1, 1.0], 40, reg, 8, 0, -0.25)]),
        obj("Midges", [motes(26, (20, 3), (0.15, 0.0), 0.05, "#20241a", 0.4, 2.5, 0.6, (x0, x1))], (0, 0.3)),
        obj("Spores", [motes(18, (24, 6), (0.2, 0.08), 0.08, "#dfe8b0", 0.5, 0.6, 0.8, (x0, x1))], (0, 0.5)),
        board("SignSwamp", 36.5, "ОСТОРОЖНО!", 2.2, "#c9b458", lines=["Топь. Обходи по мосткам"]),
        board("SignCS", 16.5, "Чистое Небо", 2.4, "#9fb7c9", lines=["база группировки"]),
        obj("Campfire", [sprite([rect(-0.35, 0.08, 0.9, 0.14, "#3a2818", 0, 20), rect(0.35, 0.08, 0.9, 0.14, "#3a2818", 0, -20),
                                  poly([(-0.3, 0.12), (0.3, 0.12), (0.05, 0.8)], "#e07020"),
                                  poly([(-0.15, 0.12), (0.18, 0.12), (0.0, 0.55)], "#f8d040")], 0, 6),
                          light(5, "#ff9a40", 1.1)], (19.5, 0),
            [obj("Sparks", [motes(10, (0.6, 2.2), (0.0, 0.7), 0.05, "#ffb050", 0.15, 3.0, 0.7, (19.2, 19.8), 6)], (-0.3, 0.3))]),
    ]
    children.append(signpost_words("Bolota"))
    return obj("ArtBolota", [], None, ground(x0, x1, "moss", "#d8d8d0", "grass", "#a8b890", 1) + children)


def kordon():
    x0, x1 = LOC["Kordon"]
    reg = [x0, x1]
    rng = random.Random(22)
    far = [ridge(rng, 60, -2, 0.8, 2.6, 6, "#8394a6")]
    for k in range(3):
        far += pylon(5 + k * 20, 1.0, 4.5, "#76879a")
    far.append(line([(1.2, 4.6), (10, 4.0), (25, 4.6), (40, 4.0), (60, 4.6)], 0.03, "#76879a"))
    for k in range(3):  # birds
        bx, by = rng.uniform(5, 55), rng.uniform(6, 8)
        far.append(line([(bx - 0.3, by + 0.12), (bx, by), (bx + 0.3, by + 0.12)], 0.04, "#3a4450"))
    mid = [ridge(rng, 48, -2, 0.3, 0.9, 4, "#62705a")]
    for k in range(4):
        mid += house(4 + k * 12 + rng.uniform(-2, 2), 0.5, rng.uniform(2.5, 3.5), rng.uniform(1.8, 2.4), "#4c5546",
                     broken=k % 2 == 1, window="#2f352c")
        mid += round_tree(10 + k * 12, 0.4, rng.uniform(3, 4.5), "#44513c", rng)
    near = []
    for k in range(8):  # a collapsed fence
        fx = k * 4 + rng.uniform(0, 1)
        near.append(rect(fx, 0.5, 0.12, 1.6, "#3a3a30", 1, rng.uniform(-12, 12)))
        near.append(rect(fx + 2, 1.0, 4.0, 0.1, "#3a3a30", 1, rng.uniform(-6, 6)))
    for k in range(4):
        near.append(circle(rng.uniform(0, 32), 0.2, rng.uniform(0.8, 1.4), "#34422c", 1, 20))
    poles = []
    for k in range(6):  # telegraph poles along the road, with sagging wires
        px = x0 + 8 + k * 20
        poles += [rect(px, 2.6, 0.16, 5.2, "#4a3a28"), rect(px, 4.9, 1.4, 0.1, "#4a3a28")]
        if k < 5:
            poles += [line([(px - 0.6, 4.95), (px + 10, 4.3), (px + 19.4, 4.95)], 0.025, "#2a2a2a"),
                      line([(px + 0.6, 4.95), (px + 10.6, 4.4), (px + 20.6, 4.95)], 0.025, "#2a2a2a")]
    children = [
        *scenery(reg, sky("#4d6f8e", "#c9c6b2", 3.0, reg), far, mid, near, 32),
        obj("Poles", [sprite(poles, -2, 5)]),
        obj("Fluff", [motes(16, (24, 6), (0.35, 0.05), 0.07, "#f4f1e0", 0.5, 0.7, 0.3, (x0, x1))], (0, 0.5)),
        board("SignStop", 176, "СТОЙ! ЗАПРЕТНАЯ ЗОНА", 3.6, "#e6e0d0", "#a01818", lines=["Проход только по пропускам"]),
        board("SignKpp", 144.5, "КПП", 1.2, "#d0d8c0", "#1e3a1e", y=2.4),
        board("SignVillage", 132, "Деревня новичков →", 3.0, "#d9cfb4"),
        obj("HutLamp", [light(6, "#ffd890", 0.9)], (150, 3.0)),
    ]
    children.append(signpost_words("Kordon"))
    return obj("ArtKordon", [], None, ground(x0, x1, "soil", "#e0d8cc", "grass", "#d0d0b0", 2) + children)


def svalka():
    x0, x1 = LOC["Svalka"]
    reg = [x0, x1]
    rng = random.Random(33)
    far = [ridge(rng, 60, -2, 1.0, 3.0, 2.5, "#9a8470", 0.8)]
    far += [line([(20, 1), (20, 8), (32, 8.5)], 0.18, "#8a7462"), line([(20, 7.2), (24, 8.2)], 0.08, "#8a7462"),
            line([(31, 8.5), (31, 5.8)], 0.03, "#8a7462"), rect(31, 5.6, 0.6, 0.4, "#8a7462")]  # a crane
    mid = [ridge(rng, 48, -2, 0.3, 1.4, 2.0, "#6e5a48", 0.5)]
    for k in range(6):
        mid += car_wreck(rng.uniform(2, 46), rng.uniform(0.6, 1.4), "#5a4838", rng, rng.uniform(0.8, 1.2))
    mid += [rect(30, 1.9, 7, 2.2, "#584636"), rect(28, 2.3, 5, 0.6, "#3a2e24")]  # a burnt bus
    for k in range(5):
        mid += [rect(rng.uniform(0, 48), rng.uniform(1, 2.5), rng.uniform(2, 4), 0.25, "#5a4838", 1, rng.uniform(-40, 40))]
    near = []
    for k in range(6):
        bx = rng.uniform(0, 30)
        near += [rect(bx, 0.6, 0.8, 1.2, "#3e3226"), rect(bx, 1.15, 0.86, 0.08, "#2a221a"), rect(bx, 0.4, 0.86, 0.08, "#2a221a")]
    for k in range(4):
        near.append(rect(rng.uniform(0, 30), rng.uniform(0.5, 2.0), rng.uniform(2, 4), 0.18, "#33281e", 1, rng.uniform(-50, 50)))
    barrels = []
    for k, bx in enumerate([258.2, 259.1, 307.5, 327.0, 327.9, 350.0]):
        barrels += [rect(bx - x0, 0.45, 0.8, 0.9, "#a88a20"), rect(bx - x0, 0.75, 0.84, 0.06, "#6a5a18"),
                    rect(bx - x0, 0.2, 0.84, 0.06, "#6a5a18")]
        barrels += trefoil(bx - x0, 0.48, 0.18, "#1a1a1a", "#d8b828")
    children = [
        *scenery(reg, sky("#5c4a3a", "#cfa978", 3.5, reg), far, mid, near, 32),
        obj("Barrels", [sprite(barrels, -1, 8)], (x0, 0)),
        obj("Dust", [motes(40, (20, 7), (1.4, 0.1), 0.06, "#b89a70", 0.6, 1.0, 0.2, (x0, x1), 7)], (0, 0.2)),
        hazard_sign("SignRadiation", 256, "РАДИАЦИЯ"),
        board("SignDump", 312, "ВЪЕЗД ЗАПРЕЩЁН", 2.8, "#c8c0b0", "#8a1a1a", lines=["Свалка радиоактивных отходов"]),
        hazard_sign("SignRadiation2", 336.5, "ОПАСНО"),
    ]
    children.append(signpost_words("Svalka"))
    return obj("ArtSvalka", [], None, ground(x0, x1, "soil", "#b8a898", "asphalt", "#c0b0a0", 3) + children)


def dolina():
    x0, x1 = LOC["Dolina"]
    reg = [x0, x1]
    rng = random.Random(44)
    far = [ridge(rng, 60, -2, 2.0, 5.0, 3.0, "#4a4a5c", 1.2)]
    mid = [ridge(rng, 48, -2, 0.4, 1.5, 4, "#30343c")]
    for k in range(14):
        mid += pine(rng.uniform(0, 48), 0.5, rng.uniform(3, 5.5), "#262c30")
    near = []
    for k in range(6):
        near += pine(rng.uniform(0, 32), -0.4, rng.uniform(5, 8), "#161a1c")
    mist = [circle(rng.uniform(0, 40), rng.uniform(0.5, 2.5), rng.uniform(2.0, 3.5), "#9098a8", 0.09, 24) for _ in range(10)]
    stop = [rect(0, 1.2, 0.12, 2.4, "#3a3a3a"), rect(1.8, 1.2, 0.12, 2.4, "#3a3a3a"), rect(0.9, 2.45, 2.3, 0.15, "#3a3a3a"),
            rect(0.9, 1.5, 1.9, 1.2, "#586068", 0.6)]
    children = [
        *scenery(reg, sky("#262a38", "#6a6676", 4.0, reg), far, mid, near, 32),
        obj("Mist", [layer(mist, [0.9, 1.0], 40, reg, -2, 0, 0.2)]),
        obj("Ash", [motes(34, (20, 9), (0.1, -0.35), 0.06, "#a8a8b0", 0.5, 0.7, 0.3, (x0, x1), 7)], (0, 0)),
        board("SignFreedom", 392, "Свобода", 2.0, "#5a8a4a", "#f0f0e0", lines=["Зона свободна для всех"]),
        board("SignAnomalies", 447, "ОСТОРОЖНО! АНОМАЛИИ", 3.4, "#d9cfb4", "#8a1a1a"),
        obj("BusStop", [sprite(stop, -1, 9)], (411, 0), [obj("Name", [text("Остановка «Долина»", 0.17, "#d0d0c0", (0.9, 2.45), -1, 10)])]),
    ]
    children.append(signpost_words("Dolina"))
    return obj("ArtDolina", [], None, ground(x0, x1, "soil", "#8a8480", "moss", "#9a9a90", 4) + children)


def agroprom():
    x0, x1 = LOC["Agroprom"]
    reg = [x0, x1 + 60]  # the last place: its sky also fills the view past the east end
    rng = random.Random(55)
    far = [ridge(rng, 60, -2, 0.6, 1.4, 5, "#8a8e92")]
    far += factory(12, 1.0, 10, 2.5, "#7e8286", rng, 2) + factory(42, 1.0, 8, 3.0, "#7e8286", rng, 1)
    far += [rect(28, 3.0, 0.5, 4.0, "#7e8286"), rect(28, 5.4, 2.4, 1.2, "#7e8286")]  # water tower
    far += [poly([(52, 1), (57, 1), (56, 5.5), (53, 5.5)], "#84888c")]  # cooling tower
    mid = []
    for k, bx in enumerate([8, 30]):
        w, h = rng.uniform(6, 8), rng.uniform(2.8, 3.6)
        mid += [rect(bx, h / 2, w, h, "#6a6e72"), poly([(bx + w / 2 - 1.6, h), (bx + w / 2, h), (bx + w / 2, h - 1.2)], "#8a8e92")]
        mid += windows_grid(bx, 0.8, w - 1, h - 1.1, int(w // 1.2), 3, "#4a4e52", rng, "#56402e")
    near = []
    for k in range(3):
        py = rng.uniform(1.0, 2.5)
        near += [rect(16, py, 32, 0.35, "#34383a"), rect(rng.uniform(2, 30), py, 0.5, 0.5, "#2a2e30")]
    for k in range(9):
        near.append(rect(k * 4, 1.0, 0.1, 2.0, "#2a2e30"))
    near.append(line([(0, 1.9), (4, 1.7), (8, 1.9), (12, 1.7), (16, 1.9), (20, 1.7), (24, 1.9), (28, 1.7), (32, 1.9)], 0.03, "#2a2e30"))
    children = [
        *scenery(reg, sky("#4a5058", "#a2a6a6", 3.0, reg), far, mid, near, 32),
        obj("Smoke", [motes(24, (16, 8), (0.2, 0.3), 0.09, "#8a8a86", 0.4, 0.5, 0.2, (x0, x1), 7)], (0, 0.5)),
        board("SignInstitute", 542, "НИИ «Агропром»", 2.8, "#c0c8c8", "#1a2a3a", lines=["Научно-исследовательский институт"]),
        board("SignNoSmoking", 541, "НЕ КУРИТЬ!", 1.8, "#e0e0e0", "#a01818"),
        board("SignDuty", 556.5, "Долг", 1.4, "#8a2a1a", "#f0e0d0", lines=["Посторонним вход воспрещён"]),
        board("SignUnderground", 588, "Подземелье ↓", 2.2, "#d9cfb4", "#1e1c18", lines=["Лаборатория Х-18"]),
        obj("WorkshopLamp", [light(6, "#ffe0a0", 0.9)], (498, 3.2)),
        obj("BarnLamp", [light(6, "#ffe0a0", 0.8)], (568, 3.0)),
    ]
    children.append(signpost_words("Agroprom"))
    return obj("ArtAgroprom", [], None, ground(x0, x1, "concrete", "#c8c8c0", "asphalt", "#c0c0c0", 5) + children)


SIGNPOSTS = {"Bolota": (6, "Болота"), "Kordon": (126, "Кордон"), "Svalka": (246, "Свалка"),
             "Dolina": (366, "Тёмная долина"), "Agroprom": (486, "Агропром")}


def signpost_words(loc):
    """The name on the location's signpost (the board of templates/sign.json, 2.2 × 0.7 at 2.2)."""
    x, words = SIGNPOSTS[loc]
    size = min(0.42, 2.0 / (len(words) * 0.62))
    return obj("SignpostWords", [text(words, r3(size), "#e8e0c8", (0, 2.2), 0, 4)], (x, 0))


def world_music():
    zones = [obj(n, [{"type": "AmbientZone", "from": x0, "to": x1, "calm": "amb_" + n.lower()}])
             for n, (x0, x1) in LOC.items()]
    return obj("Music", [{"type": "Ambience", "calm": "amb_kordon", "combat": "combat", "volume": 0.45}], None, zones)


# --- the laboratories -------------------------------------------------------------------

def labs(name, title, tint, wall_tint, seed, signs, length=160):
    rng = random.Random(seed)
    cx = length / 2
    wall = [obj("Wall", [tiled("labtile", (length, 8.4), (cx, 4.2), wall_tint, -3, 1, 1.6, seed)]),
            obj("Skirting", [sprite([rect(cx, 0.25, length, 0.5, "#2a302c"), rect(cx, 8.4, length, 0.2, "#2a302c")], -3, 2)]),
            obj("Floor", [tiled("concrete", (length, 0.42), (cx, -0.21), "#a8aaa4", 1, 2, 1.6, seed + 1)]),
            obj("FloorBody", [tiled("concrete", (length, 5.6), (cx, -3.2), "#707670", 1, 1, 1.6, seed + 2)]),
            obj("Ceiling", [tiled("concrete", (length + 4, 2), (cx, 11), "#5a5e5a", 1, 3, 1.6, seed + 3)])]
    deco = []
    for k in range(int(length // 12)):
        x = 6 + k * 12 + rng.uniform(-1, 1)
        kind = k % 4
        if kind == 0:  # a band of hazard stripes along the foot of the wall
            deco.append(rect(x, 0.75, 3.0, 0.36, "#1a1a1a"))
            for j in range(6):
                x0 = x - 1.5 + j * 0.5
                deco.append(poly([(x0, 0.6), (x0 + 0.25, 0.6), (x0 + 0.45, 0.9), (x0 + 0.2, 0.9)], "#d8b020"))
        elif kind == 1:  # a vent with a fan
            deco += [rect(x, 6.5, 1.4, 1.4, "#3a403c"), circle(x, 6.5, 0.55, "#262a28", 1, 20),
                     rect(x, 6.5, 1.0, 0.12, "#4a524c", 1, 30), rect(x, 6.5, 1.0, 0.12, "#4a524c", 1, 120)]
        elif kind == 2:  # a monitor bank glowing green
            deco += [rect(x, 2.4, 2.2, 1.3, "#1e2420"), rect(x - 0.5, 2.5, 0.9, 0.8, "#2a6a3a"), rect(x + 0.55, 2.5, 0.9, 0.8, "#3a7a4a"),
                     rect(x, 1.2, 0.2, 1.2, "#2a302c")]
        else:  # cables along the wall
            deco.append(line([(x - 5, 7.6), (x - 2.5, 7.1), (x, 7.5), (x + 3, 7.0), (x + 6, 7.6)], 0.08, "#1a1a1a"))
            deco.append(line([(x - 5, 7.8), (x - 1, 7.4), (x + 2, 7.8), (x + 6, 7.4)], 0.06, "#3a2a1a"))
    emergency = [obj(f"Emergency{k}", [sprite([rect(0, 0, 0.3, 0.2, "#e03020")], -2, 6), light(3.5, "#ff3020", 0.7)], (14 + k * 32, 7.9))
                 for k in range(int(length // 32))]
    children = wall + [
        obj("Deco", [sprite(deco, -3, 3)]),
        obj("Dust", [motes(30, (16, 8), (0.08, 0.05), 0.05, "#d8dccc", 0.3, 0.5, 0.5, (0, length), 4)], (0, 0.5)),
    ] + emergency + signs
    return obj(name, [], None, children)


def lab_sign(name, x, y, words, color, ink, width, lines=None, size=0.3):
    rows = [words] + (lines or [])
    width = max([width, text_width(words, size) + 0.4] + [text_width(l, size * 0.7) + 0.4 for l in lines or []])
    h = 0.25 + len(rows) * size * 1.2
    kids = []
    top = h / 2 - 0.12
    for i, row in enumerate(rows):
        s = size if i == 0 else size * 0.7
        top -= s * 0.6
        kids.append(obj(f"Line{i}", [text(row, s, ink, (0, r3(top)), -3, 5)]))
        top -= s * 0.6
    return obj(name, [sprite([rect(0, 0, width + 0.1, h + 0.1, "#1a1a1a"), rect(0, 0, width, h, color)], -3, 4)], (x, y), kids)


def lab_signpost(words):
    size = min(0.42, 2.0 / (len(words) * 0.62))
    return obj("SignpostWords", [text(words, r3(size), "#e8e0c8", (0, 2.2), 0, 4)], (6, 0))


LABS_SIGNS = [
    lab_signpost("Лаборатория Х-18"),
    lab_sign("SignLab", 10, 5.2, "Лаборатория Х-18", "#d0d4c8", "#1a2a3a", 4.2, ["Сектор А"], 0.42),
    lab_sign("SignBio", 54, 4.6, "БИОЛОГИЧЕСКАЯ ОПАСНОСТЬ", "#d8b020", "#1a1a1a", 4.6, ["Без защиты не входить"]),
    lab_sign("SignSectorB", 82, 5.2, "Сектор Б", "#d0d4c8", "#1a2a3a", 2.4),
    lab_sign("SignHighVoltage", 90, 3.8, "ВЫСОКОЕ НАПРЯЖЕНИЕ", "#e8e0d0", "#a01818", 3.8),
    lab_sign("SignClones", 120, 5.0, "Сектор В", "#d0d4c8", "#1a2a3a", 2.4, ["Камеры клонирования"]),
    lab_sign("SignExit", 4.5, 4.2, "ВЫХОД ↓ Х-16", "#2a7a3a", "#f0f0e0", 2.6),
]

LABS2_SIGNS = [
    lab_signpost("Лаборатория Х-16"),
    lab_sign("SignLab", 10, 5.2, "Лаборатория Х-16", "#c8c0b0", "#3a1a1a", 4.2, ["Уровень 2"], 0.42),
    lab_sign("SignKeepOut", 48, 4.6, "НЕ ВХОДИТЬ!", "#d8b020", "#1a1a1a", 3.0, ["Заражённая зона"]),
    lab_sign("SignPsi", 98, 5.0, "ПСИ-ИЗЛУЧЕНИЕ", "#c8c0b0", "#8a1a1a", 3.4, ["Установка не отключена"]),
    lab_sign("SignExit2", 150, 4.6, "Аварийный выход закрыт", "#2a5a3a", "#e0e0d0", 4.0),
]


def music(name, calm, combat):
    comp = {"type": "Ambience", "calm": calm, "volume": 0.45}
    if combat:
        comp["combat"] = combat
    return obj(name, [comp])


# --- writing ----------------------------------------------------------------------------

def write_template(name, doc):
    os.makedirs(ART, exist_ok=True)
    with open(os.path.join(ART, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def add_roots(scene, roots, indent):
    """Appends `{"template": ..., "name": ...}` roots before the end of the scene's object list,
    leaving every other line of the file untouched. Roots already present are skipped."""
    path = f"data/scenes/{scene}.json"
    with open(path, encoding="utf-8") as f:
        src = f.read()
    names = {o.get("name") for o in json.loads(src)["objects"]}
    new = [r for r in roots if r["name"] not in names]
    if not new:
        return
    end = src.rstrip().rfind("]")
    body = src[:end].rstrip()
    pad = " " * indent
    add = "".join(",\n" + pad + json.dumps(r, ensure_ascii=False) for r in new)
    out = body + add + "\n" + " " * (indent - (2 if indent >= 4 else 1)) + src[end:].rstrip() + "\n"
    json.loads(out)  # still a valid scene
    with open(path, "w", encoding="utf-8") as f:
        f.write(out)


def main():
    world = {"Bolota": bolota(), "Kordon": kordon(), "Svalka": svalka(), "Dolina": dolina(), "Agroprom": agroprom()}
    for loc, doc in world.items():
        write_template("world_" + loc.lower(), doc)
    write_template("world_music", world_music())
    write_template("labs", labs("ArtLabs", "Лаборатория Х-18", "#20302810", "#b4bcb4", 61, LABS_SIGNS))
    write_template("labs2", labs("ArtLabs2", "Лаборатория Х-16", "#40101818", "#9a9088", 62, LABS2_SIGNS))
    write_template("labs_music", music("Music", "amb_labs", "combat_labs"))
    write_template("menu_music", music("Music", "amb_menu", ""))
    add_roots("world", [{"template": "art/world_" + l.lower(), "name": "Art" + l} for l in world] +
              [{"template": "art/world_music", "name": "Music"}], 4)
    add_roots("labs", [{"template": "art/labs", "name": "ArtLabs"}, {"template": "art/labs_music", "name": "Music"}], 4)
    add_roots("labs2", [{"template": "art/labs2", "name": "ArtLabs2"}, {"template": "art/labs_music", "name": "Music"}], 2)
    add_roots("Menu", [{"template": "art/menu_music", "name": "Music"}], 2)
    print("written")


if __name__ == "__main__":
    main()
