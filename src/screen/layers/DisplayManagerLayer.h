#pragma once

#include <memory>
#include <vector>

#include "screen/layers/IDisplayContainer.h"
#include "screen/layers/IDisplayContent.h"

namespace game {

// One display layer spanning both trees: every operation goes to each of its
// containers in order, for each object of the content in order. A layer
// without containers accepts every call and shows nothing.
class DisplayManagerLayer {
public:
    // A null container throws std::invalid_argument.
    explicit DisplayManagerLayer(std::vector<std::shared_ptr<IDisplayContainer>> containers = {});

    void add(IDisplayContent& content, bool toBottom = false);
    void remove(IDisplayContent& content);
    void moveToTop(IDisplayContent& content);

    const std::vector<std::shared_ptr<IDisplayContainer>>& containers() const { return containers_; }

private:
    std::vector<std::shared_ptr<IDisplayContainer>> containers_;
};

}  // namespace game
