#pragma once

#include "gesture/GestureManager.h"

namespace vector {
class Stage;
}

namespace gesture {

// The classic vector tree as a tree the recognizer can hit-test. It lies
// above the GPU tree: register it with a higher priority. A point where the
// vector tree shows nothing answers null, so the GPU tree is asked next.
class VectorTreeHitTester : public IHitTester {
public:
    explicit VectorTreeHitTester(vector::Stage& stage) : stage_(stage) {}
    Target hitTest(double stageX, double stageY) override;
    Target parentOf(Target object) override;

private:
    vector::Stage& stage_;
};

}  // namespace gesture
