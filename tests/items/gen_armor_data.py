#!/usr/bin/env python3
"""Writes data/templates/armor/ from data/armor.json: the seven suit-part templates (each one object
holding the 25 suits' drawings of that body part, placed under the player's body parts), one pickup
per suit, the colour-tier indicators and the 25 take buttons. Prints the ArmorChanger component and
the take-button overrides for the player rig with --rig.
Run from the repository root: python3 tests/items/gen_armor_data.py [--rig]"""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DATA = os.path.join(ROOT, "data")
OUT = os.path.join(DATA, "templates", "armor")
SKIN = "#d8b08a"
RIG = "PlayerRig/Player/Body/"
# Part field -> (template, where it goes under the player's body, sprite order).
PARTS = [
    ("one", "suit_head", "Head/Suit", 3),
    ("two", "suit_torso", "Torso/Suit", 1),
    ("three", "suit_leg_back", "LegBack/Suit", 0),
    ("four", "suit_leg_front", "LegFront/Suit", 2),
    ("five", "suit_pack", "Torso/Pack", -1),
    ("six", "suit_vest", "Torso/Vest", 1),
    ("hands", "suit_hands", "Hands/Suit", 4),
]
TIERS = ["white", "green", "blue", "purple", "orange", "red"]


def r3(v):
    return round(v, 3)


def rect(x, y, w, h, color, rot=0, alpha=1):
    s = {"type": "rect", "offset": [r3(x), r3(y)], "size": [r3(w), r3(h)], "color": color}
    if rot:
        s["rotation"] = rot
    if alpha != 1:
        s["alpha"] = alpha
    return s


def circle(x, y, r, color, alpha=1):
    s = {"type": "circle", "offset": [r3(x), r3(y)], "radius": r3(r), "color": color}
    if alpha != 1:
        s["alpha"] = alpha
    return s


def poly(points, color, alpha=1):
    s = {"type": "polygon", "points": [[r3(x), r3(y)] for x, y in points], "color": color}
    if alpha != 1:
        s["alpha"] = alpha
    return s


def line(points, color, thickness=0.04):
    return {"type": "line", "points": [[r3(x), r3(y)] for x, y in points], "color": color, "thickness": thickness}


def shade(color, k):
    c = color.lstrip("#")
    rgb = [min(255, int(int(c[i:i + 2], 16) * k)) for i in (0, 2, 4)]
    return "#%02x%02x%02x" % tuple(rgb)


def head(s):
    m, t, d, v = s["main"], s["trim"], s["dark"], s["visor"]
    h = s["helmet"]
    if h == "none":
        return [poly([(-0.2, 0.02), (-0.17, 0.16), (0, 0.22), (0.16, 0.15), (0.18, 0.08), (0.02, 0.12), (-0.1, 0.1)], d)]
    if h == "cap":
        return [rect(-0.01, 0.15, 0.42, 0.12, m), rect(0.2, 0.1, 0.2, 0.05, t)]
    if h == "hood":
        return [poly([(-0.26, -0.2), (-0.27, 0.12), (-0.1, 0.28), (0.12, 0.27), (0.24, 0.12), (0.12, 0.14), (-0.1, 0.05), (-0.1, -0.2)], m),
                line([(-0.1, 0.05), (0.12, 0.14)], t, 0.03)]
    if h == "balaclava":
        return [circle(0, 0.01, 0.215, d), rect(0.1, 0.05, 0.16, 0.05, SKIN), circle(0.15, 0.05, 0.018, "#101010")]
    if h == "beret":
        return [poly([(-0.22, 0.1), (-0.18, 0.22), (0.05, 0.27), (0.22, 0.18), (0.2, 0.12)], m), circle(0.12, 0.18, 0.035, t)]
    if h == "gasmask":
        return [poly([(-0.25, -0.18), (-0.26, 0.12), (-0.08, 0.27), (0.14, 0.26), (0.24, 0.1), (0.24, -0.1), (0.05, -0.2)], m),
                poly([(0.04, -0.16), (0.06, 0.1), (0.25, 0.1), (0.28, -0.06), (0.2, -0.16)], d),
                circle(0.17, 0.04, 0.055, v, 0.9), circle(0.27, -0.12, 0.06, t)]
    if h == "helmet":
        return [poly([(-0.25, -0.02), (-0.24, 0.16), (-0.08, 0.28), (0.12, 0.28), (0.26, 0.16), (0.27, 0.02)], m),
                rect(0.14, 0.05, 0.2, 0.07, v, alpha=0.85), line([(-0.16, 0.0), (0.05, -0.2)], d, 0.03),
                rect(-0.02, 0.2, 0.3, 0.04, t)]
    if h == "sphere":
        return [circle(0, 0.02, 0.26 * s["bulk"], m), poly([(0.04, -0.14), (0.06, 0.14), (0.22, 0.16), (0.27, 0.0), (0.22, -0.14)], v, 0.85),
                rect(-0.15, 0.02, 0.06, 0.2, t)]
    if h == "exo":
        return [poly([(-0.27, -0.22), (-0.28, 0.16), (-0.1, 0.3), (0.16, 0.29), (0.29, 0.12), (0.29, -0.22)], m),
                rect(0.17, 0.06, 0.2, 0.05, v), rect(-0.04, 0.31, 0.34, 0.06, t), rect(0.22, -0.12, 0.1, 0.12, d)]
    raise SystemExit("unknown helmet %r for %s" % (h, s["code"]))


def torso(s):
    b, m, t, d = s["bulk"], s["main"], s["trim"], s["dark"]
    out = [rect(0, 0.22, 0.6 * b, 0.74 * (1 + (b - 1) / 3), m), rect(0, 0.56, 0.4 * b, 0.08, t),
           rect(0, -0.08, 0.62 * b, 0.1, d), line([(0.16, 0.52), (0.16, -0.02)], d, 0.025)]
    if b >= 1.2:
        out.append(rect(0, 0.55, 0.66 * b, 0.12, t))  # shoulder guards
    return out


def vest(s):
    b, m, t, d, v = s["bulk"], s["main"], s["trim"], s["dark"], s["visor"]
    kind = s["vest"]
    if kind == "none":
        return [rect(-0.14, 0.42, 0.1, 0.1, t)]
    if kind == "plates":
        return [rect(0.04, 0.26, 0.5 * b, 0.42, t), rect(0.12, 0.12, 0.12, 0.1, d), rect(-0.04, 0.12, 0.12, 0.1, d)]
    if kind == "bandolier":
        return [rect(0.02, 0.26, 0.09, 0.78, t, rot=-28)] + [circle(-0.14 + 0.07 * i, 0.5 - 0.13 * i, 0.025, d) for i in range(5)]
    if kind == "frame":
        return [line([(-0.3 * b, 0.55), (-0.3 * b, -0.1)], d, 0.05), line([(0.3 * b, 0.55), (0.3 * b, -0.1)], d, 0.05),
                rect(0, 0.3, 0.46 * b, 0.3, t), circle(0, 0.3, 0.06, v), circle(0, -0.1, 0.07, d)]
    if kind == "cross":
        return [rect(0.06, 0.36, 0.18, 0.18, "#f0f0f0"), rect(0.06, 0.36, 0.14, 0.04, "#c62828"),
                rect(0.06, 0.36, 0.04, 0.14, "#c62828"), rect(0, 0.12, 0.5 * b, 0.06, t)]
    raise SystemExit("unknown vest %r for %s" % (kind, s["code"]))


def pack(s):
    m, t, d = s["main"], s["trim"], s["dark"]
    kind = s["pack"]
    if kind == "none":
        return [rect(-0.3, -0.04, 0.12, 0.14, d)]
    if kind == "small":
        return [rect(-0.36, 0.3, 0.2, 0.34, d), rect(-0.36, 0.36, 0.21, 0.05, t)]
    if kind == "large":
        return [rect(-0.42, 0.24, 0.32, 0.62, shade(m, 0.8)), rect(-0.42, 0.5, 0.34, 0.08, d), rect(-0.42, 0.1, 0.34, 0.06, d)]
    if kind == "tanks":
        return [{"type": "capsule", "offset": [-0.38, 0.26], "size": [0.14, 0.62], "color": t},
                {"type": "capsule", "offset": [-0.48, 0.26], "size": [0.14, 0.62], "color": shade(t, 0.8)},
                rect(-0.43, 0.5, 0.28, 0.05, d)]
    raise SystemExit("unknown pack %r for %s" % (kind, s["code"]))


def leg(s, back):
    b = s["bulk"]
    k = 0.82 if back else 1.0
    m, t, d = shade(s["main"], k), shade(s["trim"], k), s["dark"]
    out = [rect(0, -0.25, 0.26 * b, 0.52, m), rect(0, -0.6, 0.24 * b, 0.42, m), rect(0.05, -0.42, 0.2 * b, 0.12, t),
           rect(0.05, -0.84, 0.36, 0.16, d)]
    if s["vest"] == "frame":
        out.append(line([(-0.1 * b, -0.02), (-0.1 * b, -0.76)], d, 0.045))
    return out


def hands(s):
    m, t, d = s["main"], s["trim"], s["dark"]
    glove = SKIN if s["code"] == "KN" else d
    return [rect(0.1, 0.22, 0.17 * s["bulk"], 0.46, shade(t, 0.85), rot=-12), circle(0.16, 0.5, 0.085, glove),
            rect(0.02, 0.2, 0.19 * s["bulk"], 0.42, m, rot=-6), circle(0.05, 0.45, 0.09, glove)]


def part_shapes(field, s):
    return {"one": lambda: head(s), "two": lambda: torso(s), "three": lambda: leg(s, True), "four": lambda: leg(s, False),
            "five": lambda: pack(s), "six": lambda: vest(s), "hands": lambda: hands(s)}[field]()


def part_template(field, name, order, suits):
    root = {"name": "Suit", "comment": "The %s of each of the 25 suits; the suit selector shows one." % field, "children": []}
    if field == "hands":
        root["components"] = [{"type": "HandsDvijok", "offset": -90}]
    for s in suits:
        root["children"].append({"name": s["prefix"], "active": s["code"] == "KN",
                                 "components": [{"type": "ShapeSprite", "sortingLayer": 5, "order": order,
                                                 "shapes": part_shapes(field, s)}]})
    return root


def folded(s, tiers):
    """A suit lying folded on the ground: the trousers under, the jacket on them with its sleeves
    crossed, the vest's pouches, the boots at one end and the helmet or cap beside it; the colour
    tier as a tag on the collar."""
    m, t, d, v = s["main"], s["trim"], s["dark"], s["visor"]
    under = shade(m, 0.72)
    out = [rect(0.0, 0.09, 1.16, 0.18, under), rect(0.0, 0.17, 1.16, 0.03, shade(m, 0.55)),  # trousers
           rect(-0.5, 0.1, 0.2, 0.2, d), rect(-0.5, 0.02, 0.24, 0.05, shade(d, 0.7)),  # boots
           rect(0.06, 0.32, 0.92, 0.26, m),  # jacket
           rect(0.06, 0.32, 0.9, 0.07, t, rot=-8), rect(0.06, 0.33, 0.9, 0.06, shade(t, 0.85), rot=8),  # sleeves
           rect(-0.26, 0.45, 0.3, 0.05, t), line([(0.06, 0.2), (0.06, 0.44)], d, 0.025)]  # collar, zip
    if s["vest"] != "none":
        out += [rect(x, 0.3, 0.15, 0.12, d) for x in (-0.16, 0.28)]
    if s["pack"] != "none":
        out += [rect(-0.3, 0.56, 0.36, 0.22 if s["pack"] != "small" else 0.16, shade(m, 0.85)), rect(-0.3, 0.6, 0.36, 0.04, d)]
    if s["helmet"] not in ("none", "hood", "balaclava"):
        out += [poly([(0.3, 0.46), (0.34, 0.62), (0.46, 0.7), (0.6, 0.7), (0.7, 0.6), (0.72, 0.46)], shade(t, 0.9)),
                rect(0.56, 0.55, 0.2, 0.06, v, alpha=0.9)]
    else:  # a hood or a mask lies as a soft fold
        out += [poly([(0.34, 0.46), (0.44, 0.58), (0.62, 0.58), (0.7, 0.46)], shade(m, 0.9))]
    out += [poly([(-0.02, 0.44), (0.06, 0.52), (0.14, 0.44), (0.06, 0.36)], tiers[s["tier"]])]
    return out


def pickup(s, tiers):
    p = s["prefix"]
    return {"name": "pickup_" + p, "layer": "Trigger",
            "components": [{"type": s["code"] == "EF" and "FEArmorP" or s["code"] + "ArmorP"},
                           {"type": "BoxCollider2D", "isTrigger": True, "size": [1.6, 1.4], "offset": [0, 0.5]},
                           {"type": "PickupName", "text": s["name"], "height": 0.85}],
            "children": [
                {"name": "Glow", "components": [{"type": "ShapeSprite", "order": 3, "shapes": [
                    {"type": "capsule", "offset": [0, 0.12], "size": [1.7, 0.34], "color": tiers[s["tier"]], "alpha": 0.35}]}]},
                {"name": "Look", "position": [0, 0.0], "components": [{"type": "ShapeSprite", "order": 4,
                                                                       "shapes": folded(s, tiers)}]},
            ]}


def tiers_template(tiers, names):
    root = {"name": "Tiers", "layer": "UI",
            "comment": "The colour tier of the worn suit, beside the caption; the suit selector shows one.",
            "components": [{"type": "Panel", "anchor": "left", "offset": [100, 0], "size": [240, 34]}], "children": []}
    for t in TIERS:
        root["children"].append({"name": t.capitalize(), "layer": "UI", "active": t == "white",
                                 "components": [{"type": "Image", "anchor": "stretch", "color": tiers[t] + "40"}],
                                 "children": [
                                     {"name": "Lamp", "layer": "UI", "components": [{"type": "Image", "anchor": "left", "offset": [4, 0],
                                                                                   "size": [26, 26], "shape": "circle", "color": tiers[t]}]},
                                     {"name": "Caption", "layer": "UI", "components": [{"type": "Text", "anchor": "left", "offset": [38, 0],
                                                                                      "size": [200, 34], "text": names[t], "fontSize": 24,
                                                                                      "color": tiers[t]}]}]})
    return root


def buttons_template(suits):
    root = {"name": "SuitButtons", "layer": "UI",
            "comment": "Take buttons of the 25 suits, one holder per take-button tag; a suit pickup shows its holder's button while the player stands in it. The rig binds each Take to its wear operation.",
            "components": [{"type": "Panel", "anchor": "bottom", "offset": [0, -24], "size": [360, 100]}], "children": []}
    for s in suits:
        tag = button_tag(s)
        root["children"].append({
            "name": tag, "tag": tag, "layer": "UI",
            "components": [{"type": "Panel", "anchor": "center", "size": [360, 100]},
                           {"type": "ButtonSetActive", "button": "SuitButtons/%s/Take" % tag}],
            "children": [{"name": "Take", "active": False, "layer": "UI",
                          "components": [{"type": "Button", "anchor": "stretch", "color": [0.12, 0.15, 0.2, 0.85], "onClick": []}],
                          "children": [{"name": "Label", "layer": "UI", "components": [
                              {"type": "Text", "anchor": "stretch", "text": "Надеть: " + s["name"], "fontSize": 21.5, "align": "center"}]}]}]})
    return root


def button_tag(s):
    return ("FE" if s["code"] == "EF" else s["code"]) + "button"


def selector(suits):
    c = {"type": "ArmorChanger"}
    for t in TIERS:
        c[t] = "PlayerRig/HUD/Armor/Tiers/" + t.capitalize()
    for s in suits:
        for field, _, where, _ in PARTS:
            c[s["prefix"] + field] = RIG + where + "/" + s["prefix"]
        c[s["prefix"] + "i"] = "armor/pickup_" + s["prefix"]
    c["armorspawn"] = "PlayerRig/Player/ArmorSpawn"
    return c


def overrides(suits):
    return {"%s/Take:Button.onClick" % button_tag(s): [{"object": "PlayerRig/Player", "component": "ArmorChanger", "op": s["code"]}]
            for s in suits}


def tier_of(code):
    # Colour tiers of the suits, as the suit selector shows them.
    for tier, codes in (("white", "KN KB KD CSK FK FMX"), ("green", "ZF FV CSO ZD"), ("blue", "FS SD CSS BK FM"),
                        ("purple", "FST BD CSF BM"), ("orange", "EF ED CSG CSB BUM ME")):
        if code in codes.split():
            return tier
    raise SystemExit("no tier for " + code)


def main():
    with open(os.path.join(DATA, "armor.json"), encoding="utf-8") as f:
        doc = json.load(f)
    suits = doc["suits"]
    if len(suits) != 25 or len({s["prefix"] for s in suits}) != 25:
        raise SystemExit("data/armor.json: expected 25 suits with distinct prefixes")
    looks = {(s["main"], s["helmet"], s["pack"], s["vest"]) for s in suits}
    if len(looks) != 25:
        raise SystemExit("data/armor.json: two suits look alike (same colour, helmet, pack and vest)")
    for s in suits:
        s["tier"] = tier_of(s["code"])
    os.makedirs(OUT, exist_ok=True)

    def write(name, obj):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(obj, f, ensure_ascii=False)
            f.write("\n")

    for field, name, _, order in PARTS:
        write(name, part_template(field, name, order, suits))
    for s in suits:
        write("pickup_" + s["prefix"], pickup(s, doc["tiers"]))
    write("tiers", tiers_template(doc["tiers"], doc["tierNames"]))
    write("suit_buttons", buttons_template(suits))
    if "--rig" in sys.argv:
        print(json.dumps(selector(suits), ensure_ascii=False))
        print(json.dumps(overrides(suits), ensure_ascii=False))


if __name__ == "__main__":
    main()
