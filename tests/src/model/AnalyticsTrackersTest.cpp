// The analytics hub's session and post trackers, on a manual clock and an
// in-memory save, heard through a recording child of the hub.
#include <gtest/gtest.h>

#include <map>

#include "model/analytics/Analytics.h"
#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"

using namespace game;
using runtime::Json;

namespace {

class MemorySave : public ISaveManager {
public:
    // Copying this object copies the whole save, which is how a later test carries a record from
    // one hub to the next.
    bool isPropertyExists(const std::string& key) const override { return values.count(key) != 0; }
    std::optional<Json> read(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<Json>(it->second);
    }
    void write(const std::string& key, Json value) override { values[key] = std::move(value); }
    std::map<std::string, Json> values;
};

// What the hub hands its children, in order.
class Recorder : public IAnalyticsService, public ICommonAnalytics, public IViralAnalytics {
public:
    void onAppInitialized() override {}
    void onConnectedToBackend(const std::string& userId) override { log.push_back("connected " + userId); }
    // The log keeps only the fact, so its order against the logins can be compared as plain
    // strings. The data goes to a separate list, where a test reads single fields.
    void onSessionEnded(const Json& data) override {
        log.push_back("session ended");
        sessions.push_back(data);
    }
    void onPostingResult(const std::string& type, const std::string& result) override {
        log.push_back(type + " " + result);
    }
    void onInvitableFriendsGot(uint32_t) override {}
    std::vector<std::string> log;
    std::vector<Json> sessions;
};

constexpr int64_t MINUTE = 60'000;

struct Hub {
    runtime::ManualClock clock{0, 1'767'000'000'000};
    MemorySave save;
    runtime::EventDispatcher application;
    Recorder recorder;
    // The hub is one shared instance, so it is reset first to drop what an earlier test left in
    // it. It then receives addresses of this object's members, and the destructor resets it again
    // before those members are gone.
    Hub() {
        Analytics::reset();
        Analytics::instance().setSessionServices(&save, &clock, &application);
        Analytics::instance().addChild(&recorder);
    }
    ~Hub() { Analytics::reset(); }
    Analytics& hub() { return Analytics::instance(); }
    // The clock must move between the two events, since the time away is what passes from
    // "deactivate" to "activate".
    void away(int64_t ms) {
        application.dispatchEventWith("deactivate");
        clock.advance(ms);
        application.dispatchEventWith("activate");
    }
};

}  // namespace

TEST(SessionTracker, TheFirstLoginReportsNothingAndEachLaterLoginReportsTheSessionBeforeIt) {
    Hub h;
    h.hub().onActionPerformed();  // before any connection: no session to lengthen
    EXPECT_FALSE(h.save.isPropertyExists(SessionData::SAVE_KEY));
    h.hub().onConnectedToBackend("u1");
    EXPECT_EQ(h.recorder.log, (std::vector<std::string>{"connected u1"}));
    h.clock.advance(5 * MINUTE);
    h.hub().onActionPerformed();
    // The log shows the order within one login: the old session's end is reported first, then the
    // new connection.
    h.hub().onConnectedToBackend("u1");
    EXPECT_EQ(h.recorder.log, (std::vector<std::string>{"connected u1", "session ended", "connected u1"}));
    ASSERT_EQ(h.recorder.sessions.size(), 1u);
    EXPECT_EQ(h.recorder.sessions[0]["length"], 5 * MINUTE);
    EXPECT_EQ(h.recorder.sessions[0]["end"].get<double>() - h.recorder.sessions[0]["start"].get<double>(), 5.0 * MINUTE);
}

TEST(SessionTracker, ThirtyMinutesAwayEndsTheSessionAndLessDoesNotCountTheTimeAway) {
    struct Case {
        // Each case plays one minute, goes away, then plays two more. After 29 minutes the session
        // goes on and its length is 1 + 2 = 3 minutes. After 31 it has ended with length 1, and
        // the new one has 2.
        int64_t awayMinutes;
        std::size_t sessionsEnded;
        int64_t lengthAfter;  // of the session running on return, after two more minutes of play
    } cases[] = {{29, 0, 3 * MINUTE}, {31, 1, 2 * MINUTE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.awayMinutes) + " minutes away");
        Hub h;
        h.hub().onConnectedToBackend("u1");
        h.clock.advance(MINUTE);
        h.hub().onActionPerformed();
        h.away(c.awayMinutes * MINUTE);
        // Away, actions are not counted; back, they are.
        h.clock.advance(2 * MINUTE);
        h.hub().onActionPerformed();
        EXPECT_EQ(h.recorder.sessions.size(), c.sessionsEnded);
        if (c.sessionsEnded) {
            EXPECT_EQ(h.recorder.sessions[0]["length"], MINUTE);
        }
        EXPECT_EQ(h.hub().sessionTracker()->data().length(), uint64_t(c.lengthAfter));
    }
}

TEST(SessionTracker, ASessionOfAnEarlierRunIsReportedFromItsSavedRecordAtTheNextLogin) {
    MemorySave kept;
    {
        Hub h;
        h.hub().onConnectedToBackend("u1");
        h.clock.advance(7 * MINUTE);
        h.hub().onActionPerformed();
        // The copy must be taken inside the block, because the hub and its save end with it.
        kept = h.save;
    }
    Hub next;
    // The record is put in after the hub was given the save's address, so it has to be read at
    // login and not at set-up.
    next.save = kept;
    next.hub().onConnectedToBackend("u1");
    ASSERT_EQ(next.recorder.sessions.size(), 1u);
    EXPECT_EQ(next.recorder.sessions[0]["length"], 7 * MINUTE);
    // A damaged record counts as no session.
    Hub damaged;
    // Constructing this hub reset the shared instance and attached it to the new members, so the
    // recorder of the previous hub hears nothing more.
    damaged.save.values[SessionData::SAVE_KEY] = Json{{"start", "x"}};
    damaged.hub().onConnectedToBackend("u1");
    EXPECT_TRUE(damaged.recorder.sessions.empty());
}

TEST(ViralTracker, EachOfferedPostReportsItsFirstResultOnly) {
    Hub h;
    ViralTracker& viral = h.hub().viralTracker();
    viral.onPostingResult(true);  // nothing offered
    viral.onLevelCompletedPostPrepared();
    viral.onPostingResult(false);
    // The level post's one result, the dismissal, was reported on the line before, so closing the
    // dialog adds nothing to the log.
    viral.onPostDialogClosed();
    viral.onFriendBeatenByScorePostPrepared();
    viral.onFriendBeatenByLevelPostPrepared();  // replaces the earlier offer
    viral.onPostDialogClosed();
    // The friend post was already settled by the closed dialog, so this success is dropped as
    // well. Six calls after the first thus leave two entries.
    viral.onPostingResult(true);
    EXPECT_EQ(h.recorder.log, (std::vector<std::string>{"level_completed_post post_dismissed",
                                                        "friend_beaten_by_level_post dialog_closed"}));
}
