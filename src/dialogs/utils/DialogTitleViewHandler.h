#pragma once

#include <memory>
#include <optional>
#include <string>

#include "anim/MovieClip.h"
#include "core/destroyer/IDestroyable.h"

namespace game {

// A dialog's title: the text field `label` between two ornaments,
// `decore_left` (drawn mirrored) and `decore_right`, each 45 units off the
// text's ends and centred on the field's height. An ornament that would stand
// beyond half of `restrictWidth` from the title's centre is hidden.
class DialogTitleViewHandler : public IDestroyable {
public:
    static constexpr double ORNAMENT_GAP = 45;
    static constexpr double DEFAULT_RESTRICT_WIDTH = 760;

    explicit DialogTitleViewHandler(anim::MovieClip* title);

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    anim::MovieClip* view() const { return title_.get(); }
    void destroy() override { title_.reset(); }

    // None: both ornaments always show.
    std::optional<double> restrictWidth = DEFAULT_RESTRICT_WIDTH;

private:
    std::shared_ptr<anim::MovieClip> title_;
    std::string text_;
};

}  // namespace game
