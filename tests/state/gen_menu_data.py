#!/usr/bin/env python3
"""Writes the privacy-terms and pause/passage data: data/scenes/terms.json, labs2.json,
data/templates/state/*.json and data/animations/loading_*.json, terms_close.json.
Run from the repository root; the files it writes are checked in.

data/scenes/Menu.json is edited by hand now that other windows live in it: the script writes its
first version only when run with --menu (which would drop whatever was added there since)."""
import json, os, sys

SEGMENTS = 10
FILL = 1.5  # seconds a loading bar takes to fill

def dump(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")

def widget(name, wtype, active=True, children=None, **fields):
    o = {"name": name, "layer": "UI", "components": [dict(type=wtype, **fields)]}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o

def text(name, s, offset, size, font=36, color="#f0ead6", align="center", anchor="top_left", **kw):
    return widget(name, "Text", text=s, anchor=anchor, offset=offset, size=size, fontSize=font,
                  color=color, align=align, **kw)

def button(name, caption, offset, size, click, anchor="top_left", color="#4a4a3ecc", font=36, action="", order=0):
    fields = dict(anchor=anchor, offset=offset, size=size, color=color, raycastTarget=True, onClick=click, order=order)
    if action:
        fields["action"] = action
    return widget(name, "Button", children=[text("Caption", caption, [0, 0], size, font=font, anchor="center")], **fields)

def bind(obj, comp, op):
    return {"object": obj, "component": comp, "op": op}

# --- animations --------------------------------------------------------------------------------

def bar_states(prefix):
    segs = [f"{prefix}S{i}" for i in range(SEGMENTS)]
    idle = [{"object": s, "property": "active", "keys": [[0, False]], "interpolation": "step"} for s in segs]
    fill = [{"object": s, "property": "active", "keys": [[0, False], [FILL * (i + 1) / SEGMENTS, True]],
             "interpolation": "step"} for i, s in enumerate(segs)]
    return idle, fill

def bar_controller(triggers, prefix, end_op=None, length=FILL + 0.1):
    idle, fill = bar_states(prefix)
    loading = {"length": length, "tracks": fill}
    if end_op:
        loading["events"] = [{"time": length, "op": end_op}]
    return {
        "comment": "A loading bar of ten segments filling in turn" + (f"; its end runs {end_op}." if end_op else "."),
        "parameters": {t: "trigger" for t in triggers},
        "entry": "Idle",
        "states": {"Idle": {"length": 0, "tracks": idle}, "Loading": loading},
        "transitions": [{"from": "Idle", "to": "Loading", "conditions": [{"param": t}]} for t in triggers],
    }

def screen_controller(prefix, end_op, length=FILL + 0.2):
    """Plays from the moment its screen is shown, then runs end_op."""
    _, fill = bar_states(prefix)
    return {
        "comment": f"A loading screen: its bar fills, then {end_op} loads the scene.",
        "entry": "Loading",
        "states": {"Loading": {"length": length, "tracks": fill, "events": [{"time": length, "op": end_op}]}},
        "transitions": [],
    }

def fade_controller(triggers, comment):
    return {
        "comment": comment,
        "parameters": {t: "trigger" for t in triggers},
        "entry": "Idle",
        "states": {
            "Idle": {"length": 0, "tracks": [{"object": "", "property": "color.a", "keys": [[0, 0]]}]},
            "Shown": {"length": 0.4, "tracks": [{"object": "", "property": "color.a", "keys": [[0, 0], [0.4, 0.96]]}]},
        },
        "transitions": [{"from": "Idle", "to": "Shown", "conditions": [{"param": t}]} for t in triggers],
    }

def pulse_controller(triggers):
    return {
        "comment": "The loading caption: hidden, then pulsing while a scene loads.",
        "parameters": {t: "trigger" for t in triggers},
        "entry": "Idle",
        "states": {
            "Idle": {"length": 0, "tracks": [{"object": "", "property": "color.a", "keys": [[0, 0]]}]},
            "Pulse": {"length": 0.8, "loop": True,
                      "tracks": [{"object": "", "property": "color.a", "keys": [[0, 0.35], [0.4, 1], [0.8, 0.35]]}]},
        },
        "transitions": [{"from": "Idle", "to": "Pulse", "conditions": [{"param": t}]} for t in triggers],
    }

A = "data/animations/"
dump(A + "loading_back.json", fade_controller(["backmenu", "backopenp", "backopenpP"],
                                             "The dark cover of a loading transition."))
dump(A + "loading_icon.json", pulse_controller(["iconmenu", "iconopenp"]))
dump(A + "loading_bar.json", bar_controller(["loadingmenu", "loadopenp"], ""))
dump(A + "loading_bar_pause.json", bar_controller(["loadopenp"], "Loading/Bar/", "LoadMenu"))
dump(A + "loading_bar_passage.json", bar_controller(["loadopenp"], "Loading/Bar/", "PerexodLoka"))
dump(A + "loading_south.json", screen_controller("Bar/", "PlayGameHardcore"))
dump(A + "loading_labs.json", screen_controller("Bar/", "PlayGameLabs"))
dump(A + "terms_close.json", {
    "comment": "The privacy-terms screen: accepting fades it out; the end loads the next scene.",
    "parameters": {"done": "trigger"},
    "entry": "Shown",
    "states": {
        "Shown": {"length": 0, "tracks": [{"object": "Window", "property": "color.a", "keys": [[0, 0.97]]}]},
        "Closing": {"length": 0.6, "events": [{"time": 0.6, "op": "PPgo"}],
                    "tracks": [{"object": "Window", "property": "color.a", "keys": [[0, 0.97], [0.6, 0]]},
                               {"object": "Window/Text", "property": "active", "keys": [[0, False]], "interpolation": "step"},
                               {"object": "Window/Accept", "property": "active", "keys": [[0, False]], "interpolation": "step"}]},
    },
    "transitions": [{"from": "Shown", "to": "Closing", "conditions": [{"param": "done"}]}],
})

# --- the loading overlay (a bar of segments, a caption, a dark cover) -------------------------

def segments(width=900, height=26):
    gap = 8
    w = (width - gap * (SEGMENTS - 1)) / SEGMENTS
    return [widget(f"S{i}", "Image", active=False, anchor="left", offset=[round(i * (w + gap), 1), 0],
                   size=[round(w, 1), height], color="#d8b25a") for i in range(SEGMENTS)]

def bar(name="Bar", offset=(0, -140), animator=None):
    comps = [dict(type="Panel", anchor="bottom", offset=list(offset), size=[900, 26])]
    if animator:
        comps.append(dict(type="Animator", controller=animator))
    return {"name": name, "layer": "UI", "components": comps, "children": segments()}

def loading_overlay(bar_animator):
    """Back (the cover), Icon (the caption), Bar; the bar's controller is given by the owner."""
    return {"name": "Loading", "layer": "UI",
            "components": [dict(type="Panel", anchor="stretch", order=50)],
            "children": [
                {"name": "Back", "layer": "UI", "components": [
                    dict(type="Image", anchor="stretch", color="#0c0d0a00"),
                    dict(type="Animator", controller="loading_back")]},
                {"name": "Icon", "layer": "UI", "components": [
                    dict(type="Text", anchor="bottom", offset=[0, -200], size=[900, 60], text="Загрузка…",
                         fontSize=44, color="#f0ead600", align="center"),
                    dict(type="Animator", controller="loading_icon")]},
                bar(animator=bar_animator)]}

T = "data/templates/state/"
# Pause window and the way back to the menu (game scenes).
pause_window = widget("Window", "Image", active=False, anchor="stretch", color="#0c0d0ad0", raycastTarget=True,
                      order=40, children=[
    text("Title", "Пауза", [0, -250], [800, 100], font=80, anchor="center"),
    button("Resume", "Продолжить", [0, -80], [560, 100], [bind("PauseMenu", "PauseMenu", "Resume")],
           anchor="center", action="pause"),
    button("Restart", "Начать заново", [0, 50], [560, 100],
           [bind("PauseMenu", "PauseMenu", "Resume"), bind("PauseMenu", "RestartLevel", "Restart")], anchor="center"),
    button("ToMenu", "В главное меню", [0, 180], [560, 100], [bind("PauseMenu", "PauseMenu", "LoadMenuAnim")],
           anchor="center"),
    text("Hint", "Esc или Start — продолжить", [0, 300], [900, 50], font=28, color="#b8b2a0", anchor="center"),
])
pause_load = loading_overlay(None)
pause_load["children"][2]["components"] = [dict(type="Panel", anchor="bottom", offset=[0, -140], size=[900, 26])]
dump(T + "pause_menu.json", {
    "name": "PauseMenu", "layer": "UI",
    "components": [
        dict(type="Panel", anchor="stretch", order=100),  # above every other window of the scene
        dict(type="PauseMenu", pauseGameMenu="PauseMenu/Window", back="PauseMenu/Loading/Back",
             icon="PauseMenu/Loading/Icon", load="PauseMenu"),
        dict(type="RestartLevel"),
        dict(type="Animator", controller="loading_bar_pause")],
    "children": [pause_window, pause_load]})

# A passage to the next location: a trigger area, its button and its loading transition.
passage_load = loading_overlay(None)
passage_load["children"][2]["components"] = [dict(type="Panel", anchor="bottom", offset=[0, -140], size=[900, 26])]
dump(T + "passage.json", {
    "name": "Passage", "layer": "Trigger",
    "components": [
        dict(type="Panel", anchor="stretch", order=90),  # its button and transition above the display
        dict(type="BoxCollider2D", isTrigger=True, size=[4, 4], offset=[0, 2]),
        dict(type="Perexod", perbutton="Passage/Button", back="Passage/Loading/Back", icon="Passage/Loading/Icon",
             load="Passage"),
        dict(type="Animator", controller="loading_bar_passage")],
    "children": [
        {"name": "Door", "components": [dict(type="ShapeSprite", order=1, shapes=[
            {"type": "rect", "offset": [0, 1.5], "size": [2.6, 3.0], "color": "#3b3f3a"},
            {"type": "rect", "offset": [0, 1.4], "size": [2.0, 2.6], "color": "#141612"},
            {"type": "rect", "offset": [0, 3.2], "size": [3.0, 0.4], "color": "#c9a640"}])]},
        button("Button", "Спуститься в лаборатории", [0, -260], [620, 100],
               [bind("Passage", "Perexod", "PerexodAnim")], anchor="bottom", color="#6b5a2acc"),
        passage_load]})
# fix: Button must start hidden
tp = json.load(open(T + "passage.json"))
for c in tp["children"]:
    if c["name"] == "Button":
        c["active"] = False
dump(T + "passage.json", tp)

# --- the privacy-terms scene ------------------------------------------------------------------

TERMS = ("Политика конфиденциальности\n\n"
         "Игра «Пустошь» хранит на вашем устройстве только настройки и данные входа. "
         "Ваш прогресс — опыт, деньги, болты, монеты, счётчики убийств, артефакты и покупки — "
         "сохраняется в облачном профиле вашей учётной записи и нужен только для игры. "
         "Адрес электронной почты используется для входа и восстановления доступа и никому не передаётся. "
         "Рекламные ролики показываются только по вашему выбору.\n\n"
         "Нажимая «Принимаю», вы соглашаетесь с этими условиями.")
dump("data/scenes/terms.json", {
    "comment": "The privacy-terms screen: accepting it fades it out and opens the next scene (the menu).",
    "objects": [{
        "name": "Terms", "layer": "UI",
        "components": [dict(type="Panel", anchor="stretch"), dict(type="PPterms", pp="Terms"),
                       dict(type="Animator", controller="terms_close")],
        "children": [
            widget("Backdrop", "Image", anchor="stretch", color="#1b1d17"),
            widget("Window", "Image", anchor="center", size=[1300, 860], color="#2c2e26f7", children=[
                text("Text", TERMS, [60, 50], [1180, 620], font=34, align="left"),
                button("Accept", "Принимаю", [0, -60], [480, 110], [bind("Terms", "PPterms", "PPaccept")],
                       anchor="bottom", color="#5c6b3acc", font=42)])]}]})

# --- the menu scene ---------------------------------------------------------------------------

FACTIONS = [("Neutral", "Одиночка"), ("CS", "Дород Эре"), ("Bandit", "Бандиты"), ("Freedom", "Свобода"),
            ("Duty", "Долг"), ("Military", "Военные"), ("Merc", "Наёмники")]
GUNS = [("PM", "ПМ"), ("Glock", "Glock"), ("MPF", "MPF"), ("AKSU", "АКС-74У"), ("AK", "АК-74"), ("AN", "АН-94"),
        ("MF", "MF"), ("Lka", "Lka"), ("Groza", "Гроза"), ("Val", "Вал"), ("VSS", "ВСС"), ("PKM", "ПКМ"),
        ("TOZ", "ТОЗ"), ("SVD", "СВД"), ("MSR", "MSR"), ("Gauss", "Гаусс"), ("MFC", "MF Custom")]
MM = "Menu"  # root holding MainMenu
C = "Canvas"

def window(name, title, children, size=(1500, 900), active=False):
    return widget(name, "Image", active=active, anchor="center", size=list(size), color="#22241eff",
                  raycastTarget=True, order=10, children=[text("Title", title, [0, 30], [size[0], 80], font=56,
                                                               anchor="top")] + children)

def close(op, size):
    return button("Close", "Закрыть", [0, -40], [360, 90], [bind(MM, "MainMenu", op)], anchor="bottom")

def grid(items, comp, cols, cell, origin, size):
    out = []
    for i, (op, caption) in enumerate(items):
        r, c = divmod(i, cols)
        out.append(button(op + "Button", caption, [origin[0] + c * cell[0], origin[1] + r * cell[1]], list(size),
                          [bind("GameController", comp, op)], font=32))
    return out

menu_buttons = [("SinglePlayer", "Одиночная игра", "SinglePlayer"), ("Inventory", "Снаряжение", "InventoryOpen"),
                ("Shop", "Магазин", "ShopOpen"), ("Quests", "Задания", "QuestsOpen"),
                ("Options", "Настройки", "OptionsOpen"), ("Exit", "Выход", "ExitGame")]
main_window = widget("MainWindow", "Panel", anchor="stretch", children=[
    text("Title", "ПУСТОШЬ", [120, 90], [900, 140], font=120, color="#d8b25a", align="left"),
    text("Subtitle", "выживание в зоне отчуждения", [130, 230], [900, 50], font=34, color="#b8b2a0", align="left"),
] + [button(n + "Button", cap, [130, 330 + i * 115], [560, 95], [bind(MM, "MainMenu", op)], font=40)
     for i, (n, cap, op) in enumerate(menu_buttons)] + [
    widget("Profile", "Image", anchor="top_right", offset=[-80, 90], size=[900, 420], color="#2c2e26e0", children=[
        text("Caption", "Профиль", [30, 20], [500, 60], font=44, color="#d8b25a", align="left"),
        text("Nick", "", [30, 90], [840, 50], font=38, align="left"),
        text("Stats", "", [30, 160], [840, 50], font=32, align="left"),
        text("Loadout", "", [30, 220], [840, 50], font=32, align="left"),
        text("Uid", "", [560, 30], [310, 40], font=22, color="#8a8676", align="right"),
        widget("Level", "Panel", anchor="top_left", offset=[30, 290], size=[840, 110], children=[
            text("Placeholder", "Уровень и опыт — здесь", [0, 0], [840, 50], font=28, color="#8a8676", align="left")]),
        widget("FirstLoad", "Image", anchor="stretch", color="#2c2e26ff", children=[
            text("Caption", "Загрузка профиля…", [0, 0], [900, 60], font=36, anchor="center")]),
    ]),
    widget("SignIn", "Panel", anchor="bottom_right", offset=[-80, -80], size=[900, 300]),
])
main_window["components"][0]["order"] = 0
# The profile panel: Menu on Profile, the readout and the first-load cover.
prof = main_window["children"][-2]
prof["components"] += [
    dict(type="Menu", _nick=f"{C}/MainWindow/Profile/Nick", _account="GameController"),
    dict(type="ProfileReadout", stats=f"{C}/MainWindow/Profile/Stats", loadout=f"{C}/MainWindow/Profile/Loadout",
         factionNames=[f[1] for f in FACTIONS], gunNames=[g[1] for g in GUNS]),
    dict(type="FirstLoad", loadingwindow=f"{C}/MainWindow/Profile/FirstLoad")]

single = window("SinglePlayerWindow", "Одиночная игра", [
    text("Loadout", "", [0, 130], [1400, 50], font=32, anchor="top"),
    button("SouthButton", "Открытый мир", [-330, 0], [560, 220],
           [bind(MM, "MainMenu", "Playanim"), bind(MM, "MainMenu", "PlaySouth")], anchor="center", font=44,
           color="#50603acc"),
    button("LabsButton", "Лаборатории", [330, 0], [560, 220],
           [bind(MM, "MainMenu", "Playanim"), bind(MM, "MainMenu", "PlayLabs")], anchor="center", font=44,
           color="#3a4a60cc"),
    text("Hint", "Группировку и оружие выберите в «Снаряжении».", [0, 180], [1400, 50], font=30,
         color="#b8b2a0", anchor="center"),
    close("SinglePlayerBack", None)], size=(1400, 760))
single["components"].append(dict(type="ProfileReadout", loadout=f"{C}/SinglePlayerWindow/Loadout",
                                 factionNames=[f[1] for f in FACTIONS], gunNames=[g[1] for g in GUNS]))
inventory = window("InventoryWindow", "Снаряжение", [
    text("Loadout", "", [0, 110], [1600, 50], font=32, anchor="top"),
    text("FactionsCaption", "Группировка", [60, 170], [800, 50], font=36, color="#d8b25a", align="left")]
    + grid(FACTIONS, "PlayerDispatch", 4, (380, 95), (60, 230), (360, 80))
    + [text("GunsCaption", "Оружие для начала игры", [60, 430], [800, 50], font=36, color="#d8b25a", align="left")]
    + grid(GUNS, "PlayerDispatch", 6, (255, 95), (60, 490), (240, 80))
    + [widget("Skins", "Panel", anchor="top_left", offset=[60, 790], size=[1500, 30]),
       close("InventoryClose", None)], size=(1660, 1000))
inventory["components"].append(dict(type="ProfileReadout", loadout=f"{C}/InventoryWindow/Loadout",
                                    factionNames=[f[1] for f in FACTIONS], gunNames=[g[1] for g in GUNS]))
shop = window("ShopWindow", "Магазин", [
    widget("ShopContent", "Panel", anchor="stretch", offset=[0, 0], children=[
        text("Placeholder", "Магазин скоро откроется.", [0, 0], [1200, 60], font=36, color="#8a8676",
             anchor="center")]),
    close("ShopClose", None)])
quests = window("QuestsWindow", "Задания", [
    widget("QuestsContent", "Panel", anchor="stretch", children=[
        text("Placeholder", "Заданий пока нет.", [0, 0], [1200, 60], font=36, color="#8a8676", anchor="center")]),
    close("QuestsClose", None)])

def option_row(i, caption, value_name, minus, plus):
    y = 170 + i * 120
    row = [text(caption[0] + "Caption", caption[1], [80, y], [600, 80], font=38, align="left"),
           text(value_name, "", [860, y], [260, 80], font=38)]
    if plus:
        row += [button(caption[0] + "Minus", "−", [700, y], [140, 80], [bind(f"{C}/OptionsWindow", "OptionsWindow", minus)], font=48),
                button(caption[0] + "Plus", "+", [1140, y], [140, 80], [bind(f"{C}/OptionsWindow", "OptionsWindow", plus)], font=48)]
    else:
        row += [button(caption[0] + "Toggle", "Переключить", [700, y], [580, 80],
                       [bind(f"{C}/OptionsWindow", "OptionsWindow", minus)], font=34)]
        row[1]["components"][0]["offset"] = [1300, y]
        row[1]["components"][0]["size"] = [160, 80]
    return row

opts = window("OptionsWindow", "Настройки",
              option_row(0, ("Volume", "Громкость"), "VolumeValue", "VolumeDown", "VolumeUp")
              + option_row(1, ("Fullscreen", "Во весь экран"), "FullscreenValue", "FullscreenToggle", None)
              + option_row(2, ("Size", "Размер джойстиков"), "SizeValue", "JoystickSmaller", "JoystickBigger")
              + option_row(3, ("Opacity", "Видимость джойстиков"), "OpacityValue", "OpacityDown", "OpacityUp")
              + option_row(4, ("Controls", "Экранное управление"), "ControlsValue", "ControlsToggle", None)
              + [close("OptionsClose", None)])
opts["components"].append(dict(type="OptionsWindow", volumeText=f"{C}/OptionsWindow/VolumeValue",
                               fullscreenText=f"{C}/OptionsWindow/FullscreenValue",
                               sizeText=f"{C}/OptionsWindow/SizeValue", opacityText=f"{C}/OptionsWindow/OpacityValue",
                               controlsText=f"{C}/OptionsWindow/ControlsValue"))
update = window("UpdateWindow", "Обновление", [
    text("Text", "Вышла новая версия игры. Обновите её, чтобы играть дальше.", [0, -40], [1100, 120], font=38,
         anchor="center"),
    close("UpdClose", None)], size=(1200, 560))

def loading_screen(name, title, hint, controller, op):
    return {"name": name, "layer": "UI", "active": False,
            "components": [dict(type="Image", anchor="stretch", color="#0c0d0af4", raycastTarget=True, order=60),
                           dict(type="Animator", controller=controller), dict(type="MainMenu")],
            "children": [text("Title", title, [0, -120], [1600, 140], font=96, color="#d8b25a", anchor="center"),
                         text("Hint", hint, [0, 20], [1600, 60], font=36, color="#b8b2a0", anchor="center"),
                         text("Caption", "Загрузка…", [0, -200], [900, 60], font=44, anchor="bottom"),
                         bar()]}

south = loading_screen("LoadingSouth", "Открытый мир", "Болота, Кордон, Свалка, Тёмная долина, Агропром",
                       "loading_south", "PlayGameHardcore")
labs = loading_screen("LoadingLabs", "Лаборатории", "Подземные лаборатории", "loading_labs", "PlayGameLabs")
loading_win = loading_overlay("loading_bar")
loading_win["active"] = False

canvas = {"name": C, "layer": "UI", "active": False, "components": [dict(type="Panel", anchor="stretch")],
          "children": [widget("Backdrop", "Image", anchor="stretch", color="#1b1d17"),
                       main_window, single, inventory, shop, quests, opts, update, loading_win, south, labs]}
mm = dict(type="MainMenu", back=f"{C}/Loading/Back", icon=f"{C}/Loading/Icon", load=f"{C}/Loading/Bar",
          menu=f"{C}/MainWindow", loading=f"{C}/Loading", singleplayer=f"{C}/SinglePlayerWindow",
          shop=f"{C}/ShopWindow", inventory=f"{C}/InventoryWindow", options=f"{C}/OptionsWindow",
          quests=f"{C}/QuestsWindow", update=f"{C}/UpdateWindow", loadingsouth=f"{C}/LoadingSouth",
          loadinglabs=f"{C}/LoadingLabs")
if "--menu" in sys.argv:
  dump("data/scenes/Menu.json", {
    "comment": "The menu: profile, loadout (faction and gun), shop, quests, options and the start of play.",
    "objects": [
        {"name": "GameController", "tag": "GameController",
         "components": [dict(type="PlayerDispatch"),
                        dict(type="Account", uid=f"{C}/MainWindow/Profile/Uid", updategame=f"{C}/UpdateWindow")]},
        {"name": MM, "components": [mm, dict(type="CanvasOn", canvas=C)]},
        canvas,
        # Sign-in, registration and the choice between them (tests/account/gen_sign_in_data.py).
        {"template": "account/sign_in", "name": "CloudSignIn",
         "override": {"CloudAuthorization._account": "GameController", "CloudAuthorization.pd": "GameController",
                      "CloudAuthorization.loadingwindow": f"{C}/MainWindow/Profile/FirstLoad",
                      "CloudAuthorization.shopdispatcher": f"{C}/MainWindow/ShopButton",
                      "CloudAuthorization.leveldispatcher": f"{C}/MainWindow/Profile",
                      "CloudRegistration._account": "GameController",
                      "CloudRegistration.menu": f"{C}/MainWindow/Profile"}}]})
print("written")

# --- the deeper laboratory level, reached by the passage at the laboratories' west end ----------
# Its frame (floor, ceiling, walls, lamps, spawn points and the player's rig) was first copied from
# the laboratories and is its own since (the laboratories' later spawn points and camera bounds are
# theirs): it is taken from the level's file as it stands, from the laboratories only when the file
# is not there yet. What stands in it is written here.
frame_file = "data/scenes/labs2.json" if os.path.exists("data/scenes/labs2.json") else "data/scenes/labs.json"
labs_doc = json.load(open(frame_file, encoding="utf-8"))
keep = ("Floor", "Ceiling", "BackWall", "Lamp", "WallWest", "WallEast", "Pipes", "Spawns", "PlayerRig",
        "Equipment", "PauseMenu", "ControlOptions", "GameAds", "UnsavedNotice")
deep = []
for o in labs_doc["objects"]:
    name = o.get("name", "")
    if not name.startswith(keep):
        continue
    o = json.loads(json.dumps(o))
    if name.startswith("Floor"):
        o["override"] = {"ShapeSprite.tint": "#7a8a7a"}
    deep.append(o)
deep += [
    {"template": "sign", "name": "Sign", "position": [6, 0],
     "override": {"LocationBanner.title": "Лаборатория X-16", "LocationBanner.label": "PlayerRig/HUD/Location"}},
    {"template": "crate", "name": "Crate0", "position": [30, 0.5]},
    {"template": "crate", "name": "Crate1", "position": [31.02, 0.5]},
    {"template": "crate", "name": "Crate2", "position": [30.51, 1.5]},
    {"template": "platform", "name": "Shelf0", "position": [60, 1.6]},
    {"template": "platform", "name": "Shelf1", "position": [65, 3.3]},
    {"template": "crate", "name": "Crate3", "position": [110, 0.5]},
    {"template": "platform", "name": "Gantry0", "position": [125, 1.8]},
    {"name": "Mutants", "comment": "The deeper level belongs to mutants.", "children": [
        {"template": "mutants/zombie", "name": "Zombie0", "position": [40, 1.05]},
        {"template": "mutants/zombie", "name": "Zombie1", "position": [85, 1.05]},
        {"template": "mutants/bloodsucker", "name": "Bloodsucker0", "position": [120, 1.05]},
        {"template": "mutants/boar", "name": "Boar0", "position": [145, 1.05]}]},
    # Its scenery and music (scripts/gen_world_art.py writes the templates).
    {"template": "art/labs2", "name": "ArtLabs2"},
    {"template": "art/labs_music", "name": "Music"},
]
dump("data/scenes/labs2.json", {
    "comment": "The deeper laboratory level (Лаборатория X-16), after the laboratories in the scene list; "
               "written by tests/state/gen_menu_data.py.",
    "objects": deep})
