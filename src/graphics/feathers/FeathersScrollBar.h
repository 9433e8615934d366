#pragma once

#include <memory>
#include <string>
#include <variant>

#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "ui/ScrollBar.h"

namespace game {

// What a thumb or track is copied from: a timeline name, a clip or an image.
using SkinPrototype = std::variant<std::monostate, std::string, std::shared_ptr<anim::MovieClip>,
                                   std::shared_ptr<anim::ClipImage>>;

// A fresh copy of a prototype, or null.
std::shared_ptr<display::DisplayObject> copyPrototype(const SkinPrototype& prototype);

// A scroll bar whose thumb and track are buttons on copies of parts of a
// dialog's clip. The thumb keeps its own size and travels between the paddings.
class FeathersScrollBar : public ui::ScrollBar {
public:
    FeathersScrollBar(SkinPrototype thumbPrototype, SkinPrototype trackPrototype);
    void dispose() override;

    // The buttons at the bar's ends; this bar has none.
    float decrementButtonLength() const { return 0; }
    float incrementButtonLength() const { return 0; }

protected:
    void layoutThumb() override;

private:
    SkinPrototype thumbPrototype_, trackPrototype_;
};

}  // namespace game
