// The interface's input stage. Per frame: touches press and release buttons, steer joysticks
// and focus text fields (topmost widget first); keyboard/gamepad actions press the buttons that
// name them and drive the joysticks whose `keys` they name; typed text goes to the focused field.
#include "platform/ui/ui_system.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/scene/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/widgets.hpp"

namespace pustosh {

namespace {

UiRegistry& registryOf(Scene& s) { return s.extension<UiRegistry>(); }

template <class T>
void eraseFrom(std::vector<T*>& v, const T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

// Sort key of a widget: (order, creation id) for each object from its root down to itself.
// Comparing keys level by level draws parents before children and siblings by order, then by
// creation.
struct OrderKey {
    static constexpr int kMaxDepth = 24;
    struct Level {
        int order;
        std::uint64_t id;
        auto operator<=>(const Level&) const = default;
    };
    std::array<Level, kMaxDepth> levels;
    int depth = 0;
    Widget* widget = nullptr;

    bool operator<(const OrderKey& o) const {
        const int n = std::min(depth, o.depth);
        for (int i = 0; i < n; ++i)
            if (levels[static_cast<size_t>(i)] != o.levels[static_cast<size_t>(i)])
                return levels[static_cast<size_t>(i)] < o.levels[static_cast<size_t>(i)];
        return depth < o.depth;
    }
};

OrderKey keyOf(Widget* w) {
    OrderKey k;
    k.widget = w;
    std::array<GameObject*, OrderKey::kMaxDepth> chain{};
    int n = 0;
    for (GameObject* o = &w->gameObject(); o && n < OrderKey::kMaxDepth; o = o->parent()) chain[static_cast<size_t>(n++)] = o;
    for (int i = 0; i < n; ++i) {
        GameObject* o = chain[static_cast<size_t>(n - 1 - i)];
        const Widget* ow = (o == &w->gameObject()) ? w : o->getComponent<Widget>();
        k.levels[static_cast<size_t>(i)] = {ow ? ow->order : 0, o->id()};
    }
    k.depth = n;
    return k;
}

bool isTarget(Widget* w) {
    if (dynamic_cast<Button*>(w) || dynamic_cast<Joystick*>(w) || dynamic_cast<TextInput*>(w)) return true;
    auto* img = dynamic_cast<Image*>(w);
    return img && img->raycastTarget;
}

// The axis names a joystick's `keys` prefix stands for: "<keys>_left" ... and "<keys>_x".
struct AxisNames {
    std::string left, right, up, down, x, y;
    explicit AxisNames(const std::string& k)
        : left(k + "_left"), right(k + "_right"), up(k + "_up"), down(k + "_down"), x(k + "_x"), y(k + "_y") {}
};

const AxisNames& axisNames(const std::string& keys) {
    // A handful of prefixes exist ("move", "aim"); each is spelled out once.
    static std::vector<std::pair<std::string, AxisNames>> cache;
    for (auto& [k, names] : cache)
        if (k == keys) return names;
    cache.emplace_back(keys, AxisNames(keys));
    return cache.back().second;
}

glm::vec2 clampToCircle(glm::vec2 v) {
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

float magnitude(glm::vec2 v) { return std::max(std::abs(v.x), std::abs(v.y)); }

}  // namespace

// --- registry ----------------------------------------------------------------------------

void UiSystem::add(Widget& w) {
    UiRegistry& r = registryOf(w.scene());
    if (std::find(r.widgets.begin(), r.widgets.end(), &w) != r.widgets.end()) return;
    r.widgets.push_back(&w);
    if (auto* b = dynamic_cast<Button*>(&w)) r.buttons.push_back(b);
    if (auto* j = dynamic_cast<Joystick*>(&w)) r.joysticks.push_back(j);
    r.dirty = true;
}

void UiSystem::remove(Widget& w) {
    UiRegistry& r = registryOf(w.scene());
    eraseFrom(r.widgets, &w);
    eraseFrom(r.ordered, &w);
    if (auto* b = dynamic_cast<Button*>(&w)) eraseFrom(r.buttons, b);
    if (auto* j = dynamic_cast<Joystick*>(&w)) eraseFrom(r.joysticks, j);
    r.dirty = true;
}

void UiSystem::setFocus(TextInput& t, bool on) {
    UiRegistry& r = registryOf(t.scene());
    if (on) {
        if (!t.isActiveAndEnabled() || t.focused_) return;
        if (TextInput* old = r.focused.get(); old && old != &t) old->focused_ = false;
        t.focused_ = true;
        r.focused = Ref<TextInput>(&t);
    } else {
        t.focused_ = false;
        if (r.focused.get() == &t) r.focused.reset();
    }
}

TextInput* UiSystem::focusedTextInput(Scene& scene) { return registryOf(scene).focused.get(); }

Joystick* UiSystem::joystick(Scene& scene, std::string_view keys) {
    for (Joystick* j : registryOf(scene).joysticks)
        if (j->keys == keys) return j;
    return nullptr;
}

const std::vector<Widget*>& UiSystem::drawOrder(Scene& scene) {
    UiRegistry& r = registryOf(scene);
    const std::uint64_t frame = scene.engine().frameCount();
    if (!r.dirty && r.sortedFrame == frame) return r.ordered;
    // Re-sorted once a frame (orders and parents may change without a registry change), and
    // whenever widgets come and go.
    static thread_local std::vector<OrderKey> keys;
    keys.clear();
    for (Widget* w : r.widgets) keys.push_back(keyOf(w));
    std::sort(keys.begin(), keys.end());
    r.ordered.clear();
    for (auto& k : keys) r.ordered.push_back(k.widget);
    r.dirty = false;
    r.sortedFrame = frame;
    return r.ordered;
}

Widget* UiSystem::hitTest(Scene& scene, glm::vec2 p) {
    const auto& order = drawOrder(scene);
    const glm::vec2 canvas = canvasSize(scene.engine().input().screenSize);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (isTarget(*it) && (*it)->rect(canvas).contains(p)) return *it;
    return nullptr;
}

void UiSystem::steer(Joystick& j, glm::vec2 p, glm::vec2 canvas) {
    glm::vec2 off = p - j.rect(canvas).center();
    const float r = j.radius > 0.0f ? j.radius : 1.0f;
    float len = glm::length(off);
    glm::vec2 knob = len > r ? off * (r / len) : off;
    glm::vec2 axes{knob.x / r, -knob.y / r};  // screen y is down; Vertical is +1 up
    if (glm::length(axes) < j.deadZone) axes = {0.0f, 0.0f};
    j.touchKnob_ = knob;
    j.touchAxes_ = {std::clamp(axes.x, -1.0f, 1.0f), std::clamp(axes.y, -1.0f, 1.0f)};
}

// --- the input stage -------------------------------------------------------------------------

void UiSystem::process(Engine& engine) {
    Scene& scene = engine.scene();
    UiRegistry& r = registryOf(scene);
    Input& in = engine.input();
    const glm::vec2 screen = in.screenSize;
    const glm::vec2 canvas = canvasSize(screen);

    // 1. Touches, in the order the fingers are listed. Operations bound to a press may show and
    // hide widgets, so every lookup is made afresh.
    for (size_t i = 0; i < in.touches().size(); ++i) {
        const Touch t = in.touches()[i];
        const glm::vec2 p = screenToCanvas(t.position, screen);
        auto heldButton = [&]() -> Button* {
            for (Button* b : r.buttons)
                if (b->pressedFinger_ == t.fingerId) return b;
            return nullptr;
        };
        auto heldJoystick = [&]() -> Joystick* {
            for (Joystick* j : r.joysticks)
                if (j->finger_ == t.fingerId) return j;
            return nullptr;
        };
        switch (t.phase) {
            case TouchPhase::Began: {
                Widget* hit = hitTest(scene, p);
                if (hit) in.markOverUi(i);
                if (TextInput* f = r.focused.get(); f && f != hit) f->focus(false);  // a tap elsewhere
                if (auto* b = dynamic_cast<Button*>(hit)) {
                    b->press(t.fingerId);
                } else if (auto* j = dynamic_cast<Joystick*>(hit)) {
                    if (j->finger_ == kNoFinger) {
                        j->finger_ = t.fingerId;
                        steer(*j, p, canvas);
                    }
                } else if (auto* f = dynamic_cast<TextInput*>(hit)) {
                    f->focus(true);
                }
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (Joystick* j = heldJoystick()) steer(*j, p, canvas);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (Joystick* j = heldJoystick()) {
                    j->finger_ = kNoFinger;
                    j->touchAxes_ = j->touchKnob_ = glm::vec2{0.0f};
                }
                if (Button* b = heldButton())
                    b->release(t.phase == TouchPhase::Ended && b->rect(canvas).contains(p));
                break;
        }
    }

    // 2. Actions press and release the buttons that name them. A snapshot, since a press may
    // show or hide buttons.
    static thread_local std::vector<Ref<Button>> actionButtons;
    actionButtons.clear();
    for (Button* b : r.buttons)
        if (!b->action.empty()) actionButtons.emplace_back(b);
    for (auto& ref : actionButtons) {
        Button* b = ref.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (in.actionPressed(b->action))
            b->press(kActionFinger);
        else if (in.actionReleased(b->action) && b->pressedFinger_ == kActionFinger)
            b->release(true);
    }

    // 3. Joysticks: the strongest of touch, keys and gamepad stick, unless a scenario holds it.
    for (Joystick* j : r.joysticks) {
        glm::vec2 axes = j->touchAxes_;
        glm::vec2 knob = j->touchKnob_;
        if (!j->keys.empty()) {
            const AxisNames& n = axisNames(j->keys);
            auto held = [&](const std::string& a) { return in.actionHeld(a) ? 1.0f : 0.0f; };
            const glm::vec2 key{held(n.right) - held(n.left), held(n.up) - held(n.down)};
            const glm::vec2 pad = clampToCircle({in.axis(n.x), in.axis(n.y)});
            for (glm::vec2 src : {key, pad})
                if (magnitude(src) > magnitude(axes)) {
                    axes = src;
                    knob = clampToCircle({src.x, -src.y}) * j->radius;
                }
        }
        if (j->held_) continue;
        j->axes_ = axes;
        j->knob_ = knob;
    }

    // 4. Typing goes to the focused field.
    if (TextInput* f = r.focused.get()) {
        if (!f->isActiveAndEnabled()) {
            setFocus(*f, false);
        } else {
            if (!in.typedText().empty()) f->insert(in.typedText());
            for (int k = 0; k < in.backspaces(); ++k) f->backspace();
            if (in.enters() > 0) f->submit();
        }
    }
}

}  // namespace pustosh
