#include "core/Atlas.h"

#include <algorithm>
#include <numeric>
#include <sstream>
#include <stdexcept>

namespace content {

namespace {

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Shelf packing into a page of the given width; answers the height used, or -1
// when a rectangle is wider than the page.
int shelfPack(std::vector<PackRect>& rects, const std::vector<std::size_t>& order, int width, int padding) {
    int x = padding, y = padding, shelfHeight = 0;
    for (std::size_t i : order) {
        PackRect& r = rects[i];
        if (r.width + 2 * padding > width) return -1;
        if (x + r.width + padding > width) {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        r.x = x;
        r.y = y;
        x += r.width + padding;
        shelfHeight = std::max(shelfHeight, r.height);
    }
    return y + shelfHeight + padding;
}

struct Bounds {
    int left, top, right, bottom;  // right and bottom exclusive
};

Bounds opaqueBounds(const Canvas& canvas) {
    cairo_surface_flush(canvas.surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    int stride = cairo_image_surface_get_stride(canvas.surface());
    Bounds b{canvas.width(), canvas.height(), 0, 0};
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < canvas.width(); ++x) {
            if ((row[x] >> 24) == 0) continue;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x + 1);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y + 1);
        }
    }
    if (b.right <= b.left) return Bounds{0, 0, 1, 1};
    return b;
}

}  // namespace

PageSize packRects(std::vector<PackRect>& rects, int padding, int maxSize) {
    std::vector<std::size_t> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rects[a].height != rects[b].height) return rects[a].height > rects[b].height;
        return rects[a].width > rects[b].width;
    });
    long long area = 0;
    int widest = 1;
    for (const PackRect& r : rects) {
        area += static_cast<long long>(r.width + padding) * (r.height + padding);
        widest = std::max(widest, r.width + 2 * padding);
    }
    // The narrowest power-of-two width whose packing is no taller than it is wide,
    // which keeps pages close to square. The page ends below the last shelf (its
    // height a multiple of four, as block-compressed textures need): the empty
    // rows a power-of-two height would add cost the game's memory a texture's
    // worth of nothing (the game's textures need no power-of-two sides; they
    // have no mip levels and clamp at their edges).
    auto page = [](int width, int height) { return PageSize{width, (height + 3) / 4 * 4}; };
    for (int width = nextPowerOfTwo(std::max(widest, 64)); width <= maxSize; width <<= 1) {
        if (static_cast<long long>(width) * width < area) continue;
        int height = shelfPack(rects, order, width, padding);
        if (height >= 0 && height <= width) return page(width, height);
    }
    int height = shelfPack(rects, order, maxSize, padding);
    if (height < 0 || height > maxSize) throw std::runtime_error("pictures do not fit one atlas page");
    return page(maxSize, height);
}

void AtlasBuilder::add(const std::string& name, const CanvasPtr& picture, bool trim) {
    for (const Picture& p : pictures_)
        if (p.name == name) throw std::logic_error("atlas " + imageName_ + " already holds " + name);
    pictures_.push_back(Picture{name, picture, trim});
}

std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

AtlasFiles AtlasBuilder::build() const {
    std::vector<Bounds> bounds;
    std::vector<PackRect> rects;
    for (const Picture& p : pictures_) {
        Bounds b = p.trim ? opaqueBounds(*p.canvas) : Bounds{0, 0, p.canvas->width(), p.canvas->height()};
        bounds.push_back(b);
        rects.push_back(PackRect{b.right - b.left, b.bottom - b.top, 0, 0});
    }
    PageSize page = packRects(rects);
    Canvas sheet(page.width, page.height);
    AtlasFiles files;
    files.width = page.width;
    files.height = page.height;
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml << "<TextureAtlas imagePath=\"" << xmlEscape(imageName_) << ".png\">\n";
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        const Picture& p = pictures_[i];
        const Bounds& b = bounds[i];
        const PackRect& r = rects[i];
        cairo_t* cr = sheet.cr();
        cairo_save(cr);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, p.canvas->surface(), r.x - b.left, r.y - b.top);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_restore(cr);
        AtlasRegion region{p.name, r.x, r.y, r.width, r.height, -b.left, -b.top, p.canvas->width(), p.canvas->height()};
        files.regions.push_back(region);
        xml << "  <SubTexture name=\"" << xmlEscape(region.name) << "\" x=\"" << region.x << "\" y=\"" << region.y
            << "\" width=\"" << region.width << "\" height=\"" << region.height << "\" frameX=\"" << region.frameX
            << "\" frameY=\"" << region.frameY << "\" frameWidth=\"" << region.frameWidth << "\" frameHeight=\""
            << region.frameHeight << "\" rotated=\"false\"/>\n";
    }
    xml << "</TextureAtlas>\n";
    files.xml = xml.str();
    files.png = encodePng(sheet);
    return files;
}

}  // namespace content
