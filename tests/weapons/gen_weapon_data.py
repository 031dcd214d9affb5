#!/usr/bin/env python3
"""Writes data/templates/weapons/ from data/weapons.json: one projectile template per calibre,
the muzzle flash, one pickup per gun, the gun rig (the twenty gun objects for the player's hands)
and the weapon HUD (fire and reload buttons, the cartridges text, the twenty take buttons).
Run from the repository root: python3 tests/weapons/gen_weapon_data.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DATA = os.path.join(ROOT, "data")
OUT = os.path.join(DATA, "templates", "weapons")

# The selector's table, in the order WeaponChange declares its fields:
# firearm class, gun object field, pickup template field, pickup class, take button tag,
# selection operation, scene tag, Russian name shown on the take button.
GUNS = [
    ("AK", "ak", "aki", "GunpickupAK", "AKbutton", "AK", "AK-47", "АК"),
    ("AN", "an", "ani", "GunpickupAN", "ANbutton", "AN", "AN-94", "АН-94"),
    ("MF", "mf", "mfi", "GunpickupMF", "MFbutton", "MF", "M4", "М4"),
    ("Glock", "gl", "gli", "GunpickupGlock", "Glockbutton", "GL", "Glock", "Глок"),
    ("Groza", "groza", "grozai", "GunpickupGroza", "Grozabutton", "Groza", "Groza", "Гроза"),
    ("RemingtonMSR", "rmsr", "rmsri", "MSRGunpickup", "MSRbutton", "RMSR", "MSR", "MSR"),
    ("AKSU", "aksu", "aksui", "GunpickupAKSU", "AKSUbutton", "AKSU", "AKS-74U", "АКС-74У"),
    ("GaussRifle", "gr", "gri", "GaussGunpickup", "GaussButton", "GR", "Gauss", "Гаусс"),
    ("SVDC", "svdc", "svdci", "GunpickupSVDC", "SVDCbutton", "SVDC", "SVDC", "СВД-С"),
    ("SVD", "svd", "svdi", "GunpickupSVD", "SVDbutton", "SVD", "SVD", "СВД"),
    ("PM", "pm", "pmi", "GunpickupPM", "PMbutton", "PM", "PM", "ПМ"),
    ("AKSUC", "aksus", "aksusi", "GunpickupAKSUC", "AKSUCbutton", "AKSUS", "AKSUC", "АКС-74У-С"),
    ("PKM", "pkm", "pkmi", "PKMGunpickup", "PKMbutton", "PKM", "PKM", "ПКМ"),
    ("TOZ", "toz", "tozi", "GunpickupTOZ", "TOZbutton", "TOZ", "TOZ", "ТОЗ-34"),
    ("Mosinka", "mos", "mosi", "GunpickupMosin", "Mosinbutton", "Mosinka", "Mosinka", "Мосинка"),
    ("MPF", "mpf", "mpfi", "GunpickupMPF", "MPFbutton", "MPF", "MPF", "МП-5"),
    ("VAL", "val", "vali", "GunpickupVAL", "VALbutton", "VAL", "VAL", "АС ВАЛ"),
    ("Lka", "lka", "lkai", "GunpickupLka", "Lkabutton", "Lka", "Lka", "ЛК-А"),
    ("VSS", "vss", "vssi", "GunpickupVSS", "VSSbutton", "VSS", "VSS", "ВСС"),
    ("MFCustom", "mfc", "mfci", "GunpickupMFC", "MFCbutton", "MFC", "M4Custom", "М4 Custom"),
]
# Guns with shop skins.
SKINNED = ("aksu", "mf", "mpf", "an", "lka", "val", "vss", "svd")


# Shapes in gun coordinates: u along the barrel, v up from the gun's own point of view. The gun
# object's local +y is the barrel (projectiles fly along it), local +x is the gun's underside.
def rect(u0, u1, v0, v1, color):
    return {"type": "rect", "offset": [round(-(v0 + v1) / 2, 3), round((u0 + u1) / 2, 3)],
            "size": [round(v1 - v0, 3), round(u1 - u0, 3)], "color": color}


def poly(points, color):
    return {"type": "polygon", "points": [[round(-v, 3), round(u, 3)] for u, v in points], "color": color}


def circle(u, v, r, color):
    return {"type": "circle", "offset": [round(-v, 3), round(u, 3)], "radius": r, "color": color}


BLACK = "#141516"


def grip(u, color):
    return poly([(u, 0.0), (u + 0.1, 0.0), (u + 0.05, -0.22), (u - 0.05, -0.22)], color)


def look(kind, body, trim):
    """Shapes of one gun and the muzzle (u, v) where projectiles leave it."""
    if kind == "pistol":
        return [grip(0.02, trim), rect(0.0, 0.42, 0.0, 0.11, body), rect(0.42, 0.46, 0.03, 0.08, BLACK),
                rect(0.12, 0.2, -0.08, 0.0, BLACK)], (0.5, 0.06)
    if kind == "smg":
        return [rect(-0.32, 0.0, 0.03, 0.09, trim), grip(0.1, BLACK), rect(0.0, 0.58, 0.0, 0.13, body),
                rect(0.34, 0.42, -0.34, 0.0, BLACK), rect(0.58, 0.78, 0.04, 0.09, BLACK)], (0.82, 0.065)
    if kind in ("ak", "carbine"):
        short = kind == "carbine"
        end = 0.78 if short else 1.08
        stock = rect(-0.3, 0.0, 0.05, 0.09, BLACK) if short else \
            poly([(-0.48, -0.1), (0.0, 0.0), (0.0, 0.12), (-0.48, 0.08)], trim)
        return [stock, grip(0.16, BLACK), rect(0.0, 0.55, 0.0, 0.14, body), rect(0.55, end - 0.22, 0.01, 0.12, trim),
                rect(end - 0.22, end, 0.05, 0.09, BLACK),
                poly([(0.3, 0.0), (0.44, 0.0), (0.52, -0.3), (0.38, -0.34)], BLACK)], (end + 0.05, 0.07)
    if kind == "m4":
        return [rect(-0.42, 0.0, -0.02, 0.1, trim), grip(0.14, BLACK), rect(0.0, 0.55, 0.0, 0.14, body),
                rect(0.18, 0.42, 0.14, 0.21, trim), rect(0.55, 0.86, 0.01, 0.13, body),
                rect(0.86, 1.08, 0.05, 0.09, BLACK), rect(0.32, 0.42, -0.32, 0.0, BLACK)], (1.12, 0.07)
    if kind == "bullpup":
        return [rect(-0.1, 0.6, 0.0, 0.15, body), grip(0.28, BLACK), rect(-0.05, 0.07, -0.3, 0.0, BLACK),
                rect(0.6, 0.82, 0.05, 0.1, BLACK), rect(0.1, 0.34, 0.15, 0.22, trim)], (0.86, 0.075)
    if kind == "val":
        return [rect(-0.38, 0.0, 0.04, 0.09, BLACK), grip(0.12, BLACK), rect(0.0, 0.45, 0.0, 0.13, body),
                rect(0.45, 1.0, 0.0, 0.13, trim), rect(0.26, 0.36, -0.26, 0.0, BLACK)], (1.04, 0.065)
    if kind == "vss":
        return [poly([(-0.45, -0.08), (0.0, 0.0), (0.0, 0.12), (-0.45, 0.06)], trim), grip(0.12, BLACK),
                rect(0.0, 0.45, 0.0, 0.13, body), rect(0.45, 1.05, 0.0, 0.13, body),
                rect(0.12, 0.42, 0.16, 0.25, BLACK), circle(0.42, 0.205, 0.05, "#4fa3ff"),
                rect(0.24, 0.32, -0.16, 0.0, BLACK)], (1.09, 0.065)
    if kind == "sniper":
        return [poly([(-0.5, -0.1), (0.0, 0.0), (0.0, 0.12), (-0.5, 0.08)], trim), grip(0.14, BLACK),
                rect(0.0, 0.7, 0.0, 0.13, body), rect(0.7, 1.5, 0.045, 0.085, BLACK),
                rect(0.1, 0.55, 0.16, 0.26, BLACK), circle(0.55, 0.21, 0.06, "#4fa3ff"),
                rect(0.36, 0.46, -0.18, 0.0, BLACK)], (1.55, 0.065)
    if kind == "mosin":
        return [poly([(-0.55, -0.1), (0.95, 0.0), (0.95, 0.1), (-0.55, 0.08)], trim), rect(0.0, 0.45, 0.06, 0.14, body),
                rect(0.95, 1.45, 0.05, 0.09, BLACK), circle(0.3, -0.02, 0.04, BLACK),
                rect(0.1, 0.4, 0.16, 0.22, BLACK)], (1.5, 0.07)
    if kind == "shotgun":
        return [poly([(-0.5, -0.12), (0.1, -0.02), (0.1, 0.1), (-0.5, 0.06)], trim), rect(0.1, 0.3, -0.02, 0.12, body),
                rect(0.3, 1.2, 0.0, 0.06, BLACK), rect(0.3, 1.2, 0.06, 0.12, "#2a2b2d"),
                rect(0.3, 0.8, -0.06, 0.0, trim)], (1.25, 0.06)
    if kind == "mg":
        return [rect(-0.45, 0.0, -0.04, 0.1, body), grip(0.14, BLACK), rect(0.0, 0.72, 0.0, 0.17, body),
                rect(0.72, 1.4, 0.05, 0.11, BLACK), rect(0.22, 0.52, -0.3, 0.0, trim),
                {"type": "line", "points": [[0.0, 1.2], [0.3, 1.35]], "thickness": 0.03, "color": BLACK},
                {"type": "line", "points": [[0.0, 1.2], [0.3, 1.05]], "thickness": 0.03, "color": BLACK},
                rect(0.3, 0.5, 0.17, 0.22, BLACK)], (1.45, 0.08)
    if kind == "gauss":
        coils = [circle(0.25 + 0.16 * i, 0.08, 0.07, trim) for i in range(5)]
        return [rect(-0.4, 0.0, -0.02, 0.12, body), grip(0.14, BLACK), rect(0.0, 0.95, 0.0, 0.16, body)] + coils + \
            [rect(0.95, 1.35, 0.04, 0.12, "#5b6b80"), rect(0.95, 1.35, 0.07, 0.09, trim)], (1.4, 0.08)
    raise SystemExit("unknown look " + kind)


def reload_ring():
    """The ring beside the ammunition text that fills clockwise while the carried gun reloads
    (Firearm shows it and sets the fill)."""
    def disc(name, size, color, **extra):
        return {"name": name, "components": [dict({"type": "Image", "anchor": "center", "size": [size, size],
                                                   "shape": "circle", "color": color}, **extra)]}
    return {"name": "ReloadRing", "active": False,
            "components": [{"type": "Panel", "anchor": "left", "offset": [6, 0], "size": [62, 62]}],
            "children": [disc("Track", 62, [0.08, 0.09, 0.1, 0.6]),
                         disc("Fill", 62, "#f2c14e", fillMethod="radial", fillAmount=0),
                         disc("Hole", 40, [0.08, 0.09, 0.1, 0.85])]}


def write(name, obj):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    src = json.load(open(os.path.join(DATA, "weapons.json"), encoding="utf-8"))
    os.makedirs(OUT, exist_ok=True)
    cal = src["calibres"]
    for tag, c in cal.items():
        half = c["length"] / 2
        # The trigger box trails the tip by at least one frame's flight (at 50 frames a second),
        # so that a round sweeps every point of its path: nothing slips between two frames, and a
        # round made inside a body still touches it after its first move.
        reach = round(max(c["length"], c["speed"] * 0.02), 3)
        write(c["template"], {
            "name": c["template"], "tag": tag, "layer": "Projectile",
            "components": [
                {"type": "Bullet", "speed": c["speed"], "lifetime": c["lifetime"]},
                {"type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 0},
                {"type": "BoxCollider2D", "isTrigger": True, "size": [max(c["width"] * 2, 0.12), reach],
                 "offset": [0, -reach / 2]},
                {"type": "ShapeSprite", "order": 20, "shapes": [
                    {"type": "rect", "offset": [0, -half], "size": [c["width"], c["length"]], "color": c["color"],
                     "alpha": 0.55},
                    {"type": "capsule", "offset": [0, -c["width"]], "size": [c["width"] * 1.4, c["width"] * 4],
                     "color": c["color"]}]}]})
    write("muzzle_flash", {
        "name": "muzzle_flash",
        "components": [
            {"type": "fireball", "flifetime": src["flash"]["flifetime"]},
            {"type": "ShapeSprite", "order": 21, "shapes": [
                {"type": "polygon", "points": [[0, -0.05], [0.12, 0.12], [0.04, 0.1], [0, 0.42], [-0.04, 0.1],
                                               [-0.12, 0.12]], "color": "#ffd54a", "alpha": 0.9},
                {"type": "circle", "offset": [0, 0.06], "radius": 0.11, "color": "#fff6c0"}]},
            {"type": "ParticleEffect", "count": 8, "burst": 8, "rate": 0, "duration": 0.05, "lifetime": 0.12,
             "speed": [3, 7], "spread": 50, "size": 0.06, "endSize": 0.01, "startColor": "#ffe27a",
             "endColor": [1, 0.4, 0.1, 0], "sortingLayer": 0, "order": 22},
            # The flash lights what is around it while it lasts (seen where the scene is dim).
            {"type": "Light2D", "kind": "point", "color": "#ffc766", "intensity": 1.4, "radius": 4.5}]})
    guns = {g["class"]: g for g in src["guns"]}
    rig_children = []
    for fc, obj, _pf, pclass, _bt, _sel, tag, ru in GUNS:
        g = guns[fc]
        shapes, (mu, mv) = look(g["look"], g["body"], g["trim"])
        path = "GunRig/" + obj
        muzzle = [round(-mv, 3), round(mu, 3)]
        rig_children.append({
            "name": obj, "tag": tag, "active": False, "rotation": -90,
            "components": [
                {"type": fc, "maxAmmo": g["maxAmmo"], "currentAmmo": g["maxAmmo"], "reloadtime": g["reloadtime"],
                 "bullet": "weapons/" + cal[g["calibre"]]["template"], "shotPoint": path + "/ShotPoint",
                 "fireballPoint": path + "/FirePoint", "fireball": "weapons/muzzle_flash",
                 "reloading": path + "/ReloadSound", "shot": path + "/ShotSound",
                 "startTimeBtwShots": g["startTimeBtwShots"]},
                {"type": "ShapeSprite", "order": 12, "shapes": shapes}],
            "children": [
                {"name": "ShotPoint", "position": [muzzle[0], muzzle[1] + 0.15]},
                {"name": "FirePoint", "position": muzzle},
                {"name": "ShotSound", "components": [{"type": "AudioSource", "clip": "gunshot", "volume": g["volume"],
                                                      "spatial": True}]},
                {"name": "ReloadSound", "components": [{"type": "AudioSource", "clip": "reload", "volume": 0.8,
                                                        "spatial": True}]}]})
        if obj in SKINNED:  # the shop's skins, drawn over the gun (tests/trade/gen_trade_data.py)
            rig_children[-1]["children"].append({"template": "trade/skins_" + obj, "name": "Skins"})
        write("pickup_" + obj, {
            "name": "pickup_" + obj, "layer": "Trigger",
            "components": [{"type": pclass},
                           {"type": "BoxCollider2D", "isTrigger": True, "size": [1.6, 1.2], "offset": [0, 0.4]},
                           {"type": "PickupName", "text": ru, "height": 0.55}],
            "children": [
                {"name": "Glow", "components": [{"type": "ShapeSprite", "order": 3, "shapes": [
                    {"type": "capsule", "offset": [0, 0.12], "size": [1.7, 0.34], "color": "#fff4b0", "alpha": 0.25}]}]},
                {"name": "Look", "position": [-0.55, 0.2], "rotation": -90,
                 "components": [{"type": "ShapeSprite", "order": 4, "shapes": shapes}]}]})
    write("gun_rig", {"name": "GunRig", "children": rig_children})

    takes = []
    for i, (fc, obj, _pf, _pc, btag, sel, tag, ru) in enumerate(GUNS):
        takes.append({
            "name": btag, "tag": btag, "components": [{"type": "Panel", "anchor": "center", "size": [360, 100]},
                                                      {"type": "ButtonSetActive",
                                                       "button": "WeaponHud/TakeButtons/%s/Take" % btag}],
            "children": [{"name": "Take", "active": False, "components": [
                {"type": "Button", "anchor": "stretch", "color": [0.15, 0.17, 0.14, 0.85],
                 "onClick": []}],
                "children": [{"name": "Label", "components": [
                    {"type": "Text", "anchor": "stretch", "text": "Взять " + ru, "fontSize": 38, "align": "center",
                     "color": "#f2eacb"}]}]}]})
    write("weapon_hud", {
        "name": "WeaponHud", "components": [{"type": "Panel", "anchor": "stretch"}],
        "children": [
            {"name": "uishot", "components": [
                {"type": "Button", "anchor": "bottom_right", "offset": [-70, -250], "size": [230, 230],
                 "shape": "circle", "color": [0.75, 0.18, 0.12, 0.6], "action": "fire", "sound": "",
                 "onDown": [{"object": "WeaponHud/uishot", "component": "ShotRegulator", "op": "onDown"}],
                 "onUp": [{"object": "WeaponHud/uishot", "component": "ShotRegulator", "op": "onUp"}]},
                {"type": "ShotRegulator"}],
             "children": [{"name": "Label", "components": [
                 {"type": "Text", "anchor": "stretch", "text": "Огонь", "fontSize": 44, "align": "center"}]}]},
            {"name": "uireload", "components": [
                {"type": "Button", "anchor": "bottom_right", "offset": [-330, -70], "size": [190, 150],
                 "color": [0.2, 0.22, 0.26, 0.65], "action": "reload",
                 "onClick": [{"object": "WeaponHud/uireload", "component": "ReloadRegulator", "op": "ReloadB"}]},
                {"type": "ReloadRegulator"}],
             "children": [{"name": "Label", "components": [
                 {"type": "Text", "anchor": "stretch", "text": "Перезарядка", "fontSize": 28, "align": "center"}]}]},
            {"name": "uibullets", "tag": "cartridges", "components": [
                {"type": "Text", "anchor": "bottom_right", "offset": [-330, -250], "size": [300, 70], "text": "",
                 "fontSize": 48, "align": "right", "color": "#f2eacb"}],
             "children": [reload_ring()]},
            {"name": "TakeButtons", "components": [
                {"type": "Panel", "anchor": "bottom", "offset": [0, -24], "size": [360, 100]}],
             "children": takes}]})
    # What a scene puts on its player's WeaponChange and the take buttons' overrides (printed for scene edits).
    wc = {"type": "WeaponChange"}
    for fc, obj, pf, *_ in GUNS:
        wc[obj] = "PLAYER_RIG/" + obj
    for fc, obj, pf, *_ in GUNS:
        wc[pf] = "weapons/pickup_" + obj
    print(json.dumps(wc, ensure_ascii=False))
    print(json.dumps({"TakeButtons/%s/Take:Button.onClick" % b: [{"object": "PLAYER", "component": "WeaponChange", "op": s}]
                      for _f, _o, _p, _c, b, s, _t, _r in GUNS}, ensure_ascii=False))


if __name__ == "__main__":
    main()
