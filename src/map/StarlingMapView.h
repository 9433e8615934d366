#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "display/DisplayObjectContainer.h"
#include "display/Mesh.h"
#include "display/Rectangle.h"
#include "runtime/Event.h"
#include "tween/Tween.h"

namespace game {

class MapIslandController;
class ResizeComponent;
class StarlingMapIslandView;
class IntermediateObjectsView;
class StarlingMapView;

// Moves the strip with tweens and carries the device-motion offset.
class MapCamera {
public:
    explicit MapCamera(StarlingMapView* view) : view_(view) {}
    ~MapCamera() { destroy(); }
    void setOnMove(std::function<void()> handler) { moveHandler_ = std::move(handler); }
    // Moves the strip to x in `time` seconds (quadratic ease-out); the callback at the end.
    void moveTo(double x, double time, std::function<void()> callback = {});
    // Stops the running movement where it stands; its callback does not run.
    void stop();
    void parallax(double x, double y);
    double x() const;
    double y() const { return y_ + offsetY_; }
    bool moving() const { return tween_.isAlive(); }
    void destroy();

private:
    StarlingMapView* view_;
    double y_ = 0, offsetX_ = 0, offsetY_ = 0;
    tween::Tween tween_;
    std::function<void()> moveHandler_;
    std::shared_ptr<bool> token_ = std::make_shared<bool>(true);
};

// The strip of island screens: island views side by side one indent apart with
// the decor between neighbours, culled off screen, and touches turned into pan
// offsets for the strip controller. The island the strip stands on is built at
// once and the strip takes input one step later; the other islands are built
// behind it, one a step, its neighbours first. An island a scroll or a pan
// is about to show is built at once, out of turn, so the strip never shows a
// gap where an island belongs.
class StarlingMapView : public display::Sprite {
public:
    static constexpr double BUILD_STEP = 0.02;

    // `mapReadyHandler` runs once the active island is built and shown and the
    // strip follows touches; `allViewsInitedHandler` once every island is built.
    StarlingMapView(std::vector<MapIslandController*> islands, MapIslandController* activeIsland,
                    std::function<void()> viewInitedCallback, std::function<void()> allViewsInitedHandler,
                    std::function<void()> mapReadyHandler = {});
    ~StarlingMapView() override;

    double islandIndent() const { return islandIndent_; }
    double leftBound() const { return leftBound_; }
    double rightBound() const { return rightBound_; }
    double initProgress() const { return numViews_ ? double(viewsBuilt_) / numViews_ : 1; }
    // The strip stands on its island and takes touches (the rest may still be built).
    bool ready() const { return ready_; }
    bool initFinished() const { return initFinished_; }
    // Whether the island at `index` (island number - 1) has its place on the strip.
    bool isBuilt(int index) const { return index >= 0 && index < numViews_ && viewAt_[index] != nullptr; }
    // Builds at once, out of turn, every island from `from` to `to` (indices, either order).
    void buildRange(int from, int to);
    void setOffsetStartHandler(std::function<void()> f) { offsetStart_ = std::move(f); }
    void setOffsetChangedHandler(std::function<void(double)> f) { offsetChanged_ = std::move(f); }
    void setOffsetEndHandler(std::function<void(int)> f) { offsetEnd_ = std::move(f); }
    void setEnable(bool value);
    void pause();
    void play();
    void startScrolling(StarlingMapIslandView* prev, StarlingMapIslandView* target = nullptr);
    void endScrolling(StarlingMapIslandView* prev);
    bool isScrolling() const { return isScrolling_; }
    MapCamera& camera() { return *camera_; }
    double stripX() const;
    void setStripX(double x);
    StarlingMapIslandView* currentIslandView() const { return currentIslandView_; }
    // The islands built so far, in island order.
    const std::vector<StarlingMapIslandView*>& views() const { return views_; }
    const std::shared_ptr<display::Quad>& gestureHandler() const { return gestureHandler_; }
    int panDirection() const { return panDirection_; }
    void dispose() override;

    // Touch steps as the display list reports them (also for tests).
    void touchBegan();
    void touchMoved(double dx);
    void touchEnded();

private:
    void buildView(int index);
    void buildStep();
    void readyStep();
    void finish();
    void scheduleStep(std::function<void()> step);
    int nextToBuild() const;
    int indexOf(const StarlingMapIslandView* view) const;
    void refreshVisibility();
    void onCameraMove();
    void onTouch(runtime::Event& event);
    // The sizes that follow the screen's shape: indent, sea, culling and pan bounds.
    void layout();
    // A resized window: the strip laid out as a map built at the new size is.
    void onResize();
    void placeDecor(IntermediateObjectsView& decor, const StarlingMapIslandView& view) const;

    struct Decor {
        IntermediateObjectsView* view;
        display::Rectangle bounds;
        int island;  // index of the island it follows
    };
    double islandIndent_, leftBound_, rightBound_, visibleLeft_, visibleRight_, screenWidth_;
    std::shared_ptr<display::Quad> gestureHandler_;
    std::shared_ptr<display::Sprite> viewsContainer_;
    std::vector<StarlingMapIslandView*> views_;
    // Per island index: its view once built, else null.
    std::vector<StarlingMapIslandView*> viewAt_;
    // Island indices in the order they are built: the active one, then outwards.
    std::vector<int> buildOrder_;
    std::vector<MapIslandController*> islands_;
    MapIslandController* activeIsland_;
    int numViews_ = 0, viewsBuilt_ = 0;
    bool ready_ = false, initFinished_ = false, isScrolling_ = false, listening_ = false;
    StarlingMapIslandView* currentIslandView_ = nullptr;
    int panDirection_ = 0;
    std::unique_ptr<MapCamera> camera_;
    std::unique_ptr<ResizeComponent> resize_;
    std::vector<Decor> decor_;
    std::function<void()> offsetStart_;
    std::function<void(double)> offsetChanged_;
    std::function<void(int)> offsetEnd_;
    std::function<void()> viewInitedCallback_, allViewsInitedHandler_, mapReadyHandler_;
    int touchId_ = -1;
    uint64_t stepToken_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
