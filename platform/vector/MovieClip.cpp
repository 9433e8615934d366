/*
 * Plays a timeline by keeping a sprite's children in step with the current frame. The goto
 * methods, the single steps and the stage tick all end in showFrame(), which reuses, creates or
 * removes children by depth and then runs the frame's script. The children are owned through the
 * display list, while placed_ holds weak references to those the timeline made.
 */
#include "vector/MovieClip.h"

#include <algorithm>
#include <stdexcept>

#include "vector/MovieLibrary.h"

namespace vector {

// current_ starts at 0, which is no valid frame, so this first call counts as a change and places
// the children of frame 1.
MovieClip::MovieClip() : timeline_(std::make_shared<Timeline>(Timeline{{TimelineFrame{}}})) { showFrame(1); }

MovieClip::MovieClip(std::shared_ptr<const Timeline> timeline, std::shared_ptr<const MovieLibrary> library)
    : timeline_(std::move(timeline)), library_(std::move(library)) {
    // Guarantees at least one frame, which the clamping in showFrame() and the frames[current_ -
    // 1] lookups depend on.
    if (!timeline_ || timeline_->frames.empty()) timeline_ = std::make_shared<Timeline>(Timeline{{TimelineFrame{}}});
    showFrame(1);
}

int MovieClip::totalFrames() const { return static_cast<int>(timeline_->frames.size()); }

std::string MovieClip::currentLabel() const {
    // Searches backwards: with labels on frames 1 and 5, frame 4 reports the label of frame 1.
    for (int f = current_; f >= 1; --f)
        if (!timeline_->frames[f - 1].label.empty()) return timeline_->frames[f - 1].label;
    return {};
}

std::string MovieClip::currentFrameLabel() const { return timeline_->frames[current_ - 1].label; }

std::vector<std::pair<std::string, int>> MovieClip::labels() const {
    std::vector<std::pair<std::string, int>> out;
    for (int f = 1; f <= totalFrames(); ++f)
        if (!timeline_->frames[f - 1].label.empty()) out.emplace_back(timeline_->frames[f - 1].label, f);
    return out;
}

// When several frames share a label, the first wins. The label is resolved before the clip
// changes, so an unknown one leaves playback as it was.
int MovieClip::frameOfLabel(const std::string& label) const {
    for (int f = 1; f <= totalFrames(); ++f)
        if (timeline_->frames[f - 1].label == label) return f;
    throw std::invalid_argument("MovieClip: no frame labelled \"" + label + "\"");
}

void MovieClip::gotoAndStop(int frame) {
    playing_ = false;
    showFrame(frame);
}
void MovieClip::gotoAndStop(const std::string& label) { gotoAndStop(frameOfLabel(label)); }
void MovieClip::gotoAndPlay(int frame) {
    // Set before the frame is shown, so that a script on that frame which calls stop() has the
    // last word.
    playing_ = true;
    showFrame(frame);
}
void MovieClip::gotoAndPlay(const std::string& label) { gotoAndPlay(frameOfLabel(label)); }
// Stepping also stops playback; on the last frame the clip stays put and its script does not run
// again.
void MovieClip::nextFrame() { gotoAndStop(std::min(current_ + 1, totalFrames())); }
void MovieClip::prevFrame() { gotoAndStop(std::max(current_ - 1, 1)); }

// Setting a script on the current frame does not run it until the clip next enters that frame.
void MovieClip::addFrameScript(int frame, std::function<void()> script) {
    if (script)
        scripts_[frame] = std::move(script);
    else
        scripts_.erase(frame);
}

void MovieClip::advanceFrame() {
    if (playing_ && totalFrames() > 1) showFrame(current_ >= totalFrames() ? 1 : current_ + 1);
    DisplayObjectContainer::advanceFrame();
}

void MovieClip::showFrame(int frame) {
    frame = std::clamp(frame, 1, totalFrames());
    const bool changed = frame != current_;
    current_ = frame;
    if (changed) {
        const TimelineFrame& f = timeline_->frames[frame - 1];
        std::map<int, std::pair<std::string, std::weak_ptr<DisplayObject>>> next;
        for (const FramePlacement& p : f.placements) {
            std::shared_ptr<DisplayObject> instance;
            auto old = placed_.find(p.depth);
            // The old child is reused only if its symbol matches and it still exists; one that
            // code has moved to another parent is given up and replaced.
            if (old != placed_.end() && old->second.first == p.symbol) instance = old->second.second.lock();
            if (instance && instance->parent() != this) instance.reset();
            if (!instance) {
                instance = library_ ? library_->create(p.symbol) : nullptr;
                // A placement that cannot be created is not recorded, so a later frame with the
                // same placement tries again.
                if (!instance) continue;
                // Below code-added children and above shallower placements.
                int index = 0;
                // Finds the slot just above the highest shallower placement handled so far: if
                // those sit at child indexes 0 and 2, the new child goes in at 3.
                for (auto& [depth, entry] : next) {
                    auto placed = entry.second.lock();
                    if (depth < p.depth && placed && placed->parent() == this)
                        index = std::max(index, getChildIndex(placed.get()) + 1);
                }
                addChildAt(instance, std::min(index, numChildren()));
            }
            instance->setTransformMatrix(p.matrix);
            instance->setAlpha(p.alpha);
            // An unnamed placement leaves a reused child with the name it already had.
            if (!p.name.empty()) instance->setName(p.name);
            next[p.depth] = {p.symbol, instance};
        }
        // Removes children whose depth is gone or now holds another instance, but leaves alone
        // those that have a different parent. This needs the old map, so placed_ is replaced only
        // afterwards.
        for (auto& [depth, entry] : placed_) {
            auto stillThere = next.find(depth);
            auto instance = entry.second.lock();
            if (instance && (stillThere == next.end() || stillThere->second.second.lock() != instance) &&
                instance->parent() == this)
                removeChild(instance.get());
        }
        placed_ = std::move(next);
    }
    auto script = scripts_.find(frame);
    if (script != scripts_.end() && changed) {
        // Runs a copy, because the script may replace or remove itself through addFrameScript().
        // By now placed_ is up to date, so it may also jump to another frame.
        auto fn = script->second;
        fn();
    }
}

}  // namespace vector
