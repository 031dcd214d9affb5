#pragma once
// A software renderer drawing into memory, with no window or display: for tests of the drawing
// code and for tools that make pictures of a scene.
#include <memory>

#include "platform/render/picture.hpp"

struct SDL_Renderer;
struct SDL_Surface;

namespace pustosh {

class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    // What has been drawn so far.
    Picture read() const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace pustosh
