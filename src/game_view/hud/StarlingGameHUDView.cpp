/*
 * Runs the level HUD from one clip: it hands the score to the star meter, streak progress to the
 * streak meter, and turns button clicks into HUD events dispatched on this view. Layout goes
 * through resize_: parts return to their art places, get aligned to the screen's edges, and are
 * then corrected and the buttons placed around the deck pile. The meters can be lent to another
 * container and keep their place on screen. Callbacks that may outlive the view hold a weak
 * reference to alive_, and destroy() releases it. Without the art the component pointers stay
 * null, which the methods check.
 */
#include "game_view/hud/StarlingGameHUDView.h"

#include <algorithm>
#include <cmath>

#include "core/callbacks/FunctionsSequence.h"
#include "core/logger/Log.h"
#include "display/DisplayEvent.h"
#include "display/Stage.h"
#include "screen/layers/ResizeComponent.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingUtil.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/ViewEnv.h"
#include "game_view/hud/GameHUDLayout.h"
#include "game_view/hud/HudParts.h"
#include "graphics/starling/ShadowSwapLayerSelection.h"

namespace game {

namespace {

// A 16:9 frame at the art's height; a height of 900 would give a width of 1600. resize_ receives
// its address, so it has to stay at namespace scope.
const Size kArtSize{GameHUDLayout::ART_HEIGHT * 16 / 9, GameHUDLayout::ART_HEIGHT};
// The parts the layout places, by the names the art gives them.
const char* const kLaidOutParts[] = {"sale_timer", "starmeter", "streakmeter", "help_btn", "btn_wild_card", "btn_undo"};

// Destroys a plain destroyable when the destroyer goes.
template <typename T>
std::shared_ptr<IDestroyable> owned(const std::shared_ptr<T>& object) {
    // The cast shares ownership, so the destroyer and the view's own field refer to one object.
    return std::static_pointer_cast<IDestroyable>(object);
}

}  // namespace

StarlingGameHUDView::StarlingGameHUDView() {
    view_ = SMovieClip::create("GameLayerHUD");
    if (!view_) {
        // Without its art the HUD stays empty and every operation does nothing,
        // so the round still plays.
        Log::w("StarlingGameHUDView", "the HUD clip GameLayerHUD cannot be made; the level shows no HUD");
        return;
    }
    view_->setScale(float(ViewEnv::designHeight() / GameHUDLayout::ART_HEIGHT));
    const double screenW = ResizeComponent::screenWidth(), screenH = ResizeComponent::screenHeight();
    // Screen units per art unit, taken from the shorter side; clearStarMeter scales its gap by it.
    screenScale_ = std::min(screenW, screenH) / GameHUDLayout::ART_HEIGHT;
    // Where the art puts each part in either arrangement, so that a resize across
    // the narrow screens' threshold can lay the other one out.
    for (const char* name : kLaidOutParts)
        if (auto part = view_->getChildByName(name)) artPlaces_[0][name] = {part->x(), part->y(), part->scaleX(), part->scaleY()};
    // Index 0 holds the places of the first frame and index 1 those of the 4:3 frame. The clip
    // returns to frame 1 before the meters are built from its parts.
    view_->gotoAndStop(std::string(GameHUDLayout::FRAME_4_3));
    for (const char* name : kLaidOutParts)
        if (auto part = view_->getChildByName(name)) artPlaces_[1][name] = {part->x(), part->y(), part->scaleX(), part->scaleY()};
    view_->gotoAndStop(1);

    // The two meters are mandatory: a clip without one of them makes the constructor throw,
    // whereas a missing button or sale timer is tolerated.
    starMeter_ = std::make_shared<StarMeterView>(requiredHudPart<anim::MovieClip>(view_.get(), "starmeter"));
    std::weak_ptr<bool> alive = alive_;
    streakMeter_ = std::make_shared<StreakMeterView>(requiredHudPart<anim::MovieClip>(view_.get(), "streakmeter"),
                                                     [this, alive](runtime::Event& event) {
                                                         if (alive.lock()) dispatchEvent(event);
                                                     });
    destroyer_.addChild(owned(starMeter_));
    destroyer_.addChild(owned(streakMeter_));

    uses43_ = GameHUDLayout::uses43Frame(screenW, screenH);
    if (uses43_) view_->gotoAndStop(std::string(GameHUDLayout::FRAME_4_3));

    resize_ = std::make_shared<ResizeUIComponent>(&kArtSize);
    resize_->setChained(true);  // a resized window lays the HUD out afresh
    // beforeUpdate runs ahead of the alignment and afterUpdate behind it. The alignment starts
    // from art places, and the corrections in afterUpdate work on aligned positions.
    resize_->beforeUpdate = [this] { restoreArtPlaces(); };
    resize_->afterUpdate = [this] {
        // The drop is added to the current y. It does not pile up over repeated resizes because
        // restoreArtPlaces has set y back to the art's value first.
        if (ViewEnv::bandTop() > 0)
            for (const char* name : {"sale_timer", "starmeter", "streakmeter"})
                if (auto part = view_->getChildByName(name)) part->setY(float(part->y() + GameHUDLayout::TALL_TOP_DROP));
        placeButtons();
        giveLentPartsBack();
    };
    destroyer_.addChild(owned(resize_));

    auto wild = hudPart<anim::MovieClip>(view_.get(), "btn_wild_card");
    auto help = hudPart<anim::MovieClip>(view_.get(), "help_btn");
    auto undo = hudPart<anim::MovieClip>(view_.get(), "btn_undo");
    // Every button goes through press(), so a click also ends a running highlight.
    auto bind = [this, alive](GameButton& button, runtime::EventKey<void> event) {
        button.setSelectHandler([this, alive, event] {
            if (alive.lock()) press(event);
        });
    };
    if (wild) {
        btnWildCard_ = std::make_shared<GameButtonWildCard>(wild);
        bind(*btnWildCard_, GameHUDEvent::WILD_CARD_CLICKED);
        destroyer_.addChild(owned(btnWildCard_));
    }
    if (help) {
        btnHelp_ = std::make_shared<GameHUDHelpButton>(help);
        bind(*btnHelp_, GameHUDEvent::HELP_CLICKED);
        destroyer_.addChild(owned(btnHelp_));
    }
    if (undo) {
        btnUndo_ = std::make_shared<GameButton>(undo);
        btnUndo_->extendHitArea(15);
        bind(*btnUndo_, GameHUDEvent::UNDO_CLICKED);
        destroyer_.addChild(owned(btnUndo_));
        undoPrice_ = hudPart<anim::MovieClip>(undo.get(), "undo_price");
    }

    selection_ = std::make_shared<ShadowSwapLayerSelection>(0.7, 0);
    destroyer_.addChild(owned(selection_));
    addChild(view_);
    // The help button starts hidden and appears through setHelpButtonVisible.
    if (btnHelp_) help->setVisible(false);

    // Horizontal alignment only: placeButtons sets this button's y from the deck pile. The undo
    // button gets no alignment at all, as both its coordinates come from there.
    if (help) resize_->addItemAlign(help, ResizeComponent::LEFT);
    if (auto sale = hudPart(view_.get(), "sale_timer")) {
        resize_->addItemAlign(sale, ResizeComponent::TOP);
        resize_->addItemAlign(sale, ResizeComponent::LEFT);
    }
    resize_->addItemAlign(starMeter_->view(), ResizeComponent::TOP);
    resize_->addItemAlign(starMeter_->view(), ResizeComponent::CENTER_HORIZONTAL);
    resize_->addItemAlign(streakMeter_->target(), ResizeComponent::TOP);
    resize_->addItemAlign(streakMeter_->target(), ResizeComponent::RIGHT);

    saleTimer_ = std::make_shared<SaleTimer>(hudPart<anim::MovieClip>(view_.get(), "sale_timer"));
    destroyer_.addChild(owned(saleTimer_));

    LocalizationStarling::translateResources(view_.get());

    if (wild) {
        resize_->addItemAlign(wild, ResizeComponent::RIGHT);
        resize_->addItemAlign(wild, ResizeComponent::BOTTOM);
    }
    // The names showHighlight accepts; a button absent from the art has no entry, and asking for
    // it does nothing.
    if (wild) childMap_[CHILD_WILD_CARD] = wild;
    if (undo) childMap_[CHILD_UNDO] = undo;
    // Laid out through the same steps as after every resize, so a resized window
    // shows what a round started at that size shows.
    resize_->update();
    std::weak_ptr<bool> watching = alive_;
    // The id is kept to end the watch in destroy() and the destructor. The callback also tests
    // resize_, which destroy() releases.
    sizeWatch_ = ViewEnv::watchGameSize([this, watching] {
        if (watching.lock() && resize_) resize_->update();
    });
}

StarlingGameHUDView::~StarlingGameHUDView() {
    ViewEnv::unwatchGameSize(sizeWatch_);
    alive_.reset();
}

void StarlingGameHUDView::restoreArtPlaces() {
    // The scale of the game area's design height, the arrangement for the
    // window's shape, and each part back at its art place (a part lent to
    // another view, such as the star meter in the victory, stays where it is).
    view_->setScale(float(ViewEnv::designHeight() / GameHUDLayout::ART_HEIGHT));
    // The arrangement is chosen through artPlaces_ alone; the clip's frame is not changed here.
    uses43_ = GameHUDLayout::uses43Frame(ResizeComponent::screenWidth(), ResizeComponent::screenHeight());
    screenScale_ = std::min(ResizeComponent::screenWidth(), ResizeComponent::screenHeight()) / GameHUDLayout::ART_HEIGHT;
    // The list lives for one layout pass: filled here, emptied by giveLentPartsBack once the
    // buttons are placed.
    lent_.clear();
    for (const auto& [name, place] : artPlaces_[uses43_ ? 1 : 0]) {
        auto part = view_->getChildByName(name);
        if (!part) continue;
        // A part lent to another view, such as the star meter over the victory, is
        // laid out here too and goes back to that view where the HUD now puts it.
        if (part->parent() != view_.get()) {
            auto* holder = dynamic_cast<display::DisplayObjectContainer*>(part->parent());
            if (!holder) continue;
            // Holder and child index are noted before the part moves into the HUD, since the move
            // loses them. The index puts the part back at its old depth among the holder's
            // children.
            lent_.push_back({part, std::static_pointer_cast<display::DisplayObjectContainer>(holder->sharedSelf()),
                             holder->getChildIndex(part.get())});
            StarlingUtil::addInSamePlace(part, *view_);
        }
        part->setX(float(place.x));
        part->setY(float(place.y));
        part->setScaleX(float(place.scaleX));
        part->setScaleY(float(place.scaleY));
        // Gives the aligner the art place as the item's starting point, so the place from the
        // other arrangement is not used.
        resize_->setItemDefault(part.get(), {float(place.x), float(place.y)});
    }
}

void StarlingGameHUDView::giveLentPartsBack() {
    // addInSamePlace keeps the position on screen, so the holder receives the part where the
    // layout has just put it.
    for (const Lent& l : lent_)
        if (l.holder) StarlingUtil::addInSamePlace(l.part, *l.holder, l.index);
    lent_.clear();
}

void StarlingGameHUDView::placeButtons() {
    // Reset before the scale is read for the layout, so that a scale the button had before does
    // not shift the others.
    if (btnWildCard_) btnWildCard_->target()->setScale(1);
    // The pile is known in the game area, but the buttons are children of the scaled clip. The
    // point therefore passes through global coordinates into the clip's space.
    const GameHUDLayout::Point stage = GameHUDLayout::deckPilePoint(ViewEnv::gameWidth(), ViewEnv::bandTop());
    // The pile point is a point of the game area, this view's own space.
    pile_ = view_->globalToLocal(localToGlobal({float(stage.x), float(stage.y)}));
    const double wildScale = btnWildCard_ ? btnWildCard_->target()->scale() : 1;
    const GameHUDLayout::Buttons b = GameHUDLayout::placeButtons({pile_.x, pile_.y}, wildScale);
    // Only y is set: the wild-card button's x comes from its alignment to the right edge.
    if (btnWildCard_) btnWildCard_->target()->setY(float(b.wildCardY));
    if (btnUndo_) {
        btnUndo_->target()->setX(float(b.undo.x));
        btnUndo_->target()->setY(float(b.undo.y));
    }
    if (btnHelp_) btnHelp_->target()->setY(float(b.helpY));
}

void StarlingGameHUDView::press(const runtime::EventKey<void>& key) {
    // The highlight closes first, so its callback has run before listeners receive the click.
    hideHighlight();
    StarlingGameHUDEvent event(key);
    dispatchEvent(event);
}

// Brings the parts in one after another: star meter, sale timer, streak meter, then the wild-card
// button, which takes the callback. Without that button the callback is called directly in the
// last step, and without a clip at once.
void StarlingGameHUDView::show(std::function<void()> callback) {
    setVisible(true);
    if (!view_) {
        if (callback) callback();
        return;
    }
    if (appear_) appear_->destroy();
    std::weak_ptr<bool> alive = alive_;
    std::vector<std::function<void()>> steps = {
        [this] { starMeter_->playAppear(); },
        [this] { saleTimer_->playAppear(); },
        [this] { streakMeter_->playAppear(); },
        [this, callback] {
            if (btnWildCard_) btnWildCard_->playAppear(callback);
            else if (callback) callback();
        },
    };
    runtime::Timers* timers = ViewEnv::timers();
    // With no timers to space the steps, they all run now, in the same order.
    if (!timers) {
        for (auto& step : steps) step();
        return;
    }
    appear_ = FunctionsSequence::create(*timers, APPEAR_STEP_MS);
    for (auto& step : steps)
        appear_->addFunction([alive, step] {
            // The step captures this, so it runs only while alive_ still exists.
            if (alive.lock()) step();
        });
    appear_->start();
}

void StarlingGameHUDView::setScore(uint32_t value) {
    if (starMeter_) starMeter_->setScore(value);
}
void StarlingGameHUDView::initStarMeter(const std::vector<uint32_t>& starPoints) {
    if (starMeter_) starMeter_->init(starPoints);
}
void StarlingGameHUDView::starBlink(int index) {
    if (starMeter_) starMeter_->starBlink(index);
}
void StarlingGameHUDView::scoreBlink() {
    if (starMeter_) starMeter_->scoreBlink();
}
display::Point StarlingGameHUDView::getStarPivot(int index) const { return starMeter_ ? starMeter_->getStarPivot(index) : display::Point{}; }
display::Point StarlingGameHUDView::getScoresPivot() const { return starMeter_ ? starMeter_->getScoresPivot() : display::Point{}; }

// Lends the meter to the container without moving it on screen and returns its place there. With
// no meter the result is the container's zero point, so the caller still gets valid data.
ViewComponentData StarlingGameHUDView::moveStarMeterTo(display::DisplayObjectContainer& container) {
    if (!starMeter_) return ViewComponentData::createFromPoint({0, 0}, container);
    StarlingUtil::addInSamePlace(starMeter_->view(), container);
    return ViewComponentData::create(*starMeter_->view());
}

void StarlingGameHUDView::moveStarMeterBack() {
    // The shift is undone before the meter changes parent, because the saved home position is in
    // the present parent's coordinates.
    keepStarMeterClearOf(nullptr);
    if (starMeter_) StarlingUtil::addInSamePlace(starMeter_->view(), *view_);
}

// Keeps the star meter off a rectangle that may change from frame to frame. An earlier shift is
// undone first; a null function then ends the watching, while any other is checked at once and
// again on every frame.
void StarlingGameHUDView::keepStarMeterClearOf(std::function<std::optional<display::Rectangle>()> obstacle) {
    unshiftStarMeter();
    meterPlaced_ = false;
    meterObstacle_ = std::move(obstacle);
    if (!meterObstacle_) {
        if (meterFrames_) removeEventListener(meterFrames_);
        meterFrames_ = 0;
        return;
    }
    // A zero id means no listener, so changing the obstacle does not add a second one.
    if (!meterFrames_)
        meterFrames_ = addEventListener(display::DisplayEvent::ENTER_FRAME, [this](runtime::Event&) { clearStarMeter(); });
    clearStarMeter();
}

void StarlingGameHUDView::unshiftStarMeter() {
    if (starMeter_ && starMeter_->view() && meterMoved_) {
        auto meter = starMeter_->view();
        // Only a meter still where the move put it goes back; a layout since has placed it anew.
        if (meter->x() == meterMovedTo_.x && meter->y() == meterMovedTo_.y) {
            meter->setX(meterHome_.x);
            meter->setY(meterHome_.y);
            meter->setScaleX(meterHomeScale_.x);
            meter->setScaleY(meterHomeScale_.y);
        }
    }
    meterMoved_ = false;
    // Forgetting the rectangle last seen makes the next check compare afresh.
    meterObstacleSeen_.reset();
}

// Measures meter and obstacle in stage coordinates. On an overlap the meter moves to the
// obstacle's right, shrunk if need be, or below it when the row is too short. The answer stands
// until the obstacle changes or a layout moves the meter.
void StarlingGameHUDView::clearStarMeter() {
    if (!meterObstacle_ || !starMeter_ || !starMeter_->view()) return;
    auto meter = starMeter_->view();
    display::DisplayObject* parent = meter->parent();
    display::Stage* stage = meter->stage();
    if (!parent || !stage) return;
    const std::optional<display::Rectangle> obstacle = meterObstacle_();
    const bool laidOutAnew = meterMoved_ && (meter->x() != meterMovedTo_.x || meter->y() != meterMovedTo_.y);
    // A layout has given the meter a new place, so the saved home is out of date and
    // unshiftStarMeter must not restore it.
    if (laidOutAnew) meterMoved_ = false;
    const auto same = [](const std::optional<display::Rectangle>& a, const std::optional<display::Rectangle>& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height));
    };
    // Placed once a layout: the streak meter beside it bobs, and the place must not follow it.
    if (!laidOutAnew && meterPlaced_ && same(obstacle, meterObstacleSeen_)) return;
    // The meter goes home before it is measured. Measured where the last shift left it, it would
    // shrink or wander further with every change of the obstacle.
    unshiftStarMeter();
    meterPlaced_ = true;
    meterObstacleSeen_ = obstacle;
    display::DisplayObject* panel = meter->part("panel") ? meter->part("panel") : meter.get();
    const display::Rectangle own = panel->getBounds(stage);
    // The comparisons are strict, so rectangles that merely touch do not overlap. Without an
    // overlap the meter stays at home.
    if (!obstacle || !(own.x < obstacle->right() && obstacle->x < own.right() && own.y < obstacle->bottom() &&
                       obstacle->y < own.bottom()))
        return;
    // 12 art units in screen units: a screenScale_ of 0.5 makes the gap 6.
    const float gap = float(12 * screenScale_);
    float limit = stage->stageWidth();
    if (streakMeter_ && streakMeter_->target() && streakMeter_->target()->visible()) {
        const display::Rectangle streak = streakMeter_->target()->getBounds(stage);
        // The streak meter limits the room only when it starts to the right of the star meter;
        // otherwise the stage's edge does.
        if (streak.x > own.x) limit = std::min(limit, streak.x);
    }
    // Beside the obstacle, a little smaller where the row is a little short;
    // below it where the row has no room.
    const float left = obstacle->right() + gap;
    // With the obstacle's right edge at 300, a gap of 10 and a limit of 600, left is 310 and room
    // 280. A panel 350 wide then needs scale 0.8; if that is under MIN_BESIDE_SCALE, the meter
    // goes below at full size.
    const float room = limit - gap - left;
    float scale = 1;
    display::Point to{left, own.y};
    if (room < own.width) {
        if (room >= own.width * MIN_BESIDE_SCALE) {
            scale = room / own.width;
        } else {
            to = {own.x, obstacle->bottom() + gap};
        }
    }
    meterHome_ = {meter->x(), meter->y()};
    meterHomeScale_ = {meter->scaleX(), meter->scaleY()};
    // The panel's corner moves to `to` and the meter scales about it.
    const display::Point corner = parent->globalToLocal({own.x, own.y});
    const display::Point target = parent->globalToLocal({to.x, to.y});
    meter->setScaleX(meter->scaleX() * scale);
    meter->setScaleY(meter->scaleY() * scale);
    // The clip's origin may differ from the panel's corner, so their distance is scaled too. With
    // corner 100, x 120, target 310 and scale 0.8, the new x is 310 + 20 * 0.8 = 326.
    meter->setX(target.x + (meter->x() - corner.x) * scale);
    meter->setY(target.y + (meter->y() - corner.y) * scale);
    meterMoved_ = true;
    // Read back from the meter after the setters, so the exact comparisons that detect a later
    // layout compare like with like.
    meterMovedTo_ = {meter->x(), meter->y()};
}

void StarlingGameHUDView::updateStreakMeter(const StreakMeterData& data, const std::optional<ViewComponentData>& cardPosition) {
    if (streakMeter_) streakMeter_->update(data, cardPosition);
}

void StarlingGameHUDView::showStreakMeterBonus(const GameBonusPtr& bonus, const StreakMeterData& data) {
    if (streakMeter_) streakMeter_->showBonus(bonus, data);
}

// Returns the bounds, in the given space, of the star meter, streak meter and sale timer that the
// HUD shows. Missing, hidden and empty parts are left out, so the list may hold fewer than three
// and positions in it identify nothing.
std::vector<display::Rectangle> StarlingGameHUDView::topRowAtRest(const display::DisplayObject* space) const {
    std::vector<display::Rectangle> out;
    if (!view_) return out;
    // Hidden by the HUD: the part or a holder below the HUD's clip (the clip
    // itself shows only once the deal is over).
    const auto hidden = [this](const display::DisplayObject* o) {
        for (; o && o != view_.get(); o = o->parent())
            if (!o->visible()) return true;
        return false;
    };
    const auto add = [&](display::DisplayObject* part) {
        if (!part || hidden(part)) return;
        const display::Rectangle b = part->getBounds(space);
        if (!b.isEmpty()) out.push_back(b);
    };
    if (starMeter_ && starMeter_->view()) {
        // Its coming in plays its clip once: it rests on the last frame.
        anim::MovieClip& meter = *starMeter_->view();
        const int frame = meter.currentFrame();
        // The clip is put on its last frame just for the measurement and returned to its current
        // frame before the call ends.
        meter.gotoAndStop(meter.totalFrames());
        add(meter.part("panel") ? meter.part("panel") : &meter);
        meter.gotoAndStop(frame);
    }
    if (streakMeter_) add(streakMeter_->target().get());
    if (saleTimer_) add(saleTimer_->clip().get());
    return out;
}

void StarlingGameHUDView::hideStreakMeter() {
    if (streakMeter_) streakMeter_->hide();
}

ViewComponentData StarlingGameHUDView::moveStreakMeterTo(display::DisplayObjectContainer& container) {
    if (!streakMeter_) return ViewComponentData::createFromPoint({0, 0}, container);
    StarlingUtil::addInSamePlace(streakMeter_->target(), container);
    return ViewComponentData::create(*streakMeter_->target());
}

void StarlingGameHUDView::moveStreakMeterBack() {
    // The clip becomes the parent again without a jump on screen, undoing moveStreakMeterTo.
    if (streakMeter_) StarlingUtil::addInSamePlace(streakMeter_->target(), *view_);
}

void StarlingGameHUDView::setWildCardPrice(const std::optional<Price>& price) {
    if (btnWildCard_) btnWildCard_->setPrice(price);
}
void StarlingGameHUDView::setWildCardCount(int32_t count) {
    if (btnWildCard_) btnWildCard_->setCount(count);
}
void StarlingGameHUDView::setWildCardVisible(bool value) {
    if (btnWildCard_) btnWildCard_->setVisible(value);
}
ViewComponentData StarlingGameHUDView::getWildCardPosition() const {
    // Without the button, callers get this view's zero point instead of the card dock.
    return btnWildCard_ ? btnWildCard_->cardDock() : ViewComponentData::createFromPoint({0, 0}, *this);
}
void StarlingGameHUDView::wildCardExplode() {
    if (btnWildCard_) btnWildCard_->explode();
}

void StarlingGameHUDView::setUndoButtonVisible(bool value) {
    if (!btnUndo_) return;
    btnUndo_->setVisible(value);
    if (!undoPrice_) return;
    auto text = hudPart<anim::ClipTextField>(undoPrice_.get(), "price");
    // The price is read back from its text field. Text that is not a number counts as 0 and keeps
    // the price hidden.
    const long price = text ? std::atol(text->text().c_str()) : 0;
    undoPrice_->setVisible(value && price > 0);
}

void StarlingGameHUDView::setUndoPrice(uint32_t price) {
    if (!undoPrice_) return;
    if (auto text = hudPart<anim::ClipTextField>(undoPrice_.get(), "price")) text->setText(std::to_string(price));
    // The same rule as in setUndoButtonVisible, so the two may be called in either order. A price
    // of 5 set while the button is hidden stays hidden, and appears when the button is shown.
    undoPrice_->setVisible(btnUndo_ && btnUndo_->visible() && price > 0);
}

// A HUD without an undo button reports it as unlocked.
bool StarlingGameHUDView::undoButtonLocked() const { return btnUndo_ && !btnUndo_->enabled(); }

void StarlingGameHUDView::setUndoButtonLocked(bool value) {
    if (btnUndo_) btnUndo_->setEnabled(!value);
}

ViewComponentData StarlingGameHUDView::getUndoPosition() const {
    return btnUndo_ && btnUndo_->content() ? ViewComponentData::create(*btnUndo_->content()) : ViewComponentData::createFromPoint({0, 0}, *this);
}

void StarlingGameHUDView::setHelpButtonVisible(bool value) {
    if (btnHelp_) btnHelp_->setVisible(value);
}

void StarlingGameHUDView::showHighlight(const std::string& child, std::function<void()> callback) {
    auto it = childMap_.find(child);
    // An unknown name or a missing selection returns here, and the callback is neither kept nor
    // called.
    if (it == childMap_.end() || !selection_) return;
    // For the wild card the arrow points at the card dock, not the whole button. Other children
    // clear the arrow target, so none is left over from an earlier highlight.
    if (child == CHILD_WILD_CARD && btnWildCard_) selection_->setArrowTarget(btnWildCard_->cardDock().bounds());
    else selection_->setArrowTarget(std::nullopt);
    selection_->setTarget(it->second);
    selectionCallback_ = std::move(callback);
}

// An empty name ends whatever is highlighted; a given name ends the highlight only if that child
// is the current target, so one lesson cannot close another's.
void StarlingGameHUDView::hideHighlight(const std::string& child) {
    if (!selection_) return;
    if (!child.empty()) {
        auto it = childMap_.find(child);
        if (it == childMap_.end() || it->second != selection_->target()) return;
    }
    // The callback is taken out of the field before it is called. It can then start a new
    // highlight without losing that one's callback, and a nested call to hideHighlight does not
    // run it twice.
    auto callback = std::move(selectionCallback_);
    selectionCallback_ = nullptr;
    if (selection_->target()) selection_->setTarget(nullptr);
    if (callback) callback();
}

// Outside callers are cut off first: the size watch, the obstacle function, the appearance
// sequence and the callbacks guarded by alive_. The destroyer then destroys the components while
// the fields still hold them, and the pointers are released last.
void StarlingGameHUDView::destroy() {
    if (destroyInvoked()) return;
    ViewEnv::unwatchGameSize(sizeWatch_);
    meterObstacle_ = nullptr;
    if (appear_) appear_->destroy();
    appear_.reset();
    alive_.reset();
    // A highlight still open at this point is dropped without calling its callback.
    selectionCallback_ = nullptr;
    destroyer_.destroy();
    childMap_.clear();
    btnWildCard_.reset();
    btnUndo_.reset();
    btnHelp_.reset();
    undoPrice_.reset();
    resize_.reset();
    saleTimer_.reset();
    selection_.reset();
    starMeter_.reset();
    streakMeter_.reset();
    view_.reset();
    DestroyableSprite::destroy();
}

}  // namespace game
