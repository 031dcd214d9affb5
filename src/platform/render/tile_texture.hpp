#pragma once
// Procedural surface tiles, painted at load instead of loaded from image files: soil, grass,
// moss, concrete, rust, planks, asphalt and laboratory tiles. A tile is a square of RGBA pixels
// that repeats without a seam (noise and features wrap around its edges); the same kind, seed
// and size always give the same pixels. Headless code can make and check them; only the window
// turns them into textures (texture_bank.hpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/geometry.hpp"

namespace pustosh::tiles {

struct Image {
    int width = 0, height = 0;
    std::vector<Rgba8> pixels;  // row by row from the top
    Rgba8 at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The kinds a tile may be: "soil", "grass", "moss", "concrete", "rust", "planks", "asphalt",
// "labtile".
const std::vector<std::string>& kinds();
bool has(std::string_view kind);
// "soil, grass, …" for error messages.
std::string kindList();

// Paints a tile of `size` × `size` pixels (8..512). An unknown kind gives an empty image.
Image generate(std::string_view kind, std::uint32_t seed, int size = 128);

}  // namespace pustosh::tiles
