#pragma once
// How wide a line of text is drawn in the bundled font at a pixel size, as the interface draws
// it (a label of font size f on a canvas drawn at scale s is set at round(f * s) pixels and
// wraps at its box's width in pixels). For layout checks; needs no window.
#include <filesystem>
#include <string_view>

namespace pustosh {

// Width in pixels of `text` (UTF-8, one line) at `px` pixels; negative when the font cannot be read.
int textWidth(const std::filesystem::path& fontFile, int px, std::string_view text);

}  // namespace pustosh
