/*
 * Keeps two lists, the registered entries and the subset to advance, and ticks the second.
 * Registering alone advances nothing: a rebuild copies the eligible entries over, then joins or
 * leaves the juggler as that subset fills or empties. Joining needs `attach` first, since both
 * weak pointers must lock.
 */
#include "anim/Animator.h"

#include <algorithm>
#include <stdexcept>

namespace anim {

void Animator::attach(std::shared_ptr<runtime::Juggler> juggler, std::weak_ptr<Animator> self) {
    juggler_ = juggler;
    self_ = std::move(self);
}

void Animator::markInited() {
    if (inited_) throw std::logic_error("GAFAnimator is already inited");
    inited_ = true;
}

void Animator::add(runtime::IAnimatable* entry) {
    if (!entry || isRegistered(entry)) return;
    entries_.push_back(entry);
}

void Animator::remove(runtime::IAnimatable* entry) {
    auto it = std::find(entries_.begin(), entries_.end(), entry);
    if (it == entries_.end()) return;
    entries_.erase(it);
    for (std::size_t i = 0; i < count_; ++i) {
        if (update_[i] != entry) continue;
        // Erasing a slot at or before the running one shifts the rest down, so the index steps
        // back too: removing index 1 while running_ is 1 gives 0, and the loop's increment lands
        // on 1, now the following entry.
        if (running_ >= 0 && static_cast<long>(i) <= running_) --running_;
        update_.erase(update_.begin() + static_cast<long>(i));
        --count_;
        break;
    }
    if (count_ == 0 && onJuggler_) {
        if (auto j = juggler_.lock()) j->remove(this);
        onJuggler_ = false;
    }
}

void Animator::resume(runtime::IAnimatable* entry) {
    add(entry);
    rebuild();
}

bool Animator::isRegistered(const runtime::IAnimatable* entry) const {
    return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}

bool Animator::isAdvancing(const runtime::IAnimatable* entry) const {
    return std::find(update_.begin(), update_.begin() + static_cast<long>(count_), entry) !=
           update_.begin() + static_cast<long>(count_);
}

void Animator::rebuild() {
    rebuildPending_ = false;
    count_ = 0;
    update_.resize(entries_.size());
    // Entries A, B, C with B off the stage give C, A and a count of 2.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        auto* aware = dynamic_cast<IStageAware*>(*it);
        if (!aware || aware->isOnStage()) update_[count_++] = *it;
    }
    update_.resize(count_);
    auto j = juggler_.lock();
    if (count_ > 0 && !onJuggler_ && j) {
        // While either pointer is gone the flag stays false, so a later rebuild tries again.
        if (auto self = self_.lock()) {
            j->add(self);
            onJuggler_ = true;
        }
    } else if (count_ == 0 && onJuggler_) {
        if (j) j->remove(this);
        onJuggler_ = false;
    }
}

void Animator::advanceTime(double seconds) {
    if (rebuildPending_) {
        rebuildPending_ = false;
        rebuild();
    }
    for (running_ = 0; running_ < static_cast<long>(count_); ++running_) update_[running_]->advanceTime(seconds);
    running_ = -1;
}

// Keeps juggler_ and self_, so entries resumed later can rejoin without another `attach`.
void Animator::destroy() {
    if (onJuggler_)
        if (auto j = juggler_.lock()) j->remove(this);
    onJuggler_ = false;
    entries_.clear();
    update_.clear();
    count_ = 0;
    inited_ = false;
}

}  // namespace anim
