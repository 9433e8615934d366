#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/DisplayObject.h"
#include "display/Texture.h"

namespace display {

// One vertex of a mesh: position (local), texture coordinates in the texture's
// own [0,1]² (over its stored region), colour 0xRRGGBB and alpha.
struct MeshVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint32_t color = 0xFFFFFF;
    float alpha = 1;
};

// A mesh that is one axis-aligned rectangle of one colour and alpha, its
// texture (if any) spread over it whole: corners (x0, y0) … (x1, y1) in local space.
struct MeshRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t color = 0xFFFFFF;
    float alpha = 1;
};

// Triangles with an optional texture. Indices are 16-bit: a mesh holds at most 65,535 vertices.
class Mesh : public DisplayObject {
public:
    Mesh() = default;
    Mesh(std::vector<MeshVertex> vertices, std::vector<uint16_t> indices, std::shared_ptr<Texture> texture = nullptr);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    virtual void setTexture(std::shared_ptr<Texture> texture);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v) { smoothing_ = v; }
    // The colour of every vertex; reads the first vertex's.
    uint32_t color() const;
    virtual void setColor(uint32_t rgb);

    // The vertices as the mesh will draw them (made first if the mesh builds them itself).
    const std::vector<MeshVertex>& vertices() const;
    const std::vector<uint16_t>& indices() const;
    // Replaces the geometry (pie fills and other custom shapes).
    void setGeometry(std::vector<MeshVertex> vertices, std::vector<uint16_t> indices);
    // Whether the geometry is quads of four vertices, each drawn as the
    // triangles 0 1 2 and 1 3 2, so drawing needs not read the indices.
    bool quadsOnly() const { return quadsOnly_; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Painter& painter) override;
    void dispose() override;

protected:
    // Builds vertices_/indices_ when they depend on other state (images, nine-slices).
    virtual void updateGeometry() const {}
    // Takes rect_ from the vertices when they are one rectangle (see MeshRect),
    // in the order 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right with
    // the texture's corners on them; otherwise drawing reads the vertices.
    void noteRect() const;

    // What drawing reads lies together, right after the display object's own
    // and within its kDrawingBytes: the texture, and for a plain rectangle its
    // corners and colour, so that a frame of many images reads a few adjacent
    // cache lines an image and no separate block of vertices.
    std::shared_ptr<Texture> texture_;
    mutable MeshRect rect_;
    uint32_t tint_ = 0xFFFFFF;
    bool smoothing_ = true;
    // Set by the shapes that only ever build quads; custom geometry clears it.
    mutable bool quadsOnly_ = false;
    // rect_ stands for the vertices (set only by noteRect).
    mutable bool isRect_ = false;
    // The vertices must be built again before they are read.
    mutable bool geometryDirty_ = false;
    mutable std::vector<MeshVertex> vertices_;
    mutable std::vector<uint16_t> indices_;
};

// A rectangle of one colour, or of a colour per corner. Fully transparent quads still hit-test.
class Quad : public Mesh {
public:
    Quad(float width, float height, uint32_t color = 0xFFFFFF);

    // Corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    void setVertexColor(int corner, uint32_t rgb);
    uint32_t vertexColor(int corner) const;
    void setVertexAlpha(int corner, float alpha);
    // Resizes the rectangle itself (not the scale).
    void setSize(float width, float height);
    DisplayObject* hitTest(const Point& localPoint) override;

protected:
    Quad() { quadsOnly_ = true; }
    float quadWidth_ = 0, quadHeight_ = 0;
};

// A texture on a quad. Nine-slice scaling keeps the corners of `scale9Grid`
// (texture points) at their size whatever the image's scale; a tile grid repeats
// the texture across the image in tiles of the grid's size, from the grid's offset.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);

    // Takes the new texture's size.
    void setTexture(std::shared_ptr<Texture> texture) override;
    void setColor(uint32_t rgb) override;
    const std::optional<Rectangle>& scale9Grid() const { return scale9Grid_; }
    void setScale9Grid(std::optional<Rectangle> grid);
    const std::optional<Rectangle>& tileGrid() const { return tileGrid_; }
    void setTileGrid(std::optional<Rectangle> grid);
    // Sets the shown size in points: with a nine-slice or tile grid the geometry
    // grows; otherwise the scale changes.
    void setSize(float width, float height);
    // The image's rectangle (its texture's frame when trimmed).
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;

protected:
    void updateGeometry() const override;

private:
    std::optional<Rectangle> scale9Grid_;
    std::optional<Rectangle> tileGrid_;
    float imageWidth_ = 0, imageHeight_ = 0;
    mutable float builtScaleX_ = 1, builtScaleY_ = 1;
};

}  // namespace display
