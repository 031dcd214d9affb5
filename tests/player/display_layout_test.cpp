// The player's display in both game scenes, from the widgets' laid-out rectangles, at 16:9, 20:9
// and 4:3 and with a phone's safe-area insets: nothing overlaps, every label is inside the
// screen (and the safe area) and its text fits its box, the status display keeps to the top fifth
// of the screen, and whatever is not in that band lies under the line of the player's ground, so
// the area above the ground stays clear on both sides.
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/text_metrics.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/widgets.hpp"
#include "player/player.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh::test {
namespace {

struct Screen {
    const char* what;
    glm::vec2 size;
    SafeInsets insets;
};
const Screen kScreens[] = {
    {"16:9", {1920, 1080}, {}},
    {"20:9", {2400, 1080}, {}},
    {"4:3", {1440, 1080}, {}},
    {"20:9 with a notch and a gesture bar", {2400, 1080}, {110, 0, 110, 40}},
    {"16:9 with rounded corners", {1920, 1080}, {60, 30, 60, 30}},
};

bool overlap(const CanvasRect& a, const CanvasRect& b) {
    const float e = 0.5f;  // touching edges are fine
    return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}
bool inside(const CanvasRect& r, const CanvasRect& area) {
    const float e = 0.5f;
    return r.x >= area.x - e && r.y >= area.y - e && r.x + r.w <= area.x + area.w + e && r.y + r.h <= area.y + area.h + e;
}
// Pixels the label's text takes on a screen of the given size (drawn at its rounded pixel size).
int drawnWidth(const std::filesystem::path& font, const Text& t, glm::vec2 screen) {
    return textWidth(font, static_cast<int>(std::lround(t.fontSize * canvasScale(screen))), t.text);
}
std::string show(const CanvasRect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << " " << r.w << "x" << r.h << "]";
    return s.str();
}

class DisplayLayout : public EngineTest {
  protected:
    struct Element {
        Widget* w;
        CanvasRect r;
    };
    glm::vec2 canvas{0.0f};

    void TearDown() override {
        setSafeArea({});
        EngineTest::TearDown();
    }
    void open(const char* name, const Screen& s) {
        setSafeArea(s.insets);
        engine->input().screenSize = s.size;
        engine->loadSceneNow(name);
        frames(3);
        canvas = canvasSize(s.size);
    }
    // The pieces of the display laid out side by side: each widget on the canvas itself, or the
    // children of a stretched container. Shades over the whole screen (the death and injury
    // overlays) and backdrops drawn behind a group (negative order) are not pieces.
    std::vector<Element> pieces() {
        // Containers that hold nothing visible (an empty panel waiting for buttons) are no piece.
        std::set<Widget*> showing;
        for (Widget* w : UiSystem::drawOrder(scene()))
            if (!dynamic_cast<Panel*>(w))
                for (Widget* p = w; p; p = p->parentWidget()) showing.insert(p);
        std::vector<Element> out;
        for (Widget* w : UiSystem::drawOrder(scene())) {
            if (!showing.count(w)) continue;
            Widget* p = w->parentWidget();
            const bool onCanvas = !p;
            const bool inStretchedGroup = p && !p->parentWidget() && p->anchor == "stretch" && dynamic_cast<Panel*>(p);
            if (!onCanvas && !inStretchedGroup) continue;
            if (w->anchor == "stretch" || w->order < 0) continue;
            out.push_back({w, w->rect(canvas)});
        }
        return out;
    }
    std::string path(Widget* w) { return w->gameObject().path(); }
    // A bar drawn on its back: one image wholly inside the other.
    static bool barOnItsBack(const Element& a, const Element& b) {
        if (!dynamic_cast<Image*>(a.w) || !dynamic_cast<Image*>(b.w)) return false;
        if (dynamic_cast<Button*>(a.w) || dynamic_cast<Button*>(b.w)) return false;
        return inside(a.r, b.r) || inside(b.r, a.r);
    }
};

TEST_F(DisplayLayout, NothingOverlapsAndEveryLabelIsInsideTheScreenAndFitsItsBox) {
    const std::filesystem::path font = engine->data().dir() / "fonts" / "DejaVuSans.ttf";
    for (const char* name : {"world", "labs"}) {
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(std::string(name) + " at " + s.what);
            open(name, s);
            const std::vector<Element> els = pieces();
            ASSERT_GT(els.size(), 10u);
            for (size_t i = 0; i < els.size(); ++i)
                for (size_t j = i + 1; j < els.size(); ++j)
                    EXPECT_FALSE(overlap(els[i].r, els[j].r) && !barOnItsBack(els[i], els[j]))
                        << path(els[i].w) << " " << show(els[i].r) << " overlaps " << path(els[j].w) << " "
                        << show(els[j].r);
            // What a piece holds is drawn inside it (a caption spilling out of its group would
            // cover its neighbours unseen by the check above).
            for (Widget* w : UiSystem::drawOrder(scene())) {
                Widget* root = w;
                while (root->parentWidget() && !(root->parentWidget()->anchor == "stretch" && !root->parentWidget()->parentWidget()))
                    root = root->parentWidget();
                if (root == w || root->anchor == "stretch") continue;
                const CanvasRect r = w->rect(canvas);
                if (r.w <= 0.0f || r.h <= 0.0f) continue;
                EXPECT_TRUE(inside(r, root->rect(canvas)))
                    << path(w) << " " << show(r) << " spills out of " << path(root) << " " << show(root->rect(canvas));
            }
            const CanvasRect safe = safeRect(canvas);
            for (Widget* w : UiSystem::drawOrder(scene())) {
                if (w->anchor == "stretch" && !w->parentWidget()) continue;  // full-screen shades
                const CanvasRect r = w->rect(canvas);
                if (!dynamic_cast<Text*>(w) && !dynamic_cast<Button*>(w) && !dynamic_cast<Joystick*>(w)) continue;
                EXPECT_TRUE(inside(r, safe)) << path(w) << " " << show(r) << " is outside the safe area " << show(safe);
                if (auto* t = dynamic_cast<Text*>(w); t && !t->text.empty()) {
                    const int width = drawnWidth(font, *t, s.size);
                    ASSERT_GE(width, 0) << "cannot measure text";
                    EXPECT_LE(width, int(r.w * canvasScale(s.size))) << path(w) << " \"" << t->text << "\" is wider than its box " << show(r);
                    EXPECT_LE(t->fontSize, r.h + 2.0f) << path(w) << " \"" << t->text << "\" is taller than its box";
                }
            }
        }
    }
}

// The take buttons show one at a time, near the bottom centre where a thumb reaches: each one's
// caption fits it, and none stands over the character (they lie under the ground's line).
TEST_F(DisplayLayout, EveryTakeButtonSitsAtTheBottomCentreAndItsCaptionFits) {
    const std::filesystem::path font = engine->data().dir() / "fonts" / "DejaVuSans.ttf";
    open("world", kScreens[0]);
    int checked = 0;
    for (const char* holder : {"PlayerRig/HUD/WeaponHud/TakeButtons", "PlayerRig/HUD/SuitButtons"}) {
        GameObject* h = scene().find(holder);
        ASSERT_NE(h, nullptr) << holder;
        for (GameObject* slot : h->children()) {
            GameObject* take = slot->findChild("Take");
            GameObject* label = take ? take->findChild("Label") : nullptr;
            if (!label) continue;
            const CanvasRect r = take->getComponent<Button>()->rect(canvas);
            const Text* t = label->getComponent<Text>();
            EXPECT_NEAR(r.center().x, canvas.x * 0.5f, 1.0f) << slot->path();
            EXPECT_GE(r.y, canvas.y * 0.75f) << slot->path();
            for (const Screen& sc : kScreens)
                EXPECT_LE(drawnWidth(font, *t, sc.size), int((r.w - 8.0f) * canvasScale(sc.size)))
                    << slot->path() << " \"" << t->text << "\" at " << sc.what;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

TEST_F(DisplayLayout, TheDisplayKeepsToTheTopFifthAndTheControlsLieUnderTheGround) {
    for (const char* name : {"world", "labs"}) {
        for (const Screen& s : kScreens) {
            SCOPED_TRACE(std::string(name) + " at " + s.what);
            open(name, s);
            Camera* cam = Camera::main(scene());
            GameObject* player = scene().findWithTag("Player");
            ASSERT_TRUE(cam && player);
            seconds(1.0f);
            ASSERT_TRUE(player->getComponent<Player>()->isGrounded);
            // The line the player stands on, on the canvas.
            const glm::vec3 feet = player->transform().position() - glm::vec3(0.0f, 1.0f, 0.0f);
            const float groundLine = screenToCanvas(cam->worldToScreen(feet), s.size).y;
            const float fifth = s.insets.top + (canvas.y - s.insets.top - s.insets.bottom) * 0.2f;
            for (const Element& e : pieces()) {
                const bool top = e.r.y + e.r.h <= fifth + 0.5f;
                const bool underGround = e.r.y >= groundLine - 0.5f;
                EXPECT_TRUE(top || underGround) << path(e.w) << " " << show(e.r) << " is neither in the top fifth (to "
                                                << fifth << ") nor under the ground line (" << groundLine << ")";
            }
        }
    }
}

}  // namespace
}  // namespace pustosh::test
