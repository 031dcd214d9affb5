/*
 * Turns the options window's operations into stored settings and applies stored settings to a game
 * scene's on-screen controls. OptionsWindow reads the whole option set, alters one member, writes
 * the set back, applies it to the engine and redraws its labels. ControlOptions is linked to the
 * window only through the settings store: start records the widgets' own sizes and alphas, and
 * update reapplies the options when the store's version differs from the last one seen. Each value
 * written is a recorded one times an option, so recording has to come before the first apply.
 */
#include "state/game_options.hpp"

#include <cmath>
#include <functional>
#include <string>

#include "platform/scene/engine.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/services/settings_store.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/ui/ui_system.hpp"

namespace pustosh {

namespace {

// Rounds to the nearest whole percent instead of cutting the fraction, so 0.699 reads as 70 %.
std::string percent(float v) {
    return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + " %";
}
std::string onOff(bool v) {
    return v ? "Вкл." : "Выкл.";
}
void label(const Ref<Text>& t, const std::string& s) {
    if (Text* x = t.get()) x->text = s;
}

struct StepOp {
    const char* op;
    float PlayerOptions::*value;
    float step;
};
// Each adjustable value has two rows with the same member and opposite steps; the registration
// below turns every row into an operation of that name.
const StepOp kStepOps[] = {
    {"VolumeUp", &PlayerOptions::volume, OptionsWindow::kVolumeStep},
    {"VolumeDown", &PlayerOptions::volume, -OptionsWindow::kVolumeStep},
    {"JoystickBigger", &PlayerOptions::joystickSize, OptionsWindow::kSizeStep},
    {"JoystickSmaller", &PlayerOptions::joystickSize, -OptionsWindow::kSizeStep},
    {"OpacityUp", &PlayerOptions::joystickOpacity, OptionsWindow::kOpacityStep},
    {"OpacityDown", &PlayerOptions::joystickOpacity, -OptionsWindow::kOpacityStep},
    {"ButtonBigger", &PlayerOptions::buttonSize, OptionsWindow::kSizeStep},
    {"ButtonSmaller", &PlayerOptions::buttonSize, -OptionsWindow::kSizeStep},
    {"ButtonOpacityUp", &PlayerOptions::buttonOpacity, OptionsWindow::kOpacityStep},
    {"ButtonOpacityDown", &PlayerOptions::buttonOpacity, -OptionsWindow::kOpacityStep},
};
struct ToggleOp {
    const char* op;
    bool PlayerOptions::*value;
};
const ToggleOp kToggleOps[] = {
    {"FullscreenToggle", &PlayerOptions::fullscreen},
    {"ControlsToggle", &PlayerOptions::controlsShown},
    {"ShakeToggle", &PlayerOptions::screenShake},
};

}  // namespace

void OptionsWindow::onEnable() {
    refresh();
}

// Reads the options back after writing, so the engine and the labels both work from what the store
// returns and not from the caller's copy.
void OptionsWindow::store(const PlayerOptions& o) {
    writeOptions(SettingsStore::instance(), o);
    applyOptions(engine(), readOptions(SettingsStore::instance()));
    refresh();
}

// Rounding to hundredths keeps float error from building up over repeated steps. A value off the
// tenths stays off them: 0.73 stepped up by 0.1 becomes 0.83.
void OptionsWindow::change(float PlayerOptions::*value, float step) {
    PlayerOptions o = readOptions(SettingsStore::instance());
    // Steps land on whole tenths, so ten steps down from 1 reach 0 exactly.
    o.*value = std::round((o.*value + step) * 100.0f) / 100.0f;
    store(o);
}

void OptionsWindow::toggle(bool PlayerOptions::*value) {
    PlayerOptions o = readOptions(SettingsStore::instance());
    o.*value = !(o.*value);
    store(o);
}

void OptionsWindow::refresh() {
    const PlayerOptions o = readOptions(SettingsStore::instance());
    label(volumeText, percent(o.volume));
    label(fullscreenText, onOff(o.fullscreen));
    label(sizeText, percent(o.joystickSize));
    label(opacityText, percent(o.joystickOpacity));
    label(controlsText, onOff(o.controlsShown));
    label(buttonSizeText, percent(o.buttonSize));
    label(buttonOpacityText, percent(o.buttonOpacity));
    label(shakeText, onOff(o.screenShake));
}

// Must see the widgets before apply has scaled them, otherwise an already scaled size would be
// taken as the base and scaled again. A stick that is not found leaves an unset reference, which
// apply skips.
void ControlOptions::start() {
    const char* keys[2] = {"move", "aim"};
    for (int i = 0; i < 2; ++i) {
        Base& b = sticks_[i];
        Joystick* j = UiSystem::joystick(scene(), keys[i]);
        b.stick = Ref<Joystick>(j);
        if (!j) continue;
        b.size = j->size;
        b.radius = j->radius;
        b.alpha = j->color.a;
        b.knobAlpha = j->knobColor.a;
    }
    buttons_.clear();
    for (Widget* w : UiSystem::drawOrder(scene())) {
        auto* button = dynamic_cast<Button*>(w);
        if (!button || (button->action != "fire" && button->action != "reload")) continue;
        ButtonBase b{Ref<Button>(button), button->size, button->color.a, {}};
        // Only direct children are searched for a caption, and each font size is recorded so that
        // the text scales along with its button.
        for (GameObject* child : button->gameObject().children())
            if (Text* t = child->getComponent<Text>()) b.labels.emplace_back(Ref<Text>(t), t->fontSize);
        buttons_.push_back(std::move(b));
    }
    apply();
}

// The applied_ flag forces a first apply even if the store's version happens to equal the initial
// 0 of seen_. After that an unchanged version costs one comparison a frame.
void ControlOptions::update(float) {
    if (!applied_ || SettingsStore::instance().version() != seen_) apply();
}

void ControlOptions::apply() {
    const SettingsStore& s = SettingsStore::instance();
    seen_ = s.version();
    applied_ = true;
    const PlayerOptions o = readOptions(s);
    // Switching the controls off only zeroes this factor for the sticks. With a recorded alpha of
    // 0.8 and an opacity of 0.5 a stick gets 0.4, or 0 when switched off.
    const float alpha = o.controlsShown ? o.joystickOpacity : 0.0f;
    for (Base& b : sticks_) {
        Joystick* j = b.stick.get();
        if (!j) continue;
        j->size = b.size * o.joystickSize;
        j->radius = b.radius * o.joystickSize;
        j->color.a = b.alpha * alpha;
        j->knobColor.a = b.knobAlpha * alpha;
    }
    // Buttons use their own size and opacity options and ignore controlsShown, so they stay
    // visible when the sticks are hidden.
    for (ButtonBase& b : buttons_) {
        Button* button = b.button.get();
        if (!button) continue;
        button->size = b.size * o.buttonSize;
        button->color.a = b.alpha * o.buttonOpacity;
        for (auto& [text, fontSize] : b.labels)
            if (Text* t = text.get()) t->fontSize = fontSize * o.buttonSize;
    }
}

PUSTOSH_REGISTER {
    auto t = reflect::type<OptionsWindow>("OptionsWindow", "state");
    t.field("volumeText", &OptionsWindow::volumeText)
        .field("fullscreenText", &OptionsWindow::fullscreenText)
        .field("sizeText", &OptionsWindow::sizeText)
        .field("opacityText", &OptionsWindow::opacityText)
        .field("controlsText", &OptionsWindow::controlsText)
        .field("buttonSizeText", &OptionsWindow::buttonSizeText)
        .field("buttonOpacityText", &OptionsWindow::buttonOpacityText)
        .field("shakeText", &OptionsWindow::shakeText);
    for (const StepOp& s : kStepOps)
        t.op(s.op, std::function<void(OptionsWindow&)>([s](OptionsWindow& w) { w.change(s.value, s.step); }));
    for (const ToggleOp& s : kToggleOps)
        t.op(s.op, std::function<void(OptionsWindow&)>([s](OptionsWindow& w) { w.toggle(s.value); }));
    reflect::type<ControlOptions>("ControlOptions", "state");
}

}  // namespace pustosh
