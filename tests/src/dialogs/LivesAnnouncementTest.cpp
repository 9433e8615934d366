// The change to the lives game: the balances of the new-lives dialog, which
// dialog the start-up queue gets and when, the pages a player goes through and
// the convert button that takes the conversion reward; and the two dialogs drawn
// in English and Russian.
#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include "RenderFixture.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/lives_announcement/LivesAnnouncementController.h"
#include "dialogs/lives_announcement/LivesAnnouncementDialogs.h"
#include "dialogs/startup/StartupDialogsController.h"
#include "display/TouchProcessor.h"
#include "anim/AssetTextures.h"
#include "anim/MovieClip.h"
#include "anim/Timeline.h"
#include "screen/layers/StarlingDialog.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// Takes the storage's updates and drops them, as these tests have no server to save client values
// to.
struct NoValues : IClientValuesProxy {
    void valueUpdated(const std::vector<ClientValue>&, const std::vector<std::string>&) override {}
};

// The world the controller reads, as plain fields a test sets.
struct World {
    // Defaults describe a lives game with nothing converted, where no dialog is due; a test turns
    // on just what it needs.
    bool coinsGame = false, announcing = false, converted = false;
    double convertedCoins = 12000;
    Json rewards = Json::array();
    std::string network = "vk";
    std::vector<Json> taken;
    // What the server's answer to a take does: succeed, fail or wait.
    enum class Answer { Success, Failure, None } answer = Answer::Success;

    // The functions read the fields through this, so a change made later is seen by the
    // controller, and the World must outlive it. The network is the exception: it is copied when
    // env() is called.
    LivesAnnouncementController::Env env() {
        LivesAnnouncementController::Env e;
        e.rewards = [this] { return rewards; };
        e.coinsGame = [this] { return coinsGame; };
        e.livesGame = [this] { return !coinsGame; };
        e.announcing = [this] { return announcing; };
        e.converted = [this] { return converted; };
        e.convertedCoins = [this] { return convertedCoins; };
        // Null dividers leave the balance to its built-in ones, 30 for "vk", so 12000 converted
        // coins stand for 360000 old ones.
        e.dividers = [] { return Json(); };
        e.network = network;
        e.currency = [] { return std::string("USD"); };
        // Records the reward before answering, so a refused or unanswered take is counted too. The
        // callbacks run inside the call, and with None neither of them runs.
        e.confirmReward = [this](const Json& reward, std::function<void()> ok, std::function<void()> failed) {
            taken.push_back(reward);
            if (answer == Answer::Success) ok();
            if (answer == Answer::Failure) failed();
        };
        return e;
    }
};

// The entry the controller looks for by its type. Its count of 3000 equals the bonus computed for
// 12000 converted coins.
const Json kConversion{{"from_user", "0"}, {"type", "conversion_reward"}, {"count", 3000}};

}  // namespace

// Old coins are the converted ones times the divider, and new coins are the converted ones plus
// the bonus. In the first row a fifth would be 2400, yet the bonus is 3000, the least it gets in
// these rows. In the last, 25050 / 5 = 5010 rounds up to 5100, which makes 30150.
TEST(NewLivesBalance, TheOldAndNewCoinsAndTheirPricesFollowTheNetworksDivider) {
    struct Case {
        double converted;
        Json dividers;
        std::string network;
        uint64_t oldCoins, bonus, newCoins;
        // A "vk" unit buys 250 new coins here, so 15000 cost 60; 30150 / 250 = 120.6 shows as 120,
        // rounded down. Old coins are priced at 7500 a unit whatever divider was passed: 501000 /
        // 7500 = 66.8 shows as 66, although that row's divider is 20.
        std::string oldPrice, newPrice, bonusPrice;  // the numbers before the money word
    } cases[] = {
        {12000, nullptr, "vk", 360000, 3000, 15000, "48", "60", "12"},
        {20000, {{"ok", 15}}, "ok", 300000, 4000, 24000, "600", "720", "120"},
        // No converted coins counts as 3000; a bonus of a fifth rounds up to hundreds.
        {0, nullptr, "ok", 45000, 3000, 6000, "90", "180", "90"},
        {25050, {{"vk", 20}}, "vk", 501000, 5100, 30150, "66", "120", "20"},
    };
    for (const Case& c : cases) {
        const NewLivesBalance b = NewLivesBalance::compute(c.converted, c.dividers, c.network, "USD");
        EXPECT_EQ(b.oldCoins, c.oldCoins) << c.converted;
        EXPECT_EQ(b.bonus, c.bonus) << c.converted;
        EXPECT_EQ(b.newCoins, c.newCoins) << c.converted;
        // Compares only the part before the first space, which leaves the money word out of the
        // table. A price without a space would be compared whole.
        EXPECT_EQ(b.oldPrice.substr(0, b.oldPrice.find(' ')), c.oldPrice) << c.converted;
        EXPECT_EQ(b.newPrice.substr(0, b.newPrice.find(' ')), c.newPrice) << c.converted;
        EXPECT_EQ(b.bonusPrice.substr(0, b.bonusPrice.find(' ')), c.bonusPrice) << c.converted;
        // For "ok" the money word is fixed as well: it stays "OK" although USD was passed as the
        // currency.
        if (c.network == "ok") {
            EXPECT_EQ(b.newPrice, c.newPrice + " OK");
        }
    }
}

// Client values live in static storage, so each test starts with an empty one; otherwise a notice
// shown in one test could hold back the notice in another.
class LivesAnnouncementTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ClientValuesStorage::reset();
        ClientValuesStorage::init(Json::array(), std::make_shared<NoValues>());
    }
    void TearDown() override { ClientValuesStorage::reset(); }

    // The start-up run with the controller as its only source; true when it showed a dialog.
    bool runStartup(LivesAnnouncementController& controller, std::shared_ptr<LivesAnnouncementController> keep) {
        // Takes the controller twice: the shared pointer goes into the queue, and the reference is
        // read afterwards. The caller keeps its own pointer, so the reference stays valid.
        auto queue = std::make_shared<StartupDialogsController>(lm);
        queue->addProvider(std::move(keep));
        // The queue may finish after this returns (once the test hides the dialog).
        auto completed = std::make_shared<bool>(false);
        // The flag is shared with the handler because a local variable would be gone if the queue
        // completed after this function returned.
        queue->onCompleteHandler = [completed] { *completed = true; };
        queue->show();
        advance(1);
        // Both halves are needed: the controller has a dialog, and the queue is still waiting for
        // it to close. A queue with nothing to show has completed by now.
        return controller.dialog() != nullptr && !*completed;
    }
    template <typename T>
    std::shared_ptr<T> shown() const {
        // Null when no dialog is shown or when the current one is of another type, so it serves
        // for checks of both presence and absence.
        return std::dynamic_pointer_cast<T>(lm.currentDialog());
    }
};

TEST_F(LivesAnnouncementTest, TheStartupQueueGetsTheNoticeOrTheNewLivesDialogOnlyWhenTheyApply) {
    // Each row that gives no dialog lacks one condition: the announcement in the coins game, or a
    // conversion, a reward or an untaken reward in the lives game.
    struct Case {
        const char* what;
        bool coinsGame, announcing, converted, withReward, takenReward;
        const char* dialog;  // none: no dialog
    } cases[] = {
        {"coins game, announced", true, true, false, false, false, LivesAnnouncementSoonDialog::CLIP_NAME},
        {"coins game, not announced", true, false, false, true, false, nullptr},
        {"lives game, converted, a reward", false, false, true, true, false, NewLivesDialog::CLIP_NAME},
        {"lives game, converted, no reward", false, false, true, false, false, nullptr},
        {"lives game, converted, the reward taken", false, false, true, true, true, nullptr},
        {"lives game, not converted", false, true, false, true, false, nullptr},
    };
    // Rows share the client values, but only the first one shows the notice, so its weekly pause
    // cannot affect a later row.
    for (const Case& c : cases) {
        World world;
        world.coinsGame = c.coinsGame;
        world.announcing = c.announcing;
        world.converted = c.converted;
        if (c.withReward) {
            Json reward = kConversion;
            if (c.takenReward) reward["taken"] = true;
            // An unrelated entry stands first, so the controller has to search by type and cannot
            // simply take the front of the list.
            world.rewards = Json::array({{{"type", "coins"}, {"from_user", "5"}}, reward});
        }
        auto controller = std::make_shared<LivesAnnouncementController>(world.env());
        // Reads the rewards from the world; without it the controller would not know of the
        // conversion reward when the queue asks.
        controller->update();
        const bool showed = runStartup(*controller, controller);
        EXPECT_EQ(showed, c.dialog != nullptr) << c.what;
        if (c.dialog && showed) {
            // Compared as strings, by content, since two equal literals need not share an address.
            const bool soon = std::string(c.dialog) == LivesAnnouncementSoonDialog::CLIP_NAME;
            EXPECT_EQ(soon, shown<LivesAnnouncementSoonDialog>() != nullptr) << c.what;
            EXPECT_EQ(!soon, shown<NewLivesDialog>() != nullptr) << c.what;
        }
        while (lm.currentDialog()) lm.hideDialog(false);
        // Lets the hiding finish while this row's world and controller still exist.
        advance(1);
    }
}

// One controller serves all three runs, so what is tested is the pause between showings and not a
// fresh start.
TEST_F(LivesAnnouncementTest, TheNoticeComesAtTheFirstStartNotAgainWithinAWeekAndAgainAfterIt) {
    World world;
    world.coinsGame = world.announcing = true;
    auto controller = std::make_shared<LivesAnnouncementController>(world.env());
    controller->update();
    ASSERT_TRUE(runStartup(*controller, controller));
    auto notice = shown<LivesAnnouncementSoonDialog>();
    ASSERT_NE(notice, nullptr);
    tap(notice->confirmButton()->target().get());
    advance(1);
    EXPECT_EQ(lm.currentDialog(), nullptr) << "the confirm button closes the notice";
    // The controller has to let go of a hidden dialog, because runStartup takes a dialog it still
    // holds as a sign that one was shown.
    EXPECT_EQ(controller->dialog(), nullptr) << "forgotten once hidden";

    // The clock counts milliseconds: hours times 3600 times 1000, less one minute. The minute is
    // wider than the few seconds played so far, so the check holds whether or not they count. The
    // cast makes the product 64-bit.
    clock.advance(int64_t(LivesAnnouncementController::SHOWN_HOURS) * 3600 * 1000 - 60 * 1000);
    EXPECT_FALSE(runStartup(*controller, controller)) << "a minute before the week is over";
    // Two minutes more lead from one before the limit to one past it. The run in between showed
    // nothing and so must not have started the week again.
    clock.advance(2 * 60 * 1000);
    EXPECT_TRUE(runStartup(*controller, controller)) << "the week is over";
    ASSERT_NE(shown<LivesAnnouncementSoonDialog>(), nullptr);
    tap(shown<LivesAnnouncementSoonDialog>()->closeButton()->target().get());
    advance(1);
    EXPECT_EQ(lm.currentDialog(), nullptr) << "the close button closes it too";
}

TEST_F(LivesAnnouncementTest, TheConvertButtonOnPageTwoTakesTheRewardAndClosesTheDialogWhateverTheAnswer) {
    // The same walk for each kind of answer; with None neither callback runs, and the dialog must
    // close all the same.
    for (World::Answer answer : {World::Answer::Success, World::Answer::Failure, World::Answer::None}) {
        World world;
        world.converted = true;
        world.answer = answer;
        world.rewards = Json::array({kConversion});
        auto controller = std::make_shared<LivesAnnouncementController>(world.env());
        controller->update();
        ASSERT_TRUE(runStartup(*controller, controller));
        auto dialog = shown<NewLivesDialog>();
        ASSERT_NE(dialog, nullptr);
        // The reward is meant to be taken through the convert button, so the close button is
        // hidden; without a reward it is shown, as the next test checks.
        EXPECT_FALSE(dialog->button("btn_close")->visible()) << "with a reward to take it cannot be closed";
        EXPECT_EQ(dialog->page(), 1);
        EXPECT_FALSE(dialog->partVisible("btn_next")) << "opened on page 1, the way on is the confirm button";
        EXPECT_FALSE(dialog->partVisible("btn_convert"));
        // On page 1 the confirm button turns the page, and on page 2 it gives way to the convert
        // button as long as there is a reward.
        tap(dialog->button("btn_confirm")->target().get());
        advance(0.2);
        ASSERT_EQ(dialog->page(), 2);
        EXPECT_TRUE(dialog->partVisible("btn_convert"));
        EXPECT_FALSE(dialog->partVisible("btn_confirm"));
        EXPECT_TRUE(dialog->partVisible("mc__content_1"));
        EXPECT_FALSE(dialog->partVisible("mc__content_2"));
        // The new balance shows the 12000 converted coins without the bonus, which has its own
        // field with 3 000, so 15 000 is not expected here. Thousands are set apart by a space.
        EXPECT_EQ(dialog->text("new_balance.coins_tf"), "12 000");
        EXPECT_EQ(dialog->text("old_balance.coins_tf"), "360 000");
        EXPECT_EQ(dialog->text("new_balance.bonus.amount_tf"), "3 000");
        EXPECT_NE(dialog->text("mc__content_1.desc_tf").find("30"), std::string::npos) << "the divider fills {0}";
        // Back to page 1 and on again through the arrows.
        tap(dialog->button("btn_prev")->target().get());
        advance(0.2);
        EXPECT_EQ(dialog->page(), 1);
        // Hidden when the dialog opened, the next arrow appears once the player has been to page 2
        // and come back.
        EXPECT_TRUE(dialog->partVisible("btn_next"));
        tap(dialog->button("btn_next")->target().get());
        advance(0.2);
        ASSERT_EQ(dialog->page(), 2);
        tap(dialog->button("btn_convert")->target().get());
        advance(1);
        // Exactly one take, made by the convert button; turning the pages back and forth sent
        // none.
        ASSERT_EQ(world.taken.size(), 1u);
        EXPECT_EQ(world.taken.front(), kConversion);
        EXPECT_EQ(lm.currentDialog(), nullptr) << "closed, whatever the server answers";
        // The controller drops the reward as soon as it is sent, without waiting for the answer,
        // so it cannot be offered again from the old data.
        EXPECT_FALSE(controller->conversionReward()) << "forgotten at once";
        if (answer == World::Answer::Failure) {
            // A failed take leaves the reward on the server: the next login's rewards hold it and it is found again.
            controller->update();
            EXPECT_TRUE(controller->conversionReward());
        }
    }
}

TEST_F(LivesAnnouncementTest, WithoutARewardPageTwoHasTheConfirmButtonAndTheDialogCanBeClosed) {
    World world;
    world.converted = true;
    auto controller = std::make_shared<LivesAnnouncementController>(world.env());
    // Asked for directly, because the start-up queue shows no dialog to a converted player without
    // a reward.
    auto dialog = std::dynamic_pointer_cast<NewLivesDialog>(controller->createDialog());
    ASSERT_NE(dialog, nullptr);
    lm.showDialog(dialog);
    advance(1);
    EXPECT_TRUE(dialog->button("btn_close")->visible());
    tap(dialog->button("btn_confirm")->target().get());
    advance(0.2);
    // The same button has two jobs: on page 1 it leads to page 2, and here, with nothing to
    // convert, its second tap closes the dialog.
    EXPECT_TRUE(dialog->partVisible("btn_confirm"));
    EXPECT_FALSE(dialog->partVisible("btn_convert"));
    EXPECT_TRUE(dialog->partVisible("mc__content_2"));
    tap(dialog->button("btn_confirm")->target().get());
    advance(1);
    EXPECT_TRUE(world.taken.empty()) << "nothing to take";
    EXPECT_EQ(lm.currentDialog(), nullptr);
}

namespace {

// Draws both dialogs and judges them by their pixels, so changes of colour in the art have to keep
// within the limits used below.
class LivesAnnouncementRender : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ClientValuesStorage::reset();
        ClientValuesStorage::init(Json::array(), std::make_shared<NoValues>());
        showBackdrop();
    }
    void TearDown() override {
        // The base goes first, so that whatever it takes down still finds the storage in place.
        RenderFixture::TearDown();
        ClientValuesStorage::reset();
    }
    // The panel (the part "bg", drawn from a small piece stretched to its
    // size): its wooden rim at both sides near its top and its bottom, and the
    // parchment a little further in (a piece stretched with its corners would
    // widen the rim over the parchment).
    void expectTheRimARimsWidth(const display::Bitmap& shot, IDialog& dialog, const std::string& name) const {
        // The panel can be reached only through the clip of a StarlingDialog, so another kind of
        // dialog, or one whose clip is not there, fails here by name.
        auto* starling = dynamic_cast<StarlingDialog*>(&dialog);
        ASSERT_TRUE(starling && starling->mainMovieClip()) << name;
        const display::DisplayObject* bg = findNamed(*starling->mainMovieClip(), "bg");
        ASSERT_NE(bg, nullptr) << name << ": the panel";
        const display::Rectangle panel = bg->getBounds(dm->stage().get());
        ASSERT_GT(panel.width, 100) << name;
        // k turns stage units into pixels of the shot, and unit is a thousandth of the panel's
        // width, so the sample points move with its size. On a panel 800 wide unit is 0.8: the rim
        // is probed 8.8 in from the side, the parchment 36 in, both 96 from the top and bottom.
        const float k = float(shot.width) / dm->stage()->stageWidth(), unit = panel.width / 1000;
        auto at = [&](float x, float y) { return shot.getPixel(int(x * k), int(y * k)); };
        // Dark and warm: the channels add up to less than 450, with red more than 30 above blue,
        // so a plain grey shadow does not pass as wood.
        auto wood = [](uint32_t p) {
            return rendertest::red(p) + rendertest::green(p) + rendertest::blue(p) < 3 * 150 &&
                   rendertest::red(p) > rendertest::blue(p) + 30;
        };
        auto light = [](uint32_t p) { return rendertest::red(p) > 200 && rendertest::green(p) > 170; };
        // One height near each end, where corners stretched along with the panel would show as a
        // rim that is too wide.
        for (float y : {panel.y + 120 * unit, panel.bottom() - 120 * unit}) {
            EXPECT_TRUE(wood(at(panel.x + 11 * unit, y))) << name << ": left rim at " << y << std::hex << " "
                                                          << at(panel.x + 11 * unit, y);
            EXPECT_TRUE(wood(at(panel.right() - 11 * unit, y))) << name << ": right rim at " << y;
            EXPECT_TRUE(light(at(panel.x + 45 * unit, y))) << name << ": parchment inside the left rim at " << y
                                                           << std::hex << " " << at(panel.x + 45 * unit, y);
            EXPECT_TRUE(light(at(panel.right() - 45 * unit, y))) << name << ": parchment inside the right rim at " << y;
        }
        // Kept as pieces, the panels leave the dialogs' atlas at most 2048 wide (4096 x 1204 whole).
        const anim::MovieClip* clip = dynamic_cast<const anim::MovieClip*>(bg->parent());
        ASSERT_TRUE(clip && clip->timeline()) << name << ": the panel's clip";
        // The width asked for is that of the whole texture an image is cut from, not of the image,
        // as the limit concerns the atlas.
        for (const auto& image : anim::AssetTextures::of(*clip->timeline()->state()).atlasImages())
                EXPECT_LE(image->root()->pixelWidth(), 2048) << name << ": its atlas";
    }
    // Searches depth first, a parent before its children, and returns the first match, which may
    // be the starting object. The pointer is borrowed from the display tree; null means no such
    // name.
    static const display::DisplayObject* findNamed(const display::DisplayObject& from, const std::string& name) {
        if (from.name() == name) return &from;
        if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&from))
            for (const auto& child : container->children())
                if (const display::DisplayObject* found = findNamed(*child, name)) return found;
        return nullptr;
    }
    // Counts the pixels of the parchment (light and warm) along the middle row.
    int parchment(const display::Bitmap& shot) const {
        // Stricter than the light test above: blue must stay below 200 and more than 30 under red,
        // so white areas are not counted as parchment.
        int count = 0;
        const int y = shot.height / 2;
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t p = shot.getPixel(x, y);
            if (rendertest::red(p) > 200 && rendertest::green(p) > 170 && rendertest::blue(p) < 200 &&
                rendertest::red(p) > rendertest::blue(p) + 30)
                ++count;
        }
        return count;
    }
};

// Looks at every second pixel of every second row, about a quarter of them. The loops follow the
// size of a, so b must be at least as large; here both are shots of the same stage.
int differing(const display::Bitmap& a, const display::Bitmap& b) {
    int count = 0;
    for (int y = 0; y < a.height; y += 2)
        for (int x = 0; x < a.width; x += 2)
            if (a.getPixel(x, y) != b.getPixel(x, y)) ++count;
    return count;
}

}  // namespace

TEST_F(LivesAnnouncementRender, BothDialogsAreDrawnInEnglishAndRussian) {
    display::TouchProcessor touches(*dm->stage());
    // Presses and releases at the centre of the object's bounds on the stage, then plays two short
    // frames so that both phases are handled before the caller looks.
    auto tap = [&](display::DisplayObject* object) {
        const display::Rectangle b = object->getBounds(dm->stage().get());
        touches.enqueue(0, display::TouchPhase::Began, b.x + b.width / 2, b.y + b.height / 2);
        touches.enqueue(0, display::TouchPhase::Ended, b.x + b.width / 2, b.y + b.height / 2);
        touches.advanceTime(0.016);
        touches.advanceTime(0.016);
    };
    for (const char* name : {"lives_announcement_soon", "new_lives_page_2"}) {
        // Starts empty for each dialog, so a Russian shot is compared with the English shot of the
        // same dialog only.
        std::optional<display::Bitmap> english;
        for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
            // Set before the dialog is built, so its texts are made in this language.
            dialogtest::Content::instance().useLocale(*locale);
            std::shared_ptr<IDialog> dialog;
            std::shared_ptr<NewLivesDialog> lives;
            if (std::string(name) == "lives_announcement_soon") {
                dialog = std::make_shared<LivesAnnouncementSoonDialog>();
            } else {
                // With a reward given, page 2 is drawn with its convert button. The callback does
                // nothing, as the button is not tapped here.
                lives = std::make_shared<NewLivesDialog>(kConversion, [] {}, NewLivesBalance::compute(12000, nullptr, "vk", ""));
                dialog = lives;
            }
            lm->showDialog(dialog);
            settle();
            if (lives) {
                // Page 2 the way a player gets there: the confirm button of page 1.
                tap(lives->button("btn_confirm")->target().get());
                settle();
                ASSERT_EQ(lives->page(), 2);
            }
            const display::Bitmap shot = shoot(std::string(name) + "_" + locale->code());
            // Needs parchment on more than a quarter of the middle row's pixels, so a missing or
            // wrongly placed panel fails even before its rims are looked at.
            EXPECT_GT(parchment(shot), shot.width / 4) << name << ": the parchment fills the middle";
            expectTheRimARimsWidth(shot, *dialog, name);
            // English comes first and is only stored; Russian then has to differ in over 200 of
            // the sampled pixels, more than a few stray ones.
            if (english)
                EXPECT_GT(differing(*english, shot), 200) << name << ": the Russian texts are not the English ones";
            else
                english = shot;
            // Hidden and settled before the next round, so that no shot holds two dialogs.
            lm->hideDialog(false);
            settle();
        }
    }
}
