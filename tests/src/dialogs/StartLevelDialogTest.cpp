// The start-level dialog and its controller on the generated art: the offer
// of boosters, marking them, buying one, Play, closing, the stars and the
// friends' top.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <algorithm>

#include "DialogFixtures.h"
#include "core/network/NetworkManager.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/check_connection/ConnectionAbortedDialogController.h"
#include "dialogs/start_level/StartLevelDialogController.h"
#include "dialogs/utils/DialogServices.h"
#include "dialogs/viral/ViralDialogController.h"
#include "player/Player.h"
#include "runtime/NetworkStatus.h"

using namespace game;
using namespace dialogtest;

namespace {

// One observer serves both notifications the fixture registers it for, and the method name given
// at registration picks the lambda. The pointer form of any_cast yields null for a payload of
// another type, so such a payload is not recorded and nothing is thrown.
struct Recorder : NotificationObserver {
    std::vector<StartLevelData> starts;
    std::vector<std::string> buys;
    NotificationHandler notificationHandler(std::string_view method) override {
        if (method == "start")
            return [this](const std::any& d) {
                if (auto s = std::any_cast<StartLevelData>(&d)) starts.push_back(*s);
            };
        return [this](const std::any& d) {
            if (auto b = std::any_cast<BoosterPtr>(&d)) buys.push_back((*b)->id());
        };
    }
};

// Stands in for the source of a level's scores. It counts the requests and keeps the callback
// without answering, so a test decides when the reply arrives by calling pending itself. Only the
// latest callback is kept.
struct TopSource : ILevelTopSource {
    int requests = 0;
    std::function<void(const runtime::Json&)> pending;
    bool isFriendsProgressFetched() const override { return true; }
    std::string playerSocialId() const override { return "me"; }
    void requestLevelTop(const LevelId&, std::function<void(const runtime::Json&)> callback) override {
        ++requests;
        pending = std::move(callback);
    }
};

struct Sounds {
    std::vector<std::string> played;
};

class StartLevelTest : public DialogTest {
protected:
    // The observer list, the top source and the sound hook are reached through static calls and
    // outlive a single test. Each of them is given something that belongs to this fixture:
    // recorder, top, or a lambda that captures this.
    StartLevelTest() {
        controller.setNetworkManager(&network);
        NotificationCenter::addObserver(MainLayerNotifications::START_LEVEL, recorder, "start");
        NotificationCenter::addObserver(MainLayerNotifications::BUY_BOOSTER, recorder, "buy");
        IslandsStorage::setTopSource(&top);
        DialogServices::playSound() = [this](const std::string& name) { sounds.push_back(name); };
    }
    // Undoes what the constructor registered. Without it the next test would run with pointers
    // into a destroyed fixture.
    ~StartLevelTest() override {
        NotificationCenter::removeObserverForAllNotifications(&recorder);
        IslandsStorage::setTopSource(nullptr);
        DialogServices::playSound() = nullptr;
    }
    // Builds a level on island 1 at price 100, which is why a start of level 2 is later expected
    // as LevelId(1, 2) with Price(100).
    LevelPreviewPtr preview(uint32_t level, std::vector<std::string> boosters, bool hard = false) {
        runtime::Json json = {{"id", level}, {"price", 100}, {"boosters", boosters}, {"is_hard", hard}};
        return std::make_shared<LevelPreviewData>(json, 1, false, true);
    }
    // The controller is given the level before it is asked for the dialog. The clock is then moved
    // on by 0.6 so that the dialog counts as shown when a test begins to tap it.
    std::shared_ptr<StartLevelDialog> open(const LevelPreviewPtr& p, const LevelStars& stars, bool restart = false) {
        starts.setLevel(p, stars, p->levelId());
        auto dialog = starts.getDialog(restart);
        lm.showDialog(dialog);
        advance(0.6);
        EXPECT_TRUE(dialog->shown);
        return dialog;
    }

    // The order of these members matters, as they are initialised from top to bottom: network is
    // built from device and controller, and starts from player, network and viral. Moving one
    // below its user would hand over an object not yet constructed.
    runtime::FakeNetworkInfo device;
    ConnectionAbortedDialogController controller;
    NetworkManager network{device, controller};
    Player player;
    ViralDialogController viral;
    StartLevelDialogController starts{player, &network, &viral};
    Recorder recorder;
    TopSource top;
    std::vector<std::string> sounds;
};

}  // namespace

TEST_F(StartLevelTest, OffersTheFirstThreeBoostersMarksThemInOrderAndPlaysWithTheList) {
    // An id stands in the list once for each piece owned, so MagicEye listed twice gives the
    // amount 2 below. StreakDoubler is absent, which gives 0.
    player.updateProfile({{"boosters", {"FlipOver", "MagicEye", "MagicEye", "LockedCardRemover"}}});
    // The level names four boosters and the last one is owned, so its missing button shows that
    // the place in this list decides, not what the player has.
    auto dialog = open(preview(2, {"MagicEye", "FlipOver", "StreakDoubler", "LockedCardRemover"}),
                       LevelStars::createFromValues(true, true, false));
    EXPECT_EQ(sounds, std::vector<std::string>{"start_level_opened_mp3"});
    ASSERT_NE(dialog->boosterButton("MagicEye"), nullptr);
    EXPECT_EQ(dialog->boosterButton("MagicEye")->amount, 2u);
    EXPECT_EQ(dialog->boosterButton("FlipOver")->amount, 1u);
    EXPECT_EQ(dialog->boosterButton("StreakDoubler")->amount, 0u);
    EXPECT_EQ(dialog->boosterButton("LockedCardRemover"), nullptr) << "a fourth booster is not offered";
    // A passed level with two stars shows the first two.
    anim::MovieClip* root = dialog->mainMovieClip().get();
    EXPECT_TRUE(art::part(root, "head.stars").visible());
    EXPECT_TRUE(art::part(root, "head.stars.star_1").visible());
    EXPECT_TRUE(art::part(root, "head.stars.star_2").visible());
    EXPECT_FALSE(art::part(root, "head.stars.star_3").visible());
    EXPECT_EQ(dynamic_cast<anim::ClipTextField*>(root->partByPath("head.level_tf"))->text(), "2");
    EXPECT_FALSE(art::part(root, "head.hard_level_tf").visible());

    // Mark B, then A; tap A twice more: the list is B, A; a tap on one not owned buys it.
    tap(dialog->boosterButton("FlipOver")->target().get());
    tap(dialog->boosterButton("MagicEye")->target().get());
    tap(dialog->boosterButton("MagicEye")->target().get());
    tap(dialog->boosterButton("MagicEye")->target().get());
    EXPECT_EQ(starts.autoUseList(), (std::vector<std::string>{"FlipOver", "MagicEye"}));
    auto* check = dynamic_cast<anim::MovieClip*>(
        dynamic_cast<anim::MovieClip*>(dialog->boosterButton("MagicEye")->content())->part("check"));
    EXPECT_TRUE(check->visible());
    EXPECT_EQ(check->currentFrame(), 1) << "the tick";
    tap(dialog->boosterButton("StreakDoubler")->target().get());
    EXPECT_EQ(recorder.buys, std::vector<std::string>{"StreakDoubler"});
    // Asking to buy does not mark the booster. The list still holds two ids here and grows only
    // after BOOSTER_BOUGHT below.
    EXPECT_TRUE(starts.autoUseList().size() == 2u);

    // Bought from the dialog: its new count with the tick, and in the list.
    player.updateProfile({{"boosters", {"FlipOver", "MagicEye", "MagicEye", "StreakDoubler"}}});
    NotificationCenter::post(MainLayerNotifications::BOOSTER_BOUGHT, std::string("StreakDoubler"));
    EXPECT_EQ(dialog->boosterButton("StreakDoubler")->amount, 1u);
    EXPECT_TRUE(dialog->boosterButton("StreakDoubler")->isAutoUse);

    tap(dialog->playButton()->target().get());
    ASSERT_EQ(recorder.starts.size(), 1u);
    EXPECT_EQ(recorder.starts[0].levelId, LevelId(1, 2));
    EXPECT_EQ(recorder.starts[0].price, Price(100));
    // The list keeps the order of marking, and the bought booster comes last because it joined
    // after the other two.
    EXPECT_EQ(recorder.starts[0].boosterIdsToAutoUse, (std::vector<std::string>{"FlipOver", "MagicEye", "StreakDoubler"}));
    EXPECT_EQ(lm.currentDialog(), dialog) << "Play leaves the dialog open";

    // A new dialog starts with a new, empty list; a level without boosters hides every slot.
    lm.hideDialog(*dialog, false);
    // No time is advanced between hiding and this check: the controller has let go of its dialog
    // by the time hideDialog returns.
    EXPECT_EQ(starts.dialog(), nullptr);
    auto plain = open(preview(1, {}), LevelStars());
    EXPECT_TRUE(starts.autoUseList().empty());
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(plain->mainMovieClip()->partByPath("boosters.btn_booster_" + std::to_string(i))->visible());
    EXPECT_FALSE(art::part(plain->mainMovieClip(), "head.stars").visible()) << "the current level shows no stars";
    tap(plain->playButton()->target().get());
    ASSERT_EQ(recorder.starts.size(), 2u);
    EXPECT_EQ(recorder.starts[1].boosterIdsToAutoUse, std::vector<std::string>{});
}

TEST_F(StartLevelTest, AfterALossItStandsAsideRunsTheHooksAndClosesOnce) {
    auto p = preview(3, {}, true);
    int closed = 0;
    std::vector<StartLevelData> hooked;
    // Holds the continuation that the hook receives, so that the test can look at the state
    // between the tap on Play and the actual start.
    std::function<void()> proceed;
    starts.setLevel(p, LevelStars(), p->levelId());
    auto dialog = starts.getDialog(true);
    starts.setCloseHandler([&] { ++closed; });
    starts.beforePlay = [&](const StartLevelData& data, std::function<void()> play) {
        hooked.push_back(data);
        proceed = std::move(play);
    };
    lm.showDialog(dialog, false, true);
    advance(0.6);
    EXPECT_EQ(dialog->mainMovieClip()->x(), 435 + 50);
    EXPECT_TRUE(art::part(dialog->mainMovieClip(), "head.hard_level_tf").visible());
    EXPECT_EQ(dynamic_cast<anim::MovieClip*>(dialog->mainMovieClip()->partByPath("bg"))->currentSequence(),
              std::optional<std::string>("hard"));

    tap(dialog->playButton()->target().get());
    // An assertion that stops the test, because proceed is empty until the hook has run and
    // calling an empty std::function throws.
    ASSERT_EQ(hooked.size(), 1u);
    EXPECT_TRUE(recorder.starts.empty()) << "the hook decides";
    proceed();
    EXPECT_EQ(recorder.starts.size(), 1u);

    // The shade and the back key close it; the close handler runs exactly once.
    tapAt(5, 5);
    pressBack();
    advance(0.6);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(lm.currentDialogs().empty());
}

TEST_F(StartLevelTest, TheTopIsAskedOnceTheNetworkComesBackAndFeedsTheFriendAheadService) {
    // The network goes down before the dialog opens, so opening it cannot send the request. The
    // return of the network has to do so.
    device.set(false);
    auto p = preview(4, {});
    auto dialog = open(p, LevelStars());
    EXPECT_EQ(top.requests, 0) << "offline: no request";
    device.set(true);
    EXPECT_EQ(top.requests, 1);
    // The first callback has not been answered yet, so a second loss and return of the network
    // must leave the count at 1.
    device.set(false);
    device.set(true);
    EXPECT_EQ(top.requests, 1) << "one request is outstanding";
    ASSERT_TRUE(top.pending);
    // The player's own row is the one whose socialId equals playerSocialId(), here "me". The score
    // passed on is therefore 420, although the friend's 900 stands first.
    top.pending(runtime::Json::array({{{"socialId", "friend"}, {"score", 900}}, {{"socialId", "me"}, {"score", 420}}}));
    EXPECT_EQ(viral.lastUserScore(), 420u);
    ASSERT_TRUE(dialog->leaderboardData.has_value());
    EXPECT_EQ(dialog->leaderboardData->size(), 2u);
}

namespace {

// A lesson is needed while its id is in needs and not in completed. Showing one records its title
// and keeps onDone, so nothing is completed until the test calls done.
struct FakeLessons : IBoosterLearning {
    std::vector<std::string> needs, completed, shown;
    std::function<void()> done;
    int ended = 0;
    struct Lesson : IDestroyable {
        FakeLessons& owner;
        explicit Lesson(FakeLessons& o) : owner(o) {}
        // Counts explicit calls of destroy() only; merely releasing the shared pointer leaves
        // ended unchanged.
        void destroy() override { ++owner.ended; }
    };
    bool needBoosterLearning(const std::string& id) override {
        return std::find(needs.begin(), needs.end(), id) != needs.end() &&
               std::find(completed.begin(), completed.end(), id) == completed.end();
    }
    void boosterLearningComplete(const std::string& id) override { completed.push_back(id); }
    std::shared_ptr<IDestroyable> showLesson(GameButton&, const std::string& title, const std::string&,
                                             std::function<void()> onDone) override {
        shown.push_back(title);
        done = std::move(onDone);
        return std::make_shared<Lesson>(*this);
    }
};

}  // namespace

TEST_F(StartLevelTest, OneBoosterLessonAShowingRecordedOnceConfirmedAndEndedByATap) {
    FakeLessons lessons;
    lessons.needs = {"SealedCardRemover", "LockedCardRemover"};
    // The service keeps a plain pointer to a local object, so it is set back to null at the end of
    // the test, after both dialogs are hidden.
    DialogServices::boosterLearning() = &lessons;
    player.updateProfile({{"boosters", {"SealedCardRemover", "LockedCardRemover"}}});
    auto p = preview(6, {"SealedCardRemover", "LockedCardRemover"});
    auto dialog = open(p, LevelStars());
    ASSERT_EQ(lessons.shown, std::vector<std::string>{"Seal breaker"}) << "only one lesson a showing";
    EXPECT_TRUE(dialog->lessonShown());
    // Plays the player's confirmation. It records the id through boosterLearningComplete, while
    // shown holds titles, so the two lists are compared with different strings.
    lessons.done();
    EXPECT_EQ(lessons.completed, std::vector<std::string>{"SealedCardRemover"});
    // A tap on a booster ends the lesson, then works as usual: the taught booster is marked.
    tap(dialog->boosterButton("SealedCardRemover")->target().get());
    EXPECT_EQ(lessons.ended, 1);
    EXPECT_FALSE(dialog->lessonShown());
    EXPECT_EQ(starts.autoUseList(), std::vector<std::string>{"SealedCardRemover"});
    lm.hideDialog(*dialog, false);

    // The next showing teaches the other one.
    auto again = open(p, LevelStars());
    EXPECT_EQ(lessons.shown, (std::vector<std::string>{"Seal breaker", "Lock picker"}));
    lm.hideDialog(*again, false);
    DialogServices::boosterLearning() = nullptr;
}

TEST_F(StartLevelTest, TheTopShowsEachFriendsNameAndScoreOnceEveryNameIsKnown) {
    // Names and pictures come later than the top, as a network lookup would answer.
    using Done = std::function<void(const std::string&, const std::string&)>;
    std::vector<std::pair<std::string, Done>> asked;
    // Each lookup is stored with its callback instead of being answered, which lets the test reply
    // one name at a time.
    starts.setFriendNames([&](const std::string& id, Done done) { asked.emplace_back(id, std::move(done)); });
    auto dialog = open(preview(5, {}), LevelStars());
    ASSERT_TRUE(top.pending);
    // The rows come with 420 before 900, so finding "ola" as the first lookup proves that the
    // dialog sorts them and does not just keep the order received.
    top.pending(runtime::Json::array({{{"socialId", "me"}, {"score", 420}}, {{"socialId", "ola"}, {"score", 900}}}));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].first, "ola") << "the best score first";
    asked[0].second("Ola", "pic/ola.png");
    EXPECT_TRUE(dialog->friendsTopTexts().empty()) << "shown only once every name is known";
    asked[1].second("Me", "pic/default_female.png");
    std::vector<std::string> pictures;
    for (const auto& photo : dialog->friendsTopPhotos()) pictures.push_back(photo->source());
    EXPECT_EQ(pictures, (std::vector<std::string>{"pic/ola.png", "pic/default_female.png"})) << "each slot shows its picture";
    // Pictures and texts follow the same order by score, and each text is the looked-up name, a
    // space and the score.
    EXPECT_EQ(dialog->friendsTopTexts(), (std::vector<std::string>{"Ola 900", "Me 420"}));
}
