/*
 * Plays a timeline as a tree of display objects. The constructor builds a part for each usable
 * timeline object, and renderFrame then applies the current frame's instances to those parts:
 * placement, masks, filters, alpha and stacking order. A nested timeline becomes another
 * MovieClip, held as a part and also listed for playback control. The lookup tables for ids,
 * names, masks and nested clips all refer to entries of parts_, so a part has to leave all of them
 * together, through forget or dispose. Time comes either from the shared animator or from a
 * juggler entry, and in the juggler case the parent advances its nested clips itself.
 */
#include "anim/MovieClip.h"

#include <stdexcept>

#include <algorithm>
#include <set>

#include "anim/AssetTextures.h"
#include "anim/Extensions.h"
#include "anim/NameSigns.h"
#include "anim/Settings.h"

namespace anim {
namespace {

// Names a part cannot take: the clip's own members.
const std::set<std::string>& reservedNames() {
    static const std::set<std::string> names = {
        "x", "y", "mask", "loop", "name", "alpha", "visible", "parent", "stage", "width", "height", "scaleX",
        "scaleY", "scale", "rotation", "skewX", "skewY", "pivotX", "pivotY", "fps", "reverse", "filter",
        "blendMode", "touchable", "currentFrame", "totalFrames", "inPlay", "skipFrames", "smoothing", "maxSize",
        "maskName", "numChildren", "transformationMatrix", "useClipping", "disposed", "currentSequence", "play",
        "stop", "gotoAndStop", "gotoAndPlay", "copy", "dispose", "reset", "timeline"};
    return names;
}

// Only the translation is scaled: a tx of 10 at scale 2 becomes 20, while the instance's own scale
// and skew terms stay as they are.
Matrix placed(const Matrix& pivot, const Matrix& instance, double scale) {
    Matrix m = instance;
    m.tx *= scale;
    m.ty *= scale;
    return pivot.then(m);
}

}  // namespace

MovieClip::MovieClip(std::shared_ptr<Timeline> timeline, double fps, bool addToJuggler)
    : Playback(std::move(timeline), -1, Settings::defaultFps), addToJuggler_(addToJuggler) {
    // Parts must exist before the rate is set and the first frame is drawn, since both work on
    // what build creates.
    build();
    // A clip with one frame has nothing to advance, so it stays off the animator. The juggler
    // branch below has no such test, because there even a one-frame clip has to pass time on to
    // its nested clips.
    if (addToJuggler_ && Settings::useAnimator && totalFrames() > 1) Settings::animator()->add(this);
    if (addToJuggler_ && !Settings::useAnimator) {
        if (auto j = Settings::juggler.lock()) {
            // The juggler holds shared entries; this one forwards to the clip while it lives.
            struct Entry : runtime::IAnimatable {
                MovieClip* clip;
                explicit Entry(MovieClip* c) : clip(c) {}
                void advanceTime(double s) override {
                    if (clip) clip->advanceTime(s);
                }
            };
            // The entry points back to the clip without owning it, so it has to be taken out of
            // the juggler before the clip goes away; leaveJuggler does that.
            jugglerEntry_ = std::make_shared<Entry>(this);
            j->add(jugglerEntry_);
        }
    }
    // setFps also reaches the nested clips, which is why it comes after build. A rate of zero or
    // below leaves the existing rates alone.
    if (fps > 0) setFps(fps);
    draw();
}

// Can be called more than once: dispose and the destructor both do so, and the second call finds
// no entry. If the juggler itself is already gone, only the entry is released.
void MovieClip::leaveJuggler() {
    if (!jugglerEntry_) return;
    if (auto j = Settings::juggler.lock()) j->remove(jugglerEntry_.get());
    jugglerEntry_.reset();
}

MovieClip::~MovieClip() {
    leaveJuggler();
    Settings::animator()->remove(this);
    // dispose has already unregistered the mask names; this covers a clip that is destroyed
    // without having been disposed.
    if (!disposed_) unregisterMaskFromController();
}

void MovieClip::build() {
    const TimelineConfig& cfg = config();
    AssetState& state = *timeline()->state();
    // An object whose texture, text settings or nested timeline cannot be found is skipped, so
    // positions in parts_ need not match positions in cfg.objects. Look parts up by id through
    // byId_.
    for (const AnimationObject& o : cfg.objects) {
        PartEntry e{o.instanceId, nullptr, nullptr, nullptr, o.mask};
        switch (o.type) {
            case ObjectType::Texture: {
                auto tex = AssetTextures::of(state).get(o.region);
                if (!tex) {
                    Settings::warn("animation " + timeline()->assetID() + ": no texture for region \"" + o.region + "\"");
                    continue;
                }
                // A mask's image is made without a nine-slice grid.
                if (o.mask) tex->scale9Grid.reset();
                auto img = std::make_shared<ClipImage>(*tex);
                e.object = img;
                e.contract = img.get();
                break;
            }
            case ObjectType::TextField: {
                const TextFieldSettings* s = cfg.textField(o.textFieldId);
                if (!s) continue;
                auto tf = std::make_shared<ClipTextField>(*s, timeline()->scale(), timeline()->contentScaleFactor());
                e.object = tf;
                e.contract = tf.get();
                break;
            }
            case ObjectType::Timeline: {
                auto nestedTimeline = timeline()->nested(o.timelineId);
                if (!nestedTimeline) continue;
                // In juggler mode the nested clip is told not to register itself, because
                // afterAdvance of this clip already advances it; registering as well would advance
                // it twice.
                auto mc = std::make_shared<MovieClip>(nestedTimeline, fps(), Settings::useAnimator && addToJuggler_);
                e.object = mc;
                e.contract = &mc->asPart();
                e.nested = mc.get();
                nested_.push_back(mc.get());
                break;
            }
        }
        if (o.maxSize && e.contract)
            e.contract->maxSize = Size{o.maxSize->width * timeline()->scale(), o.maxSize->height * timeline()->scale()};
        // Parts start out invisible; renderFrame gives an alpha to those that the current frame
        // shows.
        e.object->setAlpha(0);
        // The size before the push is the index the new entry will get, so this line has to stay
        // ahead of push_back.
        byId_[o.instanceId] = parts_.size();
        parts_.push_back(e);
        if (o.mask) {
            // A mask shapes what it masks and is not drawn itself.
            e.object->setVisible(false);
            masks_[o.instanceId] = e.object;
        }
    }
    shown_ = nested_;
    nameParts();
}

void MovieClip::nameParts() {
    const TimelineConfig& cfg = config();
    for (PartEntry& e : parts_) {
        auto n = cfg.names.find(e.id);
        if (n == cfg.names.end() || n->second.empty()) continue;
        const std::string& name = n->second;
        // The first part with a name keeps it. A later part with the same name, or one with a
        // reserved name, stays unnamed, and the signs in its name are not applied either.
        if (names_.count(name) || reservedNames().count(name)) continue;
        names_[name] = e.object.get();
        e.object->setName(name);
        applySigns(name, e);
    }
}

void MovieClip::applySigns(const std::string& name, PartEntry& e) {
    if (e.nested && Settings::maskController) {
        // The mask sign is tried first, so a name carrying both signs with values registers the
        // clip only as a mask. The value is stored in the nested clip, which needs it later to
        // unregister itself.
        auto mask = signValue(name, NAME_SIGN_MASK);
        if (mask && !mask->empty()) {
            e.nested->maskName_ = *mask;
            Settings::maskController->registerMask(e.nested, *mask);
        } else if (auto masked = signValue(name, NAME_SIGN_MASKED); masked && !masked->empty()) {
            e.nested->maskedName_ = *masked;
            Settings::maskController->registerMasked(e.nested, *masked);
        }
    }
    // A code that is unknown, or that maps to a mode other than these four, leaves the part's
    // blend mode unchanged.
    if (auto code = signValue(name, NAME_SIGN_BLEND_MODE)) {
        if (auto mode = blendModeOfCode(*code)) {
            if (*mode == "add") e.object->setBlendMode(display::BlendMode::Add);
            else if (*mode == "multiply") e.object->setBlendMode(display::BlendMode::Multiply);
            else if (*mode == "screen") e.object->setBlendMode(display::BlendMode::Screen);
            else if (*mode == "overlay") e.object->setBlendMode(display::BlendMode::Overlay);
        }
    }
    if (name.find(NAME_SIGN_FILTERS_ENABLED) != std::string::npos && e.contract && e.contract->supportsLocalFilters())
        e.contract->setLocalFiltersEnabled(true);
}

// The pointer goes into parts_ and is good only until that vector changes, for example through
// forget.
MovieClip::PartEntry* MovieClip::entryOf(int id) {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : &parts_[it->second];
}

display::DisplayObject* MovieClip::part(const std::string& name) const {
    auto it = names_.find(name);
    // A disposed part can stay in the table until the next dropDisposed, so it is reported as
    // missing here.
    if (it == names_.end() || it->second->isDisposed()) return nullptr;
    return it->second;
}

display::DisplayObject* MovieClip::partByPath(const std::string& path) const {
    const MovieClip* at = this;
    std::size_t from = 0;
    // Each pass resolves one name of the path within the clip reached so far. For "arm.hand" the
    // first pass finds "arm", continues from position 4 and then finds "hand". A middle name that
    // is not a MovieClip ends the loop with null, while the last one may be a part of any kind.
    while (at) {
        std::size_t dot = path.find('.', from);
        display::DisplayObject* p = at->part(path.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (!p || dot == std::string::npos) return p;
        at = dynamic_cast<MovieClip*>(p);
        from = dot + 1;
    }
    return nullptr;
}

std::shared_ptr<display::DisplayObject> MovieClip::getChildByName(const std::string& name) const {
    // Parts are searched before the display children because a part that has not been shown yet is
    // not in the child list.
    for (const auto& e : parts_)
        if (e.object->name() == name && !e.object->isDisposed()) return e.object;
    return display::Sprite::getChildByName(name);
}

std::shared_ptr<display::DisplayObject> MovieClip::getChildByID(int id) const {
    auto it = byId_.find(id);
    if (it == byId_.end() || parts_[it->second].object->isDisposed()) return nullptr;  // removed with disposal
    return parts_[it->second].object;
}

std::shared_ptr<display::DisplayObject> MovieClip::getMaskByID(int id) const {
    auto it = masks_.find(id);
    return it == masks_.end() ? nullptr : it->second;
}

void MovieClip::showMaskByID(int id) {
    auto p = getChildByID(id);
    auto m = getMaskByID(id);
    if (!p || !m) {
        Settings::warn("mask object is missing. It might be disposed.");
        return;
    }
    if (p != m) p->setMask(m);  // a mask object is its own part: it never masks itself
    // The mask is added first so that the part it masks ends up directly above it.
    addChild(m);
    addChild(p);
}

void MovieClip::hideMaskByID(int id) {
    auto m = getMaskByID(id);
    if (!m) {
        Settings::warn("mask object is missing. It might be disposed.");
        return;
    }
    // A mask that is not a child of this clip is not on show, so there is nothing to hide.
    if (m->parent() != this) return;
    if (auto p = getChildByID(id)) {
        p->setMask(nullptr);
        if (p->parent() == this) removeChild(p.get());
    }
    // The parent is tested again because the part and the mask can be the same object, which the
    // removal above has then already taken out.
    if (m->parent() == this) removeChild(m.get());
}

void MovieClip::forget(display::DisplayObject* object) {
    nested_.erase(std::remove(nested_.begin(), nested_.end(), object), nested_.end());
    shown_.erase(std::remove(shown_.begin(), shown_.end(), object), shown_.end());
    for (auto it = names_.begin(); it != names_.end();)
        it = it->second == object ? names_.erase(it) : std::next(it);
    for (auto it = masks_.begin(); it != masks_.end();)
        it = it->second.get() == object ? masks_.erase(it) : std::next(it);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i].object.get() != object) continue;
        parts_.erase(parts_.begin() + static_cast<long>(i));
        // byId_ stores positions, and erasing shifts the later ones. With ids 5, 7 and 9, removing
        // 7 moves 9 from position 2 to 1, so the whole table is rebuilt.
        byId_.clear();
        for (std::size_t k = 0; k < parts_.size(); ++k) byId_[parts_[k].id] = k;
        break;
    }
}

void MovieClip::removePart(display::DisplayObject* object, bool dispose) {
    if (!object) return;
    // forget may release the clip's own references, so this one keeps the object alive for the
    // calls that follow. Without dispose the object stays a part, and a later frame can show it
    // again.
    auto keep = object->sharedSelf();
    if (dispose) forget(object);
    if (object->parent() == this) removeChild(object, dispose);
    else if (dispose) object->dispose();
}

void MovieClip::dropDisposed() {
    // The disposed parts are collected first because forget erases from parts_, which would break
    // a loop running over it.
    std::vector<display::DisplayObject*> gone;
    for (const auto& e : parts_)
        if (e.object->isDisposed()) gone.push_back(e.object.get());
    for (auto* g : gone) forget(g);
}

const std::any* MovieClip::property(const std::string& name) const {
    auto it = custom_.find(name);
    return it == custom_.end() ? nullptr : &it->second;
}

MovieClip* MovieClip::getChildMovieClipAt(int index) const {
    // Positions count the nested clips in shown_, which renderFrame rebuilds for each frame, so an
    // index can mean another clip after a redraw. An index out of range gives null.
    return index >= 0 && index < numChildMovieClips() ? shown_[static_cast<std::size_t>(index)] : nullptr;
}

// Playback -------------------------------------------------------------------------

void MovieClip::play(bool applyToAllChildren) {
    // This test reads started(), so it has to run before markStarted changes it. A clip that was
    // already started is not resumed again.
    if (!disposed_ && addToJuggler_ && Settings::useAnimator && !started() && totalFrames() > 1)
        Settings::animator()->resume(this);
    markStarted(true);
    // Nested clips that are not on display are marked too; renderFrame starts a marked clip when a
    // frame shows it.
    if (applyToAllChildren)
        for (MovieClip* n : nested_) n->markStarted(true);
    startPlaying(applyToAllChildren, true);
}

void MovieClip::stop(bool applyToAllChildren) {
    // As in play, the animator call depends on the old started mark and so comes before the mark
    // is cleared.
    if (addToJuggler_ && Settings::useAnimator && !disposed_ && started()) Settings::animator()->pause(this);
    markStarted(false);
    if (applyToAllChildren)
        for (MovieClip* n : nested_) n->markStarted(false);
    stopPlaying();
    if (applyToAllChildren) stopChildren(true);
}

// Walks the current display children, not nested_, so nested clips that are not attached are left
// out. With byCaller set, play also marks the child as started; without it, the child's playback
// starts but its mark stays as it was.
void MovieClip::playChildren(bool byCaller) {
    for (int i = 0; i < numChildren(); ++i) {
        auto* mc = dynamic_cast<MovieClip*>(getChildAt(i).get());
        if (!mc) continue;
        if (byCaller) mc->play(true);
        else mc->startPlaying(true, false);
        // Starting a child can lead to this clip being disposed, after which there are no children
        // left to walk.
        if (disposed_) return;
    }
}

void MovieClip::stopChildren(bool byCaller) {
    for (int i = 0; i < numChildren(); ++i) {
        auto* mc = dynamic_cast<MovieClip*>(getChildAt(i).get());
        if (!mc) continue;
        if (byCaller) mc->stop(true);
        else {
            // The started mark is kept on this path, so renderFrame can set the child going again
            // when a frame shows it.
            mc->stopPlaying();
            mc->stopChildren(false);
        }
    }
}

void MovieClip::setFps(double value) {
    Playback::setFps(value);
    // This goes through the nested clip's own setFps and so reaches every depth. setReverse and
    // setSkipFrames below call the Playback version instead and stop at the direct nested clips.
    for (MovieClip* n : nested_) n->setFps(value);
}

void MovieClip::setReverse(bool value) {
    Playback::setReverse(value);
    for (MovieClip* n : nested_) n->Playback::setReverse(value);
}

void MovieClip::setSkipFrames(bool value) {
    Playback::setSkipFrames(value);
    for (MovieClip* n : nested_) n->Playback::setSkipFrames(value);
}

void MovieClip::loopAll(bool value) {
    setLoop(value);
    for (MovieClip* n : nested_) n->setLoop(value);
}

void MovieClip::reset() { Playback::reset(); }

void MovieClip::resetChildren() {
    for (auto it = nested_.rbegin(); it != nested_.rend(); ++it) (*it)->reset();
}

void MovieClip::wrapped() {
    // Only nested clips that had no instance in the last rendered frame are reset; one that is
    // still on the timeline keeps its position.
    for (auto it = nested_.rbegin(); it != nested_.rend(); ++it)
        if ((*it)->hidden_) (*it)->reset();
}

void MovieClip::afterAdvance(double seconds) {
    if (Settings::useAnimator) return;
    // The loop runs over a copy because advancing a nested clip can change nested_, which would
    // invalidate the iterators.
    for (MovieClip* n : std::vector<MovieClip*>(nested_)) n->advanceTime(seconds);
}

void MovieClip::advanceDisposed() { Settings::warn("MovieClip is disposed but is not removed from the Juggler"); }

void MovieClip::frameEvent(const FrameAction& a) {
    // The first parameter is the event type, and at() throws if there is none. The second switches
    // on bubbling when it is "true", and data is taken only when there are exactly four: "hit",
    // "true" bubbles without data, while "hit", "false", "x", "7" carries "7".
    const std::string& type = a.params.at(0);
    if (!hasEventListener(type)) return;
    bool bubbles = a.params.size() >= 2 && a.params.size() <= 4 && a.params[1] == "true";
    std::any data;
    if (a.params.size() == 4) data = a.params[3];
    dispatchEventWith(type, bubbles, data);
}

void MovieClip::playbackEvent(const std::string& type, const Sequence* sequence) {
    // Leaving early saves copying the sequence into the event data when nobody listens.
    if (!hasEventListener(type)) return;
    std::any data;
    if (sequence) data = *sequence;
    dispatchEventWith(type, false, data);
}

// Drawing ------------------------------------------------------------------------------

void MovieClip::place(PartEntry& e, const Matrix& m) {
    display::DisplayObject& o = *e.object;
    if (m.b == 0 && m.c == 0 && o.pivotX() == 0 && o.pivotY() == 0) {
        // Axis-aligned (most parts): no decomposition needed.
        if (o.rotation() != 0) o.setRotation(0);
        if (o.skewX() != 0) o.setSkewX(0);
        if (o.skewY() != 0) o.setSkewY(0);
        // Values are compared after the cast to float. A double such as 0.1 differs from its float
        // form, so comparing it directly would write the property on every frame.
        if (o.scaleX() != static_cast<float>(m.a)) o.setScaleX(static_cast<float>(m.a));
        if (o.scaleY() != static_cast<float>(m.d)) o.setScaleY(static_cast<float>(m.d));
        if (o.x() != static_cast<float>(m.tx)) o.setX(static_cast<float>(m.tx));
        if (o.y() != static_cast<float>(m.ty)) o.setY(static_cast<float>(m.ty));
        return;
    }
    o.setTransformationMatrix(toDisplay(m));
}

void MovieClip::renderFrame() {
    if (disposed_) return;
    dropDisposed();
    // Everything is taken as absent first; the instance loop below then restores what this frame
    // contains.
    for (auto& e : parts_) e.alpha = 0;
    for (MovieClip* n : nested_) n->hidden_ = true;
    order_.clear();
    const TimelineConfig& cfg = config();
    const double scale = timeline()->scale();
    // Frame numbers start at 1, positions in the vector at 0.
    const Frame& frame = cfg.frames[static_cast<std::size_t>(currentFrame() - 1)];
    for (const FrameInstance& inst : frame.instances) {
        PartEntry* e = entryOf(inst.id);
        if (!e) continue;
        // A negative alpha asks for the nested clip to be reset. It still counts as present in the
        // frame, as does one with alpha 0, so it appears in shown_ and wrapped leaves it alone.
        if (e->nested) {
            if (inst.alpha < 0) e->nested->reset();
            else if (e->nested->resetPending() && e->nested->started()) e->nested->startPlaying(true, false);
            e->nested->hidden_ = false;
        }
        if (inst.alpha <= 0) continue;
        // The alpha is only noted here and applied after the loop, so an object that stays visible
        // is not switched to 0 and back.
        e->alpha = static_cast<float>(inst.alpha >= 1 ? Settings::maxAlpha() : inst.alpha);
        place(*e, placed(e->contract->pivotMatrix(), inst.matrix, scale));
        // A mask part is placed but not stacked by its own instance. It enters the order through
        // the part that uses it, just below that part: mask M and part P give M, P.
        if (!e->isMask) {
            auto m = inst.maskId ? masks_.find(*inst.maskId) : masks_.end();
            // A mask id that names no mask of the timeline is a broken animation file,
            // not a part to draw unmasked.
            if (inst.maskId && m == masks_.end())
                throw std::runtime_error("Unable to find mask with ID " + std::to_string(*inst.maskId));
            if (m != masks_.end()) {
                if (e->object->mask() != m->second) e->object->setMask(m->second);
                order_.push_back(m->second.get());
            } else {
                // Only a mask part of this clip is taken off; a mask given from
                // outside (a clip rectangle of the mask controller) stays.
                if (e->object->mask() && !inst.maskId && ownsMaskPart(e->object->mask().get()))
                    e->object->setMask(nullptr);
                e->contract->setFilterConfig(inst.filters, scale);
            }
            order_.push_back(e->object.get());
        }
        if (e->nested && e->nested->started()) e->nested->startPlaying(true, false);
        // Starting a nested clip can lead to this clip being disposed, which empties the part
        // tables, so drawing stops before touching them again.
        if (disposed_) return;
    }
    for (auto& e : parts_)
        if (e.object->alpha() != e.alpha) e.object->setAlpha(e.alpha);
    // Each shown part goes on top in turn; skip the moves when the order already stands.
    const int n = numChildren(), k = static_cast<int>(order_.size());
    // Only the topmost children are compared. With children A, B, C, D and order C, D, positions 2
    // and 3 already match and nothing moves; A and B stay attached below with alpha 0. An order
    // longer than the child list means some parts are not attached yet.
    bool inOrder = k <= n;
    for (int i = 0; inOrder && i < k; ++i) inOrder = getChildAt(n - k + i).get() == order_[static_cast<std::size_t>(i)];
    if (!inOrder)
        for (display::DisplayObject* o : order_)
            if (auto held = o->sharedSelf()) addChild(held);
    // Follows the order of nested_, not the stacking order on screen.
    shown_.clear();
    for (MovieClip* nc : nested_)
        if (!nc->hidden_) shown_.push_back(nc);
}

// Parts side ----------------------------------------------------------------------------

Matrix MovieClip::Part::pivotMatrix() const {
    if (owner_.pivot_) return {1, 0, 0, 1, owner_.pivot_->first, owner_.pivot_->second};
    return {};
}

void MovieClip::Part::setFilterConfig(const FilterSettings& settings, double scale) {
    owner_.filters_.apply(owner_, settings, scale);
}

// An empty name means the clip was not registered in that role. The names are not cleared
// afterwards, so a second call would unregister again; the disposed_ checks in dispose and the
// destructor prevent that.
void MovieClip::unregisterMaskFromController() {
    if (!Settings::maskController) return;
    if (!maskName_.empty()) Settings::maskController->unregisterMask(this, maskName_);
    if (!maskedName_.empty()) Settings::maskController->unregisterMasked(this, maskedName_);
}

void MovieClip::setSmoothing(bool value) {
    // Applies to this clip's own images only; nested clips are not changed.
    for (auto& e : parts_)
        if (auto* img = dynamic_cast<ClipImage*>(e.object.get())) img->setSmoothing(value);
}

void MovieClip::setUseClipping(bool value) {
    useClipping_ = value;
    const auto& stage = timeline()->asset().stage;
    // The stage size is stored unscaled, so 200 by 100 at scale 2 clips to 400 by 200. Without a
    // stage the clip rectangle is removed even when clipping is asked for, though the setting is
    // remembered.
    if (value && stage) {
        float s = static_cast<float>(timeline()->scale());
        setClipRect(display::Rectangle(0, 0, static_cast<float>(stage->width) * s, static_cast<float>(stage->height) * s));
    } else {
        setClipRect(std::nullopt);
    }
}

std::shared_ptr<MovieClip> MovieClip::copy() const {
    // This clip's rate (none: the timeline's own); nothing else carries over.
    return std::make_shared<MovieClip>(timeline(), fps() > 0 ? fps() : -1, addToJuggler_);
}

void MovieClip::dispose() {
    if (disposed_) return;
    // stop pauses the animator only while disposed_ is false, so it has to come before the flag is
    // set.
    stop();
    if (addToJuggler_) Settings::animator()->remove(this);
    leaveJuggler();
    unregisterMaskFromController();
    disposed_ = true;
    // The parts move to a local list so that the clip's tables are already empty while the parts
    // are being disposed. Code that reaches back into this clip during that time finds no
    // half-disposed part.
    std::vector<PartEntry> parts = std::move(parts_);
    parts_.clear();
    byId_.clear();
    masks_.clear();
    names_.clear();
    nested_.clear();
    shown_.clear();
    for (auto& e : parts) e.object->dispose();
    // The parent may hold the last reference, so this one keeps the clip alive until the base
    // class has finished disposing.
    auto keep = sharedSelf();
    removeFromParent(false);
    display::Sprite::dispose();
}

}  // namespace anim
