#!/usr/bin/env python3
"""Writes data/templates/progression/: the quest book window (kill quests and artifact quests)
and the level window (level, experience, weapon locks, experience booster).
Run from the repository root: python3 tests/progression/gen_progression_data.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "data", "templates", "progression")

PAPER = "#f0ead6"
DIM = "#a9a38f"
GOLD = "#e8c45a"
GREEN = "#3d7a3a"
TILE = "#2a2e26"
WINDOW = "#181b16f2"
BUTTON = "#3a3a32"


def text(name, offset, size, value, font=28, color=PAPER, align="left", anchor="top_left", active=True):
    o = {"name": name, "layer": "UI",
         "components": [{"type": "Text", "anchor": anchor, "offset": offset, "size": size, "text": value,
                         "fontSize": font, "color": color, "align": align}]}
    if not active:
        o["active"] = False
    return o


def image(name, offset, size, color, anchor="top_left", children=None, active=True, raycast=False, order=0):
    c = {"type": "Image", "anchor": anchor, "offset": offset, "size": size, "color": color}
    if raycast:
        c["raycastTarget"] = True
    if order:
        c["order"] = order
    o = {"name": name, "layer": "UI", "components": [c]}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def button(name, offset, size, caption, click=None, color=BUTTON, font=30, anchor="top_left", active=True,
           down=None, up=None, extra=None):
    b = {"type": "Button", "anchor": anchor, "offset": offset, "size": size, "color": color}
    if click:
        b["onClick"] = click
    if down:
        b["onDown"] = down
    if up:
        b["onUp"] = up
    o = {"name": name, "layer": "UI", "components": [b] + (extra or []),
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


def bind(path, op, component=None):
    b = {"object": path, "op": op}
    if component:
        b["component"] = component
    return [b]


def entry(root, name, x, y, title, goal, reward, claim_op, book, claims):
    """One quest entry: a tile with its texts, the claim control and the two marks. Without
    claims (the game display, where no profile writer is at hand) the claim control is a note
    that the reward is taken in the menu."""
    claim = (button(name, [20, 142], [200, 56], "Забрать", bind(book, claim_op), GREEN, 28, active=False)
             if claims else text(name, [20, 150], [400, 40], "Выполнено: награда в меню", 26, "#8fdc46",
                                 active=False))
    return image(name + "Entry", [x, y], [440, 214], TILE, children=[
        text("Title", [20, 12], [400, 40], title, 32, PAPER),
        text("Goal", [20, 58], [400, 34], goal, 26, DIM),
        text("Reward", [20, 96], [400, 34], reward, 26, GOLD),
        claim,
        text(name + "notcompleted", [20, 150], [400, 40], "Не выполнено", 28, DIM),
        text(name + "claimed", [20, 150], [400, 40], "Получено ✓", 28, GOLD, active=False),
    ])


KILL_QUESTS = [
    # name, title, goal, reward, claim operation
    ("boar1", "Кабаны I", "Убить 10 кабанов", "+50 опыта", "ClaimBoarOne"),
    ("boar2", "Кабаны II", "Убить 25 кабанов", "+100 опыта", "ClaimBoarTwo"),
    ("boar3", "Кабаны III", "Убить 70 кабанов", "+150 опыта", "ClaimBoarThree"),
    ("zombie1", "Зомби I", "Убить 15 зомби", "+50 опыта", "ClaimZombieOne"),
    ("zombie2", "Зомби II", "Убить 35 зомби", "+100 опыта", "ClaimZombieTwo"),
    ("zombie3", "Зомби III", "Убить 95 зомби", "+150 опыта", "ClaimZombieThree"),
    ("enemies1", "Враги I", "Убить 10 врагов", "+50 опыта", "ClaimEnemiesOne"),
    ("enemies2", "Враги II", "Убить 30 врагов", "+100 опыта", "ClaimEnemiesTwo"),
    ("enemies3", "Враги III", "Убить 80 врагов", "+150 опыта", "ClaimEnemiesThree"),
]

# kind, title, reward text, claim operation
ART_QUESTS = [
    (1, "Колючка", "+3000 денег", "ClaimArtOne"),
    (2, "Светлячок", "+4000 денег", "ClaimArtTwo"),
    (3, "Капля", "+5000 денег", "ClaimArtThree"),
    (4, "Пружина", "+4 болта", "ClaimArtFour"),
    (5, "Слеза", "+5 болтов", "ClaimArtFive"),
    (6, "Кристалл", "+6 болтов", "ClaimArtSix"),
    (7, "Искра", "+20 монет", "ClaimArtSeven"),
    (8, "Ракушка", "+30 монет", "ClaimArtEight"),
    (9, "Звезда", "+40 монет", "ClaimArtNine"),
]
WITH_ARTS = True  # the artifact book's components


def quest_book(claims=True):
    root = "QuestBook"
    quests = f"{root}/Quests"
    kill_labels = [("Кабаны:", "Boars"), ("Зомби:", "Zombies"), ("Враги:", "Enemies"), ("Кровососы:", "Bloodsuckers")]
    counters = []
    for i, (caption, key) in enumerate(kill_labels):
        counters.append(text(key + "Caption", [40 + i * 360, 0], [200, 44], caption, 30, DIM))
        counters.append(text(key, [40 + i * 360 + (190 if key == "Bloodsuckers" else 150), 0], [150, 44], "0", 30,
                             PAPER))
    entries = []
    for i, (name, title, goal, reward, op) in enumerate(KILL_QUESTS):
        col, row = divmod(i, 3)
        entries.append(entry(quests, name, 40 + col * 480, 60 + row * 232, title, goal, reward, op, quests, claims))
    kill_panel = panel("Quests", [0, 110], [1500, 770], [
        panel("Counters", [0, 0], [1500, 44], counters, components=[{
            "type": "KillDispatch",
            "boarstext": f"{quests}/Counters/Boars",
            "zombiestext": f"{quests}/Counters/Zombies",
            "enemiestext": f"{quests}/Counters/Enemies",
            "bloodsuckerstext": f"{quests}/Counters/Bloodsuckers"}]),
    ] + entries, components=[dict({"type": "QuestDispatch"}, **{
        f"{n}{suffix}": f"{quests}/{n}Entry/{n}{suffix}" for n, *_ in KILL_QUESTS
        for suffix in ("", "notcompleted", "claimed")})])

    arts = f"{root}/Arts"
    art_entries = []
    for i, (kind, title, reward, op) in enumerate(ART_QUESTS):
        col, row = divmod(i, 3)
        name = f"art{kind}"
        tile = entry(arts, name, 40 + col * 480, 60 + row * 232, title, "Найти артефакт", reward, op, arts, claims)
        tile["children"].append(text("FoundCaption", [250, 18], [120, 34], "найдено:", 24, DIM))
        tile["children"].append(text("Found", [370, 18], [50, 34], "0", 26, PAPER, "right"))
        art_entries.append(tile)
    merc = panel("Merc", [0, 0], [1500, 50], [
        text("Caption", [40, 4], [760, 44], "Наёмники: найдите артефакты трёх видов", 28, DIM),
        button("Offer", [820, 0], [380, 50], "Открыть Наёмников",
               [{"object": arts, "component": "ArtControl", "op": "Merc"},
                {"object": f"{arts}/Merc", "component": "ArtMercOffer", "op": "Refresh"}], GREEN, 26, active=False)
        if claims else text("Offer", [820, 4], [600, 44], "Открыть можно в меню", 26, "#8fdc46", active=False),
        text("Locked", [820, 4], [600, 44], "Пока закрыто", 28, DIM),
        text("Done", [820, 4], [600, 44], "Наёмники открыты ✓", 28, GOLD, active=False),
    ], components=[{"type": "ArtMercOffer", "need": 3, "offer": f"{arts}/Merc/Offer",
                    "locked": f"{arts}/Merc/Locked", "done": f"{arts}/Merc/Done"}])
    book = dict({"type": "ArtDispatch"}, **{f"art{k}{suffix}": f"{arts}/art{k}Entry/art{k}{suffix}"
                                            for k in range(1, 10) for suffix in ("", "notcompleted", "claimed")})
    counts = dict({"type": "ArtDipatch"}, **{f"art{k}text": f"{arts}/art{k}Entry/Found" for k in range(1, 10)})
    art_panel = panel("Arts", [0, 110], [1500, 770], [merc] + art_entries, active=False,
                      components=[book, counts] + ([{"type": "ArtControl"}] if claims else []))

    return {"name": root, "layer": "UI", "components": [
        {"type": "Image", "anchor": "center", "offset": [0, 0], "size": [1500, 880], "color": WINDOW,
         "raycastTarget": True, "order": 100},
        {"type": "Tasks", "quest": quests, "art": arts}], "children": [
        text("Title", [40, 24], [600, 64], "Задания", 48, PAPER),
        button("KillsTab", [-470, 24], [220, 64], "Убийства", bind(root, "Quest", "Tasks"), anchor="top_right"),
        button("ArtsTab", [-230, 24], [220, 64], "Артефакты", bind(root, "Art", "Tasks"), anchor="top_right"),
        button("Close", [-30, 24], [180, 64], "Закрыть", anchor="top_right"),
        kill_panel,
        art_panel,
    ]}


LOCKS = [
    # field, Russian name, level reached
    ("glock", "Глок", 3), ("mpf", "МП-5", 7), ("aksu", "АКС-74У", 10), ("ak", "АК", 14), ("an", "АН-94", 18),
    ("lka", "ЛК-А", 22), ("groza", "Гроза", 26), ("mka", "М4", 30), ("val", "АС ВАЛ", 32), ("vss", "ВСС", 34),
    ("pkm", "ПКМ", 37), ("svd", "СВД", 40), ("msr", "MSR", 45), ("gauss", "Гаусс", 50),
]


def level_window():
    root = "LevelWindow"
    tiles = []
    for i, (field, title, level) in enumerate(LOCKS):
        row, col = divmod(i, 7)
        tiles.append(image(field, [40 + col * 150, 300 + row * 130], [140, 116], TILE, children=[
            text("Name", [0, 10], [140, 40], title, 26, PAPER, "center"),
            text("Open", [0, 60], [140, 34], "открыто", 22, "#8fdc46", "center"),
            image("Lock", [0, 0], [140, 116], "#0b0c0a", "stretch", children=[
                text("Name", [0, 10], [140, 40], title, 26, DIM, "center"),
                text("Level", [0, 60], [140, 34], f"ур. {level}", 24, GOLD, "center"),
            ]),
        ]))
    player_level = {"type": "PlayerLevel", "leveltext": f"{root}/Level", "exptext": f"{root}/Exp",
                    "needtext": f"{root}/Need"}
    for field, *_ in LOCKS:
        player_level[field] = f"{root}/Weapons/{field}/Lock"
    booster = {"type": "Booster", "expboosticon": f"{root}/Booster/Owned", "adicon": f"{root}/Booster/Offer"}
    return {"name": root, "layer": "UI",
            "components": [
                {"type": "Image", "anchor": "center", "offset": [0, 0], "size": [1140, 800], "color": WINDOW,
                 "raycastTarget": True, "order": 100},
                player_level],
            "children": [
                text("Title", [40, 24], [600, 64], "Уровень", 48, PAPER),
                button("Close", [-30, 24], [180, 64], "Закрыть", anchor="top_right"),
                text("Level", [40, 100], [220, 110], "1", 96, GOLD),
                text("ExpCaption", [300, 110], [300, 40], "Опыт", 28, DIM),
                text("Exp", [300, 150], [300, 56], "0", 44, PAPER),
                text("NeedCaption", [640, 110], [460, 40], "Следующий уровень с", 28, DIM),
                text("Need", [640, 150], [300, 56], "30", 44, PAPER),
                text("WeaponsCaption", [40, 240], [800, 44], "Оружие открывается с уровнем", 30, DIM),
                panel("Weapons", [0, 0], [1140, 800], tiles),
                panel("Booster", [40, 600], [1060, 160], [
                    text("Caption", [0, 0], [600, 44], "Бустер опыта", 32, PAPER),
                    image("Owned", [0, 56], [820, 80], "#2f5a2c", active=False, children=[
                        text("Text", [20, 18], [780, 44], "Есть: за убийства вдвое больше опыта", 28, PAPER)]),
                    image("Offer", [0, 56], [820, 80], TILE, children=[
                        text("Text", [20, 18], [780, 44], "Нет: открывается за просмотр рекламы", 28, DIM)]),
                    button("Info", [840, 56], [80, 80], "?", font=40,
                           down=bind(f"{root}/Booster/Info", "onDown", "BoosterOpen"),
                           up=bind(f"{root}/Booster/Info", "onUp", "BoosterOpen"),
                           extra=[{"type": "BoosterOpen", "expbooster": f"{root}/Booster/InfoPanel"}]),
                    image("InfoPanel", [0, -150], [920, 140], "#000000e6", children=[
                        text("Text", [20, 14], [880, 120],
                             "Бустер опыта навсегда удваивает опыт за каждое убийство: солдат 2, наёмник 4, кабан 4, кровосос 8.",
                             26, PAPER)]),
                ], components=[booster]),
            ]}


def write(name, obj):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("quest_book", quest_book())
    write("quest_progress", quest_book(claims=False))
    write("level_window", level_window())


if __name__ == "__main__":
    main()
