// Draws the korvlib icon from its pixel drawing (korvlib-icon.txt): the scalable SVG, the
// PNGs of the hicolor sizes and the window's icon as a C++ table.
//
//   korv_icongen korvlib-icon.txt OUTDIR
//
// writes OUTDIR/korvlib.svg, OUTDIR/hicolor/NxN/apps/korvlib.png for N = 16, 32, 48, 64,
// 128 and 256, and OUTDIR/window_icon_pixels.inc. A PNG is the largest drawing whose size
// divides N, each pixel made a block of N / size pixels, so the edges stay as sharp as on
// the editor's screen.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns character drawings into icon files. main reads the drawings into a map from size to rows,
// and nothing is written unless that succeeds. Each PNG size then passes through render, which
// fills a shared ARGB buffer, and write_png; the SVG comes straight from the rows of the largest
// drawing, and the window table from one more render. The first failure stops the run with a
// message, leaving the files already written in place.
constexpr int kPngSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int kWindowIconSize = 64;

// The default palette, gun levels (red, green, blue) 0-15; a level shows as level x 17.
constexpr int kLevels[16][3] = {{0, 0, 0},  {0, 0, 7},   {7, 0, 0},   {7, 0, 7},
                                {0, 7, 0},  {0, 7, 7},   {7, 7, 0},   {7, 7, 7},
                                {4, 4, 4},  {0, 0, 15},  {15, 0, 0},  {15, 0, 15},
                                {0, 15, 0}, {0, 15, 15}, {15, 15, 0}, {15, 15, 15}};

using Drawing = std::vector<std::string>;

// Colour index of a drawing character, -1 for transparent, -2 for a wrong character.
int colour_of(char c) {
    if (c == '.') return -1;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -2;
}

// A negative index gives 0, a fully transparent pixel; the others are opaque. The factor 17
// spreads 0-15 over 0-255: colour 8 has the levels 4, 4, 4, each 4 x 17 = 68 = 0x44, so the result
// is 0xFF444444.
uint32_t argb_of(int colour) {
    if (colour < 0) return 0;
    const int* l = kLevels[colour];
    return 0xFF000000u | static_cast<uint32_t>(l[0] * 17) << 16 |
           static_cast<uint32_t>(l[1] * 17) << 8 | static_cast<uint32_t>(l[2] * 17);
}

// A "size N" line opens a drawing and N rows of N characters follow, stored in out under N. When
// this returns false, error has the reason and out may hold part of the drawings.
bool read_drawings(const char* path, std::map<int, Drawing>* out, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = std::string("cannot read ") + path;
        return false;
    }
    std::string line;
    int size = 0;
    Drawing* cur = nullptr;
    int line_no = 0;
    while (std::getline(in, line)) {
        ++line_no;
        // getline keeps the CR of a CR LF line, which would make a row one character too long.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("size ", 0) == 0) {
            size = std::stoi(line.substr(5));
            if (size < 1 || size > 256) {
                *error = "line " + std::to_string(line_no) + ": bad size";
                return false;
            }
            // std::map does not move its elements on insertion, so the pointer stays valid. A
            // repeated size gets the same element, and clearing it lets the later drawing replace
            // the earlier one.
            cur = &(*out)[size];
            cur->clear();
            continue;
        }
        // cur is null until the first size line. A row beyond the last one of a full drawing is
        // refused here too.
        if (cur == nullptr || static_cast<int>(line.size()) != size ||
            static_cast<int>(cur->size()) == size) {
            *error = "line " + std::to_string(line_no) + ": not a row of a drawing";
            return false;
        }
        for (char c : line) {
            if (colour_of(c) == -2) {
                *error = "line " + std::to_string(line_no) + ": unknown colour '" + c + "'";
                return false;
            }
        }
        cur->push_back(line);
    }
    // Too few rows can only be seen once the file has ended. After this test each drawing is
    // square, which render and svg_of rely on when they index it.
    for (const auto& [n, d] : *out) {
        if (static_cast<int>(d.size()) != n) {
            *error = "drawing of size " + std::to_string(n) + " has " + std::to_string(d.size()) +
                     " rows";
            return false;
        }
    }
    if (out->empty()) {
        *error = "no drawing";
        return false;
    }
    return true;
}

// The drawing at n x n pixels: the largest drawing whose size divides n, enlarged.
bool render(const std::map<int, Drawing>& drawings, int n, std::vector<uint32_t>* px) {
    const Drawing* best = nullptr;
    int size = 0;
    for (const auto& [s, d] : drawings) {
        // With drawings of 16, 32 and 48, n = 64 takes 32, since 64 % 48 is 16. The reader admits
        // no size below 1, so the remainder is defined.
        if (n % s == 0 && s > size) {
            best = &d;
            size = s;
        }
    }
    if (best == nullptr) return false;
    const int k = n / size;
    px->assign(static_cast<std::size_t>(n) * n, 0);
    // Integer division repeats each character k times both ways: with k = 2, pixels 6 and 7 both
    // read column 3.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            (*px)[static_cast<std::size_t>(y) * n + x] = argb_of(colour_of((*best)[y / k][x / k]));
    return true;
}

// px must hold n x n values, row by row from the top.
bool write_png(const std::filesystem::path& path, const std::vector<uint32_t>& px, int n) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null tests come first because png_jmpbuf needs a valid png.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(n), static_cast<png_uint_32>(n), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(n) * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const uint32_t p = px[static_cast<std::size_t>(y) * n + x];
            png_byte* o = &row[static_cast<std::size_t>(x) * 4];
            // PNG wants the bytes as red, green, blue, alpha, while px keeps alpha in the top
            // byte. Shifting gives that order whatever the byte order of the machine.
            o[0] = static_cast<png_byte>(p >> 16);
            o[1] = static_cast<png_byte>(p >> 8);
            o[2] = static_cast<png_byte>(p);
            o[3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so its result counts as part of the
    // write.
    return std::fclose(f) == 0;
}

// One rectangle per run of a colour in a row; the viewBox is the drawing's pixel grid.
std::string svg_of(const Drawing& d) {
    const int n = static_cast<int>(d.size());
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 "
      << n << ' ' << n << "\" shape-rendering=\"crispEdges\">\n"
      << "<title>korvlib</title>\n";
    for (int y = 0; y < n; ++y) {
        int x = 0;
        // In a row "..77" the first run ends at 2 and draws nothing, being transparent; the second
        // gives one rectangle with x 2 and width 2.
        while (x < n) {
            const int c = colour_of(d[y][x]);
            int end = x + 1;
            while (end < n && colour_of(d[y][end]) == c) ++end;
            if (c >= 0) {
                char fill[8];
                // The mask drops alpha, leaving six hex digits; with the # and the closing zero
                // they fill the 8 characters exactly.
                std::snprintf(fill, sizeof(fill), "#%06X", argb_of(c) & 0xFFFFFFu);
                s << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
                  << "\" height=\"1\" fill=\"" << fill << "\"/>\n";
            }
            x = end;
        }
    }
    s << "</svg>\n";
    return s.str();
}

// Binary mode keeps each line end a single LF on every platform. A failed open leaves the stream
// in a failed state, so the same test reports it.
bool write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: korv_icongen DRAWING OUTDIR\n");
        return 2;
    }
    std::map<int, Drawing> drawings;
    std::string error;
    if (!read_drawings(argv[1], &drawings, &error)) {
        std::fprintf(stderr, "korv_icongen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[2];
    std::vector<uint32_t> px;
    for (int n : kPngSizes) {
        const fs::path dir =
            out / "hicolor" / (std::to_string(n) + "x" + std::to_string(n)) / "apps";
        std::error_code ec;
        // ec is not looked at: if the folder is missing afterwards, write_png cannot open its file
        // and the run stops there.
        fs::create_directories(dir, ec);
        if (!render(drawings, n, &px) || !write_png(dir / "korvlib.png", px, n)) {
            std::fprintf(stderr, "korv_icongen: cannot draw the %d x %d icon\n", n, n);
            return 1;
        }
    }
    // The map is sorted by size, so its last element is the largest drawing; read_drawings has
    // refused an empty map.
    if (!write_text(out / "korvlib.svg", svg_of(drawings.rbegin()->second))) {
        std::fprintf(stderr, "korv_icongen: cannot write the SVG\n");
        return 1;
    }
    // px still holds the pixels of the last PNG, 256 x 256, so the window's size is rendered
    // afresh.
    if (!render(drawings, kWindowIconSize, &px)) {
        std::fprintf(stderr, "korv_icongen: no drawing fits %d pixels\n", kWindowIconSize);
        return 1;
    }
    std::ostringstream inc;
    inc << "// Made by korv_icongen from packaging/icon/korvlib-icon.txt.\n"
        << "constexpr int kWindowIconSize = " << kWindowIconSize << ";\n"
        << "constexpr uint32_t kWindowIconArgb[" << px.size() << "] = {\n";
    for (std::size_t i = 0; i < px.size(); ++i) {
        char v[16];
        std::snprintf(v, sizeof(v), "0x%08X,", px[i]);
        // Eight values make a line, the break coming after indexes 7, 15 and so on; 64 x 64 = 4096
        // values give 512 lines.
        inc << v << ((i + 1) % 8 == 0 ? "\n" : " ");
    }
    inc << "};\n";
    if (!write_text(out / "window_icon_pixels.inc", inc.str())) {
        std::fprintf(stderr, "korv_icongen: cannot write the window icon\n");
        return 1;
    }
    return 0;
}
