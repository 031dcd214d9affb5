#pragma once
// Images painted in code (tiles), known by small ids that draw batches carry. The bank is
// program-wide: an image depends only on its key, so every scene and every sprite asking for
// "grass#3" shares one. The window's renderer turns each id into a texture on first use.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/render/tile_texture.hpp"

namespace pustosh {

class TextureBank {
  public:
    static TextureBank& get();

    // The id (1 or more) of a tile of `kind` painted with `seed`; painted on the first request.
    // 0 for an unknown kind.
    std::uint32_t tile(const std::string& kind, std::uint32_t seed, int size = 128);
    // The image of an id, or null.
    const tiles::Image* image(std::uint32_t id) const;
    size_t size() const;

  private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::deque<tiles::Image> images_;  // id - 1 (a deque: images never move)
};

}  // namespace pustosh
