#!/usr/bin/env python3
"""Writes data/templates/mutants/{boar,bloodsucker,zombie}.json and
data/animations/mutant_{boar,bloodsucker,zombie}.json from data/mutants.json (scene values) and
the shape sets below (the looks). Run from anywhere: python3 tests/npc/mutant_gen_data.py

A mutant template is an outer object (the mutant's `osnova`, left where it was created) holding
`Home` (the home point) and `Body` (tag "Mutant": the behaviour, its hit area, its controller),
which carries the art under `Look`, the bite area `Kus` and the sound objects."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DATA = os.path.join(ROOT, "data")
FEET = -1.05  # the player's origin stands 1.05 above its feet; mutants walk at the player's height
LAYER = 5      # drawn with the characters


def rect(x, y, w, h, color, rot=0):
    s = {"type": "rect", "offset": [x, y], "size": [w, h], "color": color}
    if rot:
        s["rotation"] = rot
    return s


def circle(x, y, r, color):
    return {"type": "circle", "offset": [x, y], "radius": r, "color": color}


def capsule(x, y, w, h, color):
    return {"type": "capsule", "offset": [x, y], "size": [w, h], "color": color}


def poly(points, color):
    return {"type": "polygon", "points": points, "color": color}


def line(points, color, thickness=0.05):
    return {"type": "line", "points": points, "color": color, "thickness": thickness}


def part(name, pos, shapes, order, children=()):
    o = {"name": name, "position": pos,
         "components": [{"type": "ShapeSprite", "sortingLayer": LAYER, "order": order, "shapes": shapes}]}
    if children:
        o["children"] = list(children)
    return o


def swing(obj, prop, length, amplitude, phase=1):
    """A looping back-and-forth of `amplitude` over `length` seconds."""
    q = length / 4
    return {"object": obj, "property": prop,
            "keys": [[0, 0], [q, phase * amplitude], [2 * q, 0], [3 * q, -phase * amplitude], [length, 0]]}


# --- looks: facing left (-x) at rest; Angry() turns the body 180 degrees about y to face right ---

def zombie_look():
    skin, rag, dark = "#8fa36a", "#5b5a43", "#3a3d2a"
    return [
        part("ArmBack", [0.05, 0.45], [rect(-0.32, 0, 0.64, 0.14, "#73855a")], 1),
        part("LegBack", [0.08, -0.35], [rect(0, -0.34, 0.2, 0.7, dark), rect(-0.05, -0.66, 0.3, 0.1, "#2a2a20")], 2),
        part("Torso", [0, 0.1], [rect(0, 0, 0.5, 0.95, rag),
                                 poly([[-0.25, -0.47], [0.25, -0.47], [0.15, -0.6], [0.0, -0.5], [-0.15, -0.62]], rag),
                                 rect(0.05, 0.1, 0.2, 0.08, "#7a2f24", 20)], 3),
        part("LegFront", [-0.06, -0.35], [rect(0, -0.34, 0.2, 0.7, "#44472f"), rect(-0.05, -0.66, 0.3, 0.1, "#2a2a20")], 4),
        part("Head", [-0.05, 0.78], [circle(0, 0, 0.25, skin), circle(-0.12, 0.05, 0.045, "#d0342a"),
                                     rect(-0.12, -0.14, 0.16, 0.06, "#3b1c18"), rect(0.05, 0.2, 0.3, 0.08, "#4a4433", -10)], 5),
        part("ArmFront", [-0.05, 0.48], [rect(-0.32, 0, 0.64, 0.14, skin), circle(-0.66, 0, 0.08, skin)], 6),
    ]


def boar_look():
    hide, bristle, tusk = "#6b4a2e", "#3d2a1a", "#efe6cf"
    legs = [part(n, [x, -0.72], [rect(0, -0.16, 0.18, 0.36, "#4a3320"), rect(0, -0.32, 0.2, 0.06, "#1f160e")], o)
            for n, x, o in (("LegBack1", 0.7, 1), ("LegFront1", -0.55, 1), ("LegBack2", 0.55, 4), ("LegFront2", -0.7, 4))]
    return legs[:2] + [
        part("Torso", [0, -0.35], [capsule(0, 0, 2.0, 0.95, hide),
                                   poly([[-0.7, 0.4], [-0.3, 0.62], [0.2, 0.6], [0.7, 0.42], [0.1, 0.45]], bristle),
                                   line([[0.95, 0.05], [1.15, -0.15]], bristle, 0.06)], 2),
        part("Head", [-0.9, -0.3], [poly([[0.1, 0.35], [-0.45, 0.15], [-0.6, -0.1], [-0.45, -0.25], [0.15, -0.3]], "#5c3f26"),
                                    circle(-0.58, -0.1, 0.1, "#3a2718"), circle(-0.2, 0.13, 0.05, "#111111"),
                                    poly([[-0.42, -0.2], [-0.6, -0.05], [-0.5, -0.24]], tusk),
                                    poly([[0.05, 0.3], [0.15, 0.5], [0.2, 0.28]], bristle)], 3),
    ] + legs[2:]


def bloodsucker_look():
    skin, shade, red = "#a08c86", "#7d6a66", "#7c1f24"
    return [
        part("ArmBack", [0.05, 0.5], [rect(-0.3, -0.1, 0.6, 0.15, shade, 25), rect(-0.62, -0.28, 0.14, 0.14, shade)], 1),
        part("LegBack", [0.1, -0.3], [rect(0, -0.37, 0.22, 0.76, shade)], 2),
        part("Torso", [0, 0.15], [rect(0, 0, 0.6, 1.05, skin, -12), rect(0.05, -0.1, 0.4, 0.5, shade, -12)], 3),
        part("LegFront", [-0.06, -0.3], [rect(0, -0.37, 0.22, 0.76, skin)], 4),
        part("Head", [-0.2, 0.85], [circle(0, 0, 0.26, skin), circle(-0.12, 0.07, 0.07, "#e8d04a"), circle(0.02, 0.08, 0.06, "#e8d04a")], 5,
             children=[part("Tentacles", [-0.14, -0.16],
                            [line([[0, 0], [-0.08, -0.2], [0.0, -0.38]], red, 0.05),
                             line([[0.06, 0], [0.04, -0.24], [0.12, -0.4]], red, 0.05),
                             line([[-0.06, 0], [-0.2, -0.15], [-0.18, -0.34]], red, 0.05)], 6)]),
        part("ArmFront", [-0.1, 0.52], [rect(-0.3, -0.1, 0.6, 0.15, skin, 25), rect(-0.62, -0.28, 0.16, 0.16, skin)], 7),
    ]


LOOKS = {"zombie": zombie_look, "boar": boar_look, "bloodsucker": bloodsucker_look}

# Parts swung while walking, and what the bite moves: (object, property, amplitude).
WALK = {
    "zombie": [("Look/LegFront", "rotation.z", 18, 1), ("Look/LegBack", "rotation.z", 18, -1),
               ("Look/ArmFront", "rotation.z", 6, 1), ("Look/ArmBack", "rotation.z", 6, -1)],
    "boar": [("Look/LegFront1", "rotation.z", 25, 1), ("Look/LegBack1", "rotation.z", 25, -1),
             ("Look/LegFront2", "rotation.z", 25, -1), ("Look/LegBack2", "rotation.z", 25, 1),
             ("Look/Head", "rotation.z", 4, 1)],
    "bloodsucker": [("Look/LegFront", "rotation.z", 28, 1), ("Look/LegBack", "rotation.z", 28, -1),
                    ("Look/ArmFront", "rotation.z", 20, -1), ("Look/ArmBack", "rotation.z", 20, 1)],
}
BITE = {
    "zombie": [("Look/ArmFront", "rotation.z", 25), ("Look/ArmBack", "rotation.z", 20), ("Look/Head", "position.x", -0.15)],
    "boar": [("Look/Head", "rotation.z", -22), ("Look/Head", "position.x", -0.25)],
    "bloodsucker": [("Look/ArmFront", "rotation.z", 40), ("Look/ArmBack", "rotation.z", 35),
                    ("Look/Head/Tentacles", "rotation.z", 25)],
}
# How the body falls: rotation of the whole look and its drop.
FALL = {"zombie": (-85, -0.75), "boar": (-160, -0.75), "bloodsucker": (-88, -0.8)}


def controller(key, k):
    walk = k["walk"]
    bite = k["bite"]
    death = k["death"]
    bite_tracks = []
    for obj, prop, amount in BITE[key]:
        t = bite["damageAt"]
        bite_tracks.append({"object": obj, "property": prop,
                            "keys": [[0, 0], [t, amount], [bite["length"], 0]]})
    events = [{"time": bite["damageAt"], "op": "Damage"}]
    if "soundAt" in bite:
        events.insert(0, {"time": bite["soundAt"], "op": "AttackSound"})
    rot, drop = FALL[key]
    return {
        "comment": f"{k['name']}: walk, bite (its event runs Damage) and death (DeadSound, then Mertv once). Written by tests/npc/mutant_gen_data.py.",
        "parameters": {"attack": "bool", "isdead": "bool"},
        "entry": "Walk",
        "states": {
            "Walk": {"length": walk, "loop": True,
                     "tracks": [swing(o, p, walk, a, ph) for o, p, a, ph in WALK[key]]},
            "Attack": {"length": bite["length"], "loop": True, "events": events, "tracks": bite_tracks},
            "Dead": {"length": death,
                     "events": [{"time": 0.05, "op": "DeadSound"}, {"time": death, "op": "Mertv"}],
                     "tracks": [{"object": "Look", "property": "rotation.z", "keys": [[0, 0], [death * 0.6, rot]]},
                                {"object": "Look", "property": "position.y", "keys": [[0, 0], [death * 0.6, drop]]}]},
        },
        "transitions": [
            {"from": "any", "to": "Dead", "conditions": [{"param": "isdead", "equals": True}]},
            {"from": "Walk", "to": "Attack", "conditions": [{"param": "attack", "equals": True}], "duration": 0.1},
            {"from": "Attack", "to": "Walk", "conditions": [{"param": "attack", "equals": False}], "duration": 0.1},
        ],
    }


def sound(name, clip, loop=False, volume=1.0, on_awake=False):
    return {"name": name, "components": [{"type": "AudioSource", "clip": clip, "volume": volume,
                                          "loop": loop, "playOnAwake": on_awake, "spatial": True}]}


def template(key, k):
    name = k["name"]
    body_path = f"{name}/Body"
    hit = dict(k["hitArea"])
    hit_type = hit.pop("type")
    body_components = [
        {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 0},
        dict({"type": hit_type, "isTrigger": True}, **hit),
    ]
    if "legArea" in k:
        body_components.append(dict({"type": "CircleCollider2D", "isTrigger": True}, **k["legArea"]))
    mutant = {"type": k["class"], "speed": k["speed"], "health": k["health"],
              "stoppingDistance": k["stoppingDistance"], "point": f"{name}/Home", "transpos": body_path,
              "sound": f"{body_path}/Sound", "kus": f"{body_path}/Kus", "osnova": name}
    sounds = k["sounds"]
    children = [{"name": "Look", "children": LOOKS[key]()},
                {"name": "Kus", "layer": "Trigger",
                 "components": [dict({"type": "BoxCollider2D", "isTrigger": True}, **k["biteArea"]),
                                {"type": k["biteAreaClass"], "zombie": body_path}]},
                sound("Sound", sounds["living"], loop=True, volume=0.12, on_awake=True)]
    if "dead" in sounds:
        children.append(sound("DeadSound", sounds["dead"], volume=0.8))
        mutant["dead"] = f"{body_path}/DeadSound"
    if "attacks" in sounds:
        children.append(sound("AttackSound", sounds["attacks"], volume=0.6))
        mutant["attacks"] = f"{body_path}/AttackSound"
    body_components += [{"type": "IsDead"}, mutant, {"type": "Animator", "controller": f"mutant_{key}"}]
    body = {"name": "Body", "tag": "Mutant", "layer": "NPC", "components": body_components, "children": children}
    return {"name": name, "comment": "Written by tests/npc/mutant_gen_data.py from data/mutants.json.",
            "children": [{"name": "Home"}, body]}


def main():
    with open(os.path.join(DATA, "mutants.json")) as f:
        table = json.load(f)["kinds"]
    os.makedirs(os.path.join(DATA, "templates", "mutants"), exist_ok=True)
    for key, k in table.items():
        with open(os.path.join(DATA, "templates", "mutants", key + ".json"), "w") as f:
            json.dump(template(key, k), f, indent=1, ensure_ascii=False)
            f.write("\n")
        with open(os.path.join(DATA, "animations", f"mutant_{key}.json"), "w") as f:
            json.dump(controller(key, k), f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
