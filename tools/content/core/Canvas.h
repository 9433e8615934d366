#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace content {

// One ARGB image drawn with cairo: the surface and a drawing context on it.
// Pixels start fully transparent.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Premultiplied pixel (0xAARRGGBB) after flushing pending drawing.
    uint32_t pixel(int x, int y) const;
    // Copies `from` onto this canvas with its top-left corner at (x, y).
    void paint(const Canvas& from, double x, double y, double alpha = 1.0);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

using CanvasPtr = std::shared_ptr<Canvas>;
inline CanvasPtr makeCanvas(int width, int height) { return std::make_shared<Canvas>(width, height); }

// A colour as 0xRRGGBB with a separate opacity.
struct Rgb {
    uint32_t value;
    double r() const { return ((value >> 16) & 0xFF) / 255.0; }
    double g() const { return ((value >> 8) & 0xFF) / 255.0; }
    double b() const { return (value & 0xFF) / 255.0; }
    Rgb mix(Rgb other, double t) const;
    Rgb lighter(double t) const { return mix(Rgb{0xFFFFFF}, t); }
    Rgb darker(double t) const { return mix(Rgb{0x000000}, t); }
};

void setColor(cairo_t* cr, Rgb color, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Fills the current path with a vertical gradient from `top` to `bottom` over [y0, y1].
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve = false);
// A w x h picture of a rounded plate `inset` in from its edges: filled from
// `top` to `bottom` over the picture's height and outlined in `rim`.
CanvasPtr framedPlate(int w, int h, double inset, double radius, double lineWidth, Rgb top, Rgb bottom, Rgb rim);

}  // namespace content
