#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "display/Mesh.h"
#include "display/Rectangle.h"

namespace display {
class Painter;
}

namespace vector {

// Drawing commands of a shape or sprite, tessellated into coloured triangles.
// Fills are closed outlines filled as simple polygons (holes are not cut); lines
// are strokes of the given thickness along every segment drawn while a line style is set.
class Graphics {
public:
    void clear();
    void beginFill(uint32_t rgb, float alpha = 1);
    void endFill();
    // A thickness that is not a number turns lines off.
    void lineStyle(float thickness = std::numeric_limits<float>::quiet_NaN(), uint32_t rgb = 0, float alpha = 1);
    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void curveTo(float controlX, float controlY, float x, float y);
    void drawRect(float x, float y, float width, float height);
    // Corners of `ellipseWidth` × `ellipseHeight` (height defaults to the width).
    void drawRoundRect(float x, float y, float width, float height, float ellipseWidth,
                       float ellipseHeight = std::numeric_limits<float>::quiet_NaN());
    void drawCircle(float x, float y, float radius);
    // The ellipse inside the rectangle.
    void drawEllipse(float x, float y, float width, float height);

    bool empty() const;
    display::Rectangle bounds() const;
    bool hitTest(float x, float y) const;
    void render(display::Painter& painter) const;
    const std::vector<display::MeshVertex>& vertices() const;
    const std::vector<uint16_t>& indices() const;

private:
    struct Contour {
        std::vector<display::Point> points;
        bool closed = false;
    };
    void flushFill();
    void addContour(std::vector<display::Point> points);
    void stroke(const std::vector<display::Point>& points, bool closed);
    void fillPolygon(const std::vector<display::Point>& points, uint32_t rgb, float alpha);
    void addTriangle(const display::Point& a, const display::Point& b, const display::Point& c, uint32_t rgb,
                     float alpha);

    bool filling_ = false;
    uint32_t fillColor_ = 0;
    float fillAlpha_ = 1;
    bool lining_ = false;
    float lineWidth_ = 1;
    uint32_t lineColor_ = 0;
    float lineAlpha_ = 1;
    std::vector<Contour> fillContours_;
    std::vector<display::Point> path_;  // the open path being drawn with moveTo/lineTo
    display::Point pen_;
    std::vector<display::MeshVertex> vertices_;
    std::vector<uint16_t> indices_;
    // Lines are drawn above fills of the same shape, as they were given.
    std::vector<display::MeshVertex> lineVertices_;
    std::vector<uint16_t> lineIndices_;
    mutable std::vector<display::MeshVertex> merged_;
    mutable std::vector<uint16_t> mergedIndices_;
    mutable bool mergedDirty_ = true;
};

}  // namespace vector
