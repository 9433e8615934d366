#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/localization/IClassicDisplayNode.h"
#include "vector/DisplayObject.h"

namespace game {

// A classic vector object as the localisation walks it.
class VectorDisplayNode : public IClassicDisplayNode {
public:
    explicit VectorDisplayNode(vector::DisplayObject* object) : object_(object) {}
    Kind kind() const override;
    std::string instanceName() const override { return object_ ? object_->name() : std::string(); }
    std::vector<IClassicDisplayNode*> buttonStates() override;
    std::vector<IClassicDisplayNode*> children() override;
    bool isTimelineClip() const override;
    // A label the clip lacks leaves it where it is.
    void gotoAndStop(const std::string& label) override;
    void setText(const std::string& text) override;

private:
    std::vector<IClassicDisplayNode*> wrap(const std::vector<vector::DisplayObject*>& objects);
    vector::DisplayObject* object_;
    std::vector<std::unique_ptr<VectorDisplayNode>> nodes_;
};

}  // namespace game
