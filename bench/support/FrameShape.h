#pragma once

// What a frame of the display tree draws, read off the tree: every mesh's stage
// rectangle, and the runs of one texture and blend mode in drawing order (the
// fewest draws any batching of that frame could make).
#include <array>
#include <vector>

#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/TextField.h"

namespace bench {

struct FrameShape {
    std::vector<display::Rectangle> quads;
    // Each mesh's own rectangle, its four corners where the stage shows them
    // (top-left, top-right, bottom-left, bottom-right): a turned card covers
    // what it covers on screen, not its axis-aligned box.
    std::vector<std::array<display::Point, 4>> corners;
    int runs = 0;
    const void* lastTexture = nullptr;
    display::BlendMode lastBlend = display::BlendMode::Auto;
    bool any = false;
    display::TextureHandle firstTexture = 0;

    void visit(display::DisplayObject& object, display::BlendMode inherited) {
        if (!object.hasVisibleArea()) return;
        const display::BlendMode blend = object.blendMode() == display::BlendMode::Auto ? inherited : object.blendMode();
        const void* texture = nullptr;
        bool draws = false;
        if (auto* mesh = dynamic_cast<display::Mesh*>(&object)) {
            texture = mesh->texture() ? static_cast<const void*>(mesh->texture()->root()) : nullptr;
            quads.push_back(object.getBounds(object.stage()));
            const display::Rectangle own = object.getBounds(&object);
            const display::Matrix toStage = object.getTransformationMatrix(object.stage());
            corners.push_back({toStage.transformPoint(own.x, own.y), toStage.transformPoint(own.x + own.width, own.y),
                               toStage.transformPoint(own.x, own.y + own.height),
                               toStage.transformPoint(own.x + own.width, own.y + own.height)});
            if (!firstTexture && mesh->texture()) firstTexture = mesh->texture()->root()->currentHandle();
            draws = true;
        } else if (auto* text = dynamic_cast<display::TextField*>(&object)) {
            texture = text->font().get();
            draws = !text->text().empty();
        }
        if (draws) {
            if (!any || texture != lastTexture || blend != lastBlend) ++runs;
            any = true;
            lastTexture = texture;
            lastBlend = blend;
        }
        if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&object))
            for (const auto& child : container->children()) visit(*child, blend);
    }
};

}  // namespace bench
