#!/usr/bin/env python3
"""Writes the day-and-night, prop, trader and case data: data/animations/{day_night,door,...}.json,
data/templates/world/*.json and data/templates/trade/*.json. Run from the repository root after
changing a table below; the files are data like any other and may be edited by hand afterwards."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ANIM = os.path.join(ROOT, "data", "animations")
WORLD = os.path.join(ROOT, "data", "templates", "world")
TRADE = os.path.join(ROOT, "data", "templates", "trade")


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


# --- interface pieces ---------------------------------------------------------------------------

def text(name, txt, anchor="center", offset=(0, 0), size=(400, 60), font=30, color="#f0ead6", align="center", active=True):
    o = {"name": name, "layer": "UI", "components": [
        {"type": "Text", "anchor": anchor, "offset": list(offset), "size": list(size), "text": txt,
         "fontSize": font, "color": color, "align": align}]}
    if not active:
        o["active"] = False
    return o


def button(name, label, on_click, anchor="center", offset=(0, 0), size=(340, 90), color="#2c3440ee", font=28,
           active=True, action=None):
    b = {"type": "Button", "anchor": anchor, "offset": list(offset), "size": list(size), "color": color,
         "shape": "rect", "raycastTarget": True, "onClick": on_click}
    if action:
        b["action"] = action
    o = {"name": name, "layer": "UI", "components": [b],
         "children": [text("Label", label, "stretch", font=font)]}
    if not active:
        o["active"] = False
    return o


def bind(obj, comp, op):
    return {"object": obj, "component": comp, "op": op}


def window(name, size, children, color="#161a20f2", active=False):
    o = {"name": name, "layer": "UI", "components": [
        {"type": "Image", "anchor": "center", "offset": [0, -40], "size": list(size), "color": color, "raycastTarget": True}],
         "children": children}
    if not active:
        o["active"] = False
    return o


def sprite(shapes, order=3, layer=0):
    return {"type": "ShapeSprite", "sortingLayer": layer, "order": order, "shapes": shapes}


def light(kind, color, intensity=1.0, radius=5.0, angle=60.0, direction=0.0):
    return {"type": "Light2D", "kind": kind, "color": color, "intensity": intensity, "radius": radius,
            "angle": angle, "direction": direction}


def trigger(size, offset):
    return {"type": "BoxCollider2D", "isTrigger": True, "size": list(size), "offset": list(offset)}


# --- animations --------------------------------------------------------------------------------

DAY_LENGTH = 480.0  # seconds of one whole day


def day_night_animation():
    # Dusk from 200 s, night from 240 s to 440 s, dawn until 470 s. Rain may start in the
    # afternoon and in the second half of the night.
    white, dusk, night, dawn = "#ffffff", "#c9937a", "#46547a", "#b9a9b0"
    return {
        "comment": "The day-and-night cycle of the global light: its colour is the ambient light; the events switch DayNight.",
        "parameters": {},
        "entry": "Cycle",
        "states": {"Cycle": {
            "length": DAY_LENGTH, "loop": True,
            "events": [{"time": 30, "op": "Can"}, {"time": 200, "op": "CanNot"}, {"time": 240, "op": "Night"},
                       {"time": 300, "op": "Can"}, {"time": 420, "op": "CanNot"}, {"time": 450, "op": "Day"}],
            "tracks": [{"property": "color", "keys": [[0, white], [195, white], [225, dusk], [245, night],
                                                       [440, night], [455, dawn], [470, white], [DAY_LENGTH, white]]}]}},
        "transitions": []}


def toggle_animation(comment, param, kind, obj, prop, off, on, length=0.6):
    """Two resting states and the moves between them, for a trigger (kind 'trigger') or a bool."""
    if kind == "trigger":
        params = {param: "trigger"}
        go_on = [{"param": param}]
        go_off = [{"param": param}]
    else:
        params = {param: "bool"}
        go_on = [{"param": param, "equals": True}]
        go_off = [{"param": param, "equals": False}]
    track = lambda a, b: [{"object": obj, "property": prop, "keys": [[0, a], [length, b]]}]
    rest = lambda v: [{"object": obj, "property": prop, "keys": [[0, v], [0.1, v]]}]
    return {"comment": comment, "parameters": params, "entry": "Off",
            "states": {"Off": {"length": 0.1, "loop": True, "tracks": rest(off)},
                       "TurningOn": {"length": length, "tracks": track(off, on)},
                       "On": {"length": 0.1, "loop": True, "tracks": rest(on)},
                       "TurningOff": {"length": length, "tracks": track(on, off)}},
            "transitions": [{"from": "Off", "to": "TurningOn", "conditions": go_on},
                            {"from": "TurningOn", "to": "On", "exitTime": True},
                            {"from": "On", "to": "TurningOff", "conditions": go_off},
                            {"from": "TurningOff", "to": "Off", "exitTime": True}]}


def crane_animation():
    hook = lambda a, b, n: [{"object": "Arm/Hook", "property": "position.y", "keys": [[0, a], [n, b]]}]
    return {
        "comment": "The crane's hook: up at rest (kranverx true); lowering and raising call the crane's sounds and counter.",
        "parameters": {"kranverx": {"type": "bool", "default": True}},
        "entry": "Up",
        "states": {
            "Up": {"length": 0.1, "loop": True, "tracks": hook(-1.0, -1.0, 0.1)},
            "Lowering": {"length": 3.0, "tracks": hook(-1.0, -6.2, 3.0),
                         "events": [{"time": 0, "op": "StartKran"}, {"time": 0.3, "op": "Process"},
                                    {"time": 3.0, "op": "StopKran"}, {"time": 3.0, "op": "KranVN"}]},
            "Down": {"length": 0.1, "loop": True, "tracks": hook(-6.2, -6.2, 0.1)},
            "Raising": {"length": 3.0, "tracks": hook(-6.2, -1.0, 3.0),
                        "events": [{"time": 0, "op": "StartKran"}, {"time": 0.3, "op": "Process"},
                                   {"time": 3.0, "op": "StopKran"}, {"time": 3.0, "op": "KranV"}]}},
        "transitions": [{"from": "Up", "to": "Lowering", "conditions": [{"param": "kranverx", "equals": False}]},
                        {"from": "Lowering", "to": "Down", "exitTime": True},
                        {"from": "Down", "to": "Raising", "conditions": [{"param": "kranverx", "equals": True}]},
                        {"from": "Raising", "to": "Up", "exitTime": True}]}


def vehicle_animation():
    hatch = lambda a, b, n: [{"object": "Hatch", "property": "rotation.z", "keys": [[0, a], [n, b]]}]
    return {"comment": "The vehicle's hatch opens on 'tvicopen' and closes again by itself.",
            "parameters": {"tvicopen": "trigger"}, "entry": "Closed",
            "states": {"Closed": {"length": 0.1, "loop": True, "tracks": hatch(0, 0, 0.1)},
                       "Opening": {"length": 0.8, "tracks": hatch(0, 110, 0.8)},
                       "Open": {"length": 4.0, "tracks": hatch(110, 110, 4.0)},
                       "Closing": {"length": 0.8, "tracks": hatch(110, 0, 0.8)}},
            "transitions": [{"from": "Closed", "to": "Opening", "conditions": [{"param": "tvicopen"}]},
                            {"from": "Opening", "to": "Open", "exitTime": True},
                            {"from": "Open", "to": "Closing", "exitTime": True},
                            {"from": "Closing", "to": "Closed", "exitTime": True}]}


POSTER_PARAMS = ["posteropen", "megopen", "postertwoopen", "twoopen", "posterchetireopen", "chetireopen",
                 "boxfiveopen", "fiveopen", "fivedopopen", "fiveikonkaopen"]


def animations():
    write(os.path.join(ANIM, "day_night.json"), day_night_animation())
    write(os.path.join(ANIM, "door.json"),
          toggle_animation("A door: 'isopen' slides the leaf up, 'isopen' again brings it down.", "isopen", "trigger",
                           "Leaf", "position.y", 1.2, 3.4))
    write(os.path.join(ANIM, "switch.json"),
          toggle_animation("A wall switch: 'istriggered' flips the lever, again flips it back.", "istriggered", "trigger",
                           "Lever", "rotation.z", 35, -35, 0.3))
    write(os.path.join(ANIM, "crane.json"), crane_animation())
    write(os.path.join(ANIM, "vehicle.json"), vehicle_animation())
    write(os.path.join(ANIM, "vehicle_button.json"),
          toggle_animation("The vehicle's button: shown while 'buttonon'.", "buttonon", "bool", "Show", "active",
                           False, True, 0.1))
    write(os.path.join(ANIM, "notice_board.json"),
          toggle_animation("A notice board that lights up while 'playerenter'.", "playerenter", "bool", "Glow",
                           "color.a", 0.0, 0.9, 0.4))
    for p in POSTER_PARAMS:
        write(os.path.join(ANIM, "unfold_" + p + ".json"),
              toggle_animation("A poster part that unfolds while '" + p + "'.", p, "bool", "Part", "scale.y",
                               0.08, 1.0, 0.5))


# --- goods ---------------------------------------------------------------------------------------

# Russian names of the goods traders sell and cases hold, by the item pickup template
# (data/templates/items/pickup_*.json) that is their world form.
GOODS = {
    "bread": "Хлеб", "water": "Вода", "medred": "Аптечка", "medblue": "Армейская аптечка",
    "nineo": "Патроны 9×18", "ninen": "Патроны 9×19", "fff": "Патроны 5,45×39", "ffs": "Патроны 5,56×45",
    "ntn": "Патроны 9×39", "fst": "Патроны 7,62×54", "fstbb": "Патроны MSR", "mg": "Лента ПКМ",
}


# Item template fields of a merchant window and the goods behind them.
ITEM_FIELDS = {"aptblue": "medblue", "aptred": "medred", "ntn": "ntn", "fff": "fff", "pkma": "mg", "ffs": "ffs",
               "sst": "fst", "sstbb": "fstbb", "nmN": "ninen", "nmO": "nineo", "bread": "bread", "water": "water"}

SUITS = {"FV": "Ветер Свободы", "ZD": "Заря Долга", "ZF": "Заря Свободы", "CSB": "Броня Дорог Эре",
         "BK": "Кожанка бандита", "SD": "Сфера Долга", "CSS": "Страж Дорог Эре", "FS": "Страж Свободы",
         "CSF": "Полевой костюм ДЭ", "BM": "Наёмный бандитский", "FST": "Стрелок Свободы",
         "CSG": "Гвардия Дорог Эре", "BD": "Булат Долга", "FE": "Экзоскелет Свободы", "ED": "Экзоскелет Долга"}
GUNS = {"MP": "МП-5", "GL": "Глок", "AK": "АК", "AN": "АН-94", "MF": "М4", "AKSUS": "АКС-74У-С", "SVD": "СВД",
        "VAL": "АС ВАЛ", "VSS": "ВСС", "SVDC": "СВД-С", "Groza": "Гроза", "MSR": "MSR", "PKM": "ПКМ"}
PRICES = {"FVBuy": 300, "ZDBuy": 300, "ZFBuy": 400, "CSBBuy": 400, "BKBuy": 400, "SDBuy": 450, "CSSBuy": 450,
          "FSBuy": 500, "CSFBuy": 500, "BMBuy": 600, "FSTBuy": 600, "CSGBuy": 600, "BDBuy": 700, "FEBuy": 1100,
          "EDBuy": 1200, "MPBuy": 200, "GLBuy": 250, "AKBuy": 300, "ANBuy": 400, "MFBuy": 500, "AKSUSBuy": 500,
          "SVDBuy": 600, "VALBuy": 600, "VSSBuy": 600, "SVDCBuy": 750, "GrozaBuy": 750, "MSRBuy": 850,
          "PKMBuy": 1200, "NMOBuy": 9, "BreadBuy": 10, "WaterBuy": 10, "NMNBuy": 13, "RedAptBuy": 18,
          "BlueAptBuy": 30, "FFFBuy": 35, "FFSBuy": 40, "FFFDBuy": 45, "NTNBuy": 50, "NTNDBuy": 60, "SSTBuy": 70,
          "SSTBBBuy": 100, "PKMABuy": 200}
ITEM_OPS = {"NMOBuy": "nmO", "BreadBuy": "bread", "WaterBuy": "water", "NMNBuy": "nmN", "RedAptBuy": "aptred",
            "BlueAptBuy": "aptblue", "FFFBuy": "fff", "FFSBuy": "ffs", "FFFDBuy": "fff", "NTNBuy": "ntn",
            "NTNDBuy": "ntn", "SSTBuy": "sst", "SSTBBBuy": "sstbb", "PKMABuy": "pkma"}


def label_of(op):
    key = op[:-3]
    if op in ITEM_OPS:
        return GOODS[ITEM_FIELDS[ITEM_OPS[op]]]
    if key in SUITS:
        return SUITS[key]
    return GUNS[key]


def trade_window(root, name, title, ops, close_ops, comp):
    """A trade window at root/name with MerchOptions and one button per purchase."""
    path = root + "/" + name
    merch = {"type": "MerchOptions", "notenough": path + "/NotEnough", "alreadyhave": path + "/AlreadyHave",
             "buypoint": root + "/BuyPoint"}
    for field, goods in ITEM_FIELDS.items():
        merch[field] = "items/pickup_" + goods
    cols, w, h = 4, 360, 84
    buttons = []
    for i, op in enumerate(ops):
        r, c = divmod(i, cols)
        x = (c - (cols - 1) / 2) * (w + 16)
        y = -180 + r * (h + 14)
        buttons.append(button("Buy" + op[:-3], "%s — %d $" % (label_of(op), PRICES[op]),
                              [bind(path, "MerchOptions", op)], "center", (x, y), (w, h), font=24))
    children = [text("Title", title, "top", (0, 24), (1200, 60), 40, "#e8d9a8"),
                text("Hint", "Деньги списываются с того, что при себе. Товар ложится у прилавка.", "top", (0, 84),
                     (1400, 40), 24, "#a0a8a0")]
    children += buttons
    children.append(text("NotEnough", "Не хватает денег!", "bottom", (0, -130), (900, 60), 34, "#ff7060", active=False))
    children.append(text("AlreadyHave", "У вас это уже есть!", "bottom", (0, -130), (900, 60), 34, "#ffd060",
                         active=False))
    children.append(button("Close", "Закрыть", [bind(root, comp, op) for comp, op in close_ops], "bottom", (0, -30),
                           (300, 80), "#503030ee"))
    o = window(name, (1560, 760), children)
    o["components"].append(merch)
    return o


def figure(coat, skin="#c49a74", stall="#5b4a35"):
    """A trader behind a stall with a lamp on it."""
    return sprite([
        {"type": "rect", "offset": [0, 0.55], "size": [2.6, 1.1], "color": stall},
        {"type": "rect", "offset": [0, 1.12], "size": [2.8, 0.12], "color": "#3a2f22"},
        {"type": "rect", "offset": [-0.2, 1.75], "size": [0.7, 1.1], "color": coat},
        {"type": "circle", "offset": [-0.2, 2.55], "radius": 0.26, "color": skin},
        {"type": "rect", "offset": [-0.2, 2.78], "size": [0.6, 0.14], "color": coat},
        {"type": "rect", "offset": [0.9, 1.45], "size": [0.12, 0.55], "color": "#2a2a2a"},
        {"type": "circle", "offset": [0.9, 1.78], "radius": 0.14, "color": "#ffe08a"},
        {"type": "rect", "offset": [-0.9, 1.3], "size": [0.5, 0.3], "color": "#6b7a3a"},
        {"type": "rect", "offset": [-0.35, 1.28], "size": [0.4, 0.26], "color": "#8a5a3a"}], order=2)


FACTION_TRADERS = [
    # template, window fields, ops suffix, name, greeting, coat, goods
    ("trader_cs", "windowcs", "tradeCS", "CS", "Торговец Дорог Эре",
     "Здорово, бродяга. Болота не прощают ошибок — запасись как следует, пока я добрый. "
     "Броня Дорог Эре, стволы и патроны — всё по честной цене.", "#6f7f5a",
     ["CSBBuy", "CSSBuy", "CSFBuy", "CSGBuy", "MPBuy", "AKBuy", "SVDBuy", "NMOBuy", "NMNBuy", "FFFBuy", "SSTBuy",
      "RedAptBuy", "BlueAptBuy", "BreadBuy", "WaterBuy"]),
    ("trader_bandit", "windowba", "tradeBA", "BA", "Барыга",
     "Чё надо? Бабки есть — товар будет. Нет бабок — вали со Свалки, пока цел. "
     "Кожанки, стволы, патроны — бери, не задерживай.", "#3a3a3a",
     ["BKBuy", "BMBuy", "GLBuy", "AKSUSBuy", "AKBuy", "NMOBuy", "NMNBuy", "FFFBuy", "RedAptBuy", "BreadBuy",
      "WaterBuy"]),
    ("trader_freedom", "windowfree", "tradeFree", "Free", "Торговец Свободы",
     "Привет, брат! Свобода рада гостям. Оружие, броня, патроны — всё для вольного сталкера. "
     "Только не вздумай хвалить Долг у нашего костра.", "#4f7a2e",
     ["FVBuy", "ZFBuy", "FSBuy", "FSTBuy", "FEBuy", "ANBuy", "MFBuy", "VALBuy", "VSSBuy", "FFSBuy", "NTNBuy",
      "RedAptBuy", "BlueAptBuy", "BreadBuy", "WaterBuy"]),
    ("trader_duty", "windowduty", "tradeDuty", "Duty", "Интендант Долга",
     "Стой, сталкер. Долг торгует только надёжным снаряжением. Выбирай и не задерживай очередь — "
     "Зона сама себя не зачистит.", "#7a2e2e",
     ["ZDBuy", "SDBuy", "BDBuy", "EDBuy", "GrozaBuy", "SVDCBuy", "MSRBuy", "PKMBuy", "PKMABuy", "SSTBBBuy",
      "SSTBuy", "RedAptBuy", "BlueAptBuy", "BreadBuy", "WaterBuy"]),
]


def faction_trader(tpl, wfield, tfield, suffix, name, greeting, coat, ops):
    root = "Trader"
    dialog_open = {"CS": "WindowCSOpen", "BA": "WindowBAOpen", "Free": "WindowFreeOpen", "Duty": "WindowdutyOpen"}[suffix]
    dialog_close = {"CS": "WindowCSClose", "BA": "WindowBAClose", "Free": "WindowFreeClose",
                    "Duty": "WindowdutyClose"}[suffix]
    trade_open, trade_close = "Trade%sOpen" % suffix, "Trade%sClose" % suffix
    dialog = window("Dialog", (1200, 560), [
        text("Name", name, "top", (0, 30), (1100, 60), 42, "#e8d9a8"),
        text("Speech", "«" + greeting + "»", "center", (0, -40), (1080, 260), 30, "#f0ead6"),
        button("Trade", "Показать товар", [bind(root, "TalkButtons", dialog_close), bind(root, "TalkButtons", trade_open)],
               "bottom", (-200, -40), (360, 90), "#2c4030ee"),
        button("Bye", "До встречи", [bind(root, "TalkButtons", dialog_close)], "bottom", (200, -40), (360, 90),
               "#503030ee")])
    return {
        "name": root, "layer": "Trigger",
        "comment": name + ": talks while the player stands at the stall, then trades.",
        "components": [trigger((5, 4), (0, 2)), {"type": "TalkOpen", "talk": root + "/Talk"},
                       {"type": "TalkButtons", wfield: root + "/Dialog", tfield: root + "/Trade"}],
        "children": [
            {"name": "Figure", "components": [figure(coat)]},
            {"name": "Lamp", "position": [0.9, 1.8], "components": [light("point", "#ffc870", 1.0, 5.0)]},
            {"name": "BuyPoint", "position": [1.8, 0.3]},
            button("Talk", "Поговорить", [bind(root, "TalkButtons", dialog_open)], "bottom", (0, -330), (420, 100),
                   active=False, action="interact"),
            dialog,
            trade_window(root, "Trade", name, ops, [("TalkButtons", trade_close)], "TalkButtons")]}


LOCATION_MERCHANTS = [
    # template, Merch window field, open, close, name, coat, goods
    ("merchant_bolota", "windowbolota", "OpenBolota", "CloseBolota", "Болотный торговец", "#5a6a4a",
     ["BreadBuy", "WaterBuy", "NMOBuy", "NMNBuy", "RedAptBuy", "FFFBuy"]),
    ("merchant_svalka", "windowsvalka", "OpenSvalka", "CloseSvalka", "Старьёвщик со Свалки", "#6a5a4a",
     ["BreadBuy", "WaterBuy", "FFFDBuy", "NTNDBuy", "RedAptBuy", "BlueAptBuy"]),
    ("merchant_dolina", "windowdolina", "OpenDolina", "CloseDolina", "Торговец Тёмной долины", "#4a4a5a",
     ["BreadBuy", "WaterBuy", "NTNBuy", "FFSBuy", "SSTBuy", "BlueAptBuy"]),
    ("merchant_agroprom", "windowagroprom", "OpenAgroprom", "CloseAgroprom", "Торговец Агропрома", "#5a5a3a",
     ["BreadBuy", "WaterBuy", "FFFBuy", "NTNBuy", "SSTBBBuy", "PKMABuy"]),
]


def location_merchant(tpl, field, open_op, close_op, name, coat, ops):
    root = "Merchant"
    return {
        "name": root, "layer": "Trigger",
        "comment": name + ": the trade button while the player is near; leaving closes the window.",
        "components": [trigger((5, 4), (0, 2)),
                       {"type": "Trader", "button": root + "/Talk", "window": root + "/Trade"},
                       {"type": "Merch", field: root + "/Trade"}],
        "children": [
            {"name": "Figure", "components": [figure(coat, stall="#4a4036")]},
            {"name": "Lamp", "position": [0.9, 1.8], "components": [light("point", "#ffd890", 0.9, 4.5)]},
            {"name": "BuyPoint", "position": [1.8, 0.3]},
            button("Talk", "Торговать", [bind(root, "Merch", open_op)], "bottom", (0, -330), (420, 100), active=False,
                   action="interact"),
            trade_window(root, "Trade", name, ops, [("Merch", close_op)], "Merch")]}


def kordon_merchant():
    root = "Merchant"
    name = "Торговец Кордона"
    ops = ["BreadBuy", "WaterBuy", "NMOBuy", "NMNBuy", "RedAptBuy", "MPBuy", "GLBuy", "AKBuy"]
    return {
        "name": root, "layer": "Trigger",
        "comment": name + ": the trade button while the player is near; leaving closes the window.",
        "components": [trigger((5, 4), (0, 2)),
                       {"type": "Trader", "button": root + "/Talk", "window": root + "/Trade"},
                       {"type": "ButtonSetActive", "button": root + "/Trade"}],
        "children": [
            {"name": "Figure", "components": [figure("#5a5048", stall="#4a4036")]},
            {"name": "Lamp", "position": [0.9, 1.8], "components": [light("point", "#ffd890", 0.9, 4.5)]},
            {"name": "BuyPoint", "position": [1.8, 0.3]},
            button("Talk", "Торговать", [bind(root, "ButtonSetActive", "ActiveOn")], "bottom", (0, -330), (420, 100),
                   active=False, action="interact"),
            trade_window(root, "Trade", name, ops, [("ButtonSetActive", "ActiveOff")], "ButtonSetActive")]}


# --- cases ----------------------------------------------------------------------------------------

# Per drop point, from the rarest draw to the commonest (6, 10, 15, 20, 25 and 25 in 101).
CASE_DRAWS = {
    "wild": [["medblue", "fstbb", "ntn", "medred", "water", "bread"],
             ["mg", "fst", "ffs", "fff", "ninen", "nineo"],
             ["medblue", "medred", "ntn", "fff", "bread", "water"]],
    "lab": [["mg", "medblue", "fstbb", "ntn", "medred", "water"],
            ["fstbb", "medblue", "fst", "ffs", "fff", "ninen"],
            ["medblue", "mg", "medred", "ntn", "bread", "water"]],
}


def case_template(kind):
    root = "Case"
    c = {"type": "CaseOpen", "caselight": root + "/Light", "destroytime": 180.0 if kind == "wild" else 240.0,
         "point1": root + "/Point1", "point2": root + "/Point2", "point3": root + "/Point3"}
    for p, row in enumerate(CASE_DRAWS[kind]):
        for i, goods in enumerate(row):
            c["item%d" % (p * 6 + i)] = "items/pickup_" + goods
    body = "#4e5a3a" if kind == "wild" else "#4a5060"
    return {"name": root, "tag": "Case", "layer": "Trigger",
            "comment": "A case: stand at it and press «Открыть ящик» (the scene sets openbutton to the player's control).",
            "components": [trigger((3, 2.5), (0, 1.2)), c, sprite([
                {"type": "rect", "offset": [0, 0.4], "size": [1.8, 0.8], "color": body},
                {"type": "rect", "offset": [0, 0.82], "size": [1.9, 0.14], "color": "#2e3526"},
                {"type": "rect", "offset": [0, 0.5], "size": [0.24, 0.2], "color": "#b8a060"},
                {"type": "rect", "offset": [-0.7, 0.4], "size": [0.08, 0.8], "color": "#2e3526"},
                {"type": "rect", "offset": [0.7, 0.4], "size": [0.08, 0.8], "color": "#2e3526"}], order=3)],
            "children": [
                {"name": "Light", "components": [
                    sprite([{"type": "circle", "offset": [0, 1.05], "radius": 0.12, "color": "#8cff9a"}], order=4),
                    light("point", "#7cff8a", 0.8, 2.2)], "position": [0, 0]},
                {"name": "Point1", "position": [-1.2, 0.1]},
                {"name": "Point2", "position": [1.2, 0.1]},
                {"name": "Point3", "position": [2.0, 0.1]}]}


# --- day and night, lights and props ---------------------------------------------------------------

# The nine artifact kinds in three families of three (progression/artifact1 ... artifact9), each
# family with its colour and the x of its four spawn points.
ART_FAMILIES = {
    "bio": ("#7cff5a", [14, 34, 66, 476]),
    "electra": ("#7ad0ff", [108, 352, 392, 446]),
    "ogon": ("#ff8a3a", [226, 326, 542, 200]),
}


def lamp_post(height=4.2, color="#ffd27a", radius=7.0):
    return [sprite([{"type": "rect", "offset": [0, height / 2], "size": [0.14, height], "color": "#3a3a3a"},
                    {"type": "rect", "offset": [0.35, height], "size": [0.8, 0.1], "color": "#3a3a3a"},
                    {"type": "polygon", "points": [[0.5, height - 0.05], [0.9, height - 0.05], [0.8, height - 0.3],
                                                   [0.6, height - 0.3]], "color": "#e0d8b0"}], order=1)]


def projector(x, direction):
    return {"name": "Mast", "position": [x, 0], "components": [sprite([
        {"type": "rect", "offset": [0, 3.5], "size": [0.2, 7.0], "color": "#4a4a4a"},
        {"type": "rect", "offset": [0, 7.1], "size": [0.7, 0.4], "color": "#2a2a2a"}], order=1)]}


def global_light():
    root = "GlobalLight"
    dn = {"type": "DayNight", "dayambient": root + "/DayAmbient", "dayokr": root + "/DayOkr",
          "nightokr": root + "/NightOkr", "nightambient": root + "/NightAmbient", "lampaCS": root + "/LampaCS",
          "projector1": root + "/Projector1", "projector2": root + "/Projector2", "projector3": root + "/Projector3",
          "artsbegin": root + "/ArtsBegin", "artquest": root + "/ArtQuest"}
    for f, fam in enumerate(ART_FAMILIES):
        for i in range(1, 4):
            dn[fam + str(i)] = "progression/artifact%d" % (f * 3 + i)
        for i in range(1, 5):
            dn["%s%dt" % (fam, i)] = "%s/ArtPoints/%s%d" % (root, fam.capitalize(), i)
    clouds = [{"type": "capsule", "offset": [x, 13 + (x % 7) * 0.3], "size": [6 + (x % 5), 1.2], "color": "#ffffff",
               "alpha": 0.5} for x in range(10, 600, 37)]
    fireflies = []
    for x in list(range(12, 118, 9)) + list(range(372, 478, 11)):
        fireflies.append({"name": "Firefly%d" % x, "position": [x + 0.5, 1.2 + (x % 4) * 0.35], "components": [
            sprite([{"type": "circle", "radius": 0.05, "color": "#d8ff8a"}], order=6),
            light("point", "#b8ff6a", 0.6, 1.0)]})
    projectors = [("Projector1", 156, 235), ("Projector2", 302, 300), ("Projector3", 530, 250)]
    children = [
        {"name": "DayAmbient", "components": [{"type": "AudioSource", "clip": "", "loop": True, "volume": 0.3}]},
        {"name": "NightAmbient", "active": False,
         "components": [{"type": "AudioSource", "clip": "", "loop": True, "volume": 0.3}]},
        {"name": "DayOkr", "components": [sprite(clouds, order=-8, layer=-1)]},
        {"name": "NightOkr", "active": False, "children": fireflies},
        {"name": "LampaCS", "active": False, "position": [18, 0], "components": lamp_post(),
         "children": [{"name": "Light", "position": [0.7, 3.9], "components": [light("point", "#ffd27a", 1.6, 8.5)]}]},
    ]
    for name, x, d in projectors:
        children.append({"name": name + "Mast", "position": [x, 0], "components": [sprite([
            {"type": "rect", "offset": [0, 3.5], "size": [0.2, 7.0], "color": "#4a4a4a"},
            {"type": "rect", "offset": [0, 7.1], "size": [0.7, 0.4], "color": "#2a2a2a"}], order=1)]})
        children.append({"name": name, "active": False, "position": [x, 7.1], "components": [
            sprite([{"type": "circle", "radius": 0.18, "color": "#fffbe0"}], order=2),
            light("cone", "#fff2c8", 1.2, 14.0, 50, d)]})
    children.append(text("ArtsBegin", "Наступила ночь. В Зоне появились артефакты!", "top", (0, 300), (1200, 60), 38,
                         "#b8e0ff", active=False))
    children.append({"name": "ArtQuest", "components": [{"type": "AudioSource", "clip": "pickup", "volume": 0.8}]})
    points = []
    for fam, (_, xs) in ART_FAMILIES.items():
        for i, x in enumerate(xs):
            points.append({"name": "%s%d" % (fam.capitalize(), i + 1), "position": [x + 2.5, 0.05]})
    children.append({"name": "ArtPoints", "children": points})
    return {"name": root, "tag": "GlobalLight2D",
            "comment": "The global light of the open world: its animation is the day-and-night cycle.",
            "components": [light("global", "#ffffff", 1.0), dn, {"type": "Animator", "controller": "day_night"}],
            "children": children}


def street_lamp():
    return {"name": "Lamp", "comment": "A street lamp that always burns; it shows at night.",
            "components": lamp_post(),
            "children": [{"name": "Light", "position": [0.7, 3.9], "components": [light("point", "#ffd27a", 1.5, 7.5)]}]}


def beacon():
    return {"name": "Beacon", "comment": "A rotating warning lamp on a mast.",
            "components": [sprite([{"type": "rect", "offset": [0, 2.5], "size": [0.16, 5.0], "color": "#3a3a3a"}],
                                  order=1)],
            "children": [{"name": "Head", "position": [0, 5.1], "components": [
                sprite([{"type": "circle", "radius": 0.2, "color": "#ff6a3a"}], order=2),
                light("cone", "#ff7a40", 1.0, 9.0, 40, 0), {"type": "LampRotation", "rotationspeed": 3.0}]}]}


def door():
    return {"name": "Door", "layer": "Trigger", "comment": "A bunker door that slides open while the player walks by.",
            "components": [trigger((4, 3), (0, 1.5)), {"type": "Animator", "controller": "door"},
                           {"type": "DoorTrigger", "anim": "Door"},
                           sprite([{"type": "rect", "offset": [-0.85, 1.6], "size": [0.3, 3.2], "color": "#4a4a48"},
                                   {"type": "rect", "offset": [0.85, 1.6], "size": [0.3, 3.2], "color": "#4a4a48"},
                                   {"type": "rect", "offset": [0, 3.3], "size": [2.0, 0.3], "color": "#4a4a48"}],
                                  order=1)],
            "children": [{"name": "Leaf", "position": [0, 1.2], "components": [sprite([
                {"type": "rect", "offset": [0, 0.35], "size": [1.4, 2.4], "color": "#5e6a5a"},
                {"type": "rect", "offset": [0, 0.35], "size": [1.1, 0.12], "color": "#c8a030"}], order=0)]}]}


def switch():
    return {"name": "Switch", "layer": "Trigger", "comment": "A wall switch flipped as the player passes.",
            "components": [trigger((2, 3), (0, 1.5)), {"type": "Animator", "controller": "switch"},
                           {"type": "ButtonTrigger", "anim": "Switch"},
                           sprite([{"type": "rect", "offset": [0, 1.4], "size": [0.5, 0.7], "color": "#505a60"}],
                                  order=1)],
            "children": [{"name": "Lever", "position": [0, 1.4], "components": [sprite([
                {"type": "rect", "offset": [0, 0.2], "size": [0.08, 0.4], "color": "#d04030"}], order=2)]}]}


def crane():
    root = "Crane"
    return {"name": root, "layer": "Trigger", "comment": "A scrapyard crane: its buttons show while the player stands below.",
            "components": [trigger((6, 4), (0, 2)),
                           {"type": "Kran", "start": root + "/Sounds/Start", "process": root + "/Sounds/Process",
                            "stop": root + "/Sounds/Stop", "animkran": root},
                           {"type": "Animator", "controller": "crane"},
                           {"type": "KranButtonOpen", "kranbuttonUP": root + "/Up", "kranbuttonDOWN": root + "/Down"},
                           sprite([{"type": "rect", "offset": [-2.5, 4.5], "size": [0.5, 9.0], "color": "#a08030"},
                                   {"type": "rect", "offset": [0.5, 9.0], "size": [7.0, 0.4], "color": "#a08030"}],
                                  order=1)],
            "children": [
                {"name": "Arm", "position": [3.2, 9.0], "children": [
                    {"name": "Hook", "position": [0, -1.0], "components": [sprite([
                        {"type": "rect", "offset": [0, 0.6], "size": [0.04, 1.2], "color": "#2a2a2a"},
                        {"type": "rect", "offset": [0, 0], "size": [1.4, 0.6], "color": "#6a6a6a"}], order=2)]}]},
                {"name": "Sounds", "children": [
                    {"name": "Start", "components": [{"type": "AudioSource", "clip": "ui_click"}]},
                    {"name": "Process", "components": [{"type": "AudioSource", "clip": "footstep", "volume": 0.6}]},
                    {"name": "Stop", "components": [{"type": "AudioSource", "clip": "hit", "volume": 0.6}]}]},
                button("Up", "Кран вверх", [bind(root, "Kran", "Verx")], "bottom", (-230, -330), (360, 90), active=False),
                button("Down", "Кран вниз", [bind(root, "Kran", "Vniz")], "bottom", (230, -330), (360, 90), active=False)]}


def vehicle():
    root = "Vehicle"
    return {"name": root, "layer": "Trigger", "comment": "An abandoned armoured car; its hatch button shows while the player is near.",
            "components": [trigger((6, 3), (0, 1.5)), {"type": "Animator", "controller": "vehicle"},
                           {"type": "VehicleClosed", "knopkatr": root + "/Button", "TVIC": root},
                           sprite([{"type": "rect", "offset": [0, 1.0], "size": [5.6, 1.5], "color": "#4d5a3c"},
                                   {"type": "polygon", "points": [[-2.0, 1.75], [2.2, 1.75], [1.6, 2.5], [-1.4, 2.5]],
                                    "color": "#56653f"},
                                   {"type": "circle", "offset": [-1.8, 0.35], "radius": 0.45, "color": "#222222"},
                                   {"type": "circle", "offset": [0, 0.35], "radius": 0.45, "color": "#222222"},
                                   {"type": "circle", "offset": [1.8, 0.35], "radius": 0.45, "color": "#222222"}], order=1)],
            "children": [
                {"name": "Hatch", "position": [-0.5, 2.5], "components": [sprite([
                    {"type": "rect", "offset": [0.5, 0.06], "size": [1.0, 0.12], "color": "#3a4530"}], order=2)]},
                {"name": "Button", "components": [{"type": "Animator", "controller": "vehicle_button"}], "children": [
                    button("Show", "Открыть люк", [bind(root, "VehicleClosed", "Tvicbutton")], "bottom", (0, -330),
                           (360, 90), active=False)]}]}


POSTERS = [
    ("poster", "Poster", ["posteropen", "megopen"], "Не влезай — убьёт!"),
    ("poster_two", "Postertwo", ["postertwoopen", "twoopen"], "Берегись аномалий"),
    ("poster_four", "PosterChetire", ["posterchetireopen", "chetireopen"], "Сталкер, помни о радиации"),
    ("poster_five", "Posterfive", ["boxfiveopen", "fiveopen", "fivedopopen", "fiveikonkaopen"], "Пункт помощи"),
]
POSTER_FIELDS = ["animposter", "animnapdis", "animdop", "animikona"]
POSTER_COLORS = ["#c8b890", "#a03028", "#506070", "#e8e0c0"]


def poster(tpl, comp, params, caption):
    root = "Poster"
    c = {"type": comp}
    children = []
    for i, p in enumerate(params):
        part = "Part%d" % (i + 1)
        c[POSTER_FIELDS[i]] = root + "/" + part
        w = 2.2 - 0.4 * i
        children.append({"name": part, "position": [0, 3.4 - 0.05 * i],
                         "components": [{"type": "Animator", "controller": "unfold_" + p}],
                         "children": [{"name": "Part", "components": [sprite([
                             {"type": "rect", "offset": [0, -0.7], "size": [w, 1.4], "color": POSTER_COLORS[i]}],
                             order=2 + i)]}]})
    return {"name": root, "layer": "Trigger",
            "comment": "A poster «%s» that unfolds while the player stands before it." % caption,
            "components": [trigger((3, 4), (0, 2)), c,
                           sprite([{"type": "rect", "offset": [-1.2, 1.7], "size": [0.1, 3.4], "color": "#3a3026"},
                                   {"type": "rect", "offset": [1.2, 1.7], "size": [0.1, 3.4], "color": "#3a3026"},
                                   {"type": "rect", "offset": [0, 3.45], "size": [2.5, 0.12], "color": "#3a3026"}],
                                  order=1)],
            "children": children}


def notice_board(message):
    root = "Board"
    return {"name": root, "layer": "Trigger", "comment": "A notice board that lights up and shows its notice.",
            "components": [trigger((4, 4), (0, 2)), {"type": "Animator", "controller": "notice_board"},
                           {"type": "PlayerEnter", "text": root + "/Text"},
                           sprite([{"type": "rect", "offset": [0, 1.0], "size": [0.12, 2.0], "color": "#4b3b28"},
                                   {"type": "rect", "offset": [0, 2.2], "size": [2.0, 1.2], "color": "#6b5b40"}],
                                  order=1)],
            "children": [{"name": "Glow", "components": [{"type": "ShapeSprite", "order": 2, "tint": [1, 1, 1, 0],
                                                          "shapes": [{"type": "rect", "offset": [0, 2.2],
                                                                      "size": [1.8, 1.0], "color": "#fff0b0"}]}]},
                         text("Text", message, "top", (0, 240), (1300, 60), 32, "#fff0b0", active=False)]}


def bottles():
    return {"name": "Bottles", "layer": "Trigger", "comment": "Bottles on a crate; a sniper round knocks them away.",
            "components": [trigger((1.2, 0.8), (0, 1.3)), {"type": "DDekor"},
                           sprite([{"type": "rect", "offset": [0, 0.45], "size": [1.0, 0.9], "color": "#6b5536"},
                                   {"type": "rect", "offset": [-0.3, 1.15], "size": [0.14, 0.5], "color": "#3a7a4a"},
                                   {"type": "rect", "offset": [0, 1.15], "size": [0.14, 0.5], "color": "#7a5a2a"},
                                   {"type": "rect", "offset": [0.3, 1.15], "size": [0.14, 0.5], "color": "#3a7a4a"}],
                                  order=2)]}


def post_check():
    return {"name": "PostCheck", "layer": "Trigger",
            "comment": "A soldier post: its generator runs while nobody holds the post.",
            "components": [trigger((3, 3), (0, 1.5)), {"type": "PositionCheck", "engine": "PostCheck/Engine"},
                           sprite([{"type": "rect", "offset": [0, 0.06], "size": [3, 0.08], "color": "#7a7a60",
                                    "alpha": 0.6}], order=0)],
            "children": [{"name": "Engine", "position": [1.6, 0], "components": [sprite([
                {"type": "rect", "offset": [0, 0.35], "size": [0.9, 0.7], "color": "#8a6a2a"},
                {"type": "circle", "offset": [0.2, 0.45], "radius": 0.12, "color": "#60ff60"}], order=2),
                light("point", "#9aff9a", 0.7, 1.6)]}]}


def main():
    animations()
    for row in FACTION_TRADERS:
        write(os.path.join(TRADE, row[0] + ".json"), faction_trader(*row))
    for row in LOCATION_MERCHANTS:
        write(os.path.join(TRADE, row[0] + ".json"), location_merchant(*row))
    write(os.path.join(TRADE, "merchant_kordon.json"), kordon_merchant())
    write(os.path.join(TRADE, "case.json"), case_template("wild"))
    write(os.path.join(TRADE, "case_lab.json"), case_template("lab"))
    write(os.path.join(WORLD, "day_night.json"), global_light())
    write(os.path.join(WORLD, "lamp.json"), street_lamp())
    write(os.path.join(WORLD, "beacon.json"), beacon())
    write(os.path.join(WORLD, "door.json"), door())
    write(os.path.join(WORLD, "switch.json"), switch())
    write(os.path.join(WORLD, "crane.json"), crane())
    write(os.path.join(WORLD, "vehicle.json"), vehicle())
    for tpl, comp, params, caption in POSTERS:
        write(os.path.join(WORLD, tpl + ".json"), poster(tpl, comp, params, caption))
    write(os.path.join(WORLD, "notice_board.json"),
          notice_board("Кордон. Безопасная зона: торговец и медик. Ночью в Зоне появляются артефакты."))
    write(os.path.join(WORLD, "bottles.json"), bottles())
    write(os.path.join(WORLD, "post_check.json"), post_check())


if __name__ == "__main__":
    main()
