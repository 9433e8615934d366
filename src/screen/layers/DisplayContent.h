#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "screen/layers/IDisplayContent.h"

namespace game {

// Plain display objects offered as one content, in the order given; how a
// caller puts loose objects on the overlay. Empty, it throws
// std::invalid_argument "DisplayContent is empty".
class DisplayContent : public IDisplayContent {
public:
    explicit DisplayContent(std::vector<DisplayNode> objects);
    DisplayContent(std::initializer_list<std::shared_ptr<display::DisplayObject>> objects);

    std::vector<DisplayNode> contentList() override { return objects_; }

private:
    std::vector<DisplayNode> objects_;
};

}  // namespace game
