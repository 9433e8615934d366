#pragma once

// What a frame of the display tree draws, read off the tree: every mesh's stage
// rectangle, and the runs of one texture and blend mode in drawing order (the
// fewest draws any batching of that frame could make).
#include <vector>

#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/TextField.h"

namespace bench {

struct FrameShape {
    std::vector<display::Rectangle> quads;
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
