#pragma once

#include <memory>
#include <string>

#include "screen/layers/IDisplayContainer.h"
#include "vector/DisplayObject.h"
#include "vector/Sprite.h"

namespace game {

// A container of the classic vector display list.
class FlashDisplayContainer : public IDisplayContainer {
public:
    explicit FlashDisplayContainer(std::shared_ptr<vector::DisplayObjectContainer> container);

    // An empty sprite, named when a name is given, appended to `parent`.
    static std::shared_ptr<vector::Sprite> createSprite(vector::DisplayObjectContainer& parent,
                                                        const std::string& name = {});

    void addContent(const DisplayNode& object, bool toBottom = false) override;
    void removeContent(const DisplayNode& object) override;
    void moveContentToTop(const DisplayNode& object) override;

    const std::shared_ptr<vector::DisplayObjectContainer>& container() const { return container_; }

private:
    std::shared_ptr<vector::DisplayObjectContainer> container_;
};

}  // namespace game
