#!/usr/bin/env python3
"""Writes data/templates/bases/base_<owner>.json: one capturable base, one file per owner at
scene start (the owner's marker and smoke shown, its ownership flag set). Run from the source
tree root after changing the layout here; the files are data and are committed."""
import json
import os

OWNERS = [  # field stem, name, flag colour, trim colour, smoke colour (r, g, b)
    ("military", "Military", "#e0b400", "#6b5a10", (0.88, 0.72, 0.15)),
    ("bandit", "Bandit", "#2e2e2e", "#b8b8b8", (0.12, 0.12, 0.12)),
    ("cs", "CS", "#63b6d6", "#1d4f63", (0.39, 0.71, 0.84)),
    ("free", "Freedom", "#8fdc46", "#2f5a12", (0.56, 0.86, 0.27)),
    ("duty", "Duty", "#e05050", "#5a1515", (0.88, 0.31, 0.31)),
    ("merc", "Merc", "#a8d0f0", "#2b4a66", (0.66, 0.82, 0.94)),
    ("neutral", "Neutral", "#d8d8d8", "#6a6a6a", (0.85, 0.85, 0.85)),
]
ZONE = [28, 6]  # the base's zone, centred on the base sideways, from the ground up
ROOT = "Base"
# The base's windows and bars draw under the death screen (order -1 in the player rig's display).
UNDER_DEATH_SCREEN = -2
# Right of the canvas's middle, clear of the cash and currency lines at the left.
RIGHT = 60


def ui(name, comps, children=None, active=True):
    o = {"name": name, "layer": "UI", "components": comps}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(name, anchor, offset, size, value, font=32, color="#f0ead6", align="center"):
    return ui(name, [{"type": "Text", "anchor": anchor, "offset": offset, "size": size, "text": value,
                      "fontSize": font, "color": color, "align": align}])


def button(name, offset, size, caption, color, binding=None, active=True, font=30):
    comp = {"type": "Button", "anchor": "top_left", "offset": offset, "size": size, "color": color,
            "raycastTarget": True}
    if binding:
        comp["onClick"] = [binding]
    return ui(name, [comp], [text("Caption", "center", [0, 0], size, caption, font)], active)


def zone_collider():
    return {"type": "BoxCollider2D", "isTrigger": True, "offset": [0, ZONE[1] / 2], "size": ZONE}


def marker(stem, name, color, trim, shown):
    o = {"name": name, "position": [0, 0], "components": [{"type": "ShapeSprite", "sortingLayer": 2, "shapes": [
        {"type": "rect", "offset": [0.95, 3.75], "size": [1.8, 1.1], "color": color},
        {"type": "rect", "offset": [0.95, 3.45], "size": [1.8, 0.18], "color": trim},
        {"type": "polygon", "points": [[1.85, 4.3], [2.25, 3.75], [1.85, 3.2]], "color": color}]}]}
    if not shown:
        o["active"] = False
    return o


def smoke(name, rgb, shown):
    r, g, b = rgb
    o = {"name": name, "components": [{
        "type": "ParticleEffect", "count": 70, "burst": 4, "rate": 12, "duration": 1, "loop": True,
        "lifetime": 3.0, "speed": [0.5, 1.1], "spread": 25, "gravity": -0.2, "drag": 0.3, "area": [0.5, 0],
        "size": 0.4, "endSize": 1.6, "startColor": [r, g, b, 0.75], "endColor": [r, g, b, 0],
        "shape": "circle", "sortingLayer": 4}]}
    if not shown:
        o["active"] = False
    return o


def net_grid():
    w, h = ZONE
    lines = []
    x = -w / 2
    while x <= w / 2 + 1e-6:
        lines.append({"type": "line", "points": [[x, 0], [x, h]], "thickness": 0.04, "color": "#f0ead6",
                      "alpha": 0.35})
        x += 4
    y = 0.0
    while y <= h + 1e-6:
        lines.append({"type": "line", "points": [[-w / 2, y], [w / 2, y]], "thickness": 0.04,
                      "color": "#f0ead6", "alpha": 0.35})
        y += 1.5
    return {"name": "Grid", "active": False,
            "components": [{"type": "ShapeSprite", "sortingLayer": 5, "shapes": lines}]}


def base(owner):
    p = ROOT + "/"
    bases = {"type": "Bases"}
    for stem, name, *_ in OWNERS:
        bases[stem + "achiv"] = p + "Markers/" + name
    for stem, name, *_ in OWNERS:
        bases[stem + "smoke"] = p + "Smokes/" + name
    for stem, *_ in OWNERS:
        bases[stem + "achivb"] = stem == owner
    bases.update({"poloska": p + "Strip", "capturebarobj": p + "CaptureBar", "capturebar": p + "CaptureBar/Fill",
                  "capturespeed": 0.002, "reward": 150, "alreadyowner": p + "AlreadyOwner"})
    merch = {"type": "MerchOpen", "merchwindow": p + "Window", "poloska": p + "Strip", "setka": p + "Net/Grid",
             "tbase": ROOT, "spawnbutton": p + "Window/Spawn"}
    children = [
        {"name": "Pole", "position": [-9, 0], "components": [{"type": "ShapeSprite", "sortingLayer": 2, "shapes": [
            {"type": "rect", "offset": [0, 0.15], "size": [1.0, 0.3], "color": "#4a4a42"},
            {"type": "rect", "offset": [0, 2.2], "size": [0.12, 4.4], "color": "#6a6a60"}]}]},
        {"name": "Markers", "position": [-9, 0],
         "children": [marker(s, n, c, t, s == owner) for s, n, c, t, _ in OWNERS]},
        {"name": "Barrel", "position": [9, 0], "components": [{"type": "ShapeSprite", "sortingLayer": 2, "shapes": [
            {"type": "rect", "offset": [0, 0.45], "size": [0.7, 0.9], "color": "#5a3a22"},
            {"type": "rect", "offset": [0, 0.2], "size": [0.74, 0.08], "color": "#2a2018"},
            {"type": "rect", "offset": [0, 0.7], "size": [0.74, 0.08], "color": "#2a2018"},
            {"type": "circle", "offset": [0, 0.95], "radius": 0.22, "color": "#e07a20"}]}]},
        {"name": "Smokes", "position": [9, 1.0],
         "children": [smoke(n, rgb, s == owner) for s, n, _, _, rgb in OWNERS]},
        {"name": "Net", "layer": "Trigger",
         "components": [zone_collider(), {"type": "Animator", "controller": "base_net"},
                        {"type": "BaseSetka", "animsetka": p + "Net", "poloska": p + "Strip"}],
         "children": [net_grid()]},
        {"name": "Strip", "layer": "Trigger", "active": False,
         "components": [zone_collider(),
                        {"type": "Panel", "anchor": "top", "offset": [RIGHT, 540], "size": [560, 44],
                         "order": UNDER_DEATH_SCREEN},
                        {"type": "Animator", "controller": "base_strip"},
                        {"type": "Poloska", "animpoloska": p + "Strip/Running", "CaptBar": p + "Strip/Bar",
                         "zaxvat": p + "Strip", "flagfriendly": p + "Strip/Friendly",
                         "flagenemy": p + "Strip/Enemy"}],
         "children": [
             ui("Back", [{"type": "Image", "anchor": "center", "offset": [0, 0], "size": [440, 16],
                          "color": "#20201ccc"}]),
             ui("Bar", [{"type": "Image", "anchor": "center", "offset": [0, 0], "size": [440, 16],
                         "color": "#8fdc46", "fillMethod": "horizontal", "fillAmount": 0}]),
             ui("Enemy", [{"type": "Image", "anchor": "left", "offset": [0, 0], "size": [44, 44],
                           "color": "#e05050"}], [text("Mark", "center", [0, 0], [44, 44], "⚑", 30)]),
             ui("Friendly", [{"type": "Image", "anchor": "right", "offset": [0, 0], "size": [44, 44],
                              "color": "#8fdc46"}], [text("Mark", "center", [0, 0], [44, 44], "⚑", 30)],
                active=False),
             ui("Running", [{"type": "Text", "anchor": "top", "offset": [0, 46], "size": [440, 36],
                             "text": "Идёт захват…", "fontSize": 26, "color": "#f0ead6", "align": "center"}],
                active=False),
         ]},
        ui("Window", [{"type": "Image", "anchor": "top", "offset": [RIGHT, 240], "size": [560, 230],
                       "color": "#1c1c18e6", "raycastTarget": True, "order": UNDER_DEATH_SCREEN}], [
            text("Title", "top", [0, 14], [540, 48], "База", 36),
            text("Hint", "top", [0, 62], [540, 36], "Встаньте в зону базы и нажмите «Захватить»", 21,
                 "#b8b0a0"),
            button("Capture", [20, 110], [250, 100], "Захватить", "#6b2a22ee", {"object": ROOT, "component": "Bases",
                                                                                 "op": "CaptureBegin"}),
            button("Info", [290, 110], [250, 46], "О базе", "#3a3a32ee"),
            button("Spawn", [290, 164], [250, 46], "Возрождаться здесь", "#2a4a2aee", active=False, font=22),
        ], active=False),
        ui("CaptureBar", [{"type": "Panel", "anchor": "top", "offset": [RIGHT, 482], "size": [560, 48],
                           "order": UNDER_DEATH_SCREEN}], [
            ui("Back", [{"type": "Image", "anchor": "stretch", "color": "#20201ccc"}]),
            ui("Fill", [{"type": "Image", "anchor": "stretch", "color": "#e0b400", "fillMethod": "horizontal",
                         "fillAmount": 0}]),
            text("Caption", "center", [0, 0], [560, 48], "Захват базы", 28, "#101010"),
        ], active=False),
        ui("AlreadyOwner", [{"type": "Image", "anchor": "top", "offset": [RIGHT, 482], "size": [820, 56],
                             "color": "#1c1c18e6", "order": UNDER_DEATH_SCREEN}],
           [text("Caption", "center", [0, 0], [820, 56], "База уже принадлежит вашей группировке", 30,
                 "#8fdc46")], active=False),
    ]
    return {"name": ROOT, "layer": "Trigger", "components": [zone_collider(), bases, merch], "children": children}


def dump(v, indent=0, width=110):
    """JSON with small values on one line and larger ones broken up, one item a line."""
    flat = json.dumps(v, ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(v, (dict, list)) or not v:
        return flat
    pad = " " * (indent + 2)
    if isinstance(v, dict):
        items = [pad + json.dumps(k, ensure_ascii=False) + ": " + dump(x, indent + 2, width).lstrip()
                 for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(x, indent + 2, width).lstrip() for x in v]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main():
    out = os.path.join("data", "templates", "bases")
    os.makedirs(out, exist_ok=True)
    for stem, *_ in OWNERS:
        with open(os.path.join(out, "base_" + stem + ".json"), "w", encoding="utf-8") as f:
            f.write(dump(base(stem)) + "\n")


if __name__ == "__main__":
    main()
