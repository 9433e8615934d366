#include "display/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/Painter.h"

namespace display {

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint16_t> indices, std::shared_ptr<Texture> texture)
    : texture_(std::move(texture)) {
    setGeometry(std::move(vertices), std::move(indices));
}

void Mesh::setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

uint32_t Mesh::color() const {
    const auto& v = vertices();
    return v.empty() ? tint_ : v[0].color;
}

void Mesh::setColor(uint32_t rgb) {
    tint_ = rgb & 0xFFFFFF;
    for (auto& v : vertices_) v.color = tint_;
    rect_.color = tint_;
}

void Mesh::noteRect() const {
    isRect_ = false;
    if (!quadsOnly_ || vertices_.size() != 4) return;
    const MeshVertex* v = vertices_.data();
    for (int i = 1; i < 4; ++i)
        if (v[i].color != v[0].color || v[i].alpha != v[0].alpha) return;
    for (int i = 0; i < 4; ++i)
        if (v[i].x != v[i & 1].x || v[i].y != v[i & 2].y || v[i].u != float(i & 1) || v[i].v != float(i >> 1)) return;
    rect_ = MeshRect{v[0].x, v[0].y, v[3].x, v[3].y, v[0].color, v[0].alpha};
    isRect_ = true;
}

const std::vector<MeshVertex>& Mesh::vertices() const {
    updateGeometry();
    return vertices_;
}

const std::vector<uint16_t>& Mesh::indices() const {
    updateGeometry();
    return indices_;
}

void Mesh::setGeometry(std::vector<MeshVertex> vertices, std::vector<uint16_t> indices) {
    if (vertices.size() > 65535) vertices.resize(65535);
    // Drop triangles that name missing vertices rather than read past the end.
    const std::size_t n = vertices.size();
    std::vector<uint16_t> kept;
    kept.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n)
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    quadsOnly_ = false;
    isRect_ = false;
}

Rectangle Mesh::getBounds(const DisplayObject* targetSpace) const {
    const auto& verts = vertices();
    if (verts.empty()) return DisplayObject::getBounds(targetSpace);
    const Matrix m = getTransformationMatrix(targetSpace);
    float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
    for (const auto& v : verts) {
        const Point p = m.transformPoint(v.x, v.y);
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

DisplayObject* Mesh::hitTest(const Point& p) {
    if (!visible() || !touchable() || isDisposed() || !hitTestMask(p)) return nullptr;
    const auto& v = vertices();
    const auto& idx = indices();
    auto side = [](const MeshVertex& a, const MeshVertex& b, const Point& q) {
        return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    };
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const MeshVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return this;
    }
    return nullptr;
}

void Mesh::render(Painter& painter) {
    if (isRect_ && !geometryDirty_)
        painter.batchRect(rect_, texture_.get(), smoothing_);
    else
        painter.batchMesh(*this);
}

void Mesh::dispose() {
    if (isDisposed()) return;
    texture_.reset();
    isRect_ = false;
    DisplayObject::dispose();
}

// ---------------------------------------------------------------------------

Quad::Quad(float width, float height, uint32_t color) {
    tint_ = color & 0xFFFFFF;
    setSize(width, height);
}

void Quad::setSize(float width, float height) {
    quadWidth_ = width;
    quadHeight_ = height;
    const float alpha0 = vertices_.size() == 4 ? vertices_[0].alpha : 1;
    std::vector<MeshVertex> v(4);
    const float xs[4] = {0, width, 0, width}, ys[4] = {0, 0, height, height};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].u = i & 1 ? 1.f : 0.f;
        v[i].v = i & 2 ? 1.f : 0.f;
        v[i].color = vertices_.size() == 4 ? vertices_[i].color : tint_;
        v[i].alpha = vertices_.size() == 4 ? vertices_[i].alpha : alpha0;
    }
    vertices_ = std::move(v);
    indices_ = {0, 1, 2, 1, 3, 2};
    quadsOnly_ = true;
    noteRect();
}

void Quad::setVertexColor(int corner, uint32_t rgb) {
    if (corner < 0 || corner >= static_cast<int>(vertices_.size())) return;
    vertices_[corner].color = rgb & 0xFFFFFF;
    if (!geometryDirty_) noteRect();
}

uint32_t Quad::vertexColor(int corner) const {
    return corner >= 0 && corner < static_cast<int>(vertices_.size()) ? vertices_[corner].color : 0;
}

void Quad::setVertexAlpha(int corner, float alpha) {
    if (corner < 0 || corner >= static_cast<int>(vertices_.size())) return;
    vertices_[corner].alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (!geometryDirty_) noteRect();
}

DisplayObject* Quad::hitTest(const Point& p) {
    if (!visible() || !touchable() || isDisposed() || !hitTestMask(p)) return nullptr;
    return getBounds(this).contains(p) ? this : nullptr;
}

// ---------------------------------------------------------------------------

Image::Image(std::shared_ptr<Texture> texture) {
    geometryDirty_ = true;
    setTexture(std::move(texture));
}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    imageWidth_ = texture_ ? texture_->width() : 0;
    imageHeight_ = texture_ ? texture_->height() : 0;
    geometryDirty_ = true;
}

void Image::setColor(uint32_t rgb) {
    Mesh::setColor(rgb);
    geometryDirty_ = true;
}

void Image::setScale9Grid(std::optional<Rectangle> grid) {
    scale9Grid_ = grid;
    geometryDirty_ = true;
}

void Image::setTileGrid(std::optional<Rectangle> grid) {
    tileGrid_ = grid;
    geometryDirty_ = true;
}

void Image::setSize(float width, float height) {
    if (scale9Grid_ || tileGrid_) {
        imageWidth_ = width;
        imageHeight_ = height;
        geometryDirty_ = true;
    } else if (texture_ && texture_->width() > 0 && texture_->height() > 0) {
        setScaleX(width / texture_->width());
        setScaleY(height / texture_->height());
    }
}

Rectangle Image::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(Rectangle(0, 0, imageWidth_, imageHeight_));
}

DisplayObject* Image::hitTest(const Point& p) {
    if (!visible() || !touchable() || isDisposed() || !hitTestMask(p)) return nullptr;
    return Rectangle(0, 0, imageWidth_, imageHeight_).contains(p) ? this : nullptr;
}

void Image::updateGeometry() const {
    if (scale9Grid_ && (builtScaleX_ != scaleX() || builtScaleY_ != scaleY())) geometryDirty_ = true;
    if (!geometryDirty_) return;
    geometryDirty_ = false;
    builtScaleX_ = scaleX();
    builtScaleY_ = scaleY();
    vertices_.clear();
    indices_.clear();
    quadsOnly_ = true;
    isRect_ = false;
    if (!texture_) return;

    auto addQuad = [this](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        if (vertices_.size() + 4 > 65535) return;
        const auto base = static_cast<uint16_t>(vertices_.size());
        const float xs[2] = {x0, x1}, ys[2] = {y0, y1}, us[2] = {u0, u1}, vs[2] = {v0, v1};
        for (int i = 0; i < 4; ++i) {
            MeshVertex v;
            v.x = xs[i & 1];
            v.y = ys[i >> 1];
            v.u = us[i & 1];
            v.v = vs[i >> 1];
            v.color = tint_;
            vertices_.push_back(v);
        }
        indices_.insert(indices_.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                         uint16_t(base + 3), uint16_t(base + 2)});
    };

    const float tw = texture_->regionWidth(), th = texture_->regionHeight();
    if (tw <= 0 || th <= 0) return;
    float fx = 0, fy = 0;
    if (texture_->frame()) {
        fx = -texture_->frame()->x;
        fy = -texture_->frame()->y;
    }

    if (scale9Grid_) {
        const Rectangle& g = *scale9Grid_;
        // Corner sizes in texture points, kept on screen by undoing the own scale.
        const float sx = std::fabs(scaleX()) > 0 ? std::fabs(scaleX()) : 1;
        const float sy = std::fabs(scaleY()) > 0 ? std::fabs(scaleY()) : 1;
        float left = g.x / sx, right = (tw - g.right()) / sx;
        float top = g.y / sy, bottom = (th - g.bottom()) / sy;
        const float W = imageWidth_, H = imageHeight_;
        if (left + right > W && left + right > 0) {
            const float k = W / (left + right);
            left *= k;
            right *= k;
        }
        if (top + bottom > H && top + bottom > 0) {
            const float k = H / (top + bottom);
            top *= k;
            bottom *= k;
        }
        const float xs[4] = {0, left, W - right, W}, ys[4] = {0, top, H - bottom, H};
        const float us[4] = {0, g.x / tw, g.right() / tw, 1}, vs[4] = {0, g.y / th, g.bottom() / th, 1};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (xs[c + 1] > xs[c] && ys[r + 1] > ys[r])
                    addQuad(xs[c], ys[r], xs[c + 1], ys[r + 1], us[c], vs[r], us[c + 1], vs[r + 1]);
        return;
    }
    if (tileGrid_ && tileGrid_->width > 0 && tileGrid_->height > 0) {
        const Rectangle& g = *tileGrid_;
        const float W = imageWidth_, H = imageHeight_;
        float startX = std::fmod(g.x, g.width), startY = std::fmod(g.y, g.height);
        if (startX > 0) startX -= g.width;
        if (startY > 0) startY -= g.height;
        for (float y = startY; y < H; y += g.height)
            for (float x = startX; x < W; x += g.width) {
                const float x0 = std::max(x, 0.0f), y0 = std::max(y, 0.0f);
                const float x1 = std::min(x + g.width, W), y1 = std::min(y + g.height, H);
                if (x1 <= x0 || y1 <= y0) continue;
                addQuad(x0, y0, x1, y1, (x0 - x) / g.width, (y0 - y) / g.height, (x1 - x) / g.width,
                        (y1 - y) / g.height);
            }
        return;
    }
    addQuad(fx, fy, fx + tw, fy + th, 0, 0, 1, 1);
    noteRect();
}

}  // namespace display
