#pragma once
// SDL events into Input: the mouse as a finger (left button finger -1, right button -2), touch
// fingers (normalised positions times the window size; ids mapped to 0, 1, 2...), keys and
// gamepad controls through the bindings of data/input.json (docs/controls.md), typed text.
// Only this file and the window loop call SDL for input.
//
// The window loop: initSdlInput(engine) once after SDL_Init (throws reflect::DataError for a bad
// bindings file), handleSdlEvent() for every event, updateTextInputState() once a frame after
// Engine::frame, shutdownSdlInput() before SDL_Quit.
#include <filesystem>
#include <string_view>

union SDL_Event;

namespace pustosh {

class Engine;

void initSdlInput(Engine& engine);
void handleSdlEvent(const SDL_Event& e, Engine& engine);
// Starts SDL text input (the on-screen keyboard on a phone, the IME on a desktop) while a text
// field of the scene has focus, and stops it when none has.
void updateTextInputState(Engine& engine);
void shutdownSdlInput();

// Reads a bindings file and makes it the one in use; throws reflect::DataError naming the file
// and the entry for a bad one. initSdlInput loads <data>/input.json this way.
void loadInputBindings(const std::filesystem::path& file);
// A key by its SDL name ("A", "Space", "Left", "Escape"), pressed or let go as on the keyboard,
// through the bindings (scenarios and tests). Throws reflect::DataError for an unknown key name.
void injectKey(Engine& engine, std::string_view keyName, bool down);

}  // namespace pustosh
