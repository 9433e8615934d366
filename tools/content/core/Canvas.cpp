/*
 * Wraps a cairo image surface and its context as one owned picture, and adds the colour, path and
 * fill helpers that draw on it. The helpers take a bare cairo context and leave their source
 * colour or gradient set on it, so each drawing step sets its own; framedPlate shows the usual
 * order of path, preserved fill, then outline.
 */
#include "core/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace content {

// Sizes below 1 become 1, so width() and height() may differ from what was asked. Cairo reports
// failure through a status instead of a null pointer, hence the check afterwards.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " canvas");
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

uint32_t Canvas::pixel(int x, int y) const {
    cairo_surface_flush(surface_);
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // The stride is in bytes and may exceed width * 4, so the row is found on the byte pointer
    // before the cast.
    return reinterpret_cast<const uint32_t*>(data + y * stride)[x];
}

void Canvas::paint(const Canvas& from, double x, double y, double alpha) {
    cairo_surface_flush(from.surface_);
    cairo_save(cr_);
    cairo_set_source_surface(cr_, from.surface_, x, y);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

// Blends each channel apart; t must stay within 0 to 1, since nothing is clamped. Black to white
// at 0.5 gives 127.5, rounded to 128, so 0x808080.
Rgb Rgb::mix(Rgb other, double t) const {
    auto channel = [&](int shift) {
        double a = (value >> shift) & 0xFF, b = (other.value >> shift) & 0xFF;
        return static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
    };
    return Rgb{channel(16) | channel(8) | channel(0)};
}

void setColor(cairo_t* cr, Rgb color, double alpha) {
    cairo_set_source_rgba(cr, color.r(), color.g(), color.b(), alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Limits the radius to half the shorter side so corners cannot overlap: a 20 x 10 box with
    // radius 8 uses 5.
    double r = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, bool preserve) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(pattern, 0, top.r(), top.g(), top.b());
    cairo_pattern_add_color_stop_rgb(pattern, 1, bottom.r(), bottom.g(), bottom.b());
    cairo_set_source(cr, pattern);
    if (preserve) cairo_fill_preserve(cr); else cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases just the local one.
    cairo_pattern_destroy(pattern);
}

CanvasPtr framedPlate(int w, int h, double inset, double radius, double lineWidth, Rgb top, Rgb bottom, Rgb rim) {
    CanvasPtr c = makeCanvas(w, h);
    cairo_t* cr = c->cr();
    // The outline is centred on this path, so `inset` needs to be at least lineWidth / 2 or the
    // rim is cut at the picture's edge.
    roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius);
    fillVertical(cr, 0, h, top, bottom, true);
    cairo_set_line_width(cr, lineWidth);
    setColor(cr, rim);
    cairo_stroke(cr);
    return c;
}

}  // namespace content
