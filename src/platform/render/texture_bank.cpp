/*
 * Paints each tile once per kind, seed and size, and hands out ids that start at 1, so 0 can mean
 * no image.
 */
#include "platform/render/texture_bank.hpp"

namespace pustosh {

TextureBank& TextureBank::get() {
    static TextureBank bank;
    return bank;
}

std::uint32_t TextureBank::tile(const std::string& kind, std::uint32_t seed, int size) {
    if (!tiles::has(kind)) return 0;
    const std::string key = kind + "#" + std::to_string(seed) + "@" + std::to_string(size);
    std::lock_guard lock(mutex_);
    if (auto it = ids_.find(key); it != ids_.end()) return it->second;
    // Painting happens under the lock, so two threads asking for the same key cannot both add an
    // image. A refused size returns 0 and stores nothing.
    tiles::Image img = tiles::generate(kind, seed, size);
    if (img.pixels.empty()) return 0;
    images_.push_back(std::move(img));
    const auto id = static_cast<std::uint32_t>(images_.size());
    ids_.emplace(key, id);
    return id;
}

const tiles::Image* TextureBank::image(std::uint32_t id) const {
    std::lock_guard lock(mutex_);
    if (id == 0 || id > images_.size()) return nullptr;
    return &images_[id - 1];
}

size_t TextureBank::size() const {
    std::lock_guard lock(mutex_);
    return images_.size();
}

}  // namespace pustosh
