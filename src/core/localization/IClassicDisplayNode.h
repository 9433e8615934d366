#pragma once

#include <string>
#include <vector>

namespace game {

// An object of the classic display list as automatic translation sees it; the
// vector display list's objects are adapted to it.
class IClassicDisplayNode {
public:
    enum class Kind { SimpleButton, Container, TextField, Other };

    virtual ~IClassicDisplayNode() = default;
    virtual Kind kind() const = 0;
    virtual std::string instanceName() const = 0;
    // A simple button's up, down, over and hit-test states, in this order (null when absent).
    virtual std::vector<IClassicDisplayNode*> buttonStates() { return {}; }
    // A container's children, in child order.
    virtual std::vector<IClassicDisplayNode*> children() { return {}; }
    // A container that is a timeline clip can go to a labelled frame.
    virtual bool isTimelineClip() const { return false; }
    virtual void gotoAndStop(const std::string& label) {}
    // A text field's text.
    virtual void setText(const std::string& text) {}
};

}  // namespace game
