// Writes a picture of the screen as an 8-bit RGB PNG (libpng).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korv {

// Writes width x height ARGB pixels (alpha ignored), pitch_pixels apart, to path. The
// file is written under a temporary name beside it and renamed when complete, so a
// failed write never leaves half a picture under the real name. On failure returns
// false with the reason in *error.
bool write_png_rgb(const std::string& path, const uint32_t* argb, int width, int height,
                   std::size_t pitch_pixels, std::string* error);

// The first name korvlib-NNNN.png (from number `first` on) that does not exist in
// directory dir; *number receives the number used.
std::string next_screenshot_name(const std::string& dir, int first, int* number);

}  // namespace korv
