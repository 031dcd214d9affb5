/*
 * Rasterises labels with SDL_ttf and keeps them as textures until they go unused. A request is
 * found by its text and layout, or else rendered to a surface, uploaded and stored; failures are
 * stored too, with a null texture. Each use stamps the entry with the current frame number, and
 * endFrame() advances that number and evicts by it, so it has to be called once per frame. A
 * returned entry stays in place until it is evicted or the cache is destroyed.
 */
#include "platform/render/text_cache.hpp"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

namespace pustosh {

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, size_t limit)
    : renderer_(renderer), fontFile_(std::move(fontFile)), limit_(limit) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        spdlog::error("text rendering unavailable: {}", TTF_GetError());
        fontOk_ = false;
    }
}

// Must run while the renderer and SDL_ttf are still up, since the textures and fonts belong to
// them.
TextCache::~TextCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    for (auto& [px, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextCache::font(int px) {
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), px);
    if (!f) {
        spdlog::error("font {} could not be opened: {}", fontFile_.string(), TTF_GetError());
        // One failed open turns off all text in this cache, so the file is not tried again every
        // frame.
        fontOk_ = false;
        return nullptr;
    }
    fonts_[px] = f;
    return f;
}

const TextCache::Entry* TextCache::get(const std::string& fullText, int px, int wrap, int align) {
    if (fullText.empty() || !fontOk_ || px <= 0 || px > kMaxPixelSize) return nullptr;
    // What one label can show: longer text is cut (at a character boundary) rather than
    // rasterised into a texture no renderer could hold.
    std::string shortened;
    if (fullText.size() > kMaxTextBytes) shortened = cut(fullText);
    const std::string& text = fullText.size() > kMaxTextBytes ? shortened : fullText;
    // The zero byte keeps the text apart from the numbers: "Hi" at 24 pixels, unwrapped and
    // centred, becomes "Hi", a zero byte, then "24:0:1".
    std::string key = text;
    key += '\0';
    key += std::to_string(px) + ':' + std::to_string(wrap) + ':' + std::to_string(align);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    TTF_Font* f = font(px);
    if (!f) return nullptr;
    // Alignment is a setting of the font, which all texts of this size share, so it is set before
    // each render.
    TTF_SetFontWrappedAlign(f, align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                               : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                            : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrap)));
    if (!s) {
        // Remembered, so a text that cannot be drawn is not tried again every frame.
        spdlog::warn("text '{}' could not be rendered: {}", text.substr(0, 80), TTF_GetError());
        entries_.emplace(std::move(key), Entry{nullptr, 0, 0, frame_});
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    Entry e{t, s->w, s->h, frame_};
    SDL_FreeSurface(s);
    if (!t) {
        entries_.emplace(std::move(key), Entry{nullptr, 0, 0, frame_});
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    ++renders_;
    return &entries_.emplace(std::move(key), e).first->second;
}

// Needs text longer than the limit, because it looks at the first byte to be dropped. If a
// three-byte character starts at 4095, byte 4096 is a continuation byte, so the cut moves back to
// 4095 and the whole character goes.
std::string TextCache::cut(const std::string& text) {
    size_t n = kMaxTextBytes;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

void TextCache::endFrame() {
    ++frame_;
    if (entries_.size() <= limit_) return;
    // Drop the least recently used entries down to three quarters of the limit; whatever was
    // drawn this frame or the last stays.
    std::vector<std::pair<std::uint64_t, const std::string*>> byAge;
    byAge.reserve(entries_.size());
    for (auto& [k, e] : entries_) byAge.emplace_back(e.lastUsed, &k);
    std::sort(byAge.begin(), byAge.end());
    // With a limit of 256 and 300 entries, the goal is to drop 108 and keep 192. Entries used in
    // the frame that just ended are passed over, so the cache can stay above its limit.
    size_t drop = entries_.size() - limit_ * 3 / 4;
    std::vector<std::string> gone;
    for (size_t i = 0; i < byAge.size() && gone.size() < drop; ++i)
        if (byAge[i].first + 2 <= frame_) gone.push_back(*byAge[i].second);
    for (auto& k : gone) {
        auto it = entries_.find(k);
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
}

}  // namespace pustosh
