#pragma once

#include <memory>
#include <optional>

#include "display/Matrix.h"
#include "display/Texture.h"

namespace display {

class DisplayObject;
class Painter;

// A texture to draw display objects into (snapshots, cached drawings,
// screenshots of a subtree). It lives on the painter's GPU; once the painter is
// gone, drawing into it does nothing.
class RenderTexture : public ConcreteTexture {
public:
    RenderTexture(const std::shared_ptr<Painter>& painter, int width, int height, float scale = 1);
    ~RenderTexture() override;

    // Draws `object` into the texture, with `matrix` in place of its own transformation
    // (none: as its parent sees it), multiplied by `alpha`.
    void draw(DisplayObject& object, std::optional<Matrix> matrix = std::nullopt, float alpha = 1);
    void clear(uint32_t argb = 0);
    // The texture's pixels (empty without a painter).
    Bitmap toBitmap();
    void dispose() override;

    RenderTargetHandle framebuffer() const { return framebuffer_; }
    // Makes sure the GPU side exists; false when it could not be made.
    bool prepare(const std::shared_ptr<RenderBackend>& backend);

private:
    std::weak_ptr<Painter> painter_;
    RenderTargetHandle framebuffer_ = 0;
};

}  // namespace display
