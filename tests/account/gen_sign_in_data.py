#!/usr/bin/env python3
"""Writes data/templates/account/sign_in.json: the sign-in, registration and choice windows of the
menu. Run from the repository root; the menu scene places it as its "CloudSignIn" root."""
import json
import os

def dump(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")

def obj(name, comp, active=True, children=None, **fields):
    o = {"name": name, "layer": "UI", "components": [dict(type=comp, **fields)]}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o

def text(name, s, offset, size, font=40, anchor="top", color="#f0ead6", align="center"):
    return obj(name, "Text", text=s, offset=offset, size=size, fontSize=font, anchor=anchor, color=color, align=align)

def button(name, label, offset, size, ops, anchor="top", color="#5a4a2a", font=40):
    return obj(name, "Button", anchor=anchor, offset=offset, size=size, color=color,
               onClick=[{"object": o, "component": c, "op": op} for (o, c, op) in ops],
               children=[text("Label", label, [0, 0], size, font=font, anchor="stretch")])

def field(name, placeholder, offset, password=False, max_length=64):
    return obj(name, "TextInput", anchor="top", offset=offset, size=[900, 90], color="#e8e2cf",
               placeholder=placeholder, password=password, maxLength=max_length, fontSize=40)

def window(name, title, children):
    # A full-screen window over the menu: its backdrop takes every touch.
    return obj(name, "Image", active=False, anchor="stretch", color="#15170f", raycastTarget=True,
               children=[text("Title", title, [0, 110], [1400, 110], font=72)] + children)

R = "CloudSignIn"  # paths inside a template start at its root
ROOT = R
AUTH = (ROOT, "CloudAuthorization")
REG = (ROOT, "CloudRegistration")
SWITCH = (ROOT, "LoginRegister")

choice = window("Choice", "Пустошь", [
    text("Hint", "Войдите в свой аккаунт или создайте новый", [0, 260], [1400, 60], font=40),
    button("LoginButton", "Вход", [0, 400], [700, 120], [(ROOT, "LoginRegister", "Login")]),
    button("RegisterButton", "Регистрация", [0, 560], [700, 120], [(ROOT, "LoginRegister", "Register")]),
])
login = window("Login", "Вход", [
    field("Email", "Электронная почта", [0, 300], max_length=254),
    field("Password", "Пароль", [0, 430], password=True, max_length=128),
    button("Submit", "Войти", [0, 580], [700, 120], [(ROOT, "CloudAuthorization", "LoginButton")]),
    button("ToRegister", "Нет аккаунта? Регистрация", [0, 740], [700, 90], [(ROOT, "LoginRegister", "Register")],
           color="#3a3a2a", font=32),
])
register = window("Register", "Регистрация", [
    field("Name", "Имя игрока", [0, 260], max_length=24),
    field("Email", "Электронная почта", [0, 380], max_length=254),
    field("Password", "Пароль (не короче 6 знаков)", [0, 500], password=True, max_length=128),
    button("Submit", "Зарегистрироваться", [0, 640], [700, 120], [(ROOT, "CloudRegistration", "RegisterButton")]),
    button("ToLogin", "Уже есть аккаунт? Вход", [0, 800], [700, 90], [(ROOT, "LoginRegister", "Login")],
           color="#3a3a2a", font=32),
])
taken = obj("NameTaken", "Image", active=False, anchor="top", offset=[0, 900], size=[900, 80], color="#802020",
            children=[text("Label", "Это имя уже занято!", [0, 0], [900, 80], font=40, anchor="stretch")])
error = text("Error", "", [0, -120], [1600, 70], font=40, anchor="bottom", color="#ff8a6a")
account_bar = obj("AccountBar", "Panel", active=False, anchor="bottom_right", offset=[-40, -40], size=[620, 150],
                  children=[button("Logout", "Выйти из аккаунта", [0, 60], [420, 80],
                                   [(ROOT, "CloudAuthorization", "LogoutButton")], anchor="top_right",
                                   color="#4a3020", font=30)])

root = {
    "name": R, "layer": "UI",
    "comment": "Sign-in, registration and the choice between them, over the menu (tests/account/gen_sign_in_data.py).",
    "components": [
        dict(type="Panel", anchor="stretch", order=50),
        dict(type="CloudConnection"),
        dict(type="ErrorManager", error=f"{R}/Error"),
        dict(type="LoginRegister", login=f"{R}/Login", register=f"{R}/Register", loginregister=f"{R}/Choice"),
        dict(type="UIManager", windows=[f"{R}/Login", f"{R}/Register", f"{R}/AccountBar"]),
        dict(type="CloudAuthorization", inputFieldEmail=f"{R}/Login/Email", inputFieldPassword=f"{R}/Login/Password",
             errorManager=R, registerwindow=f"{R}/Register", loginwindow=f"{R}/Login", menuwindow=f"{R}/AccountBar",
             loginregisterwindow=f"{R}/Choice"),
        dict(type="CloudRegistration", inputFieldName=f"{R}/Register/Name", inputFieldEmail=f"{R}/Register/Email",
             inputFieldPassword=f"{R}/Register/Password", errorManager=R, registerwindow=f"{R}/Register",
             loginwindow=f"{R}/Login", menuwindow=f"{R}/AccountBar", thenameoccuped=f"{R}/NameTaken"),
        dict(type="takenName", _registration=R),
    ],
    "children": [choice, login, register, taken, account_bar, error],
}
dump("data/templates/account/sign_in.json", root)
print("written")
