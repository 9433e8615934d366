#include "core/Png.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <utility>

namespace content {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

struct Reader {
    const Bytes* bytes;
    std::size_t offset;
};

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (reader->offset + length > reader->bytes->size()) png_error(png, "truncated PNG");
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
}

}  // namespace

RgbaImage toRgba(const Canvas& canvas) {
    cairo_surface_flush(canvas.surface());
    RgbaImage image;
    image.width = canvas.width();
    image.height = canvas.height();
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    int stride = cairo_image_surface_get_stride(canvas.surface());
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            out[x * 4 + 0] = static_cast<uint8_t>(r > 255 ? 255 : r);
            out[x * 4 + 1] = static_cast<uint8_t>(g > 255 ? 255 : g);
            out[x * 4 + 2] = static_cast<uint8_t>(b > 255 ? 255 : b);
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

Bytes encodePng(const Canvas& canvas) { return encodePng(toRgba(canvas)); }

namespace {

// One way of storing the pixels: a PNG colour type with its rows packed for
// it, and the palette and its transparency for a palette image.
struct StoredForm {
    int colorType = PNG_COLOR_TYPE_RGBA;
    int channels = 4;
    std::vector<uint8_t> rows;  // width * height * channels
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;  // tRNS: the alpha of the first palette entries
};

Bytes writePng(const RgbaImage& image, const StoredForm& form, int filters) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    // Level 6: small files at a speed the build can afford.
    png_set_compression_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR(png, info, image.width, image.height, 8, form.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (form.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, form.palette.data(), static_cast<int>(form.palette.size()));
        if (!form.paletteAlpha.empty())
            png_set_tRNS(png, info, form.paletteAlpha.data(), static_cast<int>(form.paletteAlpha.size()), nullptr);
    }
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(image.width) * form.channels;
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(form.rows.data() + static_cast<std::size_t>(y) * stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The narrowest colour type that keeps every pixel exactly: grey without alpha,
// colour without alpha, grey with alpha, else RGBA.
StoredForm directForm(const RgbaImage& image) {
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    const uint8_t* px = image.pixels.data();
    bool opaque = true, grey = true;
    for (std::size_t i = 0; i < count && (opaque || grey); ++i) {
        const uint8_t* p = px + i * 4;
        opaque = opaque && p[3] == 255;
        grey = grey && p[0] == p[1] && p[1] == p[2];
    }
    StoredForm form;
    form.colorType = opaque ? (grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB)
                            : (grey ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_RGBA);
    form.channels = opaque ? (grey ? 1 : 3) : (grey ? 2 : 4);
    if (form.channels == 4) {
        form.rows = image.pixels;
        return form;
    }
    form.rows.resize(count * form.channels);
    uint8_t* out = form.rows.data();
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* p = px + i * 4;
        if (grey) {
            *out++ = p[0];
        } else {
            *out++ = p[0];
            *out++ = p[1];
            *out++ = p[2];
        }
        if (!opaque) *out++ = p[3];
    }
    return form;
}

// A palette form when the picture has at most 256 distinct RGBA values, the
// translucent ones first so the transparency chunk stops at the last of them.
std::optional<StoredForm> paletteForm(const RgbaImage& image) {
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    const uint8_t* px = image.pixels.data();
    auto value = [px](std::size_t i) {
        const uint8_t* p = px + i * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    std::vector<uint32_t> colours;
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t v = value(i);
        auto at = std::lower_bound(colours.begin(), colours.end(), v);
        if (at != colours.end() && *at == v) continue;
        if (colours.size() == 256) return std::nullopt;
        colours.insert(at, v);
    }
    std::stable_sort(colours.begin(), colours.end(),
                     [](uint32_t a, uint32_t b) { return (a & 0xFF) != 255 && (b & 0xFF) == 255; });
    std::vector<std::pair<uint32_t, uint8_t>> index;  // colour -> palette entry, sorted by colour
    StoredForm form;
    form.colorType = PNG_COLOR_TYPE_PALETTE;
    form.channels = 1;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const uint32_t v = colours[i];
        form.palette.push_back(png_color{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8)});
        if ((v & 0xFF) != 255) form.paletteAlpha.push_back(uint8_t(v));
        index.emplace_back(v, static_cast<uint8_t>(i));
    }
    std::sort(index.begin(), index.end());
    form.rows.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t v = value(i);
        form.rows[i] = std::lower_bound(index.begin(), index.end(), std::make_pair(v, uint8_t(0)))->second;
    }
    return form;
}

}  // namespace

// The pixels are stored in the narrowest colour type that keeps them exactly
// (and as a palette when that is smaller), each form written with libpng's
// adaptive row filters and with none; the smallest file wins. Flat art with
// sharp edges, as the atlases and fonts are, often packs better unfiltered.
Bytes encodePng(const RgbaImage& image) {
    Bytes best;
    auto keepSmaller = [&best](Bytes candidate) {
        if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) best = std::move(candidate);
    };
    // The candidates are written side by side, so the generator takes about
    // the time of one encoding a picture.
    const StoredForm direct = directForm(image);
    std::future<Bytes> unfiltered = std::async(std::launch::async, [&] { return writePng(image, direct, PNG_FILTER_NONE); });
    std::future<std::optional<Bytes>> paletted = std::async(std::launch::async, [&]() -> std::optional<Bytes> {
        const std::optional<StoredForm> palette = paletteForm(image);
        if (!palette) return std::nullopt;
        return writePng(image, *palette, PNG_FILTER_NONE);
    });
    keepSmaller(writePng(image, direct, PNG_ALL_FILTERS));
    keepSmaller(unfiltered.get());
    if (std::optional<Bytes> palette = paletted.get()) keepSmaller(std::move(*palette));
    return best;
}

std::optional<RgbaImage> decodePng(const Bytes& bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{&bytes, 0};
    RgbaImage image;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &reader, readBytes);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y) rows[y] = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

}  // namespace content
