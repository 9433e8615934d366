/*
 * Hands out handles that share one archive state, so disposing a timeline through one handle shows
 * in each other handle on it.
 */
#include "anim/Timeline.h"

namespace anim {

Timeline::Timeline(std::shared_ptr<AssetState> state, std::size_t index) : state_(std::move(state)), index_(index) {
    // Only grows the flags, so a handle made later by `nested` keeps disposals already marked.
    if (state_->disposed.size() < state_->data.timelines.size())
        state_->disposed.resize(state_->data.timelines.size(), false);
}

std::shared_ptr<Timeline> Timeline::nested(int timelineId) const {
    const auto& list = state_->data.timelines;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == timelineId) return std::make_shared<Timeline>(state_, i);
    return nullptr;
}

void Timeline::dispose() { state_->disposed[index_] = true; }

}  // namespace anim
