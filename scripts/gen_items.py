#!/usr/bin/env python3
"""Writes the item templates under data/templates/items/ from one table: for every item its
world form (pickup_KEY: lying in the world, taken by walking into it), its inventory form
(slot_KEY: the button in a backpack slot, tagged with the item's tag) and its card (card_KEY:
use and drop buttons), plus the backpack window, the item sounds and the drop point.

Run from the repository root: python3 scripts/gen_items.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "templates", "items")

BRASS, TIP, OLIVE, DARK = "#c9a24a", "#b0643a", "#55603a", "#2a2d22"


def ammo_box(box, label=None, tip=TIP, n=4):
    s = [("r", 0, -0.18, 0.84, 0.5, box), ("r", 0, -0.02, 0.84, 0.08, DARK)]
    for i in range(n):
        x = -0.3 + i * 0.6 / (n - 1)
        s += [("r", x, 0.2, 0.12, 0.3, BRASS), ("r", x, 0.39, 0.1, 0.1, tip)]
    return s


def medkit(body, cross="#f4f1ea"):
    return [("r", 0, -0.05, 0.86, 0.66, body), ("r", 0, 0.31, 0.3, 0.1, "#303030"),
            ("r", 0, -0.05, 0.14, 0.44, cross), ("r", 0, -0.05, 0.44, 0.14, cross)]


def bottle(glass, label, cap, neck=0.14):
    return [("r", 0, -0.12, 0.4, 0.62, glass), ("r", 0, 0.27, neck, 0.2, glass), ("r", 0, 0.4, neck + 0.04, 0.08, cap),
            ("r", 0, -0.12, 0.4, 0.22, label)]


def can(body, label, top="#b8b8b0"):
    return [("r", 0, -0.1, 0.5, 0.6, body), ("e", 0, 0.2, 0.5, 0.12, top), ("r", 0, -0.12, 0.5, 0.26, label)]


def pack(body, band, stick="#efe8d8"):
    return [("r", -0.12, 0.28, 0.08, 0.2, stick), ("r", 0.0, 0.31, 0.08, 0.24, stick), ("r", 0.12, 0.27, 0.08, 0.18, stick),
            ("r", 0, -0.1, 0.56, 0.66, body), ("r", 0, 0.14, 0.56, 0.16, band)]


# key, tag, Russian name, card text, icon shapes (kind, x, y, w, h, colour) in a unit box, y up.
ITEMS = [
    ("ninen", "Ammo9x19", "Патроны 9×19", "Пачка патронов для Glock.", ammo_box("#4a5a6a")),
    ("nineo", "Ammo9x18", "Патроны 9×18", "Пачка патронов для ПМ.", ammo_box("#6a5a3a")),
    ("fff", "Ammo5.45x39", "Патроны 5,45×39", "Патроны для АК и АКС-74У.", ammo_box(OLIVE)),
    ("ffs", "Ammo5.56x45", "Патроны 5,56×45", "Патроны для M4.", ammo_box("#3a4a3a", tip="#8a8a80")),
    ("fst", "Ammo7.62x54", "Патроны 7,62×54", "Винтовочные патроны для СВД.", ammo_box("#5a3a2a", n=3)),
    ("fstbb", "AmmoRMSR", "Патроны .338", "Патроны для снайперской винтовки MSR.", ammo_box("#2a2a3a", tip="#303030", n=3)),
    ("ntn", "Ammo9x39", "Патроны 9×39", "Дозвуковые патроны для ВАЛ и ВСС.", ammo_box("#3a3a2a", tip="#404848")),
    ("twelwe", "Ammo12x70", "Дробь 12×70", "Охотничьи патроны для ТОЗ.", ammo_box("#7a2a22", tip="#c9a24a", n=3)),
    ("acp", "Ammo45ACP", "Патроны .45 ACP", "Пистолетные патроны .45.", ammo_box("#5a4a5a")),
    ("gauss", "AmmoGauss", "Батарея Гаусса", "Заряды для гаусс-винтовки.",
     [("r", 0, -0.06, 0.5, 0.72, "#24406a"), ("r", 0, 0.36, 0.22, 0.1, "#b0b8c0"), ("r", 0, -0.06, 0.3, 0.5, "#3f7fd0"),
      ("c", 0, -0.06, 0.2, 0.2, "#a8e0ff")]),
    ("rpg", "AmmoRPG", "Выстрел РПГ", "Одна реактивная граната.",
     [("r", -0.1, 0, 0.62, 0.18, "#4f5a36"), ("c", 0.26, 0, 0.3, 0.3, "#5f6a42"), ("r", 0.4, 0, 0.12, 0.08, "#303030"),
      ("r", -0.42, 0, 0.12, 0.34, "#3a4228")]),
    ("mg", "AmmoMG", "Лента ПКМ", "Пулемётная лента на сто патронов.",
     [("r", 0, -0.25, 0.86, 0.36, OLIVE)] + [("r", -0.34 + i * 0.17, 0.08 + (i % 2) * 0.05, 0.1, 0.3, BRASS) for i in range(5)]),
    ("antirad", "Antirad", "Антирад", "Выводит радиацию.",
     [("r", 0, -0.05, 0.7, 0.56, "#e8e4d8"), ("r", 0, 0.27, 0.7, 0.1, "#d08a20"), ("c", 0, -0.05, 0.34, 0.34, "#e8c020"),
      ("c", 0, -0.05, 0.1, 0.1, "#202020")]),
    ("antibio", "Antibio", "Антидот", "Снимает заражение.",
     bottle("#f0f0ea", "#e8e8e0", "#2f8a3a", neck=0.2) + [("r", 0, -0.12, 0.06, 0.18, "#2f8a3a"), ("r", 0, -0.12, 0.18, 0.06, "#2f8a3a")]),
    ("medred", "MedRed", "Аптечка", "Обычная аптечка: лечит и немного снимает радиацию и заражение.", medkit("#b02a2a")),
    ("medblue", "MedBlue", "Армейская аптечка", "Лечит лучше обычной.", medkit("#2a58b0")),
    ("medgreen", "MedGreen", "Научная аптечка", "Лучшая аптечка: лечит, выводит радиацию и заражение.", medkit("#2f8a3a")),
    ("smokegreen", "SmokeGreen", "Зелёный дым", "Дымовая шашка. Её можно только выбросить.",
     [("r", 0, -0.12, 0.42, 0.6, "#3f8a3a"), ("r", 0, 0.25, 0.3, 0.14, "#707070"), ("c", 0.16, 0.36, 0.14, 0.14, "#b0b0b0"),
      ("r", 0, -0.12, 0.42, 0.08, "#1e401c")]),
    ("bread", "Bread", "Хлеб", "Утоляет голод, но вызывает жажду.",
     [("e", 0, -0.08, 0.88, 0.5, "#b0743a"), ("e", 0, 0.02, 0.76, 0.34, "#c98a48"), ("r", -0.2, 0.04, 0.06, 0.16, "#8a5428"),
      ("r", 0, 0.04, 0.06, 0.16, "#8a5428"), ("r", 0.2, 0.04, 0.06, 0.16, "#8a5428")]),
    ("chocolate", "Chocolate", "Шоколад", "Немного утоляет голод.",
     [("r", 0, 0, 0.8, 0.5, "#4a2a1a")] + [("r", -0.27 + i * 0.18, 0.0, 0.14, 0.38, "#6a3e26") for i in range(4)] +
     [("r", 0.3, -0.12, 0.24, 0.28, "#c8c8d0")]),
    ("cigarettes", "Cigarettes", "Сигареты", "Снимает немного радиации, но вредит здоровью.", pack("#f0ece0", "#c02a22")),
    ("petr", "Petr", "Пётр I", "Табак. Действует как сигареты.", pack("#1e2e5a", "#c9a24a")),
    ("energy", "Energy", "Энергетик", "Утоляет жажду.",
     can("#1a1a1a", "#2aa02a", top="#c0c0c0") + [("r", 0.02, -0.08, 0.08, 0.3, "#f0e020")]),
    ("fries", "Fries", "Картошка фри", "Утоляет голод.",
     [("r", -0.18, 0.18, 0.08, 0.34, "#f0c840"), ("r", -0.06, 0.22, 0.08, 0.4, "#e8c038"), ("r", 0.06, 0.2, 0.08, 0.36, "#f0c840"),
      ("r", 0.18, 0.17, 0.08, 0.3, "#e8c038"), ("r", 0, -0.16, 0.56, 0.48, "#c02a22"), ("r", 0, -0.16, 0.2, 0.2, "#f0c840")]),
    ("kalbas", "Kalbas", "Колбаса", "Хорошо утоляет голод.",
     [("r", 0, 0, 0.6, 0.3, "#b0563e"), ("c", -0.3, 0, 0.3, 0.3, "#b0563e"), ("c", 0.3, 0, 0.3, 0.3, "#9a4a34"),
      ("c", 0.3, 0, 0.16, 0.16, "#d88a7a"), ("r", -0.46, 0.05, 0.06, 0.14, "#e0d8c0")]),
    ("kanserva", "Konserva", "Тушёнка", "Сытная консерва: утоляет голод и немного жажду.", can("#9a9a90", "#b0302a")),
    ("bobi", "Bobi", "Фасоль", "Консервированная фасоль: еда и немного воды.", can("#9a9a90", "#2a6ab0")),
    ("mineral", "Mineral", "Минеральная вода", "Утоляет жажду.", bottle("#3a8a4a", "#e8e0c0", "#1e5a2a")),
    ("water", "Water", "Вода", "Бутылка чистой воды: хорошо утоляет жажду.", bottle("#6ab0e0", "#f0f0f0", "#1e4a8a")),
    ("vodka", "Vodka", "Водка", "Снимает немного радиации, но вредит здоровью.",
     bottle("#d8e8f0", "#f0f0f0", "#c02a22", neck=0.1) + [("r", 0, -0.12, 0.4, 0.06, "#c02a22")]),
    ("mre", "MRE", "Сухпаёк", "Армейский паёк: надолго утоляет голод и жажду.",
     [("r", 0, -0.04, 0.8, 0.7, "#7a6a42"), ("r", 0, 0.26, 0.8, 0.1, "#5a4e30"), ("r", 0, -0.06, 0.5, 0.24, "#e8dcb5"),
      ("r", 0, -0.06, 0.4, 0.06, "#5a4e30")]),
    ("artefact", "Artefact", "Артефакт", "Странный предмет из аномалии. Его можно только выбросить.",
     [("c", 0, 0, 0.8, 0.8, "#ffb04055"), ("c", 0, 0, 0.5, 0.5, "#f08a20"), ("c", -0.06, 0.06, 0.24, 0.24, "#ffe080")]),
]

USE_TEXT = "Использовать"
DROP_TEXT = "Выбросить"
CLOSE_TEXT = "Закрыть"

# The spawner operations and card operations follow the game's item table; the card names below
# are those the item card binds ("" = the card cannot use it).
CARD_OPS = {
    "Ammo9x19": ("UseNineN", "DropNineN"), "Ammo9x18": ("UseNineO", "DropNineO"), "Ammo5.45x39": ("UseFFF", "DropFFF"),
    "Ammo5.56x45": ("UseFFS", "DropFFS"), "Ammo7.62x54": ("UseFST", "DropFST"), "AmmoRMSR": ("UseFSTBB", "DropFSTBB"),
    "Ammo9x39": ("UseNine", "DropNine"), "Ammo12x70": ("UseTVL", "DropTVL"), "Ammo45ACP": ("UseDeagle", "DropACP"),
    "AmmoGauss": ("UseGauss", "DropGauss"), "AmmoRPG": ("UseRPG", "DropRPG"), "AmmoMG": ("UseMG", "DropMG"),
    "Antirad": ("UseAntirad", "DropAntirad"), "Antibio": ("UseAntibio", "DropAntibio"), "MedRed": ("UseMedRed", "DropMedRed"),
    "MedBlue": ("UseMedBlue", "DropMedBlue"), "MedGreen": ("UseMedGreen", "DropMedGreen"), "SmokeGreen": ("", "DropSmokeGreen"),
    "Bread": ("UseBread", "DropBread"), "Chocolate": ("UseChocolate", "DropChocolate"),
    "Cigarettes": ("UseCigarettes", "DropCigarettes"), "Petr": ("UsePetr", "DropPetr"), "Energy": ("UseEnergy", "DropEnergy"),
    "Fries": ("UseFries", "DropFries"), "Kalbas": ("UseKolbasa", "DropKolbasa"), "Konserva": ("UseKonserva", "DropKonserva"),
    "Bobi": ("UseBobi", "DropBobi"), "Mineral": ("UseMineral", "DropMineral"), "Water": ("UseWater", "DropWater"),
    "Vodka": ("UseVodka", "DropVodka"), "MRE": ("UseMRE", "DropMRE"), "Artefact": ("", ""),
}


def rgba(c):
    return c


def world_shapes(shapes, scale):
    out = []
    for kind, x, y, w, h, col in shapes:
        alpha = None
        if len(col) == 9:
            alpha = int(col[7:9], 16) / 255.0
            col = col[:7]
        if kind == "r":
            s = {"type": "rect", "offset": [round(x * scale, 3), round(y * scale, 3)], "size": [round(w * scale, 3), round(h * scale, 3)], "color": col}
        elif kind == "c":
            s = {"type": "circle", "offset": [round(x * scale, 3), round(y * scale, 3)], "radius": round(w * scale / 2, 3), "color": col}
        else:
            s = {"type": "capsule", "offset": [round(x * scale, 3), round(y * scale, 3)], "size": [round(w * scale, 3), round(h * scale, 3)], "color": col}
        if alpha is not None:
            s["alpha"] = round(alpha, 2)
        out.append(s)
    return out


def ui_icon(shapes, size, prefix="Icon"):
    kids = []
    for n, (kind, x, y, w, h, col) in enumerate(shapes):
        kids.append({"name": "%s%d" % (prefix, n), "layer": "UI", "components": [{
            "type": "Image", "anchor": "center", "offset": [round(x * size), round(-y * size)],
            "size": [round(w * size), round(h * size)], "color": col, "shape": "rect" if kind == "r" else "circle"}]})
    return {"name": prefix, "layer": "UI", "components": [{"type": "Panel", "anchor": "center", "size": [size, size], "offset": [0, -10]}], "children": kids}


def write(name, obj):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def pickup(key, tag, title, shapes):
    # The origin is where the item rests; the player's body passes through the trigger area.
    return {"name": "pickup_" + key, "layer": "Trigger",
            "comment": "Lying in the world: walking into it puts it into the first free backpack slot; gone after 60 seconds.",
            "components": [{"type": "Pickup", "slotButton": "items/slot_" + key},
                           # Reaches 2.3 below the origin too: a dropped item hangs where it was made
                           # while its drawing settles on the ground (ItemSettle).
                           {"type": "BoxCollider2D", "isTrigger": True, "size": [1.2, 3.5], "offset": [0, -0.6]},
                           {"type": "ItemSettle"},
                           {"type": "PickupName", "text": title, "height": 0.6}],
            "children": [
                {"name": "Glow", "components": [{"type": "ShapeSprite", "order": 3, "shapes": [
                    {"type": "capsule", "offset": [0, 0.06], "size": [1.1, 0.22], "color": "#f4f0c0", "alpha": 0.3}]}]},
                {"name": "Look", "position": [0, 0.42], "components": [{"type": "ShapeSprite", "order": 4, "shapes": world_shapes(shapes, 0.8)}]}]}


def slot_form(key, tag, title, shapes):
    root = "Item" + key.capitalize()
    return {"name": root, "tag": tag, "layer": "UI",
            "comment": "In a backpack slot: pressing it opens the item's card.",
            "components": [
                {"type": "Button", "anchor": "stretch", "color": "#30342acc", "onClick": [{"object": root, "component": "ItemCard", "op": "Open"}]},
                {"type": "ItemCard", "card": "items/card_" + key},
                {"type": "Spawn", "item": "items/pickup_" + key},
                {"type": "DestroyItemInv"}],
            "children": [ui_icon(shapes, 92),
                         {"name": "Label", "layer": "UI", "components": [{"type": "Text", "anchor": "bottom", "offset": [0, -4], "size": [136, 26],
                                                                          "text": title, "fontSize": 17, "color": "#f0ead6", "align": "center"}]}]}


def button(name, text, offset, size, color, clicks):
    return {"name": name, "layer": "UI", "components": [
        {"type": "Button", "anchor": "bottom", "offset": offset, "size": size, "color": color, "onClick": clicks}],
        "children": [{"name": "Caption", "layer": "UI", "components": [
            {"type": "Text", "anchor": "stretch", "text": text, "fontSize": 28, "color": "#f0ead6", "align": "center"}]}]}


def card(key, tag, title, text, shapes):
    use, drop = CARD_OPS[tag]
    close = {"object": "Card", "component": "NinemmN", "op": "CharDes"}
    kids = [
        {"name": "Title", "layer": "UI", "components": [{"type": "Text", "anchor": "top", "offset": [0, 16], "size": [420, 44], "text": title,
                                                         "fontSize": 32, "color": "#f0ead6", "align": "center"}]},
        dict(ui_icon(shapes, 150), components=[{"type": "Panel", "anchor": "top", "offset": [0, 66], "size": [150, 150]}]),
        {"name": "Text", "layer": "UI", "components": [{"type": "Text", "anchor": "top", "offset": [0, 226], "size": [400, 100], "text": text,
                                                        "fontSize": 22, "color": "#d8d0b8", "align": "center"}]},
    ]
    if use:
        kids.append(button("Use", USE_TEXT, [0, -176], [300, 66], "#3a5a2acc", [{"object": "Card", "component": "UseDrop", "op": use}, close]))
    if drop:
        kids.append(button("Drop", DROP_TEXT, [0, -98], [300, 66], "#5a3a2acc", [{"object": "Card", "component": "UseDrop", "op": drop}, close]))
    else:
        # Only the slot's own drop knows this item: it lands beside the player.
        kids.append(button("Drop", DROP_TEXT, [0, -98], [300, 66], "#5a3a2acc", [{"object": "Card", "component": "CardSlot", "op": "DropItem"}, close]))
    kids.append(button("Close", CLOSE_TEXT, [0, -20], [300, 66], "#3a3a3acc", [close]))
    comps = [{"type": "Image", "anchor": "stretch", "color": "#20241cff", "raycastTarget": True}, {"type": "UseDrop"}, {"type": "NinemmN"}, {"type": "CardSlot"}]
    return {"name": "Card", "layer": "UI", "comment": "The open item card, under the card holder (tag \"CharPoint\").", "components": comps, "children": kids}


SLOT_COLS, SLOT_ROWS, SLOT, GAP = 6, 3, 136, 12


def window():
    slots = []
    for i in range(SLOT_COLS * SLOT_ROWS):
        r, c = divmod(i, SLOT_COLS)
        slots.append({"name": "S%d" % i, "layer": "UI", "components": [
            {"type": "Image", "anchor": "top_left", "offset": [c * (SLOT + GAP), r * (SLOT + GAP)], "size": [SLOT, SLOT], "color": "#0c0e0acc"},
            {"type": "Slot", "i": i}]})
    w = SLOT_COLS * (SLOT + GAP) - GAP
    h = SLOT_ROWS * (SLOT + GAP) - GAP
    return {"name": "InventoryWindow", "layer": "UI",
            "comment": "The backpack panel: the slots, the card holder (tag \"CharPoint\") and the equipment closer (tag \"CharList\"), found only while the panel is shown.",
            "components": [{"type": "Image", "anchor": "center", "offset": [0, -20], "size": [1420, 720], "color": "#161a14ee", "raycastTarget": True, "order": 30}],
            "children": [
                {"name": "Title", "layer": "UI", "components": [{"type": "Text", "anchor": "top_left", "offset": [40, 20], "size": [600, 60], "text": "Рюкзак",
                                                                 "fontSize": 44, "color": "#f0ead6"}]},
                {"name": "Hint", "layer": "UI", "components": [{"type": "Text", "anchor": "bottom_left", "offset": [40, -30], "size": [880, 40],
                                                                "text": "Нажмите на предмет, чтобы использовать или выбросить его.", "fontSize": 24, "color": "#a8a088"}]},
                {"name": "Slots", "layer": "UI", "components": [{"type": "Panel", "anchor": "top_left", "offset": [40, 100], "size": [w, h]}], "children": slots},
                {"name": "CardBack", "layer": "UI", "components": [{"type": "Image", "anchor": "top_right", "offset": [-40, 100], "size": [440, 580], "color": "#0c0e0a99"}],
                 "children": [{"name": "Empty", "layer": "UI", "components": [{"type": "Text", "anchor": "center", "size": [400, 80], "text": "Выберите предмет",
                                                                               "fontSize": 28, "color": "#6a6450", "align": "center"}]}]},
                {"name": "CharPoint", "tag": "CharPoint", "layer": "UI", "components": [
                    {"type": "Panel", "anchor": "top_right", "offset": [-40, 100], "size": [440, 580]}, {"type": "DestroyTime"}]},
                {"name": "CharList", "tag": "CharList", "components": [{"type": "CharClose"}]},
                {"name": "Close", "layer": "UI", "components": [{"type": "Button", "anchor": "top_right", "offset": [-40, 20], "size": [220, 66],
                                                                 "color": "#4a3a2acc", "onClick": []}],
                 "children": [{"name": "Caption", "layer": "UI", "components": [
                     {"type": "Text", "anchor": "stretch", "text": CLOSE_TEXT, "fontSize": 28, "color": "#f0ead6", "align": "center"}]}]},
            ]}


# Which clip each item sound plays.
SOUND_CLIPS = {
    "ninen": "ammo", "nineo": "ammo", "acp": "ammo", "gauss": "ammo", "rmsr": "ammo", "sst": "ammo", "ntn": "ammo",
    "ffs": "ammo", "fff": "ammo", "rpg": "ammo", "mg": "ammo", "twelve": "ammo", "medredblue": "medkit", "medgreen": "medkit",
    "antirad": "pills", "antidot": "pills", "bread": "eat", "kanser": "can", "cigi": "lighter", "vodka": "bottle",
    "mre": "ration", "energy": "can", "water": "drink",
}


def sounds():
    clips = sorted(set(SOUND_CLIPS.values()))
    kids = [{"name": c.capitalize(), "components": [{"type": "AudioSource", "clip": c, "volume": 0.8}]} for c in clips]
    comp = {"type": "SoundsInvent"}
    for field, clip in SOUND_CLIPS.items():
        comp[field] = "InventSounds/" + clip.capitalize()
    return {"name": "InventSounds", "tag": "InventSounds", "comment": "The sounds of using items.", "components": [comp], "children": kids}


def drop_point():
    comp = {"type": "SpawnItems", "spawnpoint": "ItemSpawnPoint/Point"}
    for key, tag, *_ in ITEMS:
        if tag != "Artefact":
            comp[key] = "items/pickup_" + key
    return {"name": "ItemSpawnPoint", "tag": "ItemSpawnPoint",
            "comment": "The drop point of the item cards: on the ground in front of the player, where a dropped item lands.",
            "components": [comp], "children": [{"name": "Point", "position": [2.2, -0.9]}]}


def main():
    os.makedirs(OUT, exist_ok=True)
    for key, tag, title, text, shapes in ITEMS:
        write("pickup_" + key, pickup(key, tag, title, shapes))
        write("slot_" + key, slot_form(key, tag, title, shapes))
        write("card_" + key, card(key, tag, title, text, shapes))
    write("inventory_window", window())
    write("invent_sounds", sounds())
    write("drop_point", drop_point())


if __name__ == "__main__":
    main()
