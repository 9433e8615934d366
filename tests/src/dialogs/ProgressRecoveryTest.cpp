// Progress recovery against a scripted server: the saved state taken without
// a question when this device has passed no level, the choice dialog and what
// each of its buttons sends, a failed recovery that keeps its point, a second
// point that does not replace the first, the coins that shrink to their field;
// and the dialog drawn in English and Russian.
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "RenderFixture.h"
#include "backend/BackendServer.h"
#include "backend/ScriptedBackendConnection.h"
#include "backend/proxies/BackendViralProxy.h"
#include "dialogs/viral/ProgressRecoveryController.h"
#include "dialogs/viral/RecoverProgressDialog.h"
#include "anim/ClipParts.h"
#include "dialogs/utils/ClipHelpers.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

ProgressRecoveryPoint point(const std::string& user, uint32_t coins, uint32_t progress) {
    ProgressRecoveryPoint p;
    p.userId = user;
    p.coins = coins;
    p.progress = progress;
    return p;
}

// Nested braces of key and value become objects, so progress reads {"1": {"1": {"score": 900,
// "stars": 7}}}. The empty list is spelled Json::array() to make sure it is an array.
const Json kSavedState{{"progress", {{"1", {{"1", {{"score", 900}, {"stars", 7}}}}}}}, {"rewards", Json::array()}};

// Puts a controller in front of a real BackendServer whose connection is scripted. The
// controller's effects end up in applied and journal, and the tests steer it through local and
// recoverAnswer, both read through the fixture when needed, so they can be changed between two
// requests.
class ProgressRecoveryTest : public DialogTest {
protected:
    // The order matters: the answers are registered first, then the connection is made with
    // replies coming at once, so that the login is finished when the constructor ends. After that
    // replies are held back until deliver(), which lets a test look at the state while a request
    // is waiting.
    ProgressRecoveryTest() {
        auto scripted = std::make_unique<ScriptedBackendConnection>();
        // The plain pointer is taken before ownership moves into the server, and it is valid for
        // as long as the server lives.
        connection = scripted.get();
        connection->answerAtOnce = true;
        connection->on("auth", "version", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"isUpdateRequired", false}}}}); });
        connection->on("auth", "login", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"user", 1}}}}); });
        connection->on("viral", "recover", [this](const BackendMessage& m) -> std::optional<BackendResponse> {
            // A refusal gets no reply at all, so a controller that waited for one would hang in
            // the test that refuses.
            if (m.data().value("accepted", false) == false) return std::nullopt;
            return BackendResponse(recoverAnswer);
        });
        server = std::make_unique<BackendServer>(std::move(scripted), BackendServer::Hooks{});
        server->connect(nullptr, "host", nullptr);
        connection->answerAtOnce = false;
    }
    // The resource hooks of Env are left unset, so a recovery made through this controller has
    // nothing to load and goes straight on. The lambdas hold the fixture, which must outlive the
    // controller.
    std::unique_ptr<ProgressRecoveryController> make() {
        ProgressRecoveryController::Env env;
        env.layers = &lm;
        env.viral = [this] { return server->getProxyByClass<BackendViralProxy>(); };
        env.update = [this](const Json& state) { applied.push_back(state); };
        env.start = [this] { journal.push_back("start"); };
        env.current = [this] { return local; };
        env.updateMap = [this] { journal.push_back("map"); };
        return std::make_unique<ProgressRecoveryController>(env);
    }
    std::vector<Json> recoverSent() const {
        std::vector<Json> out;
        for (const auto& m : connection->sentWith("viral", "recover")) out.push_back(m.data());
        return out;
    }
    std::shared_ptr<RecoverProgressDialog> dialog() const { return std::dynamic_pointer_cast<RecoverProgressDialog>(lm.currentDialog()); }

    ScriptedBackendConnection* connection = nullptr;
    std::unique_ptr<BackendServer> server;
    Json recoverAnswer{{"data", kSavedState}, {"profile", {{"coins", 4321}}}};
    ProgressRecoveryPoint local = point("local", 800, 20);
    std::vector<Json> applied;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(ProgressRecoveryTest, APlayerWhoHasPassedNoLevelGetsTheSavedStateWithoutAQuestion) {
    // Progress 1 means no level has been passed. The device even has more coins than the saved
    // state, 5000 against 4321, and still no question is asked: progress decides, not coins.
    local = point("local", 5000, 1);
    auto controller = make();
    controller->addRecoveryPoint(Json{{"userId", "saved"}, {"coins", 4321}, {"progress", 40}});
    bool done = false;
    controller->ask([&] { done = true; });
    advance(0.1);
    EXPECT_EQ(dialog(), nullptr) << "no question";
    ASSERT_EQ(recoverSent().size(), 1u);
    // The point travels back to the server whole, next to the acceptance.
    EXPECT_EQ(recoverSent()[0], (Json{{"recoveryPoint", {{"userId", "saved"}, {"coins", 4321}, {"progress", 40}}}, {"accepted", true}}));
    EXPECT_TRUE(lm.loadingOverlay().hasProcess(server->getProxyByClass<BackendViralProxy>())) << "the overlay covers the wait";
    // The callback waits for the server's reply, not for the sending of the request.
    EXPECT_FALSE(done);
    connection->deliver();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0]["progress"], kSavedState["progress"]);
    // The map is refreshed before the game starts, and the order is part of the check.
    EXPECT_EQ(journal, (std::vector<std::string>{"map", "start"}));
    EXPECT_TRUE(done);
    EXPECT_FALSE(controller->hasRecoveryPoint());
    // The overlay is held under two names, the proxy for the request and the controller for
    // applying the state. Either one left behind would keep it on the screen.
    EXPECT_FALSE(lm.loadingOverlay().hasProcess(server->getProxyByClass<BackendViralProxy>()));
    EXPECT_FALSE(lm.loadingOverlay().hasProcess(controller.get()));
}

TEST_F(ProgressRecoveryTest, KeepingThisDevicesProgressSendsOnlyTheRefusalAndStartsTheGame) {
    auto controller = make();
    controller->addRecoveryPoint(point("saved", 4321, 40));
    std::vector<int> callbacks;
    controller->ask([&] { callbacks.push_back(1); });
    // Asking again while a question is open opens no second dialog; the callback joins the first
    // one and both are answered together.
    controller->ask([&] { callbacks.push_back(2); });
    advance(1);
    auto shown = dialog();
    ASSERT_NE(shown, nullptr) << "this device has passed levels: the player chooses";
    // The first preview and the first button belong to this device, the second pair to the saved
    // state.
    EXPECT_EQ(shown->firstPreview()->level(), "20");
    EXPECT_EQ(shown->firstPreview()->coins(), "800");
    EXPECT_EQ(shown->secondPreview()->level(), "40");
    EXPECT_EQ(shown->secondPreview()->coins(), "4321");
    pressBack();
    advance(0.5);
    EXPECT_EQ(dialog(), shown) << "neither the back key nor the shade closes it";
    tap(shown->firstButton()->target().get());
    advance(1);
    EXPECT_EQ(lm.currentDialog(), nullptr);
    // Nothing is delivered in this test, so the game starts without waiting for the server, and
    // the refusal carries no recovery point.
    EXPECT_EQ(recoverSent(), (std::vector<Json>{{{"accepted", false}}})) << "the refusal and nothing else";
    EXPECT_TRUE(applied.empty());
    // No "map" here: no state was applied, so there is nothing to refresh.
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    EXPECT_EQ(callbacks, (std::vector<int>{1, 2})) << "both waiting callbacks, in order";
    EXPECT_FALSE(controller->hasRecoveryPoint());
}

TEST_F(ProgressRecoveryTest, TakingTheSavedProgressAppliesTheServersStateAndAFailedRequestKeepsThePoint) {
    auto controller = make();
    controller->addRecoveryPoint(point("saved", 4321, 40));
    // A reply with an error and no data stands for the failed recovery.
    recoverAnswer = Json{{"error", {{"message", "no such state"}}}};
    bool done = false;
    controller->ask([&] { done = true; });
    advance(1);
    ASSERT_NE(dialog(), nullptr);
    tap(dialog()->secondButton()->target().get());
    advance(1);
    connection->deliver();
    // Whoever waits is released on failure as well, otherwise the caller would be stuck behind a
    // recovery that never came.
    EXPECT_TRUE(done) << "the waiting callback runs";
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(journal.empty()) << "the game is not started by a failed recovery";
    EXPECT_TRUE(controller->hasRecoveryPoint()) << "the point stays";
    EXPECT_FALSE(lm.loadingOverlay().hasProcess(server->getProxyByClass<BackendViralProxy>()));

    // Asked again, the same choice; this time the server answers.
    recoverAnswer = Json{{"data", kSavedState}, {"profile", {{"coins", 4321}}}};
    // The callback is optional, and the point kept from the failed attempt is enough to ask again.
    controller->ask();
    advance(1);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->secondPreview()->coins(), "4321");
    tap(dialog()->secondButton()->target().get());
    advance(1);
    connection->deliver();
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"map", "start"}));
    EXPECT_FALSE(controller->hasRecoveryPoint());
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

TEST_F(ProgressRecoveryTest, ASecondPointKeepsTheFirstAndABrokenOneIsDropped) {
    auto controller = make();
    // The return value does not say that a point was stored. It is true while no point is held,
    // even for null or a broken one, and false once one is, as the null further down shows.
    EXPECT_TRUE(controller->addRecoveryPoint(Json(nullptr))) << "no point: nothing changes";
    EXPECT_FALSE(controller->hasRecoveryPoint());
    // Coins are an unsigned 32-bit field, so -5 has no place in it.
    EXPECT_TRUE(controller->addRecoveryPoint(Json{{"userId", "x"}, {"coins", -5}, {"progress", 3}}));
    EXPECT_FALSE(controller->hasRecoveryPoint()) << "a point out of range is not taken";
    EXPECT_TRUE(controller->addRecoveryPoint(point("first", 111, 30)));
    // The later point is turned down although its progress is higher, 50 against 30: the first to
    // arrive wins.
    EXPECT_FALSE(controller->addRecoveryPoint(point("second", 222, 50)));
    EXPECT_FALSE(controller->addRecoveryPoint(Json(nullptr)));
    ASSERT_TRUE(controller->hasRecoveryPoint());
    EXPECT_EQ(controller->recoveryPoint()->userId, "first");
    controller->ask();
    advance(1);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->secondPreview()->coins(), "111") << "the player is asked about the first";
}

TEST_F(ProgressRecoveryTest, ASecondApplicationWhileOneRunsIsRefused) {
    auto controller = make();
    // Drives applyRecoveryState directly, without a question or a server. The update and map hooks
    // stay unset, so applying a state must manage without them.
    ProgressRecoveryController::Env env;
    bool loadedLater = false;
    std::function<void()> finish;
    env.layers = &lm;
    env.resourcesToLoad = [] { return std::vector<std::string>{"intro_1"}; };
    // Keeps the completion callback instead of calling it, which holds the loading open until the
    // test calls finish().
    env.loadResources = [&](const std::vector<std::string>&, std::function<void()> done) { finish = std::move(done); };
    env.start = [&] { loadedLater = true; };
    ProgressRecoveryController waiting(env);
    waiting.applyRecoveryState(kSavedState);
    EXPECT_TRUE(lm.loadingOverlay().hasProcess(&waiting));
    // The refusal is an exception and must leave the first application untouched, since that one
    // is completed below.
    EXPECT_THROW(waiting.applyRecoveryState(kSavedState), std::runtime_error);
    EXPECT_FALSE(loadedLater) << "the game waits for the resources";
    ASSERT_TRUE(finish);
    finish();
    EXPECT_TRUE(loadedLater);
    EXPECT_FALSE(lm.loadingOverlay().hasProcess(&waiting));
}

namespace {

class ProgressRecoveryRender : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        showBackdrop();
    }
};

}  // namespace

TEST_F(ProgressRecoveryRender, TheChoiceIsDrawnInEnglishAndRussianAndALongCoinsValueFitsItsField) {
    std::optional<display::Bitmap> english;
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        dialogtest::Content::instance().useLocale(*locale);
        // 4294967295 is the largest value an unsigned 32-bit field can hold, so with its ten
        // digits no coins value is longer.
        auto dialog = std::make_shared<RecoverProgressDialog>(point("local", 950, 12), point("saved", 4294967295u, 131),
                                                              [] {}, [] {});
        lm->showDialog(dialog);
        settle();
        const display::Bitmap shot = shoot(std::string("recover_progress_") + locale->code());
        // The long value keeps its right edge where the short one has it, and fits the field's width in the art.
        auto* shortCoins = childText(dialog->firstPreview()->clip().get(), "tf_2_value");
        auto* longCoins = childText(dialog->secondPreview()->clip().get(), "tf_2_value");
        ASSERT_NE(shortCoins, nullptr);
        ASSERT_NE(longCoins, nullptr);
        EXPECT_EQ(longCoins->text(), "4294967295");
        EXPECT_LT(longCoins->scaleX(), 1.0f) << "scaled down";
        EXPECT_FLOAT_EQ(shortCoins->scaleX(), 1.0f);
        // The right edge counts the scale in: a field 200 wide at scale 0.8 covers 160 units. If
        // the shrunken text kept its x, its right edge would move left, so x has to be shifted
        // along with the scale.
        const float shortRight = shortCoins->x() + float(shortCoins->fieldWidth()) * shortCoins->scaleX();
        const float longRight = longCoins->x() + float(longCoins->fieldWidth()) * longCoins->scaleX();
        EXPECT_NEAR(shortRight, longRight, 1.0f);
        EXPECT_NEAR(longCoins->fieldWidth() * longCoins->scaleX(), 160, 1.0) << "as wide as the art's field";
        int parchment = 0;
        // Walks the middle row of the shot and counts yellowish light pixels, with red well above
        // blue. In a shot 1000 wide, more than 250 of them must match.
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = shot.getPixel(x, shot.height / 2);
            if (rendertest::red(p) > 200 && rendertest::green(p) > 170 && rendertest::red(p) > rendertest::blue(p) + 30) ++parchment;
        }
        EXPECT_GT(parchment, shot.width / 4);
        // The first pass has nothing to compare with and just stores its shot. The second compares
        // every other pixel in both directions, which needs both shots to have the same size.
        if (english) {
            int differing = 0;
            for (int y = 0; y < shot.height; y += 2)
                for (int x = 0; x < shot.width; x += 2)
                    if (english->getPixel(x, y) != shot.getPixel(x, y)) ++differing;
            EXPECT_GT(differing, 200) << "the Russian texts are not the English ones";
        } else {
            english = shot;
        }
        // The dialog has to be gone before the next language is drawn, or both would end up in one
        // shot.
        lm->hideDialog(false);
        settle();
    }
}
