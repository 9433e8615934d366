#pragma once

namespace mvc {

// A view that mediators can be paired with. A display tree's view classes take
// part by also deriving from this; the mediator map finds the mapped ones by
// their class (a view of a subclass matches too).
class IView {
public:
    virtual ~IView() = default;
};

}  // namespace mvc
