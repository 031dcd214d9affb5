// Widget placement, button / text input / joystick behaviour, and the registration of every
// widget type. All widget types register here, in one file, so each derived type copies the
// fields of the base registered just before it.
#include "platform/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/synth.hpp"
#include "platform/input/input.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/ui_system.hpp"

namespace pustosh {

namespace {

// A named point of a rectangle, as fractions of its width and height. y grows downward, so 0 is
// the top edge and 1 the bottom. rect() uses the same pair twice, for the point on the parent and
// for the point on the widget.
struct AnchorPoint {
    const char* name;
    float x, y;  // fraction of the rectangle
};
constexpr AnchorPoint kAnchors[] = {
    {"top_left", 0.0f, 0.0f},    {"top", 0.5f, 0.0f},    {"top_right", 1.0f, 0.0f},
    {"left", 0.0f, 0.5f},        {"center", 0.5f, 0.5f}, {"right", 1.0f, 0.5f},
    {"bottom_left", 0.0f, 1.0f}, {"bottom", 0.5f, 1.0f}, {"bottom_right", 1.0f, 1.0f},
};

// Returns an entry of the static table, so the pointer stays valid. Null covers "stretch" as well
// as unknown words, which is why callers test "stretch" separately.
const AnchorPoint* findAnchor(std::string_view a) {
    for (auto& p : kAnchors)
        if (a == p.name) return &p;
    return nullptr;
}

void fireAll(const std::vector<OpBinding>& list) {
    // By index: an operation may hide widgets or change the scene while the list runs.
    for (size_t i = 0; i < list.size(); ++i) list[i].fire();
}

}  // namespace

// --- Widget ------------------------------------------------------------------------------

bool Widget::validAnchor(std::string_view a) { return a == "stretch" || findAnchor(a) != nullptr; }

// Ancestors that carry no widget are skipped, so an object used only for grouping does not affect
// placement.
Widget* Widget::parentWidget() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* w = p->getComponent<Widget>()) return w;
    return nullptr;
}

CanvasRect Widget::rect() const { return rect(canvasSize(engine().input().screenSize)); }

// Resolves the parent's rectangle first, recursing up to the canvas. Nothing is cached, so a
// changed offset, size or parent shows on the next call.
CanvasRect Widget::rect(glm::vec2 canvas) const {
    const Widget* parent = parentWidget();
    // A shade or background stretched over the canvas covers all of it; a stretched panel is a
    // container whose children keep inside the safe area like every other canvas widget.
    if (!parent && anchor == "stretch" && !dynamic_cast<const Panel*>(this))
        return {offset.x, offset.y, canvas.x, canvas.y};
    CanvasRect pr = parent ? parent->rect(canvas) : safeRect(canvas);
    // `size` is ignored here, and the offset moves the rectangle without shrinking it: an offset
    // of 10 in x puts both side edges 10 units to the right of the parent's.
    if (anchor == "stretch") return {pr.x + offset.x, pr.y + offset.y, pr.w, pr.h};
    const AnchorPoint* a = findAnchor(anchor);
    float ax = a ? a->x : 0.5f, ay = a ? a->y : 0.5f;  // an unknown anchor (set by code) centres
    // With "bottom_right", offset [-20, -20], size 100x100 and a parent of 1920x1080 at the
    // origin, x = 1920 - 20 - 100 = 1800 and y = 1080 - 20 - 100 = 960, so the far corner lands on
    // (1900, 1060).
    return {pr.x + ax * pr.w + offset.x - ax * size.x, pr.y + ay * pr.h + offset.y - ay * size.y, size.x, size.y};
}

void Widget::onEnable() { UiSystem::add(*this); }
void Widget::onDisable() { UiSystem::remove(*this); }

// --- Button --------------------------------------------------------------------------------

void Button::press(int finger) {
    // The first press owns the button: another finger or an action arriving meanwhile changes
    // nothing and plays no sound.
    if (pressed() || !interactable || !isActiveAndEnabled()) return;
    // Recorded before the bindings run, so an onDown operation that presses this button again has
    // no effect, and one that hides it has the hold cleared by onDisable.
    pressedFinger_ = finger;
    if (!sound.empty()) engine().audio().play(sound);
    fireAll(onDown);
}

void Button::release(bool over) {
    if (!pressed()) return;
    // Cleared before onUp runs, so a release() made from one of those operations returns at once
    // instead of firing the list again.
    pressedFinger_ = kNoFinger;
    fireAll(onUp);
    // Active state is tested after onUp because those operations may have hidden the button; a
    // click then no longer counts.
    if (over && isActiveAndEnabled()) fireAll(onClick);
}

void Button::onDisable() {
    pressedFinger_ = kNoFinger;  // lets go silently
    // The base call takes the button out of the registry; without it the input stage would keep a
    // pointer to a disabled widget.
    Widget::onDisable();
}

// --- TextInput -------------------------------------------------------------------------------

void TextInput::focus(bool on) { UiSystem::setFocus(*this, on); }

int TextInput::length() const { return utf8::length(text); }

std::string TextInput::displayText() const {
    if (!password) return text;
    std::string out;
    const int n = length();
    // The bullet takes three bytes in UTF-8.
    out.reserve(static_cast<size_t>(n) * 3);
    for (int i = 0; i < n; ++i) out += "\xE2\x80\xA2";  // U+2022 bullet
    return out;
}

void TextInput::insert(std::string_view typed) {
    std::string clean = utf8::sanitize(typed);
    // Dropping single bytes cannot split a character, since every byte of a multi-byte sequence is
    // 0x80 or above. The cast matters where char is signed: those bytes would be negative and pass
    // for control characters.
    clean.erase(std::remove_if(clean.begin(), clean.end(),
                               [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
                clean.end());
    // Counted in characters, not bytes. With maxLength 64 and 62 characters present, typing five
    // adds the first two. Text already over the limit gives room 0 and is left as it is.
    const int room = std::max(0, maxLength - length());
    text += utf8::prefix(clean, room);
}

void TextInput::backspace() { utf8::popBack(text); }

void TextInput::submit() {
    // Focus goes before the bindings run, so an onSubmit operation can focus another field, or
    // this one again, and keep it.
    focus(false);
    fireAll(onSubmit);
}

void TextInput::onDisable() {
    // Clears the registry's focused reference too, so typing stops going to a hidden field.
    if (focused_) UiSystem::setFocus(*this, false);
    Widget::onDisable();
}

// --- Joystick --------------------------------------------------------------------------------

void Joystick::setAxes(float h, float v, bool hold) {
    // While held, the input stage leaves axes_ and knob_ alone. With hold = false the values set
    // below last only until its next pass.
    held_ = hold;
    axes_ = {std::clamp(h, -1.0f, 1.0f), std::clamp(v, -1.0f, 1.0f)};
    knob_ = {axes_.x * radius, -axes_.y * radius};
    float len = glm::length(knob_);
    // Only the knob is kept in the circle; the axes are clamped one by one. For (1, 1) and radius
    // 120 the knob starts at (120, -120), about 170 long, and is scaled to about (85, -85), while
    // the axes stay (1, 1).
    if (len > radius && len > 0.0f) knob_ *= radius / len;
}

void Joystick::onDisable() {
    // A finger still down does not regain the joystick when it is shown again; only a new touch
    // takes hold.
    finger_ = kNoFinger;
    held_ = false;
    axes_ = knob_ = touchAxes_ = touchKnob_ = glm::vec2{0.0f};
    Widget::onDisable();
}

// --- registration --------------------------------------------------------------------------

namespace {

using reflect::DataError;

// A string field that accepts one of a fixed set of words.
template <class T>
void choiceField(reflect::TypeBuilder<T>& b, const char* name, std::string T::*member,
                 std::vector<std::string> options) {
    // The lambdas outlive this call, so `member` and `options` are captured by value. `name` is
    // kept as a bare pointer and must outlive the registration, as a string literal does.
    b.template property<std::string>(
        name, [member](const T& w) { return w.*member; },
        [member, options, name](T& w, const std::string& v) {
            // Exact, case-sensitive match, made before the write, so a rejected word leaves the
            // field unchanged.
            if (std::find(options.begin(), options.end(), v) == options.end()) {
                std::string all;
                for (auto& o : options) all += (all.empty() ? "\"" : ", \"") + o + "\"";
                throw DataError(std::string(name) + " must be one of " + all + ", not \"" + v + "\"");
            }
            w.*member = v;
        });
}

// Built from the table rect() looks up, so an anchor added there is accepted in data too.
std::vector<std::string> anchorNames() {
    std::vector<std::string> out;
    for (auto& a : kAnchors) out.emplace_back(a.name);
    out.emplace_back("stretch");
    return out;
}

std::vector<std::string> soundNames() {
    std::vector<std::string> out = synth::clipNames();
    out.emplace_back("");
    return out;
}

}  // namespace

// Order matters: Widget comes before Panel, Image and Text, and Image before Button, TextInput and
// Joystick, which inherit its fields.
PUSTOSH_REGISTER {
    using namespace reflect;
    {
        auto b = type<Widget>("Widget", "engine");
        choiceField<Widget>(b, "anchor", &Widget::anchor, anchorNames());
        b.field("offset", &Widget::offset).field("size", &Widget::size).field("order", &Widget::order);
    }
    type<Panel>("Panel", "engine").inherits("Widget");
    {
        auto b = type<Image>("Image", "engine");
        b.inherits("Widget").field("color", &Image::color).field("fillAmount", &Image::fillAmount);
        choiceField<Image>(b, "fillMethod", &Image::fillMethod, {"none", "horizontal", "vertical", "radial"});
        choiceField<Image>(b, "shape", &Image::shape, {"rect", "circle"});
        b.field("raycastTarget", &Image::raycastTarget);
    }
    {
        auto b = type<Text>("Text", "engine");
        b.inherits("Widget").field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
        choiceField<Text>(b, "align", &Text::align, {"left", "center", "right"});
    }
    {
        auto b = type<Button>("Button", "engine");
        b.inherits("Image")
            .field("onDown", &Button::onDown)
            .field("onUp", &Button::onUp)
            .field("onClick", &Button::onClick)
            .field("interactable", &Button::interactable)
            .field("action", &Button::action);
        choiceField<Button>(b, "sound", &Button::sound, soundNames());
        b.op("press", std::function<void(Button&)>([](Button& w) { w.press(); }))
            .op("release", std::function<void(Button&)>([](Button& w) { w.release(true); }))
            .op("click", std::function<void(Button&)>([](Button& w) {
                // Fires onDown, onUp and onClick within one call. If a finger already holds the
                // button, press() does nothing and release() ends that hold, so the finger's own
                // lift later fires nothing.
                w.press();
                w.release(true);
            }));
    }
    type<TextInput>("TextInput", "engine")
        .inherits("Image")
        .field("text", &TextInput::text)
        .field("placeholder", &TextInput::placeholder)
        .field("password", &TextInput::password)
        .field("maxLength", &TextInput::maxLength)
        .field("fontSize", &TextInput::fontSize)
        .field("textColor", &TextInput::textColor)
        .field("onSubmit", &TextInput::onSubmit)
        .op("focus", std::function<void(TextInput&)>([](TextInput& t) { t.focus(true); }))
        .op("unfocus", std::function<void(TextInput&)>([](TextInput& t) { t.focus(false); }))
        .op("submit", &TextInput::submit);
    type<Joystick>("Joystick", "engine")
        .inherits("Image")
        .field("radius", &Joystick::radius)
        .field("deadZone", &Joystick::deadZone)
        .field("keys", &Joystick::keys)
        .field("knobColor", &Joystick::knobColor)
        // Reading gives the axes; writing holds that axis (scenarios), like setAxes.
        .property<float>(
            "Horizontal", [](const Joystick& j) { return j.Horizontal(); },
            [](Joystick& j, const float& v) { j.setAxes(v, j.Vertical(), true); })
        .property<float>(
            "Vertical", [](const Joystick& j) { return j.Vertical(); },
            [](Joystick& j, const float& v) { j.setAxes(j.Horizontal(), v, true); })
        .op("setAxes", &Joystick::setAxes)
        .op("release", std::function<void(Joystick&)>([](Joystick& j) { j.setAxes(0.0f, 0.0f, false); }));
}

}  // namespace pustosh
