/*
 * Builds a message card from a shade, a movie clip and its buttons, and runs it through entry,
 * idling and exit. The constructor sets up the parts and leaves the clips stopped; show() creates
 * a player for the card and one for the mascot, and hide() drives those same players to the last
 * frames. Progress goes out as events, so an owner adds its listeners before show(). Deferred
 * steps hold a weak reference to alive_, which destroy() resets, so one that comes late returns
 * without touching the overlay.
 */
#include "game_view/overlay/learning/LearningMessageOverlay.h"

#include "anim/ClipParts.h"
#include "core/localization/Localization.h"
#include "core/utils/Random.h"
#include "display/Mesh.h"
#include "game_view/ViewEnv.h"
#include "screen/stage3d/GAFMCUtils.h"
#include "screen/stage3d/GameButton.h"
#include "screen/stage3d/LocalizationStarling.h"
#include "screen/stage3d/SMovieClip.h"

namespace game {

namespace {

// A missing child and a child that is not a MovieClip both give null, and so does a null parent,
// so lookups can be chained without a check between them.
std::shared_ptr<anim::MovieClip> childClip(anim::MovieClip* parent, const std::string& name) {
    return parent ? std::dynamic_pointer_cast<anim::MovieClip>(parent->getChildByName(name)) : nullptr;
}

// The languages whose word for "skip" needs the wider plate.
bool longSkipWord() {
    if (!Localization::isInitialized()) return false;
    const std::string code = Localization::locale().code();
    return code == "ru" || code == "de";
}

}  // namespace

LearningMessageOverlay::LearningMessageOverlay(bool skippable, std::function<std::string(const std::string&)> loc) {
    const float w = float(ViewEnv::gameWidth()), h = float(ViewEnv::gameHeight());
    // The shade lies below everything else of the card.
    shadow_ = std::make_shared<display::Quad>(w + 2 * SHADOW_MARGIN, h + 2 * SHADOW_MARGIN, 0x000000);
    shadow_->setAlpha(SHADOW_ALPHA);
    // Centred on the origin: for an area 1000 wide the shade starts at -510 and, being 1020 wide,
    // ends at 510.
    shadow_->setX(-(SHADOW_MARGIN + w / 2));
    shadow_->setY(-(SHADOW_MARGIN + h / 2));
    addChild(shadow_);

    card_ = std::make_shared<SMovieClip>(CLIP);
    card_->gotoAndStop(1);
    // A 16:9 screen whose game width is rounded stays 16:9.
    if (h > 0 && w / h > WIDE_SCREEN + 1e-3) card_->setX(WIDE_SCREEN_X);
    addChild(card_);
    LocalizationStarling::translateResources(card_.get());

    std::shared_ptr<anim::MovieClip> script = childClip(card_.get(), "script");
    if (script)
        if (auto* title = script->textField("title")) title->setFieldSize(TITLE_WIDTH, title->fieldHeight());
    std::weak_ptr<bool> alive = alive_;
    // Gives null for a missing clip, which is why later uses of confirm_ and skip_ test them
    // first. The event name is kept as a bare pointer, so it must outlive the button, as the
    // EVENT_ constants do.
    auto button = [&](std::shared_ptr<anim::MovieClip> clip, const std::string& content, const char* event) {
        if (!clip) return std::shared_ptr<GameButton>();
        auto b = std::make_shared<GameButton>(clip, content);
        GameButton* raw = b.get();
        b->setSelectHandler([this, alive, raw, event] {
            if (!alive.lock() || !raw->enabled()) return;
            // Disabled before the dispatch, so a tap handled while listeners run is already
            // refused.
            raw->setEnabled(false);
            runtime::Event e(event);
            dispatchEvent(e);
        });
        return b;
    };
    // loc is called during construction and not stored, so it may refer to the caller's locals.
    auto label = [&](const std::string& key) { return loc ? loc(key) : key; };
    confirm_ = button(childClip(script.get(), "btn_confirm"), "content", EVENT_CONFIRM);
    auto skipClip = childClip(card_.get(), "btn_skip");
    if (auto skipLabel = childClip(skipClip.get(), "mc__btn_skip")) skipLabel->gotoAndStop(longSkipWord() ? 2 : 1);
    skip_ = button(skipClip, "mc__btn_skip", EVENT_SKIP);
    if (confirm_) confirm_->setLabel("label", label("dialog_btn_continue"));
    if (skip_) skip_->setLabel("label", label("learning_skip_btn"));
    // The confirm button stays unseen until the card has come in.
    if (confirm_ && confirm_->target()) confirm_->target()->setAlpha(0);
    if (skip_) skip_->setVisible(skippable);
    character_ = childClip(card_.get(), "character");
    if (character_) character_->gotoAndStop(1);
}

LearningMessageOverlay::~LearningMessageOverlay() { destroy(); }

void LearningMessageOverlay::setContent(const std::string& title, const std::string& description) {
    auto script = childClip(card_.get(), "script");
    if (!script) return;
    if (auto* tf = script->textField("title")) tf->setText(title);
    if (auto* tf = script->textField("description")) tf->setText(description);
}

std::string LearningMessageOverlay::title() const {
    auto script = childClip(card_.get(), "script");
    auto* tf = script ? script->textField("title") : nullptr;
    return tf ? tf->text() : std::string();
}

std::string LearningMessageOverlay::description() const {
    auto script = childClip(card_.get(), "script");
    auto* tf = script ? script->textField("description") : nullptr;
    return tf ? tf->text() : std::string();
}

void LearningMessageOverlay::show() {
    if (destroyed_) return;
    std::weak_ptr<bool> alive = alive_;
    if (character_) {
        characterPlayer_ = GAFMCUtils::create(character_);
        characterPlayer_->setAutoDestroy(false).playUntilFrame(std::string("loop")).then([this, alive] {
            if (alive.lock()) idle();
        });
    }
    cardPlayer_ = GAFMCUtils::create(card_);
    cardPlayer_->setAutoDestroy(false).playUntilFrame(std::string("idle")).then([this, alive] {
        if (!alive.lock()) return;
        if (confirm_ && confirm_->target()) confirm_->target()->setAlpha(1);
        runtime::Event e(EVENT_SHOWN);
        dispatchEvent(e);
    });
}

// The mascot's idle: its loop, then now and again a hop before the next loop.
void LearningMessageOverlay::idle() {
    // Each idle run ends by calling back here, so this test ends the chain once hide() has begun.
    if (destroyed_ || hiding_ || !characterPlayer_) return;
    std::weak_ptr<bool> alive = alive_;
    character_->gotoAndStop("loop");
    characterPlayer_->playUntilFrame(std::string("break")).then([this, alive] {
        if (!alive.lock() || hiding_) return;
        // With a chance of 0.5, a draw of 0.7 replays the loop and 0.3 plays on from "break" to
        // "out", where the leaving frames begin.
        if (Random::nextDouble() > IDLE_BREAK_CHANCE) {
            idle();
            return;
        }
        characterPlayer_->playUntilFrame(std::string("out")).then([this, alive] {
            if (alive.lock()) idle();
        });
    });
}

void LearningMessageOverlay::hide() {
    if (destroyed_ || hiding_) return;
    hiding_ = true;
    std::weak_ptr<bool> alive = alive_;
    auto hidden = [this, alive] {
        if (!alive.lock()) return;
        runtime::Event e(EVENT_HIDDEN);
        dispatchEvent(e);
    };
    // hide() may come before show(), when there is no player yet.
    if (!cardPlayer_) cardPlayer_ = GAFMCUtils::create(card_);
    cardPlayer_->setAutoDestroy(false);
    if (character_) {
        // The card plays out on its own; the mascot's leaving is the end.
        cardPlayer_->playUntilFrame(card_->totalFrames());
        if (!characterPlayer_) characterPlayer_ = GAFMCUtils::create(character_);
        // The idle run is ended before the jump to "out", since the same player then takes the
        // mascot to its last frame.
        characterPlayer_->stop();
        character_->gotoAndStop("out");
        characterPlayer_->playUntilFrame(character_->totalFrames()).then(hidden);
    } else {
        cardPlayer_->playUntilFrame(card_->totalFrames()).then(hidden);
    }
}

bool LearningMessageOverlay::allowConfirm() const { return confirm_ && confirm_->visible(); }

// Works on visibility, apart from the alpha that show() raises at "idle": the button is seen when
// both allow it, so calling this early does not reveal it before the card has come in.
void LearningMessageOverlay::allowConfirm(bool allowed) {
    if (confirm_) confirm_->setVisible(allowed);
}

// Takes effect once, so the destructor may call it again. alive_ goes before the players, so a
// callback set off by their teardown finds it expired.
void LearningMessageOverlay::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    alive_.reset();
    if (shadow_) killTweensOf(shadow_.get());
    if (confirm_ && confirm_->target()) killTweensOf(confirm_->target().get());
    if (cardPlayer_) cardPlayer_->destroy();
    if (characterPlayer_) characterPlayer_->destroy();
    cardPlayer_.reset();
    characterPlayer_.reset();
    if (confirm_) confirm_->destroy();
    if (skip_) skip_->destroy();
    removeEventListeners();
}

}  // namespace game
