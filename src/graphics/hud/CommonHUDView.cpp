/*
 * Wraps the HUD's clip: finds its parts by name, puts buttons on them and hands presses to the
 * callbacks. The menu plate opens and closes by setting clip frames from elapsed time, with one
 * frame handler at a time. The coins counter runs a tween on a small shared balance whose updates
 * redraw the text. Parts missing from the art stay null and are checked where they are used.
 * destroy() must cut the handlers, the tween and the tooltips before the buttons go.
 */
#include "graphics/hud/CommonHUDView.h"

#include <algorithm>
#include <cmath>

#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "screen/stage3d/SMovieClip.h"
#include "screen/stage3d/StarlingEnv.h"
#include "core/utils/VStringUtils.h"
#include "display/DisplayEvent.h"
#include "display/Stage.h"
#include "display/TouchEvent.h"
#include "graphics/hud/HUDClips.h"
#include "graphics/hud/MarketButton.h"
#include "graphics/tooltip/Tooltip.h"
#include "graphics/tooltip/TooltipOverlay.h"

namespace game {

// Builds the HUD in dependency order: the clip, its parts, the alignment, the buttons, then the
// starting states and tooltips that need those buttons. The closing setCoins(0) creates the
// balance, so the first real count runs up from 0.
CommonHUDView::CommonHUDView(Callbacks callbacks, Options options)
    : debug_(options.debug), callbacks_(std::move(callbacks)), clock_(options.clock) {
    // The clip, at the design scale, with the menu plate at rest.
    clip_ = SMovieClip::create(CLIP_NAME);
    // A missing clip is only logged. The lookups below then give null parts, no buttons are made
    // and the view stays empty but usable.
    if (!clip_) Log::w("CommonHUDView", std::string("no clip ") + CLIP_NAME + ": the HUD shows nothing");
    else {
        clip_->setScaleX(static_cast<float>(CLIP_SCALE));
        clip_->setScaleY(static_cast<float>(CLIP_SCALE));
    }
    menu_ = hudclips::clip(clip_.get(), "menu");
    plate_ = hudclips::clip(menu_.get(), "plate");
    coins_ = hudclips::clip(clip_.get(), "coins");
    if (menu_) menu_->stop(true);

    // Where the parts stand whatever the screen's shape.
    resize_ = std::make_unique<ResizeUIComponent>(&ResizeComponent::FULL_HD);
    resize_->setChained(true);  // a resized window lays the plates out afresh
    if (auto menuButton = hudclips::part(clip_.get(), "btn_menu")) {
        resize_->addItemAlign(menuButton, ResizeComponent::LEFT);
        resize_->addItemAlign(menuButton, ResizeComponent::BOTTOM);
    }
    if (coins_) {
        resize_->addItemAlign(coins_, ResizeComponent::LEFT);
        resize_->addItemAlign(coins_, ResizeComponent::TOP);
    }
    if (menu_) {
        resize_->addItemAlign(menu_, ResizeComponent::LEFT);
        resize_->addItemAlign(menu_, ResizeComponent::BOTTOM);
    }

    // The buttons.
    btnMenu_ = makeButton("btn_menu", [this] {
        if (callbacks_.showMenu) callbacks_.showMenu();
    });
    // A button on a part of the plate, or null if the art lacks it. Inside the constructor this
    // name hides the member function plateButton, which looks finished buttons up.
    auto plateButton = [this](const char* name, std::function<void()> onSelect) -> std::shared_ptr<GameButton> {
        auto target = hudclips::clip(plate_.get(), name);
        if (!target) return nullptr;
        auto button = std::make_shared<GameButton>(target);
        button->setSelectHandler(std::move(onSelect));
        destroyer_.addChild(button);
        return button;
    };
    btnExit_ = plateButton("btn_exit", [this] {
        // Exit and help close the plate before they call out; the audio, cheat and report buttons
        // leave it open.
        hideMenu();
        if (callbacks_.exit) callbacks_.exit();
    });
    btnHelp_ = plateButton("btn_help", [this] {
        hideMenu();
        if (callbacks_.help) callbacks_.help();
    });
    // The on and off buttons of a pair share one callback. A press only reports itself; the faces
    // change when soundEnabled or musicEnabled is called with the new state.
    auto sound = [this] {
        if (callbacks_.sound) callbacks_.sound();
    };
    auto music = [this] {
        if (callbacks_.music) callbacks_.music();
    };
    btnSoundOn_ = plateButton("btn_sound_on", sound);
    btnSoundOff_ = plateButton("btn_sound_off", sound);
    btnMusicOn_ = plateButton("btn_music_on", music);
    btnMusicOff_ = plateButton("btn_music_off", music);
    btnCheat_ = plateButton("btn_cheat", [this] {
        if (callbacks_.cheat) callbacks_.cheat();
    });
    btnReport_ = plateButton("btn_support", [this] {
        if (callbacks_.report) callbacks_.report();
    });
    if (coins_) {
        btnMarket_ = std::make_shared<MarketButton>(coins_);
        btnMarket_->extendHitArea(15);
        btnMarket_->setSelectHandler([this] {
            // The flag is read at the press, so a blocked market keeps its coins plate on screen
            // but the press does nothing.
            if (openMarketAvailability_ && callbacks_.openMarket) callbacks_.openMarket();
        });
        destroyer_.addChild(btnMarket_);
    }

    // Flying coins are drawn just below the coins plate.
    coinsAnimationContainer_ = std::make_shared<display::Sprite>();
    coinsAnimationContainer_->setName("coinsAnimationContainer");
    coinsAnimationContainer_->setTouchable(false);
    const int coinsIndex = coins_ ? clip_->getChildIndex(coins_.get()) : -1;
    // The container takes the plate's place in the child list and pushes the plate up by one: a
    // plate at index 3 moves to 4 and so draws over the flying coins. Without a plate the
    // container goes on top.
    if (coinsIndex >= 0) clip_->addChildAt(coinsAnimationContainer_, coinsIndex);
    else if (clip_) clip_->addChild(coinsAnimationContainer_);

    hudclips::setVisible(plate_.get(), "btn_exit", false);
    hudclips::setVisible(plate_.get(), "btn_cheat", debug_);
    setOpenMarketAvailability(true);

    registerTooltips();

    if (clip_) addChild(clip_);
    setCoins(0);
}

// A destructor runs this class's own destroy(), not an override, so a derived view must be
// destroyed explicitly beforehand. After that, this call returns at once.
CommonHUDView::~CommonHUDView() { destroy(); }

std::shared_ptr<GameButton> CommonHUDView::makeButton(const std::string& name, std::function<void()> onSelect,
                                                      const std::string& contentName) {
    auto target = hudclips::clip(clip_.get(), name);
    if (!target) return nullptr;
    auto button = std::make_shared<GameButton>(target, contentName);
    button->setSelectHandler(std::move(onSelect));
    // The destroyer takes the button down with the view, so callers need not destroy it.
    destroyer_.addChild(button);
    return button;
}

int64_t CommonHUDView::now() const {
    // Menu animation times come from a monotonic clock, so a change of the system time cannot make
    // them jump. A clock given in the options takes the place of the shared one.
    return clock_ ? clock_->monotonicMs() : runtime::Clock::instance().monotonicMs();
}

// Finds a plate button by the name of its part in the clip; null for an unknown name and for a
// part the art lacks.
GameButton* CommonHUDView::plateButton(const std::string& name) const {
    if (name == "btn_exit") return btnExit_.get();
    if (name == "btn_help") return btnHelp_.get();
    if (name == "btn_sound_on") return btnSoundOn_.get();
    if (name == "btn_sound_off") return btnSoundOff_.get();
    if (name == "btn_music_on") return btnMusicOn_.get();
    if (name == "btn_music_off") return btnMusicOff_.get();
    if (name == "btn_cheat") return btnCheat_.get();
    if (name == "btn_support") return btnReport_.get();
    return nullptr;
}

// Kept apart from the other tooltips because showMenu removes this one and hideMenu puts it back.
void CommonHUDView::registerMenuTooltip() {
    if (btnMenu_) TooltipOverlay::registerTooltip(btnMenu_->target().get(), loc("tooltip_menu_btn"));
}

// A button given a tooltip here must also be in the lists in destroy(), which unregister them.
void CommonHUDView::registerTooltips() {
    registerMenuTooltip();
    if (btnMarket_) TooltipOverlay::registerTooltip(btnMarket_->target().get(), loc("market_dialog_title"));
    auto right = [](const std::shared_ptr<GameButton>& button, const char* key) {
        if (button) TooltipOverlay::registerTooltip(button->target().get(), loc(key), Tooltip::DIRECTION_LEFT);
    };
    right(btnSoundOn_, "tooltip_sounds_btn");
    right(btnSoundOff_, "tooltip_sounds_btn");
    right(btnMusicOn_, "tooltip_music_btn");
    right(btnMusicOff_, "tooltip_music_btn");
    right(btnExit_, "tooltip_exit_btn");
    right(btnHelp_, "tooltip_help_btn");
}

void CommonHUDView::localizationUpdate() {}

void CommonHUDView::musicEnabled(bool enabled) {
    // Exactly one face of the pair is visible, and it shows the present state: enabled shows the
    // "on" button.
    hudclips::setVisible(plate_.get(), "btn_music_on", enabled);
    hudclips::setVisible(plate_.get(), "btn_music_off", !enabled);
}

void CommonHUDView::soundEnabled(bool enabled) {
    hudclips::setVisible(plate_.get(), "btn_sound_on", enabled);
    hudclips::setVisible(plate_.get(), "btn_sound_off", !enabled);
}

// --- the menu plate ------------------------------------------------------------

void CommonHUDView::switchMenu() {
    // The flag turns when an animation starts, not when it ends.
    if (menuShown_) hideMenu();
    else showMenu();
}

// Starts the opening and returns; onOpeningFrame does the rest on later frames. The menu button is
// disabled until the last opening frame, so a second press cannot turn the plate back halfway.
void CommonHUDView::showMenu() {
    if (!menu_ || destroyed_) return;
    if (btnMenu_) TooltipOverlay::unregisterTooltip(btnMenu_->target().get());
    menuShown_ = true;
    if (btnMenu_) btnMenu_->setEnabled(false);
    // Drops a closing still in progress; otherwise both handlers would set the clip's frame on
    // each tick.
    removeFrameHandlers();
    openingHandler_ = menu_->addEventListener(display::DisplayEvent::ENTER_FRAME, [this](runtime::Event&) { onOpeningFrame(); });
    menu_->gotoAndStop("start_animation");
    menu_->setTouchable(true);
    animationStartTime_ = now();
    stopListeningToStage();
    // While the plate is open, a touch elsewhere on the stage closes it. A view that is off the
    // stage gets no such listener.
    if (display::Stage* stage = this->stage()) {
        touchStage_ = stage;
        stageTouch_ = stage->addEventListener(display::TouchEvent::TOUCH, [this](runtime::Event& e) { onStageTouch(e); });
    }
}

// Starts the closing, the mirror of showMenu. The plate counts as hidden from here on, but the
// menu button stays disabled until onClosingFrame reaches its end.
void CommonHUDView::hideMenu() {
    if (!menu_ || destroyed_) return;
    registerMenuTooltip();
    stopListeningToStage();
    menuShown_ = false;
    if (btnMenu_) btnMenu_->setEnabled(false);
    removeFrameHandlers();
    closingHandler_ = menu_->addEventListener(display::DisplayEvent::ENTER_FRAME, [this](runtime::Event&) { onClosingFrame(); });
    menu_->gotoAndStop("close_animation");
    animationStartTime_ = now();
}

void CommonHUDView::onOpeningFrame() {
    const double t = double(now() - animationStartTime_);
    const int n = MENU_OPEN_FRAMES;
    const double length = n * 1000.0 / 60;
    // The frame follows elapsed time at 60 frames a second, so a slow device skips frames instead
    // of opening late. After 110 ms the value is 6.6, which gives frame 6, if the opening has that
    // many.
    const int frame = std::min(n, static_cast<int>(std::trunc(n * t / length)));
    // Frames count from 1, so the first few milliseconds, which work out as 0, show frame 1.
    menu_->gotoAndStop(std::max(frame, 1));
    if (frame >= n) {
        removeFrameHandlers();
        if (btnMenu_) btnMenu_->setEnabled(true);
    }
}

void CommonHUDView::onClosingFrame() {
    const double t = double(now() - animationStartTime_);
    // The closing uses the frames after the opening ones. With 18 of them the length is 300 ms, so
    // at 150 ms i is 9 and the clip stands 9 frames past MENU_OPEN_FRAMES.
    const int n = std::max(0, menu_->totalFrames() - MENU_OPEN_FRAMES);
    const double length = std::trunc(n * 1000.0 / 60);
    // A clip with no closing frames has length 0; taking n directly avoids dividing by it and ends
    // the closing on this tick.
    const int i = length > 0 ? std::min(n, static_cast<int>(std::trunc(n * (t / length)))) : n;
    menu_->gotoAndStop(MENU_OPEN_FRAMES + i);
    if (i >= n) {
        removeFrameHandlers();
        // Back to the resting frame, with touches off so that the closed plate does not catch
        // them. Only now can the menu button be pressed again.
        menu_->gotoAndStop("start_animation");
        if (btnMenu_) btnMenu_->setEnabled(true);
        menu_->setTouchable(false);
    }
}

// Ends whichever animation is running. An id of 0 means no handler, so it can be called at any
// time, including from the frame handlers themselves.
void CommonHUDView::removeFrameHandlers() {
    if (!menu_) return;
    if (openingHandler_) menu_->removeEventListener(openingHandler_);
    if (closingHandler_) menu_->removeEventListener(closingHandler_);
    openingHandler_ = closingHandler_ = 0;
}

void CommonHUDView::onStageTouch(runtime::Event& event) {
    auto* touchEvent = dynamic_cast<display::TouchEvent*>(&event);
    if (!touchEvent || !menuShown_) return;
    // Only the start of a touch counts; moves and releases leave the plate open.
    auto touch = touchEvent->getTouch(touchStage_, display::TouchPhase::Began);
    if (!touch) return;
    // A touch on the plate or on the menu button leaves the plate to them.
    if (menu_ && touch->isTouching(menu_.get())) return;
    if (btnMenu_ && touch->isTouching(btnMenu_->target().get())) return;
    hideMenu();
}

// Uses the stage remembered by showMenu, since the view may have moved to another parent or left
// the stage by now.
void CommonHUDView::stopListeningToStage() {
    if (touchStage_ && stageTouch_) touchStage_->removeEventListener(stageTouch_);
    touchStage_ = nullptr;
    stageTouch_ = 0;
}

// --- the coins counter -----------------------------------------------------------

void CommonHUDView::showCount(double coins) {
    // The count is a text field inside the market button's content, so without the coins plate
    // there is nothing to write.
    auto* content = coins_ ? dynamic_cast<anim::MovieClip*>(btnMarket_ ? btnMarket_->content() : nullptr) : nullptr;
    anim::ClipTextField* field = hudclips::text(content, "count");
    if (!field) return;
    // Negative values show as 0. The formatter is given a 32-bit signed number, so larger counts
    // are capped in the text only: 3000000000 is written as 2147483647 while the balance keeps the
    // full value.
    const double rounded = std::round(std::max(0.0, coins));
    field->setText(VStringUtils::intToStringWithDelimiters(
        static_cast<int32_t>(std::min(rounded, double(std::numeric_limits<int32_t>::max())))));
}

// Sets the counter, by a tween where possible. The first call only creates the balance and shows
// the count at once. Later calls start from the value on screen, which may be midway through an
// earlier tween.
void CommonHUDView::setCoins(uint32_t count, double overrideTime) {
    if (!balance_) {
        balance_ = std::make_shared<Balance>();
        balance_->coins = count;
        lastCountDuration_ = 0;
        showCount(count);
        return;
    }
    double duration = overrideTime;
    // NaN asks for a duration by distance: a change of 25 coins takes a quarter of COUNT_TIME, and
    // 100 or more take all of it.
    if (std::isnan(duration)) {
        const double d = std::trunc(std::fabs(balance_->coins - double(count)));
        duration = std::min(d / 100, 1.0) * COUNT_TIME;
    }
    lastCountDuration_ = duration;
    auto tweens = StarlingEnv::tweens();
    // The old tween is stopped even when the new count is set directly; left running, it would
    // overwrite that count.
    if (tweens) tweens->killTweensOf(balance_.get());
    if (!tweens || duration <= 0) {
        balance_->coins = count;
        showCount(count);
        return;
    }
    // The callback holds the balance weakly but uses this view directly, which is why destroy()
    // kills the tween.
    std::weak_ptr<Balance> weak = balance_;
    tweens->to(balance_, duration)
        .prop("coins", balance_->coins, double(count))
        .onUpdate([this, weak] {
            if (auto b = weak.lock()) showCount(b->coins);
        });
}

// The value on screen, which during a count lies between the old number and the new one. Unlike
// the text, it is not capped at the signed 32-bit range.
uint32_t CommonHUDView::shownCoins() const {
    return balance_ ? static_cast<uint32_t>(std::round(std::max(0.0, balance_->coins))) : 0;
}

// --- settable states -------------------------------------------------------------

void CommonHUDView::setExitButtonAvailable(bool available) {
    hudclips::setVisible(plate_.get(), "btn_exit", available);
    // With exit available the background goes to frame 2, and the market button and the cheat
    // button are hidden; otherwise it is frame 1, the market is back and cheat shows in debug
    // only.
    if (auto bg = hudclips::clip(plate_.get(), "bg")) bg->gotoAndStop(available ? 2 : 1);
    if (btnMarket_) btnMarket_->setVisible(!available);
    hudclips::setVisible(plate_.get(), "btn_cheat", !available && debug_);
}

// Reads the button itself rather than a flag, so it is false when the art has no exit button.
bool CommonHUDView::extButtonAvailable() const { return btnExit_ && btnExit_->visible(); }

void CommonHUDView::setMarketButtonAvailable(bool available) {
    // This is the same visibility that setExitButtonAvailable sets, so the later of the two calls
    // decides.
    if (btnMarket_) btnMarket_->setVisible(available);
}

void CommonHUDView::setMenuButtonAvailable(bool available) {
    if (menu_) menu_->setVisible(available);
    if (btnMenu_) btnMenu_->setVisible(available);
}

void CommonHUDView::setOpenMarketAvailability(bool available) {
    // Blocks or allows the press and shows or hides the icon on the coin to match; the plate
    // itself stays visible.
    openMarketAvailability_ = available;
    auto* content = btnMarket_ ? dynamic_cast<anim::MovieClip*>(btnMarket_->content()) : nullptr;
    hudclips::setVisible(content, "coin_anim.coin.addedIcon", available);
}

void CommonHUDView::updateResizePosition() {
    if (resize_) resize_->update();
}

// Lowest edge of the visible top plates, in the coordinates of the given space. Plates ending at
// 100 and 80 give 100. A hidden view, or one with no visible plate of any width, gives 0.
double CommonHUDView::topPlatesBottom(const display::DisplayObject& space) const {
    double bottom = 0;
    if (!clip_ || !visible()) return bottom;
    for (const char* name : {"coins", "lives"}) {
        auto plate = hudclips::clip(clip_.get(), name);
        if (!plate || !plate->visible()) continue;
        const display::Rectangle b = plate->getBounds(&space);
        if (b.width > 0) bottom = std::max(bottom, double(b.y + b.height));
    }
    return bottom;
}

display::Point CommonHUDView::getMarketButtonPosition() const {
    // Without a market button the answer is the origin, which a caller cannot tell from a real
    // position there.
    return btnMarket_ ? btnMarket_->getGlobalPosition() : display::Point{0, 0};
}

void CommonHUDView::startCoinsUpdateAnimation() {
    if (btnMarket_) btnMarket_->startUpdateAnimation();
}

void CommonHUDView::stopCoinsUpdateAnimation() {
    if (btnMarket_) btnMarket_->stopUpdateAnimation();
}

void CommonHUDView::destroy() {
    if (destroyed_) return;
    // Set before the teardown, so a nested or later call returns at once, and showMenu and
    // hideMenu no longer start anything.
    destroyed_ = true;
    removeFrameHandlers();
    stopListeningToStage();
    // A tween left running would call showCount on a view that is being taken down.
    if (auto tweens = StarlingEnv::tweens(); tweens && balance_) tweens->killTweensOf(balance_.get());
    // Tooltips are registered by the raw pointer of each button's target, so they are removed
    // before destroyer_ destroys the buttons.
    for (const auto& button : {btnMenu_, btnExit_, btnHelp_, btnSoundOn_, btnSoundOff_, btnMusicOn_, btnMusicOff_})
        if (button) TooltipOverlay::unregisterTooltip(button->target().get());
    if (btnMarket_) TooltipOverlay::unregisterTooltip(btnMarket_->target().get());
    if (clip_) clip_->removeFromParent();
    destroyer_.destroy();
    if (resize_) resize_->destroy();
}

}  // namespace game
