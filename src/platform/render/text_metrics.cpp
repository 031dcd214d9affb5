/*
 * Measures text with SDL_ttf alone, opening each font and size once and keeping it open until the
 * program exits.
 */
#include "platform/render/text_metrics.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace pustosh {

namespace {
// The fonts opened for measuring, closed (and the font library shut) at exit.
struct MeasureFonts {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    bool initialised = false;
    ~MeasureFonts() {
        for (auto& entry : open)
            if (entry.second) TTF_CloseFont(entry.second);
        if (initialised) TTF_Quit();
    }
};
}  // namespace

int textWidth(const std::filesystem::path& fontFile, int px, std::string_view text) {
    static MeasureFonts fonts;
    if (!fonts.initialised) {
        if (TTF_Init() != 0) return -1;
        fonts.initialised = true;
    }
    // The reference writes a newly opened font straight into the map. A failed open leaves null
    // there, so the next call tries again. Sizes below 1 are measured as 1.
    TTF_Font*& f = fonts.open[{fontFile.string(), std::max(1, px)}];
    if (!f) f = TTF_OpenFont(fontFile.string().c_str(), std::max(1, px));
    if (!f) return -1;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return -1;
    return w;
}

}  // namespace pustosh
