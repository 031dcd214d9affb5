// SDL events through handleSdlEvent, without a window: the mouse as finger -1, touch fingers in
// normalised coordinates, keys and gamepad controls through the shipped bindings.
#include <SDL2/SDL.h>  // types and constants only; the engine library does the SDL calls
#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/input/sdl_input.hpp"
#include "platform/ui/widgets.hpp"
#include "support/engine_fixture.hpp"

namespace pustosh {
namespace {

// Every helper builds one zeroed SDL_Event and passes it to send, which runs a frame after
// handling it, so an expectation written after a helper call sees the widgets as that frame left
// them. The widget pointers are borrowed from the loaded scene.
class SdlInputTest : public test::EngineTest {
protected:
    Button* fire = nullptr;
    Joystick* move = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        loadFixture("ui/controls.json");
        fire = scene().find("Canvas/Fire")->getComponent<Button>();  // centre (1770, 930)
        move = scene().find("Canvas/Move")->getComponent<Joystick>();  // centre (250, 830), radius 100
        frames(1);
    }
    void send(const SDL_Event& e) {
        handleSdlEvent(e, *engine);
        frames(1);
    }
    // The motion event's own button mask stays zero, so a drag has to be recognised from the
    // earlier button-down. The button argument is ignored for motion.
    void mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        send(e);
    }
    void finger(Uint32 type, SDL_FingerID id, glm::vec2 screen) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // SDL reports touches as fractions of the window, so a point at half the width is sent as
        // 0.5. Dividing here lets tests use the same pixel positions for fingers and mouse.
        e.tfinger.x = screen.x / engine->input().screenSize.x;
        e.tfinger.y = screen.y / engine->input().screenSize.y;
        send(e);
    }
    // Buttons and axes share one controller id; value matters only for axis motion and must fit a
    // Sint16, -32768 to 32767.
    void pad(Uint32 type, int control, int value = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_CONTROLLERAXISMOTION) {
            e.caxis.which = 7;
            e.caxis.axis = static_cast<Uint8>(control);
            e.caxis.value = static_cast<Sint16>(value);
        } else {
            e.cbutton.which = 7;
            e.cbutton.button = static_cast<Uint8>(control);
        }
        send(e);
    }
};

TEST_F(SdlInputTest, TheMouseIsFingerMinusOne) {
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1770, 930);
    EXPECT_EQ(fire->pressedBy(), kMouseFinger);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1770, 930);
    EXPECT_FALSE(fire->pressed());
    // Dragging on a joystick steers it; motion without a button held is no touch.
    mouse(SDL_MOUSEMOTION, 0, 250, 830);
    EXPECT_EQ(engine->input().touchCount(), 0);
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 250, 830);
    mouse(SDL_MOUSEMOTION, 0, 250, 780);
    // Screen y grows downwards while Vertical grows upwards: (830 - 780) / 100 gives +0.5.
    EXPECT_NEAR(move->Vertical(), 0.5f, 1e-4);
    mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 250, 780);
    EXPECT_EQ(move->axes(), glm::vec2(0.0f));
    // Mouse events SDL makes up from touches are not a second finger.
    mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1770, 930, SDL_TOUCH_MOUSEID);
    EXPECT_FALSE(fire->pressed());
}

TEST_F(SdlInputTest, TouchFingersGetSmallNumbers) {
    finger(SDL_FINGERDOWN, 987654321, {250, 830});
    finger(SDL_FINGERDOWN, 55, {1770, 930});
    // SDL's ids are arbitrary 64-bit values; the first finger down becomes 0 and the second 1,
    // whatever their size.
    EXPECT_EQ(move->finger(), 0);
    EXPECT_EQ(fire->pressedBy(), 1);
    finger(SDL_FINGERMOTION, 987654321, {310, 830});
    // 60 pixels right of the centre over a radius of 100 gives 0.6.
    EXPECT_NEAR(move->Horizontal(), 0.6f, 1e-3);
    finger(SDL_FINGERUP, 987654321, {310, 830});
    finger(SDL_FINGERDOWN, 4242, {250, 830});  // the freed number is reused
    // Id 55 still holds number 1, so the newcomer gets 0 rather than 2.
    EXPECT_EQ(move->finger(), 0);
    finger(SDL_FINGERUP, 55, {1770, 930});
    EXPECT_FALSE(fire->pressed());
}

TEST_F(SdlInputTest, KeysAndGamepadThroughTheShippedBindings) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    // Only the scancode is filled in, so the binding has to match on it and not on the key symbol.
    k.key.keysym.scancode = SDL_SCANCODE_D;
    send(k);
    EXPECT_EQ(move->Horizontal(), 1.0f);
    k.type = SDL_KEYUP;
    send(k);
    EXPECT_EQ(move->Horizontal(), 0.0f);

    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);  // jump
    EXPECT_EQ(move->Vertical(), 1.0f);
    // Released before the stick is tried, as a held jump would keep Vertical at 1 and hide what
    // the axis does.
    pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // The tolerance accepts division by 32767 as well, which gives about -1.00003.
    EXPECT_NEAR(move->Horizontal(), -1.0f, 1e-4);
    // SDL's stick y is negative when pushed up, so the sign has to flip on the way to Vertical.
    pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, -16384);  // pushed up
    EXPECT_GT(move->Vertical(), 0.4f);
    pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 2000);  // inside the stick dead zone
    // An axis event carries one axis only, so each must be brought back separately before both can
    // read zero.
    pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(move->axes(), glm::vec2(0.0f));

    pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    EXPECT_EQ(fire->pressedBy(), kActionFinger);
    // 30000 is about 0.92 of full travel and 15000 about 0.46. A trigger already pressed lets go
    // at a lower point than 0.46, so small wobbles do not release it.
    pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 15000);  // just under: still held
    EXPECT_TRUE(fire->pressed());
    pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    EXPECT_FALSE(fire->pressed());
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(engine->input().actionPressed("reload"));
    pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X);
}

}  // namespace
}  // namespace pustosh
