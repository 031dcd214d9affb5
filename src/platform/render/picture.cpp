/*
 * Decodes an image file into a Picture by way of two SDL surfaces, each freed once its pixels have
 * been converted or copied, so the result is plain memory that SDL no longer owns.
 */
#include "platform/render/picture.hpp"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace pustosh {

std::optional<Picture> loadPicture(const std::filesystem::path& file, std::string* error) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) {
        if (error) *error = IMG_GetError();
        return std::nullopt;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(raw);
    if (!s) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    Picture p;
    p.width = s->w;
    p.height = s->h;
    p.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    SDL_LockSurface(s);
    // Rows are copied singly because a surface's pitch may exceed width * 4; Picture::at expects
    // them packed, 12 bytes for a 3-pixel row.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(p.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4,
                    static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    static_cast<size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

}  // namespace pustosh
