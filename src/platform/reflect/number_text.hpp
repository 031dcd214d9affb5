#pragma once
// Floating-point numbers as text, the same on every machine and in every locale: read as
// std::from_chars reads them (an optional '-', no spaces, no '+', no hex), written as the
// shortest text that reads back exactly.
#include <string>
#include <string_view>

namespace pustosh {

// True when all of `text` is one number.
bool readNumber(std::string_view text, double& out);
bool readNumber(std::string_view text, float& out);
std::string writeNumber(float value);

}  // namespace pustosh
