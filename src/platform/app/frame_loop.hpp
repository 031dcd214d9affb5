#pragma once
// Who drives the frames. On the desktop the program loops itself; in a browser the page calls
// one frame per animation callback and the program must never block its main thread.
#include <functional>

namespace pustosh {

class Engine;

// True where the host calls every frame itself (a browser): no waiting between frames.
bool hostDrivesFrames();

// Runs `step` once per frame until it returns false. On the desktop this loops here and returns
// when `step` is done. In a browser it hands `step` to the page's animation callback and returns
// at once; the program (and whatever `step` holds) lives on after main returns.
void runFrameLoop(std::function<bool()> step);

// In a browser, lets the page look into the running game (its test client finds the widgets to
// touch by their object paths): Module.pustosh.locate(path) and Module.pustosh.scene(). Nothing
// on the desktop. `engine` must outlive the page's use of it (null withdraws it).
void exposeToPage(Engine* engine);

}  // namespace pustosh
