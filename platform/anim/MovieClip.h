#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/Animator.h"
#include "anim/ClipParts.h"
#include "anim/Playback.h"
#include "display/DisplayObjectContainer.h"
#include "runtime/Juggler.h"

namespace anim {

// An animation clip on the display list: one timeline shown frame by frame.
//
// Its parts (images, text fields, nested clips) are made once, when the clip
// is built, and stay its children; a frame only sets their alpha, matrix,
// mask, filter and order (parts absent from a frame are transparent). Named
// parts are reached by name (`part`, `getChildByName`, `partByPath("a.b")`)
// and by instance id. Name signs in part names make nested clips masks or
// masked by name, set blend modes and enable local filters.
//
// Clips of more than one frame register with the shared animator
// (Settings::animator()), which advances them while they are on the stage.
class MovieClip : public display::Sprite, public Playback, public runtime::IAnimatable, public IStageAware {
public:
    explicit MovieClip(std::shared_ptr<Timeline> timeline, double fps = -1, bool addToJuggler = true);
    ~MovieClip() override;

    // Named parts ---------------------------------------------------------------
    // The part of that name (the clip's "property"), or null.
    display::DisplayObject* part(const std::string& name) const;
    MovieClip* clip(const std::string& name) const { return dynamic_cast<MovieClip*>(part(name)); }
    ClipTextField* textField(const std::string& name) const { return dynamic_cast<ClipTextField*>(part(name)); }
    ClipImage* image(const std::string& name) const { return dynamic_cast<ClipImage*>(part(name)); }
    // Follows names through nested clips: "content.value_tf".
    display::DisplayObject* partByPath(const std::string& path) const;
    // The first part of that name in creation order, shown or not; else the container's own search.
    std::shared_ptr<display::DisplayObject> getChildByName(const std::string& name) const;
    std::shared_ptr<display::DisplayObject> getChildByID(int id) const;
    std::shared_ptr<display::DisplayObject> getMaskByID(int id) const;
    void showMaskByID(int id);
    void hideMaskByID(int id);
    // Removes a part from the clip; disposing it also forgets its name.
    void removePart(display::DisplayObject* part, bool dispose = true);

    // Properties callers store on the clip (a game button marks its clips).
    void setProperty(const std::string& name, std::any value) { custom_[name] = std::move(value); }
    bool hasProperty(const std::string& name) const { return custom_.count(name) || part(name); }
    const std::any* property(const std::string& name) const;

    // Nested clips shown in the current frame, in creation order.
    int numChildMovieClips() const { return static_cast<int>(shown_.size()); }
    MovieClip* getChildMovieClipAt(int index) const;

    // Playback ------------------------------------------------------------------
    void play(bool applyToAllChildren = false) override;
    void stop(bool applyToAllChildren = false) override;
    void setFps(double value) override;
    void setReverse(bool value) override;
    void setSkipFrames(bool value) override;
    void loopAll(bool value);
    void reset() override;
    void advanceTime(double seconds) override { Playback::advanceTime(seconds); }
    bool addToJuggler() const { return addToJuggler_; }

    bool isOnStage() const override { return const_cast<MovieClip*>(this)->stage() != nullptr; }

    // Parts side -----------------------------------------------------------------
    const std::string& maskName() const { return maskName_; }
    void setMaskName(std::string name) { maskName_ = std::move(name); }
    const std::string& maskedName() const { return maskedName_; }
    void unregisterMaskFromController();
    void setLocalFiltersEnabled(bool value) { filters_.localFiltersEnabled = value; }
    bool localFiltersEnabled() const { return filters_.localFiltersEnabled; }
    void setPartPivot(double x, double y) { pivot_ = std::make_pair(x, y); }
    // Images of this clip (not of nested clips) draw smoothed or not.
    void setSmoothing(bool value);
    // Clips the clip to its timeline's stage rectangle.
    void setUseClipping(bool value);
    bool useClipping() const { return useClipping_; }

    // A new clip of the same timeline at frame 1.
    std::shared_ptr<MovieClip> copy() const;

    void dispose() override;
    bool disposed() const { return disposed_; }

    // A part's pivot and filters, as its parent clip places it.
    class Part : public ClipPart {
    public:
        explicit Part(MovieClip& owner) : owner_(owner) {}
        Matrix pivotMatrix() const override;
        void setFilterConfig(const FilterSettings& settings, double scale) override;
        void setLocalFiltersEnabled(bool value) override { owner_.setLocalFiltersEnabled(value); }
        bool supportsLocalFilters() const override { return true; }

    private:
        MovieClip& owner_;
    };
    ClipPart& asPart() { return partContract_; }

protected:
    void renderFrame() override;
    void frameEvent(const FrameAction& action) override;
    void playbackEvent(const std::string& type, const Sequence* sequence) override;
    void wrapped() override;
    bool isDisposed() const override { return disposed_; }
    void disposeForTimeline() override { dispose(); }
    void advanceDisposed() override;
    void playChildren(bool byCaller) override;
    void stopChildren(bool byCaller) override;
    void resetChildren() override;
    void afterAdvance(double seconds) override;

private:
    struct PartEntry {
        int id;
        std::shared_ptr<display::DisplayObject> object;
        ClipPart* contract;
        MovieClip* nested;
        bool isMask = false;
        float alpha = 0;  // this frame's, applied once the frame is walked
    };
    void place(PartEntry& e, const Matrix& m);
    void build();
    void nameParts();
    void applySigns(const std::string& name, PartEntry& entry);
    PartEntry* entryOf(int id);
    bool ownsMaskPart(const display::DisplayObject* object) const {
        for (const auto& m : masks_)
            if (m.second.get() == object) return true;
        return false;
    }
    void forget(display::DisplayObject* object);
    void dropDisposed();

    bool addToJuggler_;
    bool disposed_ = false;
    bool hidden_ = false;
    bool useClipping_ = false;
    std::vector<PartEntry> parts_;                       // creation order
    std::map<int, std::size_t> byId_;                   // instance id -> index in parts_
    std::map<int, std::shared_ptr<display::DisplayObject>> masks_;  // mask parts by instance id
    std::map<std::string, display::DisplayObject*> names_;         // named parts
    std::map<std::string, std::any> custom_;
    std::vector<MovieClip*> nested_;  // creation order
    std::vector<MovieClip*> shown_;
    std::vector<display::DisplayObject*> order_;  // scratch: this frame's drawing order
    std::string maskName_, maskedName_;
    FilterState filters_;
    std::optional<std::pair<double, double>> pivot_;
    Part partContract_{*this};
    // Without the shared animator: this clip's own entry on the display list's juggler.
    std::shared_ptr<runtime::IAnimatable> jugglerEntry_;
    void leaveJuggler();
};

}  // namespace anim
