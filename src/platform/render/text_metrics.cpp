#include "platform/render/text_metrics.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace pustosh {

int textWidth(const std::filesystem::path& fontFile, int px, std::string_view text) {
    if (!TTF_WasInit() && TTF_Init() != 0) return -1;
    static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    TTF_Font*& f = fonts[{fontFile.string(), std::max(1, px)}];
    if (!f) f = TTF_OpenFont(fontFile.string().c_str(), std::max(1, px));
    if (!f) return -1;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return -1;
    return w;
}

}  // namespace pustosh
