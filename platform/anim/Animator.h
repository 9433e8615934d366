#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/Juggler.h"

namespace anim {

// What the animator asks of an entry that lives on a display tree: clips are
// advanced only while they are on the stage; other entries always.
class IStageAware {
public:
    virtual ~IStageAware() = default;
    virtual bool isOnStage() const = 0;
};

// The shared animator: one juggler entry that advances every registered clip
// on the stage, and every other registered entry.
//
// The list of entries to advance is rebuilt only when the display tree changes
// (the display side calls `rebuild` on every "added" and "removed" below the
// stage) or an entry resumes, never per tick; a clip off the stage costs
// nothing per tick. The list runs in reverse order of registration. Entries
// are not owned: an entry removes itself before it dies (clips do so when
// disposed). Removing entries during an advance is safe: the one after a
// removed entry is still advanced on that tick and none twice.
class Animator : public runtime::IAnimatable {
public:
    Animator() = default;
    Animator(const Animator&) = delete;
    Animator& operator=(const Animator&) = delete;

    // The juggler the animator joins while it has entries to advance.
    void attach(std::shared_ptr<runtime::Juggler> juggler, std::weak_ptr<Animator> self);
    // Binds to a stage; a second call throws std::logic_error "Animator is already inited".
    void markInited();
    bool inited() const { return inited_; }

    // Registers an entry (null and repeats ignored) without rebuilding.
    void add(runtime::IAnimatable* entry);
    // Unregisters it and takes it out of the update list at once.
    void remove(runtime::IAnimatable* entry);
    void pause(runtime::IAnimatable* entry) { remove(entry); }
    // `add` followed by a rebuild.
    void resume(runtime::IAnimatable* entry);
    bool isRegistered(const runtime::IAnimatable* entry) const;
    bool isAdvancing(const runtime::IAnimatable* entry) const;
    std::size_t updateCount() const { return count_; }
    bool onJuggler() const { return onJuggler_; }

    void rebuild();
    // Rebuilds at the start of the next advance (after an object finished leaving the tree).
    void requestRebuild() { rebuildPending_ = true; }
    void advanceTime(double seconds) override;
    void destroy();

private:
    std::vector<runtime::IAnimatable*> entries_;
    std::vector<runtime::IAnimatable*> update_;
    std::size_t count_ = 0;
    long running_ = -1;
    bool onJuggler_ = false;
    bool inited_ = false;
    bool rebuildPending_ = false;
    std::weak_ptr<runtime::Juggler> juggler_;
    std::weak_ptr<Animator> self_;
};

}  // namespace anim
