#include "map/StarlingMapView.h"

#include <algorithm>
#include <cmath>

#include "screen/layers/ResizeComponent.h"
#include "core/logger/Log.h"
#include "screen/stage3d/StarlingEnv.h"
#include "display/DisplayEvent.h"
#include "display/TouchEvent.h"
#include "map/IntermediateObjectsView.h"
#include "map/MapIslandController.h"
#include "map/StarlingMapIslandView.h"
#include "tween/TweenManager.h"

namespace game {

// --- camera ----------------------------------------------------------------------

double MapCamera::x() const { return (view_ ? -view_->stripX() : 0) + offsetX_; }

void MapCamera::moveTo(double x, double time, std::function<void()> callback) {
    stop();
    auto tweens = StarlingEnv::tweens();
    if (!view_) return;
    if (!tweens || time <= 0) {
        view_->setStripX(x);
        if (moveHandler_) moveHandler_();
        if (callback) callback();
        return;
    }
    std::weak_ptr<bool> token = token_;
    tween_ = tweens->to(token_, time)
                 .prop("x", [this] { return view_->stripX(); }, [this](double v) { view_->setStripX(v); }, x)
                 .onUpdate([this, token] {
                     if (!token.expired() && moveHandler_) moveHandler_();
                 })
                 .onComplete([this, token, callback] {
                     if (token.expired()) return;
                     tween_ = tween::Tween();
                     if (callback) callback();
                 });
}

void MapCamera::stop() {
    if (tween_.isAlive()) tween_.kill();
    tween_ = tween::Tween();
}

void MapCamera::parallax(double x, double y) {
    offsetX_ = x;
    offsetY_ = y;
    if (moveHandler_) moveHandler_();
}

void MapCamera::destroy() {
    stop();
    moveHandler_ = nullptr;
    view_ = nullptr;
}

// --- the strip -----------------------------------------------------------------------

StarlingMapView::StarlingMapView(std::vector<MapIslandController*> islands, MapIslandController* activeIsland,
                                 std::function<void()> viewInitedCallback, std::function<void()> allViewsInitedHandler,
                                 std::function<void()> mapReadyHandler)
    : islands_(std::move(islands)),
      activeIsland_(activeIsland),
      viewInitedCallback_(std::move(viewInitedCallback)),
      allViewsInitedHandler_(std::move(allViewsInitedHandler)),
      mapReadyHandler_(std::move(mapReadyHandler)) {
    // The sea: it lies under everything and catches touches between the islands.
    gestureHandler_ = std::make_shared<display::Quad>(1, 1, 0xFFFFFF);
    gestureHandler_->setVertexColor(0, 0x3AE2FA);
    gestureHandler_->setVertexColor(1, 0x3AE2FA);
    gestureHandler_->setVertexColor(2, 0x076CD4);
    gestureHandler_->setVertexColor(3, 0x076CD4);
    addChildAt(gestureHandler_, 0);
    viewsContainer_ = std::make_shared<display::Sprite>();
    addChild(viewsContainer_);

    numViews_ = int(islands_.size());
    layout();
    resize_ = std::make_unique<ResizeComponent>();
    resize_->beforeUpdate = [this] { onResize(); };
    camera_ = std::make_unique<MapCamera>(this);
    camera_->setOnMove([this] { onCameraMove(); });

    // The active island first, then its neighbours outwards, nearest first
    // (the one to the right before the one to the left), which a swipe reaches first.
    viewAt_.assign(std::size_t(numViews_), nullptr);
    int active = 0;
    for (int i = 0; i < numViews_; ++i)
        if (islands_[i] == activeIsland_) active = i;
    if (numViews_ > 0) buildOrder_.push_back(active);
    for (int d = 1; d < numViews_; ++d) {
        if (active + d < numViews_) buildOrder_.push_back(active + d);
        if (active - d >= 0) buildOrder_.push_back(active - d);
    }
    if (numViews_ == 0) {
        scheduleStep([this] { readyStep(); });
        return;
    }
    buildView(buildOrder_.front());
    scheduleStep([this] { readyStep(); });
}

StarlingMapView::~StarlingMapView() {
    alive_.reset();
    if (resize_) resize_->destroy();
}

void StarlingMapView::layout() {
    const double scale = ResizeIslandComponent::getScale();
    islandIndent_ = std::floor(1035.749 * scale);
    screenWidth_ = ResizeComponent::currentWidth() > 0 ? ResizeComponent::currentWidth() : 870;
    const double screenHeight = ResizeComponent::currentHeight() > 0 ? ResizeComponent::currentHeight() : 670;
    gestureHandler_->setSize(float(screenWidth_), float(screenHeight * scale));
    gestureHandler_->setY(float(-(screenHeight * scale - screenHeight) / 2));
    visibleLeft_ = -islandIndent_ - (screenWidth_ - islandIndent_) / 2;
    visibleRight_ = islandIndent_ + (screenWidth_ - islandIndent_) / 2;
    leftBound_ = -islandIndent_ / 3;
    rightBound_ = islandIndent_ * (numViews_ - 1 + 0.3333333333333333);
}

void StarlingMapView::placeDecor(IntermediateObjectsView& decor, const StarlingMapIslandView& view) const {
    decor.setScale(float((670.0 / 1080.0) * ResizeIslandComponent::getScale() / 1.15));
    decor.setX(float(view.x() + screenWidth_ / 2 + islandIndent_ / 2));
    decor.setY(view.y() + 335);
}

void StarlingMapView::onResize() {
    if (!gestureHandler_ || !camera_) return;
    layout();
    for (int i = 0; i < numViews_; ++i)
        if (viewAt_[i]) viewAt_[i]->setX(float(i * islandIndent_));
    for (Decor& d : decor_)
        if (d.island >= 0 && d.island < numViews_ && viewAt_[d.island]) {
            placeDecor(*d.view, *viewAt_[d.island]);
            d.bounds = d.view->getBounds(viewsContainer_.get());
        }
    // A scroll under way ends where it was going; at rest the strip shows the current island.
    if (currentIslandView_ && !camera_->moving()) setStripX(-currentIslandView_->x());
    refreshVisibility();
    onCameraMove();
}

void StarlingMapView::scheduleStep(std::function<void()> step) {
    const uint64_t token = ++stepToken_;
    std::weak_ptr<bool> alive = alive_;
    auto tweens = StarlingEnv::tweens();
    if (!tweens) {
        step();
        return;
    }
    tweens->delayedCall(BUILD_STEP, [this, alive, token, step] {
        if (!alive.expired() && token == stepToken_) step();
    });
}

int StarlingMapView::nextToBuild() const {
    for (int index : buildOrder_)
        if (!viewAt_[index]) return index;
    return -1;
}

int StarlingMapView::indexOf(const StarlingMapIslandView* view) const {
    for (int i = 0; i < numViews_; ++i)
        if (view && viewAt_[i] == view) return i;
    return -1;
}

void StarlingMapView::buildView(int index) {
    if (index < 0 || index >= numViews_ || viewAt_[index] || index >= int(islands_.size())) return;
    MapIslandController* controller = islands_[index];
    StarlingMapIslandView& view = controller->getView();
    view.setX(float(index * islandIndent_));
    view.setScrollingVisible(false);
    viewAt_[index] = &view;
    views_.insert(std::upper_bound(views_.begin(), views_.end(), &view,
                                   [this](const StarlingMapIslandView* a, const StarlingMapIslandView* b) {
                                       return indexOf(a) < indexOf(b);
                                   }),
                  &view);
    // Every later island lies beneath the earlier ones, and every island beneath all decor.
    int later = 0;
    for (int i = index + 1; i < numViews_; ++i)
        if (viewAt_[i]) ++later;
    viewsContainer_->addChildAt(view.sharedSelf(), later);
    Log::i("Island view created");
    if (controller == activeIsland_) currentIslandView_ = &view;
    if (!controller->isLast())
        if (IntermediateObjectsView* decor = controller->getIntermediateObjectsView()) {
            placeDecor(*decor, view);
            // The decor keeps the islands' order among itself, above all islands.
            auto at = std::find_if(decor_.begin(), decor_.end(), [index](const Decor& d) { return d.island > index; });
            const int slot = int(views_.size()) + int(at - decor_.begin());
            viewsContainer_->addChildAt(decor->sharedSelf(), slot);
            decor_.insert(at, Decor{decor, decor->getBounds(viewsContainer_.get()), index});
        }
    ++viewsBuilt_;
    if (ready_) {
        // Built behind a strip already in use: it joins the scroll under way and the camera.
        view.setScrolling(isScrolling_);
        refreshVisibility();
        onCameraMove();
    }
    if (viewInitedCallback_) viewInitedCallback_();
}

void StarlingMapView::buildRange(int from, int to) {
    if (from > to) std::swap(from, to);
    for (int i = std::max(0, from); i <= std::min(to, numViews_ - 1); ++i) buildView(i);
}

void StarlingMapView::buildStep() {
    const int index = nextToBuild();
    if (index < 0) {
        // The rest was built out of turn.
        finish();
        return;
    }
    buildView(index);
    if (nextToBuild() < 0)
        scheduleStep([this] { finish(); });
    else
        scheduleStep([this] { buildStep(); });
}

void StarlingMapView::readyStep() {
    if (currentIslandView_) {
        currentIslandView_->setIdleState(true);
        currentIslandView_->play();
        setStripX(-currentIslandView_->x());
    }
    refreshVisibility();
    onCameraMove();
    if (!listening_) {
        listening_ = true;
        addEventListener(display::DisplayEvent::TOUCH, [this](runtime::Event& e) { onTouch(e); });
    }
    ready_ = true;
    // The handler may scroll the strip, which builds islands out of turn.
    std::weak_ptr<bool> alive = alive_;
    if (auto handler = std::move(mapReadyHandler_)) handler();
    if (alive.expired()) return;
    if (nextToBuild() < 0)
        scheduleStep([this] { finish(); });
    else
        scheduleStep([this] { buildStep(); });
}

void StarlingMapView::finish() {
    if (initFinished_) return;
    islands_.clear();
    activeIsland_ = nullptr;
    viewInitedCallback_ = nullptr;
    initFinished_ = true;
    if (auto handler = std::move(allViewsInitedHandler_)) handler();
}

double StarlingMapView::stripX() const { return viewsContainer_->x(); }

void StarlingMapView::setStripX(double x) {
    viewsContainer_->setX(float(x));
    refreshVisibility();
}

void StarlingMapView::refreshVisibility() {
    const double s = viewsContainer_->x();
    for (StarlingMapIslandView* view : views_) {
        const double onScreen = view->x() + s;
        view->setScrollingVisible(onScreen >= visibleLeft_ && onScreen <= visibleRight_);
    }
    const double si = std::trunc(s), w = std::trunc(screenWidth_);
    for (const Decor& d : decor_) {
        const bool shown = d.bounds.x + d.bounds.width > -si && d.bounds.x < w - si;
        if (shown != d.view->screenVisible() || shown != d.view->visible()) d.view->setScreenVisible(shown);
    }
}

void StarlingMapView::onCameraMove() {
    const double cx = camera_->x(), cy = camera_->y();
    for (StarlingMapIslandView* view : views_) view->updateOffset(view->x() - cx + islandIndent_ / 2, cy);
}

void StarlingMapView::setEnable(bool value) {
    viewsContainer_->setTouchable(value);
}

void StarlingMapView::pause() {
    if (currentIslandView_) currentIslandView_->pause();
    for (const Decor& d : decor_) d.view->stop();
}

void StarlingMapView::play() {
    if (currentIslandView_) currentIslandView_->play();
    for (const Decor& d : decor_) d.view->setScreenVisible(d.view->visible());
    refreshVisibility();
}

void StarlingMapView::startScrolling(StarlingMapIslandView* prev, StarlingMapIslandView* target) {
    if (target) currentIslandView_ = target;
    for (StarlingMapIslandView* view : views_) {
        view->setScrollingState(view == target, view == prev);
        view->setScrolling(true);
    }
    isScrolling_ = true;
}

void StarlingMapView::endScrolling(StarlingMapIslandView* prev) {
    for (StarlingMapIslandView* view : views_) view->setScrolling(false);
    if (prev && prev != currentIslandView_) prev->setScrollingState(false, false);
    if (currentIslandView_) currentIslandView_->setIdleState(true);
    isScrolling_ = false;
}

void StarlingMapView::touchBegan() {
    // A pan moves the strip by at most one island either way: both neighbours get their places first.
    if (!initFinished_)
        if (const int index = indexOf(currentIslandView_); index >= 0) buildRange(index - 1, index + 1);
    if (offsetStart_) offsetStart_();
    if (offsetChanged_) offsetChanged_(0);
}

void StarlingMapView::touchMoved(double dx) {
    if (!isScrolling_ && std::fabs(dx) > 15) startScrolling(currentIslandView_);
    if (dx > 0 && panDirection_ != 1) panDirection_ = 1;
    if (dx < 0 && panDirection_ != -1) panDirection_ = -1;
    if (offsetChanged_) offsetChanged_(dx);
}

void StarlingMapView::touchEnded() {
    if (offsetEnd_) offsetEnd_(panDirection_);
    panDirection_ = 0;
}

void StarlingMapView::onTouch(runtime::Event& event) {
    auto* touchEvent = dynamic_cast<display::TouchEvent*>(&event);
    if (!touchEvent || !ready_) return;
    std::shared_ptr<display::Touch> touch =
        touchId_ >= 0 ? touchEvent->getTouch(this, std::nullopt, touchId_) : touchEvent->getTouch(this);
    if (!touch) return;
    switch (touch->phase()) {
        case display::TouchPhase::Began:
            if (touchId_ >= 0) return;
            touchId_ = touch->id();
            touchBegan();
            break;
        case display::TouchPhase::Moved:
            if (touchId_ != touch->id()) return;
            touchMoved(parent() ? touch->getMovement(parent()).x : touch->globalX() - touch->previousGlobalX());
            break;
        case display::TouchPhase::Ended:
            if (touchId_ != touch->id()) return;
            touchId_ = -1;
            touchEnded();
            break;
        default: break;
    }
}

void StarlingMapView::dispose() {
    ++stepToken_;
    alive_.reset();
    if (resize_) resize_->destroy();
    if (camera_) camera_->destroy();
    decor_.clear();
    islands_.clear();
    activeIsland_ = nullptr;
    offsetStart_ = nullptr;
    offsetChanged_ = nullptr;
    offsetEnd_ = nullptr;
    viewInitedCallback_ = nullptr;
    allViewsInitedHandler_ = nullptr;
    mapReadyHandler_ = nullptr;
    display::Sprite::dispose();
}

}  // namespace game
