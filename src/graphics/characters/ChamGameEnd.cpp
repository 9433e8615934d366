#include "graphics/characters/ChamGameEnd.h"

#include "anim/MovieClip.h"
#include "core/logger/Log.h"
#include "display/DisplayObjectContainer.h"
#include "screen/layers/ResizeComponent.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/SMovieClip.h"

#include <algorithm>

namespace game {

ChamGameEnd::ChamGameEnd(Placement placement) : placement_(std::move(placement)) {}

ChamGameEnd::~ChamGameEnd() {
    destroy();
    if (resize_) resize_->destroy();
}

double ChamGameEnd::xFor(double gameWidth, double gameHeight, double screenWidth, double screenHeight) {
    // On screens wider than 16:9 the mascot stands at the left edge.
    if (screenHeight > 0 && screenWidth / screenHeight > 16.0 / 9.0) return 0;
    return (gameWidth - 1920 * (gameHeight / 1080)) / 2;
}

bool ChamGameEnd::ensureClip() {
    if (mc_) return true;
    if (destroyed_) return false;
    mc_ = SMovieClip::create("GameEndChameleon");
    if (!mc_) {
        Log::w("ChamGameEnd", "no mascot clip: the mascot is not shown");
        return false;
    }
    mc_->setName("GameEndChameleon");
    place();
    if (placement_.refresh) {
        // A resized window: the mascot stands where it would at a start at that size.
        resize_ = std::make_unique<ResizeComponent>();
        resize_->beforeUpdate = [this] {
            if (!mc_ || destroyed_) return;
            placement_.refresh(placement_);
            place();
        };
    }
    mc_->setTouchable(false);
    if (auto* v = view()) v->setTouchable(false);
    if (placement_.overlay) placement_.overlay->addChild(mc_);
    return true;
}

void ChamGameEnd::place() {
    // Drawn for the design height at the bottom edge; a window taller than the
    // design shape shows it at that height, not stretched to the window's.
    const double height = std::min(placement_.gameHeight, DESIGN_HEIGHT);
    double s = height / 1080;
    double x = xFor(placement_.gameWidth, height, placement_.screenWidth, placement_.screenHeight);
    // The design's place keeps the mascot's distance from the area's middle, out
    // of the dialogs' way, so in an area narrower than the design's it reaches
    // off the left edge. It stands whole instead: below the dialogs' band at the
    // left edge where the area leaves room there (a tall window), else with its
    // right edge where the design puts it, made smaller until its left edge
    // meets the window's. Measured as it rests, looking worried.
    if (auto* v = view()) {
        const int frame = v->currentFrame();
        v->gotoAndStop(std::string(WORRIED_START));
        const display::Rectangle rest = v->getBounds(mc_.get());
        v->gotoAndStop(frame);
        const double below = (placement_.gameHeight - height) / 2;  // under the band the dialogs stand in
        // Its origin is the bottom edge: only what stands above it shows.
        const double tall = std::max(0.0, -double(rest.y));
        if (rest.width > 0 && tall > 0 && x + rest.x * s < 0) {
            if (tall * s <= below) {
                s = std::min(s, placement_.gameWidth / rest.width);
                x = -rest.x * s;
            } else if (const double right = x + rest.right() * s; right > 0) {
                s = right / rest.width;
                x = right - rest.right() * s;
            }
        }
    }
    mc_->setX(float(x));
    mc_->setY(float(placement_.gameHeight));
    mc_->setScaleX(float(s));
    mc_->setScaleY(float(s));
}

anim::MovieClip* ChamGameEnd::view() const { return mc_ ? mc_->clip("view") : nullptr; }

void ChamGameEnd::playSegment(const std::string& from, const std::string& to, std::function<void()> then) {
    auto* v = view();
    if (!v) return;
    if (currentAnim_) currentAnim_->destroy();
    currentAnim_.reset();
    if (!from.empty()) v->gotoAndStop(from);
    auto shared = std::dynamic_pointer_cast<anim::MovieClip>(mc_->getChildByName("view"));
    if (!shared) return;
    std::weak_ptr<bool> alive = alive_;
    currentAnim_ = GAFMCUtils::create(shared);
    currentAnim_->setPlayChildren(true).setDestroyer(destroyer_);
    currentAnim_->playUntilFrame(to).then([alive, then] {
        if (alive.lock() && then) then();
    });
}

void ChamGameEnd::appear() {
    playSegment("", TO_WORRIED, [this] { sad_ ? becomeSad() : becomeWorried(); });
}

void ChamGameEnd::becomeWorried() { playSegment(TO_WORRIED, WORRIED_START, [this] { idle(); }); }

void ChamGameEnd::becomeSad() { playSegment(WORRIED_TO_SAD, SAD_END, [this] { idle(); }); }

void ChamGameEnd::idle() {
    if (sad_)
        playSegment(SAD_START, SAD_END, [this] { idle(); });
    else
        playSegment(WORRIED_START, WORRIED_END, [this] { idle(); });
}

void ChamGameEnd::show() {
    shown_ = true;
    if (!ensureClip()) return;
    if (auto* v = view()) v->gotoAndStop(1);
    mc_->setVisible(true);
    appear();
}

void ChamGameEnd::getSad() {
    if (sad_) return;
    sad_ = true;
    if (!ensureClip()) return;
    auto* v = view();
    if (v && v->currentFrame() == 1)
        show();
    else
        becomeSad();
}

void ChamGameEnd::hide(std::function<void()> onHidden, bool hope) {
    shown_ = false;
    if (!mc_) {
        if (onHidden) onHidden();
        return;
    }
    auto end = [this, onHidden] {
        if (mc_) mc_->setVisible(false);
        if (onHidden) onHidden();
    };
    if (hope)
        playSegment(OUT_WITH_HOPE, OUT_WITH_HOPE_END, end);
    else if (sad_)
        playSegment(SAD_OUT, SAD_OUT_END, end);
    else
        playSegment(WORRIED_OUT, WORRIED_OUT_END, end);
}

void ChamGameEnd::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (resize_) resize_->destroy();
    alive_.reset();
    destroyer_.destroy();
    currentAnim_.reset();
    if (mc_) mc_->removeFromParent(true);
    mc_.reset();
}

}  // namespace game
