#!/usr/bin/env python3
"""Writes data/templates/tools/admin_panel.json: the development builds' admin spawn panel.

One button per entry of the adminpanel component (src/tools/admin_panel_dev.cpp), in its field
order; each names the shipped pickup or artifact template it creates. Run from the repository root.
"""
import json
import os

# field, button operation, template, label
ENTRIES = [
    ("aksuc", "Aksuc", "weapons/pickup_aksus", "АКС-74У-С"),
    ("abakan", "Abakan", "weapons/pickup_an", "АН-94"),
    ("gavos", "Gauss", "weapons/pickup_gr", "Гаусс"),
    ("lka", "Lka", "weapons/pickup_lka", "ЛК-А"),
    ("mpf", "Mpf", "weapons/pickup_mpf", "МП-5"),
    ("glock", "Glock", "weapons/pickup_gl", "Глок"),
    ("mosin", "Mosin", "weapons/pickup_mos", "Мосинка"),
    ("mka", "Mka", "weapons/pickup_mf", "М4"),
    ("aksu", "Aksu", "weapons/pickup_aksu", "АКС-74У"),
    ("ak", "Ak", "weapons/pickup_ak", "АК"),
    ("pkm", "Pkm", "weapons/pickup_pkm", "ПКМ"),
    ("toz", "Toz", "weapons/pickup_toz", "ТОЗ-34"),
    ("groza", "Groza", "weapons/pickup_groza", "Гроза"),
    ("remen", "Remen", "weapons/pickup_rmsr", "MSR"),
    ("svd", "SVD", "weapons/pickup_svd", "СВД"),
    ("svdb", "SVDb", "weapons/pickup_svdc", "СВД-С"),
    ("val", "VAL", "weapons/pickup_val", "АС ВАЛ"),
    ("vss", "Vss", "weapons/pickup_vss", "ВСС"),
    ("kn", "KN", "armor/pickup_kn", "Куртка новичка"),
    ("knb", "KNb", "armor/pickup_kb", "Куртка бандита"),
    ("knd", "KNd", "armor/pickup_kd", "Куртка Долга"),
    ("kncs", "KNcs", "armor/pickup_csk", "Куртка ДЭ"),
    ("knf", "KNf", "armor/pickup_fk", "Куртка Свободы"),
    ("knm", "KNm", "armor/pickup_fm", "Военный комб."),
    ("mask", "Mask", "armor/pickup_fmx", "Камуфляж"),
    ("bd", "Bd", "armor/pickup_bd", "Булат Долга"),
    ("kb", "Kb", "armor/pickup_bk", "Кожанка бандита"),
    ("berill", "Berill", "armor/pickup_bum", "Тяжёлый банд."),
    ("bm", "Bm", "armor/pickup_bm", "Наёмный банд."),
    ("cso", "Cso", "armor/pickup_cso", "Офицер ДЭ"),
    ("cst", "Cst", "armor/pickup_csg", "Гвардия ДЭ"),
    ("csth", "Csth", "armor/pickup_csb", "Броня ДЭ"),
    ("csox", "Csox", "armor/pickup_csf", "Полевой ДЭ"),
    ("csseva", "Csseva", "armor/pickup_css", "Страж ДЭ"),
    ("ekzd", "Ekzd", "armor/pickup_ed", "Экзо Долга"),
    ("ekzf", "Ekzf", "armor/pickup_fe", "Экзо Свободы"),
    ("freeseva", "Fseva", "armor/pickup_fst", "Стрелок Свободы"),
    ("straj", "Straj", "armor/pickup_fs", "Страж Свободы"),
    ("veter", "Veter", "armor/pickup_fv", "Ветер Свободы"),
    ("sevadolg", "Sevad", "armor/pickup_sd", "Сфера Долга"),
    ("zaryad", "Zaryad", "armor/pickup_zd", "Заря Долга"),
    ("zaryaf", "Zaryaf", "armor/pickup_zf", "Заря Свободы"),
] + [("art%d" % n, "Art" + w, "progression/artifact%d" % n, "Артефакт %d" % n)
     for n, w in zip(range(1, 10), ["One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"])]
assert len(ENTRIES) == 51

COLUMNS = 9
BUTTON_W, BUTTON_H, GAP = 150, 54, 6
TOP = 64
GROUP_COLOURS = {"weapons": "#4a3a26ee", "armor": "#2f4a30ee", "progression": "#3a3260ee"}


def label(text, size=22):
    return {"name": "Label", "layer": "UI",
            "components": [{"type": "Text", "anchor": "stretch", "text": text, "fontSize": size,
                            "align": "center", "color": "#f0ead6"}]}


def main():
    buttons = []
    for i, (field, op, templ, text) in enumerate(ENTRIES):
        col, row = i % COLUMNS, i // COLUMNS
        buttons.append({
            "name": op, "layer": "UI",
            "components": [{"type": "Button", "anchor": "top_left",
                            "offset": [GAP + col * (BUTTON_W + GAP), TOP + row * (BUTTON_H + GAP)],
                            "size": [BUTTON_W, BUTTON_H], "color": GROUP_COLOURS[templ.split("/")[0]],
                            "raycastTarget": True,
                            "onClick": [{"object": "AdminPanel", "component": "adminpanel", "op": op}]}],
            "children": [label(text, 19)]})
    rows = (len(ENTRIES) + COLUMNS - 1) // COLUMNS
    width = GAP + COLUMNS * (BUTTON_W + GAP)
    height = TOP + rows * (BUTTON_H + GAP) + GAP
    panel = {"type": "adminpanel"}
    for field, _, templ, _ in ENTRIES:
        panel[field] = templ
    doc = {
        "name": "AdminPanel",
        "layer": "UI",
        "comment": "Development builds only (put \"requires\": \"adminpanel\" on the instance): the admin spawn "
                   "panel. Its buttons create guns, suits and artifacts at the object tagged \"adminspawnpoint\"; "
                   "«Админ (F9)» or the key F9 opens and closes it. Written by scripts/gen_admin_panel.py.",
        "components": [{"type": "Panel", "anchor": "stretch", "order": 40}, panel,
                       {"type": "AdminPanelToggle", "window": "AdminPanel/Window"}],
        "children": [
            {"name": "Open", "layer": "UI",
             "components": [{"type": "Button", "anchor": "top_right", "offset": [-442, 104], "size": [180, 46],
                             "color": [0.35, 0.12, 0.35, 0.85], "raycastTarget": True, "action": "admin_panel",
                             "onClick": [{"object": "AdminPanel", "component": "AdminPanelToggle",
                                          "op": "Toggle"}]}],
             "children": [label("Админ (F9)", 21)]},
            {"name": "Window", "layer": "UI", "active": False,
             "components": [{"type": "Image", "anchor": "top", "offset": [0, 120], "size": [width, height],
                             "color": "#1c1d18ee", "raycastTarget": True}],
             "children": [{"name": "Title", "layer": "UI",
                           "components": [{"type": "Text", "anchor": "top_left", "offset": [14, 10],
                                           "size": [width - 28, 44], "fontSize": 28, "align": "left",
                                           "color": "#e8c8e8",
                                           "text": "Админ-панель: создать у точки появления "
                                                   "(оружие, костюмы, артефакты)"}]}] + buttons},
        ],
    }
    out = os.path.join("data", "templates", "tools", "admin_panel.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
