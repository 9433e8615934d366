#pragma once

#include <optional>
#include <string>

namespace game {

class IViralAnalytics;

// Reports the outcome of each social post the game offered: a prepared post
// reports its first result ("post_made", "post_dismissed" or
// "dialog_closed") with its type, and later results of it nothing.
class ViralTracker {
public:
    explicit ViralTracker(IViralAnalytics& hub) : hub_(hub) {}

    void onFriendBeatenByScorePostPrepared() { postType_ = "friend_beaten_by_score_post"; }
    void onFriendBeatenByLevelPostPrepared() { postType_ = "friend_beaten_by_level_post"; }
    void onLevelCompletedPostPrepared() { postType_ = "level_completed_post"; }
    void onPostingResult(bool made) { report(made ? "post_made" : "post_dismissed"); }
    void onPostDialogClosed() { report("dialog_closed"); }

private:
    void report(const char* result);

    IViralAnalytics& hub_;
    std::optional<std::string> postType_;
};

}  // namespace game
