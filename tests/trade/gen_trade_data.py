#!/usr/bin/env python3
"""Writes data/templates/trade/: the shop window (skins and faction unlocks, tabs, the 50-coin
unlock), the skins window (per-gun panels with a skin preview and the choice of owned skins), the
skin overlays of the player's gun models, and data/templates/progression/: the nine artifacts
and the artifact controls of the game display.
Run from the repository root after tests/weapons/gen_weapon_data.py:
python3 tests/trade/gen_trade_data.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DATA = os.path.join(ROOT, "data")
OUT = os.path.join(DATA, "templates", "trade")
PROG = os.path.join(DATA, "templates", "progression")

PAPER = "#f0ead6"
DIM = "#a9a38f"
GOLD = "#e8c45a"
GREEN = "#3d7a3a"
TILE = "#2a2e26"
BUTTON = "#3a3a32"


def text(name, offset, size, value, font=28, color=PAPER, align="left", anchor="top_left", active=True):
    o = {"name": name, "layer": "UI",
         "components": [{"type": "Text", "anchor": anchor, "offset": offset, "size": size, "text": value,
                         "fontSize": font, "color": color, "align": align}]}
    if not active:
        o["active"] = False
    return o


def image(name, offset, size, color, anchor="top_left", children=None, active=True, components=None):
    o = {"name": name, "layer": "UI",
         "components": [{"type": "Image", "anchor": anchor, "offset": offset, "size": size, "color": color}]
         + (components or [])}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def button(name, offset, size, caption, click, color=BUTTON, font=28, anchor="top_left", active=True,
           components=None):
    o = {"name": name, "layer": "UI",
         "components": [{"type": "Button", "anchor": anchor, "offset": offset, "size": size, "color": color,
                         "onClick": click}] + (components or []),
         "children": [text("Caption", [0, 0], size, caption, font, PAPER, "center", "center")]}
    if not active:
        o["active"] = False
    return o


def panel(name, offset, size, children, anchor="top_left", active=True, components=None):
    o = {"name": name, "layer": "UI",
         "components": [{"type": "Panel", "anchor": anchor, "offset": offset, "size": size}] + (components or []),
         "children": children}
    if not active:
        o["active"] = False
    return o


def op(path, name, component=None):
    b = {"object": path, "op": name}
    if component:
        b["component"] = component
    return b


# Skins: shop object, buy operation, price text, gun object, gun code, skin number, selection
# operation, Russian name, two colours (main, accent).
SKINS = [
    ("aksufire", "AKSUFire", "2000 ₽", "aksu", 3, 1, "AKSUFire", "АКС-74У «Пламя»", "#d2461e", "#f0a020"),
    ("aksuanime", "AKSUAnime", "3000 ₽", "aksu", 3, 2, "AKSUAnime", "АКС-74У «Аниме»", "#f08cc8", "#68d0f0"),
    ("aksulisichki", "AKSULischki", "3000 ₽", "aksu", 3, 3, "AKSULisichki", "АКС-74У «Лисички»", "#e07a2a",
     "#f4efe6"),
    ("mkaroz", "MKAPink", "3000 ₽", "mf", 6, 2, "MKAPink", "М4 «Розовый»", "#f29ac4", "#c45a8e"),
    ("mkawhite", "MKAWhite", "10 болтов", "mf", 6, 1, "MKAWhite", "М4 «Белый»", "#e8e8e8", "#a8a8a8"),
    ("mkaorange", "MKAOrange", "3000 ₽", "mf", 6, 3, "MKAOrange", "М4 «Оранжевый»", "#f08a24", "#2a2a2a"),
    ("mpfsnake", "MPFSnake", "3000 ₽", "mpf", 2, 1, "MPFSnake", "МП-5 «Змея»", "#6b8e23", "#d8c560"),
    ("angoblin", "ANGoblin", "10 болтов", "an", 5, 1, "ANGoblin", "АН-94 «Гоблин»", "#3f7a2a", "#9bd14a"),
    ("lkagreen", "LkaGreen", "10 болтов", "lka", 7, 1, "LkaGreen", "ЛК-А «Зелёный»", "#2e7d32", "#81c784"),
    ("vallis", "VALLis", "3000 ₽", "val", 9, 1, "VALLis", "АС ВАЛ «Лис»", "#d87c2c", "#fff3e0"),
    ("vssgreen", "VSSBlack", "3000 ₽", "vss", 10, 1, "VSSGreen", "ВСС «Лес»", "#335c33", "#7da85a"),
    ("svdblack", "SVDBlack", "10 болтов", "svd", 13, 1, "SVDBlack", "СВД «Чёрная»", "#141414", "#4a4a4a"),
]
MANAGER = {"aksu": "aksuskinmanager", "mf": "mkaskinmanager", "mpf": "mpfskinmanager", "an": "anskinmanager",
           "lka": "lkaskinmanager", "val": "valskinmanager", "vss": "vssskinmanager", "svd": "svdskinmanager"}
FACTIONS = [
    ("cs", "CS", "5 болтов", "Дород Эре"), ("bandit", "Bandit", "5 болтов", "Бандиты"),
    ("freedom", "Freedom", "2000 ₽", "Свобода"), ("duty", "Duty", "2000 ₽", "Долг"),
    ("military", "Military", "20 болтов", "Военные"),
]
# The menu save that covers each item's profile key.
NEW_KEYS = {"mpfsnake", "angoblin", "lkagreen", "vallis", "vssgreen", "svdblack"}
MENU = "Canvas/MainWindow/Profile"

GUN_PANELS = [("pm", "PM", "ПМ"), ("glock", "GL", "Глок"), ("mpf", "MPF", "МП-5"), ("aksu", "AKSU", "АКС-74У"),
              ("aks", "AKS", "АК"), ("an", "AN", "АН-94"), ("mf", "MF", "М4"), ("lka", "LKa", "ЛК-А"),
              ("groza", "Groza", "Гроза"), ("val", "Val", "АС ВАЛ"), ("vss", "VSS", "ВСС"), ("pkm", "PKM", "ПКМ"),
              ("toz", "TOZ", "ТОЗ-34"), ("svd", "SVD", "СВД"), ("msr", "MSR", "MSR"), ("gauss", "Gauss", "Гаусс"),
              ("mfc", "MFC", "М4 Custom")]
GUN_OBJECT_OF_PANEL = {"mpf": "mpf", "aksu": "aksu", "an": "an", "mf": "mf", "lka": "lka", "val": "val",
                       "vss": "vss", "svd": "svd"}


def item_tile(root, obj, buy, price, title, x, y, save):
    """A shop tile: the buy button (obj) and price (obj+b) while for sale, «Куплено» (obj+bn) once owned."""
    click = [op(root, buy, "ShopBuy")]  # the menu adds its save (see the menu scene)
    return image(obj + "Tile", [x, y], [340, 170], TILE, children=[
        text("Title", [16, 12], [320, 60], title, 26, PAPER),
        button(obj, [16, 100], [150, 56], "Купить", click, GREEN, 26),
        text(obj + "b", [180, 108], [160, 44], price, 26, GOLD),
        text(obj + "bn", [16, 108], [300, 44], "Куплено ✓", 28, GOLD, active=False),
    ])


def shop_window():
    root = "ShopWindow"
    weapons = []
    for i, (obj, buy, price, gun, code, k, sel, title, a, b) in enumerate(SKINS):
        col, row = i % 4, i // 4
        weapons.append(item_tile(root, obj, buy, price, title, 40 + col * 360, 10 + row * 180,
                                 "UpdateDataNew" if obj in NEW_KEYS else "UpdateDataShop"))
    factions = []
    for i, (obj, buy, price, title) in enumerate(FACTIONS):
        col, row = i % 4, i // 4
        factions.append(item_tile(root, obj, buy, price, title, 40 + col * 360, 10 + row * 180, "UpdateDataShop"))
    factions.append(text("MercNote", [40, 440], [1400, 44],
                         "Наёмники открываются за артефакты: смотрите задания «Артефакты».", 28, DIM))
    donate = [
        image("Stash", [40, 10], [700, 200], TILE, children=[
            text("Title", [20, 16], [660, 44], "Тайник разработчика", 32, PAPER),
            text("Text", [20, 70], [660, 44], "Открыт до следующей загрузки меню", 26, DIM),
            image("Lock", [0, 0], [700, 200], "#0b0c0a", "stretch", children=[
                text("Text", [0, 70], [700, 60], "Закрыто", 36, DIM, "center")]),
        ]),
        button("Unlock", [760, 80], [300, 64], "Открыть: 50 монет", [op(root + "/Panels/radcoins/Unlock",
                                                                          "Buy", "BuyDonate")],
               GREEN, 26, components=[{"type": "BuyDonate", "block": root + "/Panels/radcoins/Stash/Lock"}]),
    ]
    soon = lambda n, t: panel(n, [0, 0], [1500, 640], [text("Soon", [40, 20], [1400, 44], t, 30, DIM)],
                             active=False)
    tabs = [("weapons", "Weapons", "Скины"), ("armor", "Armor", "Группировки"), ("cases", "Cases", "Кейсы"),
            ("bundles", "Bundles", "Наборы"), ("cards", "Cards", "Карты"), ("radcoins", "Coins", "Монеты")]
    tab_buttons = [button(f"{field.capitalize()}Tab", [40 + i * 236, 0], [220, 60], caption,
                          [op(root, opname, "Shop")], font=26) for i, (field, opname, caption) in enumerate(tabs)]
    shop_buy = {"type": "ShopBuy"}
    for obj, *_ in SKINS:
        for suffix in ("", "b", "bn"):
            shop_buy[obj + suffix] = f"{root}/Panels/weapons/{obj}Tile/{obj}{suffix}"
    for obj, *_ in FACTIONS:
        for suffix in ("", "b", "bn"):
            shop_buy[obj + suffix] = f"{root}/Panels/armor/{obj}Tile/{obj}{suffix}"
    shop = {"type": "Shop"}
    for field, *_ in tabs:
        shop[field] = f"{root}/Panels/{field}"
    return panel(root, [0, 0], [1500, 900], [
        text("Wallet", [40, 110], [1400, 44], "", 30, GOLD, components_hint := None) if False else
        text("WalletCaption", [40, 100], [1400, 40], "Покупки сохраняются в профиле сразу", 26, DIM),
        panel("Tabs", [0, 140], [1500, 60], tab_buttons),
        panel("Panels", [0, 210], [1500, 560], [
            panel("weapons", [0, 0], [1500, 640], weapons),
            panel("armor", [0, 0], [1500, 640], factions, active=False),
            soon("cases", "Кейсы — в разделе кейсов"),
            soon("bundles", "Наборов пока нет"),
            soon("cards", "Карт пока нет"),
            panel("radcoins", [0, 0], [1500, 640], donate, active=False),
        ]),
    ], anchor="stretch", components=[shop_buy, shop])


def gun_preview(name, a, b, standard=("#3a3a3a", "#6b4a2b")):
    """A gun drawn from interface rectangles: stock, body, barrel, magazine, grip. The standard look
    and, over it, up to three skin layers that recolour stock, body and magazine."""
    def parts(main, accent, dark="#1c1c1c"):
        return [
            image("Stock", [0, 40], [120, 50], accent), image("Body", [110, 30], [240, 60], main),
            image("Barrel", [350, 44], [170, 18], dark), image("Mag", [230, 90], [50, 80], accent),
            image("Grip", [150, 90], [36, 60], dark),
        ]
    return parts(*standard)


def skins_window():
    root = "SkinsWindow"
    gun_buttons = [button(f"{field}Button", [40 + (i % 9) * 158, (i // 9) * 64], [150, 56], title,
                          [op(root, opname, "SkinsList")], font=22)
                   for i, (field, opname, title) in enumerate(GUN_PANELS)]
    panels = []
    owned = {"type": "ShopBuy"}
    for field, opname, title in GUN_PANELS:
        skins = [s for s in SKINS if s[3] == GUN_OBJECT_OF_PANEL.get(field)]
        ppath = f"{root}/Panels/{field}"
        preview = image("Preview", [40, 20], [560, 220], TILE, children=[
            panel("Model", [20, 20], [520, 180], gun_preview("Model", None, None) + [
                panel(f"Skin{s[5]}", [0, 0], [520, 180],
                      [image("Stock", [0, 40], [120, 50], s[9]), image("Body", [110, 30], [240, 60], s[8]),
                       image("Mag", [230, 90], [50, 80], s[9])], active=False) for s in skins],
                  components=[dict({"type": "SkinManager"},
                                   **{f"skin{s[5]}": f"{ppath}/Preview/Model/Skin{s[5]}" for s in skins})]
                  if skins else [])])
        rows = [text("Title", [640, 20], [800, 50], title, 36, PAPER)]
        if skins:
            rows.append(button("Standard", [640, 90], [360, 56], "Стандартный вид",
                               [op(f"{ppath}/Preview/Model", "StandardSkin", "SkinManager")], font=24))
        else:
            rows.append(text("None", [640, 90], [800, 44], "Для этого оружия скинов нет", 28, DIM))
        skin_ops = {1: "FirstSkin", 2: "SecondSkin", 3: "ThirdSkin"}
        for j, (obj, buy, price, gun, code, k, sel, stitle, a, b) in enumerate(skins):
            y = 160 + j * 70
            rows.append(text(f"{obj}Name", [640, y + 8], [420, 44], stitle, 26, PAPER))
            rows.append(text(obj, [1080, y + 8], [360, 44], "не куплен", 26, DIM))
            rows.append(text(obj + "b", [1240, y + 8], [200, 44], price, 24, GOLD))
            rows.append(button(obj + "bn", [1080, y], [300, 56], "Выбрать",
                               [op(root, sel, "PlayerDispatch"),
                                op(f"{ppath}/Preview/Model", skin_ops[k], "SkinManager")], GREEN, 26,
                               active=False))
            for suffix in ("", "b", "bn"):
                owned[obj + suffix] = f"{ppath}/{obj}{suffix}"
        panels.append(panel(field, [0, 0], [1500, 520], [preview] + rows, active=False))
    skins_list = {"type": "SkinsList"}
    for field, *_ in GUN_PANELS:
        skins_list[field] = f"{root}/Panels/{field}"
    return {"name": root, "layer": "UI",
            "components": [{"type": "Image", "anchor": "center", "offset": [0, 0], "size": [1500, 900],
                            "color": "#22241eff", "raycastTarget": True, "order": 12}, skins_list, owned,
                           {"type": "PlayerDispatch"}],
            "children": [
                text("Title", [40, 24], [800, 64], "Скины оружия", 48, PAPER),
                button("Close", [-30, 24], [180, 64], "Закрыть", [], anchor="top_right"),
                panel("Guns", [0, 110], [1500, 130], gun_buttons),
                panel("Panels", [0, 270], [1500, 520], panels),
                text("Hint", [40, 820], [1400, 44], "Скин выбирается на этот запуск игры; купить — в магазине.",
                     24, DIM),
            ]}


def luminance(c):
    c = c.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) / 255 for i in (0, 2, 4))
    return 0.3 * r + 0.59 * g + 0.11 * b


def gun_skins():
    """One overlay template per skinned gun: its shapes recoloured per skin, over the gun."""
    rig = json.load(open(os.path.join(DATA, "templates", "weapons", "gun_rig.json"), encoding="utf-8"))
    guns = {c["name"]: c for c in rig["children"]}
    for gun, manager in MANAGER.items():
        sprite = next(c for c in guns[gun]["components"] if c["type"] == "ShapeSprite")
        skins = sorted((s for s in SKINS if s[3] == gun), key=lambda s: s[5])
        children = []
        for s in skins:
            shapes = []
            for i, shape in enumerate(sprite["shapes"]):
                sh = dict(shape)
                if luminance(sh.get("color", "#000000")) > 0.12:
                    sh["color"] = s[8] if i % 2 == 0 else s[9]
                shapes.append(sh)
            children.append({"name": f"Skin{s[5]}", "active": False,
                             "components": [{"type": "ShapeSprite", "order": sprite.get("order", 0) + 1,
                                             "shapes": shapes}]})
        comp = {"type": manager}
        for s in skins:
            comp[f"skin{s[5]}"] = f"Skins/Skin{s[5]}"
        write(OUT, f"skins_{gun}", {"name": "Skins", "components": [comp], "children": children})


# The nine artifacts: pickup trigger component, the tag of its take control, Russian name, look.
ARTIFACTS = [
    ("arto", "art", "ArtO", "Колючка", "#c8e04a", "#5a7a1e"),
    ("artt", "art1", "ArtT", "Светлячок", "#f4f08a", "#d0a020"),
    ("artth", "art2", "ArtTH", "Капля", "#6ac8f0", "#1e5a8a"),
    ("artf", "art3", "ArtF", "Пружина", "#b0b0c8", "#5a5a78"),
    ("artfi", "art4", "ArtFI", "Слеза", "#9ae0d0", "#2a8a7a"),
    ("artsi", "art5", "ArtS", "Кристалл", "#d08af0", "#6a2a9a"),
    ("artse", "art6", "ArtSE", "Искра", "#f08a4a", "#a0301e"),
    ("arts", "art7", "ArtE", "Ракушка", "#f0d0b0", "#a07850"),
    ("arte", "art8", "ArtN", "Звезда", "#fff4a0", "#e0a000"),
]


def artifact_shapes(i, light, dark):
    glow = {"type": "circle", "radius": 0.55, "color": light[:7] + "40"}
    core = [
        [{"type": "circle", "radius": 0.28, "color": light}, {"type": "circle", "offset": [0.08, 0.08], "radius": 0.1, "color": "#ffffff"}],
        [{"type": "polygon", "points": [[0, 0.4], [0.3, 0], [0, -0.4], [-0.3, 0]], "color": light}],
        [{"type": "circle", "radius": 0.3, "color": dark}, {"type": "circle", "radius": 0.18, "color": light}],
        [{"type": "rect", "offset": [-0.25, -0.25], "size": [0.5, 0.5], "color": dark}, {"type": "circle", "radius": 0.18, "color": light}],
        [{"type": "polygon", "points": [[0, 0.42], [0.22, -0.2], [-0.22, -0.2]], "color": light}],
        [{"type": "polygon", "points": [[0, 0.45], [0.2, 0.1], [0.12, -0.4], [-0.12, -0.4], [-0.2, 0.1]], "color": light}],
        [{"type": "polygon", "points": [[0.0, 0.45], [0.1, 0.1], [0.4, 0.0], [0.1, -0.1], [0.0, -0.45], [-0.1, -0.1], [-0.4, 0.0], [-0.1, 0.1]], "color": light}],
        [{"type": "circle", "radius": 0.3, "color": light}, {"type": "rect", "offset": [-0.3, -0.04], "size": [0.6, 0.08], "color": dark}],
        [{"type": "polygon", "points": [[0, 0.45], [0.13, 0.15], [0.43, 0.14], [0.2, -0.06], [0.27, -0.37], [0, -0.2], [-0.27, -0.37], [-0.2, -0.06], [-0.43, 0.14], [-0.13, 0.15]], "color": light}],
    ][i]
    return [glow] + core


def artifacts():
    for i, (comp, tag, opname, title, light, dark) in enumerate(ARTIFACTS):
        write(PROG, f"artifact{i + 1}", {
            "name": f"Artifact{i + 1}", "tag": "Artifact", "layer": "Trigger",
            "components": [
                {"type": "CircleCollider2D", "radius": 0.8, "isTrigger": True},
                {"type": comp},
                {"type": "ArtDelete"},
                {"type": "ShapeSprite", "order": 8, "shapes": artifact_shapes(i, light, dark)},
            ]})
    # The take controls of the nine kinds and the pickup notice, for a game scene's display.
    root = "ArtifactControls"
    takes = []
    for i, (comp, tag, opname, title, light, dark) in enumerate(ARTIFACTS):
        holder = f"Take{i + 1}"
        takes.append({"name": holder, "tag": tag, "layer": "UI",
                      "components": [{"type": "ButtonSetActive", "button": f"{root}/{holder}/Button"}],
                      "children": [button("Button", [0, -360], [420, 80], f"Взять: {title}",
                                          [op(root, opname, "ArtControl"), op(root, "Taken", "ArtQuest")],
                                          GREEN, 30, anchor="bottom", active=False)]})
    write(PROG, "artifact_controls", {
        "name": root, "layer": "UI",
        "components": [{"type": "ArtControl"},
                       {"type": "ArtQuest", "quest": f"{root}/Notice", "sound": f"{root}/Sound"}],
        "children": takes + [
            image("Hint", [0, -180], [480, 60], "#000000a0", "bottom", active=False, children=[
                text("Text", [0, 0], [480, 60], "Здесь по ночам появляются артефакты", 30, PAPER, "center", "center")]),
            image("Notice", [0, -240], [400, 56], "#000000c0", "bottom", active=False, children=[
                text("Text", [0, 0], [400, 56], "Артефакт найден!", 36, GOLD, "center", "center")]),
            {"name": "Sound", "components": [{"type": "AudioSource", "clip": "ui_click", "volume": 0.8,
                                              "loop": False, "playOnAwake": False}]},
        ]})


def write(folder, name, obj):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def menu_saves(shop_path, menu_path):
    """The overrides by which the menu follows each purchase with the save covering its key."""
    out = {}
    for obj, buy, *_ in SKINS:
        out[f"Panels/weapons/{obj}Tile/{obj}:Button.onClick"] = [
            op(shop_path, buy, "ShopBuy"), op(menu_path, "UpdateDataNew" if obj in NEW_KEYS else "UpdateDataShop", "Menu")]
    for obj, buy, *_ in FACTIONS:
        out[f"Panels/armor/{obj}Tile/{obj}:Button.onClick"] = [op(shop_path, buy, "ShopBuy"),
                                                               op(menu_path, "UpdateDataShop", "Menu")]
    return out


def main():
    write(OUT, "shop_window", shop_window())
    write(OUT, "skins_window", skins_window())
    gun_skins()
    artifacts()


if __name__ == "__main__":
    main()
