#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vector/MovieClip.h"

namespace vector {

class Graphics;

// A library of vector symbols by linkage name, read from a vector-movie file:
// JSON of this shape (all fields but "type" optional):
//
//   { "format": "vector-movie", "version": 1,
//     "symbols": {
//       "Panel":  { "type": "shape", "graphics": [
//                     {"op": "fill", "color": "#203040", "alpha": 0.9},
//                     {"op": "line", "width": 2, "color": "#FFFFFF"},
//                     {"op": "roundRect", "x": 0, "y": 0, "width": 300, "height": 200, "radius": 12},
//                     {"op": "endFill"} ] },
//       "Title":  { "type": "text", "text": "Hello", "font": "DejaVu Sans", "size": 24, "color": "#FFFFFF",
//                   "bold": true, "align": "center", "width": 300, "height": 32,
//                   "wordWrap": false, "multiline": false, "autoSize": "none" },
//       "OkUp":   { "type": "shape", "graphics": [ ... ] },
//       "Ok":     { "type": "button", "up": "OkUp", "over": "OkOver", "down": "OkDown", "hit": "OkUp" },
//       "Art":    { "type": "bitmap", "image": "art/hero.png", "smoothing": true },
//       "Dialog": { "type": "movieclip", "graphics": [ ... drawn below the children ... ],
//                   "frames": [
//                     { "label": "show", "duration": 10, "children": [
//                         { "depth": 1, "symbol": "Panel" },
//                         { "depth": 2, "symbol": "Title", "name": "title", "x": 0, "y": 20 },
//                         { "depth": 3, "symbol": "Ok", "name": "okButton",
//                           "matrix": [1, 0, 0, 1, 120, 150], "alpha": 1 } ] },
//                     { "label": "idle", "children": [ ... ] } ] } } }
//
// Graphics ops: fill {color, alpha}, endFill, line {width, color, alpha}, noLine,
// moveTo/lineTo {x, y}, curveTo {cx, cy, x, y}, rect {x, y, width, height},
// roundRect {x, y, width, height, radius}, circle {x, y, radius}, ellipse {x, y, width, height}.
// Colours are "#RRGGBB" (or numbers). A frame lasts "duration" frames (default 1);
// a child is placed by "matrix" [a, b, c, d, tx, ty] or by x, y, scaleX, scaleY,
// rotation (degrees). "sprite" is a movie clip of one frame.
//
// Bitmap symbols take their pixels from the image resolver (by the "image" path
// as written); without one, or when it has no such image, they show nothing.
//
// A file that does not parse, or names an unknown type or symbol, or a symbol that
// contains itself, leaves the library empty, with `error()` saying what and where.
class MovieLibrary : public std::enable_shared_from_this<MovieLibrary> {
public:
    static std::shared_ptr<MovieLibrary> parse(const std::string& text, const std::string& fileName = "movie");

    const std::string& error() const { return error_; }
    bool valid() const { return error_.empty(); }
    bool hasSymbol(const std::string& linkage) const { return symbols_.count(linkage) != 0; }
    std::vector<std::string> symbolNames() const;

    // A new instance of the symbol, or null for an unknown name.
    std::shared_ptr<DisplayObject> create(const std::string& linkage) const;
    // The symbol as a movie clip (sprites and clips), or null.
    std::shared_ptr<MovieClip> createMovieClip(const std::string& linkage) const;

    // Finds the pixels of a bitmap symbol's image; asked once per image.
    using ImageResolver = std::function<std::shared_ptr<class BitmapData>(const std::string& path)>;
    void setImageResolver(ImageResolver resolver) { resolver_ = std::move(resolver); }

private:
    MovieLibrary() = default;
    struct GraphicsOp {
        std::string op;
        float v[6] = {};
        uint32_t color = 0;
        float alpha = 1;
    };
    struct Symbol {
        std::string type;
        std::vector<GraphicsOp> graphics;
        std::shared_ptr<Timeline> timeline;
        std::string up, over, down, hit;
        std::string text, font, align, autoSize, image;
        bool smoothing = true;
        float size = 12, width = 100, height = 100;
        uint32_t color = 0;
        bool bold = false, wordWrap = false, multiline = false;
    };
    bool load(const std::string& text, const std::string& fileName);
    static void draw(const std::vector<GraphicsOp>& ops, Graphics& g);

    std::map<std::string, Symbol> symbols_;
    std::string error_;
    ImageResolver resolver_;
    mutable std::map<std::string, std::shared_ptr<class BitmapData>> images_;
};

}  // namespace vector
