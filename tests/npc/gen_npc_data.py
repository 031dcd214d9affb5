#!/usr/bin/env python3
"""Writes the faction soldiers' data from data/npc.json: one soldier template per faction
(data/templates/npc/soldier_<key>.json, its gun drawn like the player's gun of the same kind)
and the soldiers' animation controller (data/animations/soldier.json).
Run from the repository root: python3 tests/npc/gen_npc_data.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DATA = os.path.join(ROOT, "data")
OUT = os.path.join(DATA, "templates", "npc")


def load(path):
    with open(os.path.join(DATA, path), encoding="utf-8") as f:
        return json.load(f)


def rect(offset, size, color, rotation=0, alpha=1):
    s = {"type": "rect", "offset": offset, "size": size, "color": color}
    if rotation:
        s["rotation"] = rotation
    if alpha != 1:
        s["alpha"] = alpha
    return s


def circle(offset, radius, color):
    return {"type": "circle", "offset": offset, "radius": radius, "color": color}


def poly(points, color, alpha=1):
    s = {"type": "polygon", "points": points, "color": color}
    if alpha != 1:
        s["alpha"] = alpha
    return s


def sprite(order, shapes):
    return {"type": "ShapeSprite", "order": order, "shapes": shapes}


# Faction markings on the chest, drawn around (x, y) in torso coordinates. The soldier faces -x.
def patch(kind, color, x=-0.1, y=0.58):
    if kind == "circle":
        return [circle([x, y], 0.075, color)]
    if kind == "triangle":
        return [poly([[x - 0.08, y - 0.07], [x + 0.08, y - 0.07], [x, y + 0.09]], color)]
    if kind == "shield":
        return [poly([[x - 0.08, y + 0.08], [x + 0.08, y + 0.08], [x + 0.08, y - 0.02], [x, y - 0.1],
                      [x - 0.08, y - 0.02]], color)]
    if kind == "star":
        pts = []
        import math
        for i in range(10):
            r = 0.09 if i % 2 == 0 else 0.04
            a = math.pi / 2 + i * math.pi / 5
            pts.append([round(x + r * math.cos(a), 4), round(y + r * math.sin(a), 4)])
        return [poly(pts, color)]
    if kind == "diamond":
        return [poly([[x, y + 0.09], [x + 0.07, y], [x, y - 0.09], [x - 0.07, y]], color)]
    if kind == "stripes":
        return [rect([x, y + 0.05], [0.16, 0.03], color), rect([x, y - 0.03], [0.16, 0.03], color)]
    raise SystemExit("npc.json: unknown patch '%s'" % kind)


# Headgear over a head of radius 0.2 at the origin.
def headgear(kind, color, band):
    if kind == "respirator":
        return [rect([0.02, 0.1], [0.44, 0.16], color), rect([-0.15, -0.06], [0.14, 0.14], "#1c1c1c"),
                circle([-0.2, -0.08], 0.05, "#555a5a")]
    if kind == "hood":
        return [poly([[0.24, -0.18], [0.22, 0.16], [0.02, 0.3], [-0.2, 0.18], [-0.16, 0.08], [0.1, 0.1],
                      [0.1, -0.18]], color)]
    if kind == "beret":
        return [poly([[-0.22, 0.1], [0.22, 0.1], [0.26, 0.2], [0.0, 0.3], [-0.2, 0.22]], color),
                circle([-0.08, 0.2], 0.03, band)]
    if kind == "helmet":
        return [poly([[-0.24, 0.04], [0.24, 0.04], [0.22, 0.2], [0.0, 0.28], [-0.22, 0.2]], color),
                rect([0.0, 0.04], [0.5, 0.04], "#1a1a1a")]
    if kind == "visor":
        return [poly([[-0.24, 0.04], [0.24, 0.04], [0.22, 0.2], [0.0, 0.28], [-0.22, 0.2]], color),
                rect([-0.14, -0.0], [0.16, 0.08], "#222a20")]
    if kind == "balaclava":
        return [circle([0.0, 0.0], 0.205, color), rect([-0.1, 0.04], [0.16, 0.06], "#c9a27e"),
                circle([-0.13, 0.04], 0.02, "#111111")]
    raise SystemExit("npc.json: unknown headgear '%s'" % kind)


def gun_object(rig_gun, row, bullet):
    shots = {c["name"]: c.get("position") for c in rig_gun.get("children", [])}
    sx, sy = shots["ShotPoint"]
    fx, fy = shots["FirePoint"]
    look = next(c for c in rig_gun["components"] if c["type"] == "ShapeSprite")
    return {
        "name": "Gun",
        "position": [-0.3, 1.3],
        "rotation": 90,
        "components": [
            {"type": "EnemyAK", "offset": -90, "bullet": bullet, "shotPoint": "Soldier/Gun/ShotPoint",
             "akshot": "Soldier/Gun/ShotSound", "fireballPoint": "Soldier/Gun/FirePoint",
             "fireball": "weapons/muzzle_flash", "timeBtwShots": 0, "startTimeBtwShots": row["cooldown"],
             "pravo": "Soldier/Sides/Pravo", "levo": "Soldier/Sides/Levo", "razmer": 1},
            {"type": "ShapeSprite", "order": 13, "shapes": look["shapes"]},
        ],
        "children": [
            {"name": "ShotPoint", "position": [sx, sy + 0.25]},
            {"name": "FirePoint", "position": [fx, fy + 0.25]},
            # The sight ahead of its base along the barrel: their x order tells the soldier's facing.
            {"name": "Scope", "position": [sx, 0.6]},
            {"name": "ScopeBase", "position": [sx, 0.3]},
            {"name": "ShotSound", "components": [{"type": "AudioSource", "clip": "gunshot", "volume": 0.45, "spatial": True}]},
        ],
    }


# The soldier's origin is the middle of its body (as the mutants' and the attack points' are);
# its feet are this far below it.
FEET = -1.0


def lower(obj):
    x, y = obj.get("position", [0, 0])[:2]
    obj["position"] = [x, round(y + FEET, 4)]
    return obj


def soldier(row, common, rig):
    gun = rig[row["gun"]]
    bullet = next(c for c in gun["components"] if c["type"] != "ShapeSprite").get("bullet")
    w, h = common["body"]
    suit, trousers, boots, skin = row["suit"], row["trousers"], row["boots"], row["skin"]
    fields = {
        "type": row["class"],
        "friendly": "Soldier/Friendly",
        "fonarik": "Soldier/Body/Flashlight",
        "step": "Soldier/Sounds/Step",
        "health": common["health"],
        "stoppingDistance": common["stoppingDistance"],
        "umiraet": "Soldier",
        "xodit": "Soldier",
        "enemygun": "Soldier/Gun",
        "gunsppoint": "Soldier/DropGun",
        "sdsppoint": "Soldier/DropItem",
        "scope": "Soldier/Gun/Scope",
        "scopeosn": "Soldier/Gun/ScopeBase",
    }
    for i, name in enumerate(["gundrop", "gun1", "gun2", "gun3", "gun4"]):
        fields[name] = "weapons/" + row["drops"][i]
    for i, name in enumerate(["sditem", "sditem1", "sditem2", "sditem3", "sditem4"]):
        fields[name] = "items/" + row["itemDrops"][i]
    for i, name in enumerate(["attack", "attack1", "attack2", "attack3", "attack4"]):
        fields[name] = "Soldier/Sounds/Attack%d" % i
    for i, name in enumerate(["death", "death1", "death2", "death3", "death4"]):
        fields[name] = "Soldier/Sounds/Death%d" % i

    def leg(name, x, shade):
        return {"name": name, "position": [x, 0.95], "components": [sprite(11 if name == "LegFront" else 9, [
            rect([0, -0.42], [0.2, 0.86], shade), rect([-0.05, -0.88], [0.3, 0.14], boots)])]}

    body = {
        "name": "Body",
        "children": [
            leg("LegBack", 0.08, trousers),
            {"name": "Torso", "position": [0, 0.95], "components": [sprite(10, [
                rect([0, 0.38], [0.46, 0.8], suit), rect([0, 0.02], [0.48, 0.08], "#1e1e1e"),
                rect([0.12, 0.45], [0.16, 0.5], suit, alpha=0.8)] + patch(row["patch"], row["patchColor"]))]},
            leg("LegFront", -0.06, trousers),
            {"name": "Head", "position": [0, 1.98], "components": [sprite(12, [
                rect([0, -0.2], [0.14, 0.1], skin), circle([0, 0], 0.2, skin), circle([-0.13, 0.03], 0.025, "#1a1a1a")]
                + headgear(row["headgear"], row["headColor"], row["band"]))]},
            {"name": "Arm", "position": [0.02, 1.62], "components": [sprite(14, [
                rect([-0.12, -0.16], [0.15, 0.42], suit, rotation=-35), rect([-0.06, -0.08], [0.16, 0.07], row["band"], rotation=-35),
                circle([-0.26, -0.34], 0.07, skin)])]},
            {"name": "Flashlight", "position": [-0.3, 1.45], "active": False, "components": [sprite(8, [
                poly([[0, 0.05], [-6, 1.1], [-6, -1.1], [0, -0.05]], "#fff5c0", alpha=0.16),
                circle([0, 0], 0.06, "#fffbe0")]),
                {"type": "Light2D", "kind": "cone", "color": "#fff2c8", "intensity": 1.0, "radius": 9, "angle": 36,
                 "direction": 180}]},
        ],
    }
    sounds = [{"name": "Step", "components": [{"type": "AudioSource", "clip": "footstep", "volume": 0.35, "spatial": True}]}]
    sounds += [{"name": "Attack%d" % i, "components": [{"type": "AudioSource", "clip": "hit", "volume": 0.3 + 0.05 * i, "spatial": True}]}
               for i in range(5)]
    sounds += [{"name": "Death%d" % i, "components": [{"type": "AudioSource", "clip": "death", "volume": 0.6 + 0.05 * i, "spatial": True}]}
               for i in range(5)]
    return {
        "name": "Soldier",
        "tag": row["tag"],
        "layer": "NPC",
        "components": [
            fields,
            {"type": "IsDead"},
            {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 0},
            # The hit area reaches a little above the head: shots come in slightly high.
            {"type": "CapsuleCollider2D", "isTrigger": True, "size": [w, h], "offset": [0, common["bodyOffset"]]},
            {"type": "Animator", "controller": "soldier"},
        ],
        "children": [lower(c) for c in [
            body,
            {"name": "Friendly", "position": [0, 2.55], "active": False, "components": [sprite(20, [
                poly([[-0.18, 0.2], [0.18, 0.2], [0, -0.06]], "#4cd964"), circle([0, 0.34], 0.07, "#4cd964")])]},
            gun_object(gun, row, bullet),
            {"name": "Sides", "components": [{"type": "HoldWorldRotation"}], "children": [
                {"name": "Levo", "position": [-8, 1.3]}, {"name": "Pravo", "position": [8, 1.3]}]},
            {"name": "Check", "tag": row["check"], "layer": "Check", "components": [
                {"type": "CircleCollider2D", "isTrigger": True, "radius": common["checkRadius"], "offset": [0, 1]}]},
            {"name": "Sight", "layer": "Sight", "components": [
                {"type": row["shooter"], "gun": "Soldier/Gun"},
                {"type": "CircleCollider2D", "isTrigger": True, "radius": common["sightRadius"], "offset": [0, 1]}]},
            {"name": "DropGun", "position": [-0.6, 0.2]},
            {"name": "DropItem", "position": [0.6, 0.2]},
            {"name": "Sounds", "children": sounds},
        ]],
    }


def turret(rig, table):
    """A mounted machine gun tagged "WeaponEnemy" and the area in which it fires at the player."""
    row = table["turret"]
    gun = rig[row["gun"]]
    shots = {c["name"]: c.get("position") for c in gun.get("children", [])}
    sx, sy = shots["ShotPoint"]
    look = next(c for c in gun["components"] if c["type"] == "ShapeSprite")
    bullet = next(c for c in gun["components"] if c["type"] != "ShapeSprite").get("bullet")
    w, h = row["area"]
    return {
        "name": "Turret",
        "children": [
            {"name": "Tripod", "components": [sprite(6, [
                poly([[-0.5, -1.05], [0.0, 0.25], [0.5, -1.05], [0.38, -1.05], [0.0, 0.05], [-0.38, -1.05]], "#3a3d40"),
                rect([0, 0.2], [0.3, 0.2], "#2a2c2e")])]},
            {"name": "Gun", "tag": "WeaponEnemy", "position": [0, 0.3], "rotation": 90, "components": [
                {"type": "EnemyAK", "offset": -90, "bullet": bullet, "shotPoint": "Turret/Gun/ShotPoint",
                 "akshot": "Turret/Gun/ShotSound", "fireballPoint": "Turret/Gun/FirePoint",
                 "fireball": "weapons/muzzle_flash", "startTimeBtwShots": row["cooldown"], "razmer": 1},
                {"type": "ShapeSprite", "order": 13, "shapes": look["shapes"]}],
             "children": [
                {"name": "ShotPoint", "position": [sx, sy + 0.1]},
                {"name": "FirePoint", "position": [sx, sy]},
                {"name": "ShotSound", "components": [{"type": "AudioSource", "clip": "gunshot", "volume": 0.5, "spatial": True}]}]},
            {"name": "Area", "layer": "Trigger", "components": [
                {"type": "EnemyDistanceAK"},
                {"type": "BoxCollider2D", "isTrigger": True, "size": [w, h], "offset": [-w / 2, 1]}]},
        ],
    }


def controller():
    legs = lambda a: [  # noqa: E731
        {"object": "Body/LegBack", "property": "rotation.z", "keys": [[0, a], [0.3, -a], [0.6, a]]},
        {"object": "Body/LegFront", "property": "rotation.z", "keys": [[0, -a], [0.3, a], [0.6, -a]]},
    ]
    death = lambda angle: {  # noqa: E731
        "length": 1.0,
        "events": [{"time": 1.0, "op": "Mertv"}],
        "tracks": [{"object": "Body", "property": "rotation.z", "keys": [[0, 0], [0.5, angle]]},
                   {"object": "Body", "property": "position.y", "keys": [[0, FEET], [0.5, FEET - 0.1]]},
                   {"object": "Body/Arm", "property": "rotation.z", "keys": [[0, 0], [0.4, 60]]}],
    }
    alive = ["Idle", "Walk", "Aim", "Crouch"]
    transitions = []
    for s in alive:
        transitions.append({"from": s, "to": "DeathBack", "conditions": [{"param": "umer", "equals": True}]})
        transitions.append({"from": s, "to": "DeathFront", "conditions": [{"param": "umers", "equals": True}]})
    for s in ["Idle", "Walk"]:
        transitions.append({"from": s, "to": "Aim", "conditions": [{"param": "vxodbe", "equals": True}], "duration": 0.1})
        transitions.append({"from": s, "to": "Crouch", "conditions": [{"param": "attack", "equals": True}], "duration": 0.1})
    transitions += [
        {"from": "Aim", "to": "Idle", "conditions": [{"param": "vxodbe", "equals": False}], "duration": 0.15},
        {"from": "Crouch", "to": "Idle", "conditions": [{"param": "attack", "equals": False}], "duration": 0.15},
        {"from": "Idle", "to": "Walk", "conditions": [{"param": "move", "equals": True}], "duration": 0.1},
        {"from": "Walk", "to": "Idle", "conditions": [{"param": "move", "equals": False}], "duration": 0.1},
    ]
    return {
        "comment": "Written by tests/npc/gen_npc_data.py. The faction soldiers: walking (Step), two attack poses "
                   "(Attack), two deaths that end in Mertv.",
        "parameters": {"move": "bool", "vxodbe": "bool", "attack": "bool", "umer": "bool", "umers": "bool"},
        "entry": "Idle",
        "states": {
            "Idle": {"length": 1.6, "loop": True, "tracks": [
                {"object": "Body/Torso", "property": "position.y", "keys": [[0, 0.95], [0.8, 0.97], [1.6, 0.95]]}]},
            "Walk": {"length": 0.6, "loop": True, "events": [{"time": 0.3, "op": "Step"}, {"time": 0.6, "op": "Step"}],
                     "tracks": legs(24)},
            "Aim": {"length": 2.5, "loop": True, "events": [{"time": 0.2, "op": "Attack"}], "tracks": [
                {"object": "Body/Arm", "property": "rotation.z", "keys": [[0, -25], [2.5, -25]]}]},
            "Crouch": {"length": 2.5, "loop": True, "events": [{"time": 0.2, "op": "Attack"}], "tracks": [
                {"object": "Body/LegFront", "property": "rotation.z", "keys": [[0, 50], [2.5, 50]]},
                {"object": "Body/LegBack", "property": "rotation.z", "keys": [[0, -30], [2.5, -30]]},
                {"object": "Body", "property": "position.y", "keys": [[0, FEET - 0.25], [2.5, FEET - 0.25]]}]},
            "DeathBack": death(-88),
            "DeathFront": death(88),
        },
        "transitions": transitions,
    }


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    table = load("npc.json")
    rig = {g["name"]: g for g in load("templates/weapons/gun_rig.json")["children"]}
    os.makedirs(OUT, exist_ok=True)
    for row in table["factions"]:
        if row["gun"] not in rig:
            raise SystemExit("npc.json: faction '%s': no gun '%s' in the gun rig" % (row["key"], row["gun"]))
        write(os.path.join(OUT, "soldier_%s.json" % row["key"]), soldier(row, table["soldier"], rig))
    write(os.path.join(OUT, "turret.json"), turret(rig, table))
    write(os.path.join(DATA, "animations", "soldier.json"), controller())


if __name__ == "__main__":
    main()
