/*
 * Lets the localisation walk and change a vector display tree through a neutral node interface.
 * Each node looks at its object by dynamic casts, so a call that doesn't fit the object's type, or
 * a node around null, gives an empty list or does nothing. Child nodes are made on request and
 * owned by the node that was asked.
 */
#include "graphics/vector/VectorDisplayNode.h"

#include <stdexcept>

#include "vector/MovieClip.h"
#include "vector/SimpleButton.h"
#include "vector/TextField.h"

namespace game {

IClassicDisplayNode::Kind VectorDisplayNode::kind() const {
    if (dynamic_cast<vector::SimpleButton*>(object_)) return Kind::SimpleButton;
    if (dynamic_cast<vector::DisplayObjectContainer*>(object_)) return Kind::Container;
    if (dynamic_cast<vector::TextField*>(object_)) return Kind::TextField;
    return Kind::Other;
}

std::vector<IClassicDisplayNode*> VectorDisplayNode::wrap(const std::vector<vector::DisplayObject*>& objects) {
    std::vector<IClassicDisplayNode*> out;
    for (vector::DisplayObject* o : objects) {
        // The unique_ptr keeps each wrapper's address fixed while nodes_ grows. The returned
        // pointers last as long as this node, and a repeated call adds new wrappers without
        // touching earlier ones.
        nodes_.push_back(std::make_unique<VectorDisplayNode>(o));
        out.push_back(nodes_.back().get());
    }
    return out;
}

std::vector<IClassicDisplayNode*> VectorDisplayNode::buttonStates() {
    auto* b = dynamic_cast<vector::SimpleButton*>(object_);
    if (!b) return {};
    std::vector<vector::DisplayObject*> states;
    // States that are not set are left out, so a position in the result doesn't tell which state
    // it is.
    for (const auto* s : {&b->upState(), &b->downState(), &b->overState(), &b->hitTestState()})
        if (*s) states.push_back(s->get());
    return wrap(states);
}

std::vector<IClassicDisplayNode*> VectorDisplayNode::children() {
    auto* c = dynamic_cast<vector::DisplayObjectContainer*>(object_);
    if (!c) return {};
    std::vector<vector::DisplayObject*> list;
    for (const auto& child : c->children()) list.push_back(child.get());
    return wrap(list);
}

bool VectorDisplayNode::isTimelineClip() const { return dynamic_cast<vector::MovieClip*>(object_) != nullptr; }

void VectorDisplayNode::gotoAndStop(const std::string& label) {
    auto* mc = dynamic_cast<vector::MovieClip*>(object_);
    if (!mc) return;
    try {
        mc->gotoAndStop(label);
    } catch (const std::invalid_argument&) {
    }
}

void VectorDisplayNode::setText(const std::string& text) {
    if (auto* tf = dynamic_cast<vector::TextField*>(object_)) tf->setText(text);
}

}  // namespace game
