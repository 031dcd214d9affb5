#pragma once
// A decoded image file as plain RGBA pixels, for checks of screenshots (no SDL types here).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pustosh {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // row by row, 4 bytes a pixel
    struct Pixel {
        int r, g, b, a;
    };
    Pixel at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Reads a PNG (or any format SDL_image knows); nullopt with the reason in `error` when it cannot.
std::optional<Picture> loadPicture(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace pustosh
