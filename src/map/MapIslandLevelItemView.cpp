/*
 * Drives one level mark by moving labelled frames of its clip, with an animator stepping the
 * frames and particles added for the current look. Each look setter first stops what the previous
 * look left running, then sets colours, button and frames. An opening mark plays from locked to
 * current and ends in idle(), which a mark made current without opening reaches directly. Delayed
 * work holds a weak reference to alive_, which destroy() releases, so it does nothing once the
 * mark is gone.
 */
#include "map/MapIslandLevelItemView.h"

#include "core/logger/Log.h"
#include "screen/stage3d/StarlingEnv.h"
#include "graphics/particles/ParticleRenderer.h"
#include "graphics/particles/ParticlesLookup.h"
#include "map/MapClipUtils.h"
#include "map/MapServices.h"
#include "map/MapTotemView.h"
#include "tween/TweenManager.h"

namespace game {

namespace {
constexpr const char* LEVEL_OPEN_SOUND = "free_coins_received_mp3";

// A null clip or a label without a positive frame number leaves the clip where it stands.
void gotoLabel(anim::MovieClip* clip, const char* label) {
    if (clip && clip->getFrameByLabel(label) > 0) clip->gotoAndStop(label);
}
}  // namespace

MapIslandLevelItemView::MapIslandLevelItemView(std::shared_ptr<anim::MovieClip> mc, uint32_t id,
                                               std::function<void(uint32_t)> selectHandler,
                                               std::function<void()> onTotemHandler)
    : mc_(std::move(mc)), id_(id), selectHandler_(std::move(selectHandler)), onTotemHandler_(std::move(onTotemHandler)) {
    // Frames are stepped by the animator only.
    stopGAFMovieClipRecursively(mc_.get());
    animator_ = std::make_unique<AnimatorTool>();
    btn_ = std::make_unique<GameButton>(mc_, "content", false);
    if (auto hitbox = sharedPartOf(mc_.get(), "hitbox")) btn_->setHitArea(hitbox);
    // The parts take touches one by one: only the hit box (and a totem) answer.
    if (auto* sprite = dynamic_cast<display::Sprite*>(mc_.get())) sprite->setTouchGroup(false);
    // Artwork inside the content must not take touches meant for the hit box.
    if (auto* c = content()) c->setTouchable(false);
    std::weak_ptr<bool> alive = alive_;
    // The alive test comes first because selectHandler_ and id_ are members and may be read only
    // while the mark lives.
    btn_->setSelectHandler([this, alive] {
        if (!alive.expired() && selectHandler_) selectHandler_(id_);
    });
    // Needs btn_ and animator_, so it must come after both are made.
    setAsLocked();
    // Hides the children already in the particle holders. The idle particles are added to the same
    // "current" holder later, so this loop does not hide them.
    for (const char* name : {"locked", "current"})
        if (auto* part = look(name))
            if (auto* particles = dynamic_cast<display::DisplayObjectContainer*>(part->part("particles")))
                for (int i = 0; i < particles->numChildren(); ++i) particles->getChildAt(i)->setVisible(false);
}

MapIslandLevelItemView::~MapIslandLevelItemView() { destroy(); }

// Safe to repeat: each setter calls it whether or not particles exist. They leave the display list
// before being disposed of.
void MapIslandLevelItemView::disposeIdleParticles() {
    if (!idleParticles_) return;
    idleParticles_->removeFromParent();
    idleParticles_->dispose();
    idleParticles_.reset();
}

void MapIslandLevelItemView::endOpenExplosion() {
    if (openExplosion_) openExplosion_->destroy();
    openExplosion_.reset();
}

anim::MovieClip* MapIslandLevelItemView::content() const { return mc_ ? mc_->clip("content") : nullptr; }

// Finds the clip of one look inside the content. The result may be null, so callers check it
// before use.
anim::MovieClip* MapIslandLevelItemView::look(const char* name) const {
    auto* c = content();
    return c ? c->clip(name) : nullptr;
}

void MapIslandLevelItemView::recolour() {
    const char* frame = hard_ ? HARD : EASY;
    auto* current = look("current");
    anim::MovieClip* idleClip = current ? current->clip("idle") : nullptr;
    // The current look keeps its stone one level deeper, in "idle", while the locked and passed
    // looks hold it directly. The glow below sits on the look itself, so that loop needs a
    // different list.
    for (anim::MovieClip* holder : {idleClip, look("locked"), look("passed")}) {
        if (!holder) continue;
        gotoLabel(holder->clip("stone"), frame);
    }
    for (anim::MovieClip* holder : {look("locked"), look("current"), look("passed")})
        if (holder)
            if (auto* glow = holder->part("glow_red")) glow->setVisible(hard_);
}

// Filters are on only while the mark is current. The locked stone is included because the opening
// animation still plays the locked clip; the passed stone is not touched.
void MapIslandLevelItemView::setStoneFilters(bool on) {
    auto* current = look("current");
    anim::MovieClip* idleClip = current ? current->clip("idle") : nullptr;
    for (anim::MovieClip* holder : {idleClip, look("locked")})
        if (holder)
            if (auto* stone = holder->clip("stone")) stone->setLocalFiltersEnabled(on);
}

// The flag is kept because each look setter applies the colour again through recolour().
void MapIslandLevelItemView::setHard(bool value) {
    hard_ = value;
    recolour();
}

// With unlock the callback waits for the opening animation to end; without it, or when there is no
// content clip, it runs before this returns.
void MapIslandLevelItemView::setAsCurrent(const LevelStars&, bool unlock, std::function<void()> callback) {
    look_ = Look::Current;
    setStoneFilters(true);
    recolour();
    btn_->setEnabled(true);
    animator_->stopAll();
    // The sound greets a level that opens; a mark made current as the map is
    // built or shown again stays silent (the map may not even be on screen).
    if (auto tweens = unlock ? StarlingEnv::tweens() : nullptr) {
        std::weak_ptr<bool> alive = alive_;
        tweens->delayedCall(0.4, [alive] {
            if (alive.expired()) return;
            if (auto& play = MapServices::instance().playSound) play(LEVEL_OPEN_SOUND);
        });
    }
    // Calling this twice must not leave two sets of particles in the holder.
    disposeIdleParticles();
    if (auto* current = look("current"))
        if (auto holder = std::dynamic_pointer_cast<display::DisplayObjectContainer>(sharedPartOf(current, "particles"))) {
            // Particles are decoration: a failure is logged and the mark carries on without them.
            // They are only attached here; idle() starts them.
            try {
                idleParticles_ = std::make_shared<ParticleRenderer>("currentLevelIdle", holder);
                holder->addChild(idleParticles_);
            } catch (const std::exception& e) {
                Log::w("MapIslandLevelItemView", std::string("no idle particles: ") + e.what());
                idleParticles_.reset();
            }
        }
    auto* c = content();
    if (unlock && c) {
        std::weak_ptr<bool> alive = alive_;
        if (auto locked = sharedClipOf(c, "locked")) {
            // Two animations run together: the locked clip plays through its own frames while the
            // content below moves from label "locked" to label "current".
            animator_->playFromTo(locked, 1, locked->totalFrames());
            try {
                // Held as a member so that it outlasts this call; idle() or the next change to
                // locked or passed ends it.
                openExplosion_ = std::make_unique<ParticlesLookup>(locked, "levelOpeningExplosion", "particles");
                openExplosion_->setAutoTracking(true);
            } catch (const std::exception& e) {
                Log::w("MapIslandLevelItemView", std::string("no opening particles: ") + e.what());
                openExplosion_.reset();
            }
        }
        // The callback is copied into the closure and handed to idle() only at the end, so callers
        // hear of it once the mark has settled.
        animator_->playFromTo(std::dynamic_pointer_cast<anim::MovieClip>(c->sharedSelf()), std::string("locked"),
                              std::string("current"), [this, alive, callback] {
                                  if (!alive.expired()) idle(callback);
                              });
        return;
    }
    idle(std::move(callback));
}

// The resting state of a current mark, reached at once or after the opening. Both loops take their
// range from the outer clip: if it has 60 frames, the nested "idle" clip is also looped over 1 to
// 60.
void MapIslandLevelItemView::idle(std::function<void()> callback) {
    endOpenExplosion();
    if (idleParticles_) idleParticles_->play();
    auto* c = content();
    gotoLabel(c, "current");
    if (auto current = sharedClipOf(c, "current")) {
        const int frames = current->totalFrames();
        animator_->loop(current, 1, frames);
        if (auto idleClip = sharedClipOf(current.get(), "idle")) animator_->loop(idleClip, 1, frames);
    }
    // Runs last, so the callback finds the mark already in its looping state.
    if (callback) callback();
}

void MapIslandLevelItemView::setAsLocked() {
    look_ = Look::Locked;
    setStoneFilters(false);
    disposeIdleParticles();
    endOpenExplosion();
    animator_->stopAll();
    recolour();
    btn_->setEnabled(false);
    // The opening animation runs this clip to its last frame, so a mark locked again has to be
    // rewound.
    if (auto* locked = look("locked")) locked->gotoAndStop(1);
    gotoLabel(content(), "locked");
}

void MapIslandLevelItemView::setAsPassed(const LevelStars& levelStars, bool withAnimation,
                                         std::function<void()> callback) {
    look_ = Look::Passed;
    setStoneFilters(false);
    disposeIdleParticles();
    endOpenExplosion();
    animator_->stopAll();
    recolour();
    btn_->setEnabled(true);
    auto passed = sharedClipOf(content(), "passed");
    if (passed) {
        // Stars are independent flags, not a count: with the first and third won, star_0 and
        // star_2 show and star_1 is hidden.
        const bool won[3] = {levelStars.first(), levelStars.second(), levelStars.third()};
        for (int k = 0; k < 3; ++k)
            if (auto* star = passed->part("star_" + std::to_string(k))) star->setVisible(won[k]);
    }
    gotoLabel(content(), "passed");
    if (passed && withAnimation) {
        // The animator now owns the callback, so the early return keeps it from being used again
        // below.
        animator_->playFromTo(passed, 1, passed->totalFrames(), std::move(callback));
        return;
    }
    // Without animation the clip goes straight to its last frame, the same pose the animation ends
    // on.
    if (passed) passed->gotoAndStop(passed->totalFrames());
    if (callback) callback();
}

// Only the current and passed looks receive the number; nothing is written to the locked one.
void MapIslandLevelItemView::setOrdinalId(uint32_t ordinalId) {
    ordinalId_ = ordinalId;
    const std::string text = std::to_string(ordinalId);
    auto* current = look("current");
    anim::MovieClip* idleClip = current ? current->clip("idle") : nullptr;
    for (anim::MovieClip* holder : {idleClip, look("passed")})
        if (holder)
            if (auto* field = holder->textField("level")) field->setText(text);
}

void MapIslandLevelItemView::play() {
    // The clips' own playback is stopped again before the animator resumes, so that frames are not
    // stepped twice.
    if (mc_) stopGAFMovieClipRecursively(mc_.get());
    if (idleParticles_) idleParticles_->resume();
    if (totemView_) totemView_->play();
    animator_->resumeAll();
}

void MapIslandLevelItemView::pause() {
    if (idleParticles_) idleParticles_->pause();
    if (totemView_) totemView_->pause();
    animator_->pauseAll();
}

// Does nothing when a totem already exists, so showing and activating can both call it freely.
void MapIslandLevelItemView::makeTotem() {
    if (totemView_ || !mc_) return;
    totemView_ = std::make_shared<MapTotemView>(onTotemHandler_);
    // Named as scripts and the crawler find it: "level_12/totem".
    totemView_->setName("totem");
    // The totem hangs on the outer clip, because the content takes no touches. It therefore does
    // not inherit the content's scale and has to copy it.
    if (auto* c = content()) totemView_->setScale(c->scaleX());
    totemView_->setX(TOTEM_X);
    totemView_->setY(TOTEM_Y);
    mc_->addChild(totemView_);
}

void MapIslandLevelItemView::showTotem(std::function<void()> callback) {
    makeTotem();
    if (totemView_) totemView_->show(std::move(callback));
}

void MapIslandLevelItemView::activateTotem(std::function<void()> callback) {
    makeTotem();
    if (!totemView_) return;
    // The closure is handed to the totem itself, so a strong pointer there could keep the totem
    // alive through its own callback. If the totem is hidden first, the lock fails and activation
    // is skipped.
    std::weak_ptr<MapTotemView> totem = totemView_;
    totemView_->show([totem, callback] {
        if (auto t = totem.lock()) t->activate(callback);
    });
}

// The totem is discarded, not just made invisible; the next showTotem() builds a new one.
void MapIslandLevelItemView::hideTotem() {
    if (!totemView_) return;
    totemView_->removeFromParent();
    totemView_->dispose();
    totemView_.reset();
}

// May be called before the destructor, which calls it again, since each step tolerates what is
// already gone. The look setters must not be called afterwards: they use btn_ and animator_
// without a check.
void MapIslandLevelItemView::destroy() {
    hideTotem();
    disposeIdleParticles();
    endOpenExplosion();
    if (btn_) btn_->destroy();
    btn_.reset();
    if (animator_) animator_->destroy();
    animator_.reset();
    mc_.reset();
    alive_.reset();
}

}  // namespace game
