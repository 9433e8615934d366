/*
 * Turns drawing calls into triangles, held in two lists: one for fills, one for lines. Calls
 * extend an open path or add a whole outline; strokes become quads when the path or outline ends,
 * while fill outlines wait in fillContours_ until flushFill() triangulates them in the current
 * fill colour. vertices() joins both lists, fills first, into a cache marked stale by
 * mergedDirty_, and indices(), bounds(), hitTest() and render() all work from that cache. A colour
 * or style must therefore be set before the drawing it applies to.
 */
#include "vector/Graphics.h"

#include <algorithm>
#include <cmath>

#include "display/Painter.h"

namespace vector {

using display::MeshVertex;
using display::Point;

namespace {
constexpr float kPi = 3.14159265358979323846f;

// Twice the signed area of the triangle o, a, b. For (0,0), (1,0), (0,1) it is 1; swapping the
// last two gives -1, and three points on a line give 0.
float cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The point is outside only when it lies on different sides of different edges. A zero counts for
// neither side, so points on an edge are inside, and the triangle's winding does not matter.
bool inTriangle(const Point& p, const Point& a, const Point& b, const Point& c) {
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Larger curves get more segments, within limits: a radius of 4 gives 8, 20 gives 15 and 100 gives
// 64.
int segmentsFor(float radius) { return std::clamp(static_cast<int>(radius * 0.75f), 8, 64); }
}  // namespace

// Assigning a fresh object also resets the fill, the line style and the pen, not just the
// triangles.
void Graphics::clear() {
    *this = Graphics();
}

void Graphics::beginFill(uint32_t rgb, float alpha) {
    // Outlines gathered so far must be triangulated before the colour changes, or they would take
    // the new one.
    flushFill();
    filling_ = true;
    fillColor_ = rgb & 0xFFFFFF;
    fillAlpha_ = std::clamp(alpha, 0.f, 1.f);
}

void Graphics::endFill() {
    // Comes before filling_ is cleared, because flushFill() adds the open path to the fill only
    // while that flag is set.
    flushFill();
    filling_ = false;
}

void Graphics::lineStyle(float thickness, uint32_t rgb, float alpha) {
    if (!path_.empty() && path_.size() > 1) stroke(path_, false);
    if (!path_.empty()) path_ = {path_.back()};
    // Infinite thicknesses turn lines off as well. A finite one is at least 0.5, so a thickness of
    // 0 still gives a thin line.
    lining_ = std::isfinite(thickness);
    lineWidth_ = std::max(thickness, 0.5f);
    lineColor_ = rgb & 0xFFFFFF;
    lineAlpha_ = std::clamp(alpha, 0.f, 1.f);
}

void Graphics::moveTo(float x, float y) {
    if (path_.size() > 1) {
        if (filling_) fillContours_.push_back({path_, true});
        if (lining_) stroke(path_, false);
    }
    path_ = {Point(x, y)};
    pen_ = Point(x, y);
}

void Graphics::lineTo(float x, float y) {
    // The path is empty at the start and after a whole shape; drawing then resumes from pen_,
    // which shape calls do not move.
    if (path_.empty()) path_.push_back(pen_);
    path_.emplace_back(x, y);
    pen_ = Point(x, y);
}

void Graphics::curveTo(float cx, float cy, float x, float y) {
    if (path_.empty()) path_.push_back(pen_);
    const Point p0 = path_.back();
    // The two control legs are never shorter than the curve, so their sum serves as a cheap length
    // estimate. At about one step per 4 units, legs totalling 60 give 15 steps.
    const float length = std::hypot(cx - p0.x, cy - p0.y) + std::hypot(x - cx, y - cy);
    const int steps = std::clamp(static_cast<int>(length / 4), 4, 32);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps, u = 1 - t;
        path_.emplace_back(u * u * p0.x + 2 * u * t * cx + t * t * x, u * u * p0.y + 2 * u * t * cy + t * t * y);
    }
    pen_ = Point(x, y);
}

void Graphics::addContour(std::vector<Point> points) {
    // A shape drawn in one call ends any open path.
    if (path_.size() > 1) {
        if (filling_) fillContours_.push_back({path_, true});
        if (lining_) stroke(path_, false);
    }
    path_.clear();
    // The fill waits for the next flush, but the stroke is made at once because it uses the line
    // style in force now.
    if (filling_) fillContours_.push_back({points, true});
    if (lining_) stroke(points, true);
    mergedDirty_ = true;
}

void Graphics::drawRect(float x, float y, float w, float h) {
    addContour({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

void Graphics::drawRoundRect(float x, float y, float w, float h, float ew, float eh) {
    // An omitted height arrives as NaN and takes the width, giving circular corners.
    if (!std::isfinite(eh)) eh = ew;
    const float rx = std::clamp(ew / 2, 0.f, w / 2), ry = std::clamp(eh / 2, 0.f, h / 2);
    if (rx <= 0 || ry <= 0) {
        drawRect(x, y, w, h);
        return;
    }
    // Steps in each quarter turn: a radius of 20 gives 15 / 4 + 2 = 5, so 6 points a corner and 24
    // in all.
    const int n = segmentsFor(std::max(rx, ry)) / 4 + 2;
    std::vector<Point> pts;
    const Point centres[4] = {{x + w - rx, y + ry}, {x + w - rx, y + h - ry}, {x + rx, y + h - ry}, {x + rx, y + ry}};
    for (int corner = 0; corner < 4; ++corner) {
        // Corners run top right, bottom right, bottom left, top left with y pointing down. Each
        // arc ends where a straight side begins, so joining consecutive points draws the sides
        // too.
        const float start = -kPi / 2 + corner * kPi / 2;
        for (int i = 0; i <= n; ++i) {
            const float a = start + (kPi / 2) * i / n;
            pts.emplace_back(centres[corner].x + rx * std::cos(a), centres[corner].y + ry * std::sin(a));
        }
    }
    addContour(std::move(pts));
}

void Graphics::drawCircle(float x, float y, float r) { drawEllipse(x - r, y - r, 2 * r, 2 * r); }

void Graphics::drawEllipse(float x, float y, float w, float h) {
    const float rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
    const int n = segmentsFor(std::max(std::fabs(rx), std::fabs(ry)));
    std::vector<Point> pts;
    // Stops short of the full turn, since the contour is closed by joining its last point to its
    // first.
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * i / n;
        pts.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
    }
    addContour(std::move(pts));
}

void Graphics::flushFill() {
    if (path_.size() > 1) {
        if (filling_) fillContours_.push_back({path_, true});
        if (lining_) stroke(path_, false);
        // Keeping the last point lets drawing continue from there without filling or stroking the
        // finished part twice.
        path_ = {path_.back()};
    }
    for (const Contour& c : fillContours_) fillPolygon(c.points, fillColor_, fillAlpha_);
    fillContours_.clear();
    mergedDirty_ = true;
}

void Graphics::addTriangle(const Point& a, const Point& b, const Point& c, uint32_t rgb, float alpha) {
    // Indices are 16 bits wide, so a triangle that would take the list past 65535 vertices is
    // dropped whole.
    if (vertices_.size() + 3 > 65535) return;
    const auto base = static_cast<uint16_t>(vertices_.size());
    for (const Point& p : {a, b, c}) {
        MeshVertex v;
        v.x = p.x;
        v.y = p.y;
        v.color = rgb;
        v.alpha = alpha;
        vertices_.push_back(v);
    }
    indices_.insert(indices_.end(), {base, uint16_t(base + 1), uint16_t(base + 2)});
}

// Drops repeated points, gives the outline a fixed winding, then cuts off one corner triangle at a
// time. An outline of n distinct corners yields n - 2 triangles, so a square gives two.
void Graphics::fillPolygon(const std::vector<Point>& input, uint32_t rgb, float alpha) {
    std::vector<Point> pts;
    for (const Point& p : input)
        if (pts.empty() || std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-4f) pts.push_back(p);
    if (pts.size() > 1 && std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y) < 1e-4f)
        pts.pop_back();
    if (pts.size() < 3) return;
    float area = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area. Making it positive means that a positive cross() below
    // marks a convex corner; without this, outlines wound the other way would offer no ears.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    // Ear clipping.
    std::vector<std::size_t> idx(pts.size());
    for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::size_t guard = 0;
    while (idx.size() > 3 && guard < pts.size() * pts.size()) {
        ++guard;
        bool clipped = false;
        for (std::size_t i = 0; i < idx.size(); ++i) {
            // The neighbours wrap around, so the first and last remaining corners are treated like
            // the others.
            const std::size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i], in = idx[(i + 1) % idx.size()];
            const Point &a = pts[ip], &b = pts[ic], &c = pts[in];
            if (cross(a, b, c) <= 0) continue;  // reflex or flat
            bool inside = false;
            // An ear may be cut only if no other remaining corner lies in it or on its edge;
            // otherwise the triangle could cover ground outside the outline.
            for (std::size_t k : idx)
                if (k != ip && k != ic && k != in && inTriangle(pts[k], a, b, c)) {
                    inside = true;
                    break;
                }
            if (inside) continue;
            addTriangle(a, b, c, rgb, alpha);
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: fill what is left as a fan
    }
    // After a complete clipping three corners remain, and this adds the last triangle.
    for (std::size_t i = 1; i + 1 < idx.size(); ++i) addTriangle(pts[idx[0]], pts[idx[i]], pts[idx[i + 1]], rgb, alpha);
}

void Graphics::stroke(const std::vector<Point>& pts, bool closed) {
    const std::size_t n = pts.size();
    if (n < 2) return;
    const float half = lineWidth_ / 2;
    auto quad = [&](const Point& a, const Point& b) {
        const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len <= 0 || lineVertices_.size() + 4 > 65535) return;
        // Extended by half the width at both ends so corners close.
        const float ux = dx / len * half, uy = dy / len * half;
        // The normal is the direction turned a quarter, also half a width long. A line of width 4
        // from (0,0) to (10,0) becomes a rectangle from (-2,-2) to (12,2).
        const float nx = -uy, ny = ux;
        const Point corners[4] = {{a.x - ux + nx, a.y - uy + ny}, {b.x + ux + nx, b.y + uy + ny},
                                  {a.x - ux - nx, a.y - uy - ny}, {b.x + ux - nx, b.y + uy - ny}};
        const auto base = static_cast<uint16_t>(lineVertices_.size());
        for (const Point& p : corners) {
            MeshVertex v;
            v.x = p.x;
            v.y = p.y;
            v.color = lineColor_;
            v.alpha = lineAlpha_;
            lineVertices_.push_back(v);
        }
        lineIndices_.insert(lineIndices_.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                                 uint16_t(base + 3), uint16_t(base + 2)});
    };
    for (std::size_t i = 0; i + 1 < n; ++i) quad(pts[i], pts[i + 1]);
    if (closed) quad(pts[n - 1], pts[0]);
    mergedDirty_ = true;
}

const std::vector<MeshVertex>& Graphics::vertices() const {
    if (mergedDirty_) {
        mergedDirty_ = false;
        merged_ = vertices_;
        mergedIndices_ = indices_;
        // Pending fills (no endFill yet) are drawn too.
        Graphics copy = *this;
        copy.mergedDirty_ = false;
        if (!copy.fillContours_.empty() || copy.path_.size() > 1) {
            // Flushing the copy lets a const call include the open path while the original path
            // and pending contours stay open for further drawing.
            copy.flushFill();
            merged_ = copy.vertices_;
            mergedIndices_ = copy.indices_;
            const auto base = static_cast<uint16_t>(merged_.size());
            merged_.insert(merged_.end(), copy.lineVertices_.begin(), copy.lineVertices_.end());
            for (uint16_t i : copy.lineIndices_) mergedIndices_.push_back(static_cast<uint16_t>(i + base));
            return merged_;
        }
        const auto base = static_cast<uint16_t>(merged_.size());
        merged_.insert(merged_.end(), lineVertices_.begin(), lineVertices_.end());
        // Line indices count from the start of their own list, so they shift by the number of fill
        // vertices: after 8 of those, index 3 becomes 11.
        for (uint16_t i : lineIndices_) mergedIndices_.push_back(static_cast<uint16_t>(i + base));
    }
    return merged_;
}

const std::vector<uint16_t>& Graphics::indices() const {
    // Called for its side effect of refreshing mergedIndices_ together with the vertices.
    vertices();
    return mergedIndices_;
}

bool Graphics::empty() const { return vertices().empty(); }

// Covers the triangles rather than the path, so the line thickness is included.
display::Rectangle Graphics::bounds() const {
    const auto& v = vertices();
    if (v.empty()) return {};
    float l = v[0].x, t = v[0].y, r = l, b = t;
    for (const auto& p : v) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

bool Graphics::hitTest(float x, float y) const {
    const auto& v = vertices();
    // The cache was refreshed just above, so this call does not rebuild it and v stays valid.
    const auto& idx = indices();
    const Point p(x, y);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        if (inTriangle(p, {v[idx[i]].x, v[idx[i]].y}, {v[idx[i + 1]].x, v[idx[i + 1]].y},
                       {v[idx[i + 2]].x, v[idx[i + 2]].y}))
            return true;
    return false;
}

void Graphics::render(display::Painter& painter) const {
    const auto& v = vertices();
    if (!v.empty()) painter.batchVertices(v, indices(), nullptr, true);
}

}  // namespace vector
