#pragma once

#include <functional>
#include <memory>

#include "screen/layers/StarlingLayer.h"
#include "display/Stage.h"
#include "gesture/DisplayGestures.h"
#include "gesture/GestureManager.h"
#include "runtime/Juggler.h"

namespace display {
class DisplayHost;
}

namespace game {

// Starts the GPU display list on the application's stage and reports when it
// can draw: "LayerManagerNotifications_rootCreated" is posted once, after the
// engine has both its root and its GPU context, in whichever order they come.
// A GPU context made a second time (a lost one restored) ends the application.
//
// Containers asked of `root` before the engine's root exists stand on a
// temporary root and move over with its scale (not its position).
class StarlingService {
public:
    // What the engine is given: its stage, the juggler it runs its frames on,
    // and, for a window, the host (statistics display, cursor).
    struct Engine {
        std::shared_ptr<display::Stage> stage;
        runtime::Juggler* frameJuggler = nullptr;
        display::DisplayHost* host = nullptr;
        // Whether the engine's root and context exist at once (a real window):
        // then `init` reports both itself.
        bool ready = true;
        // The next-frame call queue: its calls run on the engine's frames.
        std::shared_ptr<runtime::IAnimatable> nextFrameCalls;
    };

    static StarlingService& instance();

    // Starts the engine: root, statistics in debug builds, the next-frame call
    // queue and the clip runners on its juggler, the gesture recognizer over
    // the stage, the shared animator on the stage. Called once.
    void init(const Engine& engine);

    // The engine's events.
    void onRootCreated();
    void onContextCreated();

    void setStageSize(double width, double height);
    void setViewPort(double width, double height);

    // The engine's root, or the temporary root until the engine made it.
    display::DisplayObjectContainer& root();
    std::shared_ptr<display::DisplayObjectContainer> sharedRoot();
    // The engine's juggler (the display list's): clip runners, particles, next-frame calls.
    const std::shared_ptr<runtime::Juggler>& juggler() const { return juggler_; }
    display::Stage* stage() const { return engine_.stage.get(); }
    gesture::GestureManager& gestures() { return gestures_; }
    bool rootCreated() const { return counter_ >= 4; }

    // Tells the device to stay awake (each context creation does it first).
    static inline std::function<void()> keepAwake;
    // Ends the application (a second GPU context).
    static inline std::function<void()> exitApplication;

    // Forgets everything (tests).
    void reset();

private:
    void count();

    Engine engine_;
    std::shared_ptr<runtime::Juggler> juggler_;
    std::shared_ptr<StarlingLayer> root_;
    std::shared_ptr<StarlingLayer> temporaryRoot_;
    gesture::GestureManager gestures_;
    std::unique_ptr<gesture::DisplayTouchInput> touchInput_;
    int counter_ = 1;
    int contexts_ = 0;
    int events_ = 0;
    bool inited_ = false;
};

}  // namespace game
