#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Bitmap.h"
#include "display/Matrix.h"
#include "display/Texture.h"
#include "vector/DisplayObject.h"

namespace display {
class Painter;
}

namespace vector {

// Pixels in memory that can be drawn into (from any vector object) and shown by a Bitmap.
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    explicit BitmapData(display::Bitmap pixels);
    // Decodes a PNG file's bytes; null (the error reported, naming `name`) when it does not decode.
    static std::shared_ptr<BitmapData> fromPng(const std::vector<uint8_t>& bytes, const std::string& name);

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    bool transparent() const { return transparent_; }
    uint32_t getPixel32(int x, int y) const { return pixels_.getPixel(x, y); }
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const Rectangle& r, uint32_t argb);
    // Draws `source` (its content, without its own place) into the pixels through `matrix`.
    // Needs the painter set with setPainter; without it nothing is drawn and false is answered.
    bool draw(DisplayObject& source, std::optional<Matrix> matrix = std::nullopt);
    const display::Bitmap& pixels() const { return pixels_; }
    // A texture of the current pixels (made again after changes).
    std::shared_ptr<display::Texture> texture();
    void dispose();

    // The painter drawing happens with (the window's); held weakly.
    static void setPainter(std::weak_ptr<display::Painter> painter);

private:
    display::Bitmap pixels_;
    bool transparent_;
    bool dirty_ = true;
    std::shared_ptr<display::Texture> texture_;
};

// Shows a BitmapData.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = true)
        : data_(std::move(data)), smoothing_(smoothing) {}
    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d) { data_ = std::move(d); }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }
    Rectangle contentBounds() const override;
    void render(display::Painter& painter) override;

private:
    std::shared_ptr<BitmapData> data_;
    bool smoothing_;
};

}  // namespace vector
