#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/destroyer/Destroyer.h"
#include "core/destroyer/IDestroyable.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

// One entry of a help page: a named clip whose height follows the text of one
// of its fields (`measureHeight`), never below `minHeight`, and whose width is
// its layout width when one is set. The pictures it shows go with it.
class HelpDialogPageItem : public SMovieClip, public IDestroyable {
public:
    explicit HelpDialogPageItem(const std::string& clipName);

    // The text field whose text decides the height (empty: the clip's own height).
    std::string measureHeight;
    double minHeight = 0;
    // Stands in for the clip's own width when set.
    std::optional<double> layoutWidth;

    double itemWidth() const;
    double itemHeight();
    // Grows the boxes of the title and of the field that decides the height
    // down to the lines their texts wrap to, so that each text lies inside its
    // box (the art draws each box one line high). A field keeps its width and place.
    void growFieldsToTheirTexts();
    // A picture destroyed with the item (a missing one is ignored).
    void addDestroyable(const std::shared_ptr<IDestroyable>& child);
    void destroy() override;

private:
    Destroyer destroyer_;
    bool destroyed_ = false;
};

}  // namespace game
