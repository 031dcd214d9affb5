/*
 * Owns an in-memory surface and the software renderer drawing into it, and copies the pixels out
 * as a tightly packed picture.
 */
#include "platform/render/offscreen.hpp"

#include <cstring>

#include <SDL.h>

namespace pustosh {

OffscreenTarget::OffscreenTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);  // bytes R, G, B, A
    // If either creation fails, renderer_ stays null and ok() returns false.
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer goes first because it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Picture OffscreenTarget::read() const {
    Picture p;
    if (!surface_) return p;
    p.width = surface_->w;
    p.height = surface_->h;
    p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    // Copied row by row because the surface's pitch may exceed width * 4.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(p.width) * 4,
                    static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch),
                    static_cast<size_t>(p.width) * 4);
    return p;
}

}  // namespace pustosh
