#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tween/Ease.h"

namespace tween {

using TargetKey = const void*;

// The state of one tween or delayed call, shared by its manager (which owns it)
// and its handles (which only observe it). Internal to the tween library.
struct TweenCore {
    struct Property {
        std::string name;
        std::function<double()> get;
        std::function<void(double)> set;
        double start = 0;
        double end = 0;
        bool hasStart = false;  // an explicit start, or the value read when the tween began
    };

    TargetKey target = nullptr;
    std::weak_ptr<void> guard;
    bool guarded = false;

    double duration = 0;
    double delay = 0;
    int repeat = 0;  // extra cycles; -1 repeats without end
    bool yoyo = false;
    bool useFrames = false;
    Ease ease;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::vector<Property> properties;

    double elapsed = 0;  // seconds, or frames in frame-counted mode, since the tween was made
    bool started = false;
    bool alive = true;

    // False once the tween is killed, finished or its tied target is gone.
    bool live() const { return alive && !(guarded && guard.expired()); }
};

}  // namespace tween
