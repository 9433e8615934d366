#pragma once

#include "core/Canvas.h"
#include "core/Png.h"

#include <string>
#include <vector>

namespace content {

struct PackRect {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

// Places the rectangles (x, y filled in) on shelves in a page of a power-of-two
// width, each `padding` pixels from its neighbours and the edges; the page ends
// `padding` to `padding` + 3 rows below the lowest rectangle (a multiple of four
// rows). Answers the page size. The order of the
// input decides nothing but ties, so the same input always packs the same way.
struct PageSize {
    int width = 0;
    int height = 0;
};
PageSize packRects(std::vector<PackRect>& rects, int padding = 2, int maxSize = 4096);

// One named region of an atlas and where it sits in its original frame.
struct AtlasRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

struct AtlasFiles {
    Bytes png;
    std::string xml;
    std::vector<AtlasRegion> regions;
    int width = 0;
    int height = 0;
};

// Collects named pictures and writes them as one atlas image with its
// SubTexture description. Transparent borders are trimmed off and recorded as the
// region's frame, so the picture keeps its size and anchor when drawn.
class AtlasBuilder {
public:
    explicit AtlasBuilder(std::string imageName) : imageName_(std::move(imageName)) {}

    void add(const std::string& name, const CanvasPtr& picture, bool trim = true);
    bool empty() const { return pictures_.empty(); }
    const std::string& imageName() const { return imageName_; }

    // imagePath of the description is `<imageName>.png`.
    AtlasFiles build() const;

private:
    struct Picture {
        std::string name;
        CanvasPtr canvas;
        bool trim;
    };
    std::string imageName_;
    std::vector<Picture> pictures_;
};

std::string xmlEscape(const std::string& text);

}  // namespace content
