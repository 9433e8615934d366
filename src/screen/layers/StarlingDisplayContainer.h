#pragma once

#include <memory>
#include <string>

#include "screen/layers/IDisplayContainer.h"
#include "display/DisplayObjectContainer.h"

namespace game {

// A container of the GPU display list.
class StarlingDisplayContainer : public IDisplayContainer {
public:
    explicit StarlingDisplayContainer(std::shared_ptr<display::DisplayObjectContainer> container);

    // An empty sprite, named when a name is given, appended to `parent`.
    static std::shared_ptr<display::Sprite> createSprite(display::DisplayObjectContainer& parent,
                                                         const std::string& name = {});

    void addContent(const DisplayNode& object, bool toBottom = false) override;
    void removeContent(const DisplayNode& object) override;
    void moveContentToTop(const DisplayNode& object) override;

    const std::shared_ptr<display::DisplayObjectContainer>& container() const { return container_; }

private:
    std::shared_ptr<display::DisplayObjectContainer> container_;
};

}  // namespace game
