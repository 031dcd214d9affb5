#pragma once
// Rendered text, kept as textures: a string is rasterised once per (text, pixel size, wrap
// width, alignment) with the bundled font and drawn tinted by the widget's colour (the glyphs
// are rendered white and coloured by texture modulation, so a colour change costs nothing).
// Entries unused for a while are dropped when the cache grows past its limit.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace pustosh {

class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
    };

    TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, size_t limit = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Longest text one label draws (longer text is cut at a character boundary), and the
    // largest pixel size.
    static constexpr size_t kMaxTextBytes = 4096;
    static constexpr int kMaxPixelSize = 512;

    bool fontLoaded() const { return fontOk_; }
    // The texture of `text` (UTF-8) at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at
    // line breaks) with lines aligned 0 left, 1 centre, 2 right. Null for empty text or when
    // the font is missing.
    const Entry* get(const std::string& text, int pixelSize, int wrapWidth = 0, int align = 0);
    // Advances the cache's clock and drops stale entries beyond the limit.
    void endFrame();
    size_t size() const { return entries_.size(); }
    std::uint64_t renders() const { return renders_; }  // rasterisations so far

  private:
    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    size_t limit_;
    bool fontOk_ = true;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t frame_ = 1;
    std::uint64_t renders_ = 0;
    TTF_Font* font(int pixelSize);
    static std::string cut(const std::string& text);
};

}  // namespace pustosh
