// The free coins pack: the dummy video, the prize kept until a card is picked,
// the one claim, and the draws of the prize and the missed prizes.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <map>
#include <set>

#include "DialogFixtures.h"
#include "backend/BackendServer.h"
#include "backend/ScriptedBackendConnection.h"
#include "backend/proxies/BackendFreePackProxy.h"
#include "core/notifications/AppNotifications.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/ads/AdProviders.h"
#include "dialogs/free_pack/FreePackController.h"
#include "display/ColorMatrixFilter.h"
#include "runtime/Timers.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// Drives the free pack from request to claim against a scripted backend and a dummy ad controller.
// The fixture wires storage, server and ads together, and make() then builds the controller on top
// of them. A test requests a video, steps frames until it ends, posts the prize as the server
// would, and works the dialog with taps. The stored offer, the messages sent and the dialog's
// clips are what it checks. The draw of the missed prizes is tested apart, as a static function.
struct NoProxy : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};

FreePackContent prize(int32_t coins, const char* size, double weight = 1) { return {coins, size, weight}; }

class FreePackTest : public DialogTest {
protected:
    FreePackTest() {
        ClientValuesStorage::init(nullptr, std::make_shared<NoProxy>());
        auto scripted = std::make_unique<ScriptedBackendConnection>();
        // The raw pointer is taken before the server gets ownership, so tests can still read the
        // messages sent. It is valid only while server lives.
        connection = scripted.get();
        connection->answerAtOnce = true;
        // The answers are set before connect, so they are in place for any message that connecting
        // sends.
        connection->on("auth", "version", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"isUpdateRequired", false}}}}); });
        connection->on("auth", "login", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"user", 1}}}}); });
        connection->on("free_pack", "take", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"confirmed", true}}}}); });
        server = std::make_unique<BackendServer>(std::move(scripted), BackendServer::Hooks{});
        server->connect(nullptr, "host", nullptr);
        PLKAdsManager::Env env;
        env.layers = &lm;
        env.config = [] { return AdsConfig{true, 0, 10}; };
        env.clock = &clock;
        env.calendar = LocalCalendar::fixedOffset(0);
        ads = std::make_unique<PLKAdsManager>(std::make_shared<DummyAdsController>(lm.loadingOverlay(), timers), std::move(env));
        // The ads are brought up as far as a finished login here, so a test can ask for a video
        // right after make().
        ads->init("app");
        ads->onBackendLogin();
    }
    ~FreePackTest() override {
        // The pack goes first, while the storage is still set up. Left to member order it would
        // also outlive sounds, which is declared after it and which its playSound writes to.
        pack.reset();
        ClientValuesStorage::reset();
    }
    // Kept out of the constructor so that a test can store an offer before the controller starts,
    // as a prize left from an earlier run.
    void make() {
        FreePackController::Env env;
        env.layers = &lm;
        // The config is read through the fixture at each call, so a test can change it after
        // make() and the controller sees the change.
        env.config = [this] { return config; };
        env.clock = &clock;
        env.random = &random;
        env.playSound = [this](const std::string& name) { sounds.push_back(name); };
        pack = std::make_unique<FreePackController>(
            *ads, [this] { return server->getProxyByClass<BackendFreePackProxy>(); }, env);
        pack->init();
    }
    void step(double seconds) {
        // Adding 0.5 rounds to the nearest frame, where plain truncation could lose one to
        // floating point: step(1.1) runs 66 frames and step(2.0 / 60) runs 2.
        const int frames = int(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            advance(1.0 / 60);
            // The timers run on the fixture's clock but are not part of advance, so they are
            // updated by hand once per frame.
            timers.update();
        }
    }
    std::size_t takes() const { return connection->sentWith("free_pack", "take").size(); }
    // What the log proxy posts when the server's answer to the video's
    // success brings the prize it drew.
    static void serverDrew(Json prize) { NotificationCenter::post(MainLayerNotifications::FREE_PACK_PRIZE_DRAWN, std::move(prize)); }
    // Null both when no dialog is open and when the open one is of another type.
    std::shared_ptr<PickAPrizeDialog> shownPrize() const { return std::dynamic_pointer_cast<PickAPrizeDialog>(lm.currentDialog()); }

    ScriptedBackendConnection* connection = nullptr;
    std::unique_ptr<BackendServer> server;
    // Declared before ads, whose controller is given these timers, so that they are destroyed
    // after it.
    runtime::Timers timers{clock};
    std::unique_ptr<PLKAdsManager> ads;
    // Three prizes with different coins and sizes and equal weights. With three in the list, a win
    // of 100 leaves exactly 50 and 200 as the missed ones, which the checks of the open cards rely
    // on.
    FreePackConfig config = FreePackConfig::fromObject(
        Json{{"enabled", true},
             {"rewards", Json::array({{{"coins", 50}, {"size", "small"}, {"weight", 1}}, {{"coins", 100}, {"size", "medium"}, {"weight", 1}},
                                      {{"coins", 200}, {"size", "large"}, {"weight", 1}}})}});
    runtime::SeededRandom random{7};
    std::unique_ptr<FreePackController> pack;
    std::vector<std::string> sounds;
};

TEST_F(FreePackTest, AWatchedDummyVideoSavesThePrizeAndOnePickClaimsItOnce) {
    make();
    ASSERT_TRUE(pack->isAvailable());
    pack->requestFreeCoins();
    EXPECT_EQ(lm.loadingOverlay().processCount(), 1u) << "the spinner while the dummy video plays";
    // The dummy video ends between 0.95 s and 1.05 s: the spinner and the absence of a dialog are
    // checked on both sides of that moment.
    step(0.95);
    EXPECT_FALSE(shownPrize());
    step(0.1);
    EXPECT_EQ(lm.loadingOverlay().processCount(), 0u);
    EXPECT_FALSE(pack->offer()) << "the client draws no prize of its own";
    EXPECT_FALSE(shownPrize());
    serverDrew({{"coins", 100}, {"size", "medium"}});
    // The offer is there with no step in between, so the controller handles the notification while
    // it is being posted.
    ASSERT_TRUE(pack->offer());
    // A copy, because the pick clears the offer while the checks below still need its coins.
    const FreePackContent won = pack->offer()->content;
    EXPECT_TRUE(won.sameReward(prize(100, "medium"))) << "the prize is the server's";
    const auto saved = ClientValuesStorage::getValue(FreePackController::OFFER_KEY);
    ASSERT_TRUE(saved);
    // The prize is stored before any card is touched, so leaving the game now would not lose it.
    EXPECT_EQ((*saved)["content"], won.toObject());
    auto dialog = shownPrize();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->reward.coins, won.coins);
    step(1);
    // The cards become touchable one after another: after 1 s the last still is not, after 2 s all
    // are.
    EXPECT_FALSE(dialog->cardTouchable(2)) << "the last card is still appearing";
    step(1);
    for (int i = 0; i < PickAPrizeDialog::CARDS; ++i) ASSERT_TRUE(dialog->cardTouchable(i)) << i;
    tap(dialog->cards()[1].get());
    EXPECT_EQ(dialog->chosen(), 1);
    // Once a card is chosen, neither another card nor the same one may send a second take.
    tap(dialog->cards()[0].get());
    tap(dialog->cards()[1].get());
    EXPECT_EQ(takes(), 1u) << "exactly one take, at the pick";
    EXPECT_EQ(connection->sentWith("free_pack", "take").back().data(), Json({{"coins", won.coins}}));
    EXPECT_FALSE(pack->offer());
    // Accepts both a removed key and a stored null as no offer.
    EXPECT_EQ(ClientValuesStorage::getValue(FreePackController::OFFER_KEY).value_or(Json()), Json());
    // The picked card shows the prize already won: the pick decides where it appears, not what it
    // is.
    EXPECT_EQ(dialog->cards()[1]->clip("content")->clip("amount")->textField("label")->text(), std::to_string(won.coins));
    EXPECT_EQ(sounds.front(), "free_coins_received_mp3");
    step(3);
    ASSERT_TRUE(dialog->closeButton());
    tap(dialog->closeButton()->target().get());
    step(1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
    // Closing the dialog claims nothing more.
    EXPECT_EQ(takes(), 1u);
}

// What the player sees after the pick: the close and watch-again buttons grow
// in to their places and then take taps; the won card turns open, its rays
// keep turning and its glow passes again after a wait of 2 to 8 s; the two
// missed cards are shaded, the won one is not.
TEST_F(FreePackTest, AfterThePickTheButtonsPlayInTheWonCardGlowsUnderTurningRaysAndTheMissedOnesAreShaded) {
    make();
    pack->requestFreeCoins();
    step(1.1);
    serverDrew({{"coins", 100}, {"size", "medium"}});
    auto dialog = shownPrize();
    ASSERT_TRUE(dialog);
    step(2);
    ASSERT_TRUE(dialog->cardTouchable(0));
    // Both buttons exist before the pick, but sit in a clip that is hidden until then, so presence
    // alone does not mean the player sees them.
    ASSERT_TRUE(dialog->closeButton() && dialog->watchAgainButton());
    display::DisplayObject* close = dialog->closeButton()->target().get();
    display::DisplayObject* again = dialog->watchAgainButton()->target().get();
    const auto closeClip = dynamic_cast<anim::MovieClip*>(close->parent());
    ASSERT_TRUE(closeClip);
    EXPECT_FALSE(closeClip->visible());
    tap(dialog->cards()[0].get());
    ASSERT_EQ(dialog->chosen(), 0);

    // The buttons start from a dot and end at their own size and place.
    step(2.0 / 60);
    EXPECT_TRUE(closeClip->visible());
    EXPECT_LT(close->scaleX(), 0.5f) << "the close button shows at once instead of playing in";
    EXPECT_LT(again->scaleX(), 0.5f) << "the watch-again button shows at once instead of playing in";
    step(0.5);
    for (display::DisplayObject* button : {close, again}) {
        EXPECT_FLOAT_EQ(button->scaleX(), 1);
        EXPECT_FLOAT_EQ(button->scaleY(), 1);
        EXPECT_NEAR(button->x(), 0, 0.01);
        EXPECT_NEAR(button->y(), 0, 0.01);
        EXPECT_FLOAT_EQ(button->alpha(), 1);
    }
    EXPECT_EQ(closeClip->currentFrame(), closeClip->getFrameByLabel("shown"));

    // The won card lies open: its rays turn, frame by frame, and keep turning.
    anim::MovieClip* face = dialog->cards()[0]->clip("content");
    ASSERT_TRUE(face);
    anim::MovieClip* rays = face->clip("rays");
    anim::MovieClip* glow = face->clip("glow");
    ASSERT_TRUE(rays && glow && rays->numChildren() > 0);
    EXPECT_TRUE(rays->visible());
    // Reads the rotation of the topmost child of the rays.
    auto turn = [&] { return rays->getChildAt(rays->numChildren() - 1)->rotation(); };
    const float before = turn();
    const int frameBefore = rays->currentFrame();
    step(0.5);
    EXPECT_NE(turn(), before) << "the rays stand still";
    EXPECT_NE(rays->currentFrame(), frameBefore);
    // Runs as many frames as the clip has. A clip that plays once would by then rest on its last
    // frame, while a looping one is back in the middle.
    step(double(rays->totalFrames()) / 60);
    EXPECT_NE(rays->currentFrame(), rays->totalFrames()) << "the rays stop after one turn instead of looping";

    // The missed cards are shaded at once 1.5 s after the pick; the won one is not.
    for (int i = 1; i < PickAPrizeDialog::CARDS; ++i) {
        auto shade = std::dynamic_pointer_cast<display::ColorMatrixFilter>(dialog->cards()[i]->filter());
        ASSERT_TRUE(shade) << "missed card " << i << " is not shaded";
        const uint32_t white = shade->apply(0xFFFFFFFF);
        // A brightness of -0.1 takes 0.1 * 255 = 25.5 off a white channel, giving 229.5; the
        // tolerance of 1 accepts rounding either way.
        EXPECT_NEAR(int((white >> 16) & 255), 255 - 25.5, 1) << "brightness -0.1";
        EXPECT_EQ(white >> 24, 0xFFu) << "the shade keeps the card opaque";
    }
    EXPECT_EQ(dialog->cards()[0]->filter(), nullptr);

    // Every open card shows its amount over a pile of its size: one coin for
    // 50, two for 100, three for 200.
    const std::map<std::string, int> pileOf{{"50", 1}, {"100", 2}, {"200", 3}};
    // A set drops duplicates, so three entries at the end prove that no two cards show the same
    // amount.
    std::set<std::string> amounts;
    for (int i = 0; i < PickAPrizeDialog::CARDS; ++i) {
        anim::MovieClip* content = dialog->cards()[i]->clip("content");
        ASSERT_TRUE(content && content->clip("coins") && content->clip("amount"));
        const std::string amount = art::text(content, "amount.label").text();
        amounts.insert(amount);
        ASSERT_TRUE(pileOf.count(amount)) << "card " << i << " shows " << amount;
        EXPECT_EQ(art::clip(content, "coins").numChildren(), pileOf.at(amount)) << "card " << i << " of " << amount;
    }
    EXPECT_EQ(amounts.size(), 3u) << "each card shows another prize";

    // The glow passes, rests at least 2 s and passes again within 8 s.
    auto glowing = [&] { return glow->currentFrame() > 1 && glow->currentFrame() < glow->totalFrames(); };
    // The glow may be at any point of its wait by now, so the search lasts up to 9 s, one more
    // than the longest rest.
    int frame = 0;
    while (!glowing() && frame++ < 9 * 60) step(1.0 / 60);
    ASSERT_TRUE(glowing()) << "the won card does not glow";
    // The pass itself gets up to 120 frames, or 2 s, to end.
    frame = 0;
    while (glowing() && frame++ < 120) step(1.0 / 60);
    ASSERT_FALSE(glowing()) << "the glow does not end";
    int rested = 0;
    // Counts the frames of one full rest, measured from the end of a pass. The cap of 540 keeps
    // the loop finite and lies above the 482 allowed below, so a glow that never returns fails
    // there. Both bounds leave two frames of slack: 118 to 482.
    while (!glowing() && rested < 9 * 60) {
        step(1.0 / 60);
        ++rested;
    }
    EXPECT_GE(rested, 2 * 60 - 2) << "the glow comes again too soon";
    EXPECT_LE(rested, 8 * 60 + 2) << "the glow does not come again";

    // Played in, the close button takes its tap.
    tap(close);
    step(1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

TEST_F(FreePackTest, AnUntakenPrizeComesBackAtTheNextStartWithTheSameReward) {
    // Stored before make(), this stands for the prize an earlier run left unclaimed.
    ClientValuesStorage::setValue(FreePackController::OFFER_KEY, FreeCoinsOffer{prize(200, "large"), 5}.toObject());
    make();
    ASSERT_TRUE(pack->isNeedToShowStartupDialog());
    auto dialog = std::dynamic_pointer_cast<PickAPrizeDialog>(pack->createStartupDialog());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->reward.coins, 200);
    EXPECT_EQ(dialog->reward.size, "large");
    // The controller only creates the startup dialog; showing it is left to the caller, here the
    // test.
    lm.showDialog(dialog);
    step(2);
    // Closed before a pick: the prize stays.
    ASSERT_TRUE(dialog->closeButton());
    ASSERT_TRUE(dialog->closeButton()->target()->parent());
    EXPECT_FALSE(dialog->closeButton()->target()->parent()->visible()) << "no way out before the pick";
    pressBack();
    step(1);
    EXPECT_EQ(lm.currentDialog(), dialog) << "the back key does not close it";
    // The refused back key changes nothing: the offer still waits for the next start and no take
    // was sent.
    EXPECT_TRUE(pack->isNeedToShowStartupDialog());
    EXPECT_EQ(takes(), 0u);
}

TEST_F(FreePackTest, AVideoOfAnotherFlowOrAFailedOneOpensNoPrize) {
    make();
    // The same kind of video, but requested under another name and not through the pack, so its
    // end must not open a prize.
    ads->show(AdsManager::TYPE_REWARDED_VIDEO, "win_bonus_coins");
    step(1.1);
    EXPECT_FALSE(pack->offer());
    EXPECT_FALSE(shownPrize());
    config.enabled = false;
    EXPECT_FALSE(pack->isAvailable()) << "a disabled pack is not offered";
}

// The function is static and gets its list and random source as arguments, so this test needs no
// make(). Each of the five lists is drawn with 20 seeds, since a single draw could meet the rules
// by luck.
TEST_F(FreePackTest, TheMissedPrizesAreAlwaysFoundAndFollowTheRulesWhenTheListAllows) {
    struct Case {
        const char* name;
        std::vector<FreePackContent> list;
        FreePackContent won;
    } cases[] = {
        {"a list of three", {prize(50, "small"), prize(100, "medium"), prize(200, "large")}, prize(100, "medium")},
        {"the smallest prize won", {prize(50, "small"), prize(100, "medium"), prize(200, "large")}, prize(50, "small")},
        {"one prize only", {prize(50, "small")}, prize(50, "small")},
        {"two prizes", {prize(50, "small"), prize(100, "medium")}, prize(100, "medium")},
        {"equal prizes", {prize(50, "small"), prize(50, "small")}, prize(50, "small")},
    };
    for (const auto& c : cases) {
        for (uint64_t seed = 0; seed < 20; ++seed) {
            runtime::SeededRandom r(seed);
            // Two prizes come back whatever the list, one for each card not picked, even when the
            // list holds just the won prize.
            const auto missed = FreePackController::missedRewards(c.won, c.list, r);
            ASSERT_EQ(missed.size(), 2u) << c.name;
            bool anyBelow = false;
            for (const auto& p : c.list) {
                anyBelow = anyBelow || p.coins < c.won.coins;
            }
            // The first missed prize is worth less than the won one if the list has such a prize:
            // for 100 out of 50, 100 and 200 it must be 50. When 50 itself is won nothing lies
            // below, so only the count is checked.
            if (anyBelow) {
                EXPECT_LT(missed[0].coins, c.won.coins) << c.name;
            }
            // The second must differ from both the won and the first missed prize, which takes a
            // third entry. For 100 out of 50, 100 and 200 it is 200; with only 50 and 100 nothing
            // different is left, so the rule is not applied.
            if (c.list.size() >= 3 && anyBelow) {
                EXPECT_FALSE(missed[1].sameReward(c.won)) << c.name;
                EXPECT_FALSE(missed[1].sameReward(missed[0])) << c.name;
            }
        }
    }
}

}  // namespace
