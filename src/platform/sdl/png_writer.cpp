/*
 * Packs the pixels into tight RGB rows, has libpng encode them in memory and hands the finished
 * bytes to replace_file. The name search is a separate step that a caller runs first, passing its
 * result on as the path. Neither function keeps state, so the caller remembers the number to start
 * from next time.
 */
#include "platform/sdl/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/file_writer.h"

namespace korv {

bool write_png_rgb(const std::string& path, const uint32_t* argb, int width, int height,
                   std::size_t pitch_pixels, std::string* error) {
    if (argb == nullptr || width <= 0 || height <= 0) {
        if (error) *error = "no picture";
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             3);
    for (int y = 0; y < height; ++y) {
        // The pitch counts pixels, not bytes, so source rows may be longer than width; the packed
        // rows have no padding.
        const uint32_t* src = argb + static_cast<std::size_t>(y) * pitch_pixels;
        uint8_t* dst =
            rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int x = 0; x < width; ++x) {
            const uint32_t p = src[x];
            // The casts keep the low byte: 0xFF112233 becomes 0x11, 0x22, 0x33.
            dst[x * 3 + 0] = static_cast<uint8_t>(p >> 16);
            dst[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
            dst[x * 3 + 2] = static_cast<uint8_t>(p);
        }
    }

    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;

    // The picture is made in memory and written by the one writer, so that a half-written
    // file never stands under the picture's name.
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call encodes into a
    // buffer that large.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), width * 3, nullptr)) {
        if (error) *error = image.message[0] ? image.message : "cannot write the picture";
        png_image_free(&image);
        return false;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), width * 3,
                                   nullptr)) {
        if (error) *error = image.message[0] ? image.message : "cannot write the picture";
        png_image_free(&image);
        return false;
    }
    png_image_free(&image);
    bytes.resize(size);
    SaveReport report;
    if (!replace_file(path, bytes, &report)) {
        if (error) *error = report.reason;
        return false;
    }
    return true;
}

std::string next_screenshot_name(const std::string& dir, int first, int* number) {
    namespace fs = std::filesystem;
    int n = first < 1 ? 1 : first;
    for (;; ++n) {
        char name[32];
        // Four digits are a minimum: 7 gives korvlib-0007.png, 12345 keeps all five.
        std::snprintf(name, sizeof(name), "korvlib-%04d.png", n);
        fs::path p = dir.empty() ? fs::path(name) : fs::path(dir) / name;
        std::error_code ec;
        // A failed lookup also counts as not existing, which ends the search instead of looping
        // on.
        if (!fs::exists(p, ec)) {
            if (number) *number = n;
            return p.string();
        }
    }
}

}  // namespace korv
