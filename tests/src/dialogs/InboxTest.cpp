// The inbox on the generated art, against a scripted server: what it counts
// and lists, accepts that go to the server one at a time, a refused take that
// leaves its entry to try again, and the names it shortens; then the dialog
// drawn headless in English and Russian with its rows of their own heights,
// and its atlas freed once it is closed.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <optional>

#include "DialogFixtures.h"
#include "RenderFixture.h"
#include "anim/AssetTextures.h"
#include "anim/ClipParts.h"
#include "anim/MovieClip.h"
#include "backend/BackendServer.h"
#include "backend/ScriptedBackendConnection.h"
#include "backend/proxies/BackendMailProxy.h"
#include "configuration/Constants.h"
#include "core/localization/Localization.h"
#include "dialogs/inbox/InboxDialogController.h"
#include "dialogs/rewards/RewardsService.h"
#include "display/Bitmap.h"
#include "display/TextField.h"
#include "display/Texture.h"
#include "social/UIF.h"

using namespace game;
using namespace dialogtest;
using runtime::Json;

namespace {

// The server and the rewards service the inbox works through.
struct Mail {
    // Builds a server that is already connected and logged in when the constructor returns.
    // Lambdas here capture this, so a Mail must stay where it was built.
    Mail() {
        auto scripted = std::make_unique<ScriptedBackendConnection>();
        // The raw pointer is taken before the move below hands the connection to the server; it
        // stays usable only as long as the server lives.
        connection = scripted.get();
        // While this is on, the version and login questions asked by connect() are answered inside
        // the call, so no test has to deliver them.
        connection->answerAtOnce = true;
        connection->on("auth", "version", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"isUpdateRequired", false}}}}); });
        connection->on("auth", "login", [](const BackendMessage&) { return BackendResponse(Json{{"data", {{"user", 1}}}}); });
        // takeAnswer is read whenever this handler runs, which lets a test change the answer
        // between one take and the next.
        connection->on("mail", "take_reward", [this](const BackendMessage&) { return BackendResponse(takeAnswer); });
        server = std::make_unique<BackendServer>(std::move(scripted), BackendServer::Hooks{});
        server->connect(nullptr, "host", nullptr);
        // From here on an answer waits for deliver(), so a test can look at the locked entries
        // between a tap and its answer.
        connection->answerAtOnce = false;
        RewardsService::Env env;
        env.coinsGame = true;
        // The proxy is looked up on the server at each call instead of being kept here.
        env.mail = [this] { return server->getProxyByClass<BackendMailProxy>(); };
        rewards.setEnv(env);
    }
    // Counts the takes sent, answered or not: after two taps and no delivery it is 1, because the
    // second is still held back on the client's side.
    std::size_t takes() const { return connection->sentWith("mail", "take_reward").size(); }

    // Borrowed from the server, which owns it; used to deliver answers and to read what was sent.
    ScriptedBackendConnection* connection = nullptr;
    std::unique_ptr<BackendServer> server;
    // Declared after the server, so it is destroyed before the server that its mail function
    // reaches into.
    RewardsService rewards;
    // An answer with data and no error is a successful take; the refusal test swaps in an error
    // and later puts this one back.
    Json takeAnswer{{"data", Json::object()}};
};

// Requests have the one type here, while reward() below takes its type from the test. The time
// decides the entry's place in the list.
Json request(const char* from, uint64_t time) { return {{"from_user", from}, {"type", "big_request"}, {"timestamp", time}}; }
Json reward(const char* from, const char* type, uint64_t time) {
    return {{"from_user", from}, {"type", type}, {"timestamp", time}};
}

// The friend list the entries' names come from.
void friendsByName(const std::string& id, std::function<void(const Json&)> done) {
    // The names cover the shapes the shortening has to deal with: three words, one word, a long
    // surname, a one-letter second word and Cyrillic letters.
    static const std::map<std::string, std::string> names{{"1", "Anna Maria Smith"}, {"2", "Bob"},
                                                          {"3", "Konstantin Konstantinopolsky"}, {"4", "Jo B Stone"},
                                                          {"5", "Евгения Александровна"}};
    auto it = names.find(id);
    // Answers before returning, so a test has no wait for names. An id outside the table still
    // gets one: "8" becomes "Friend 8".
    done(Json{{UIF::uid, id}, {UIF::name, it == names.end() ? "Friend " + id : it->second}});
}

// Each test gets its own server and rewards, while Constants is shared by the whole process and so
// is reset on both sides of a test.
class InboxTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Constants::reset();
    }
    void TearDown() override { Constants::reset(); }
    // The inbox shown on the layer manager, its show run to its end.
    std::shared_ptr<InboxDialog> open(InboxDialogController& controller) {
        // The dialog comes from the controller and not from a constructor, so the controller knows
        // of it and hands out the same one while it is open.
        auto dialog = controller.dialog();
        lm.showDialog(dialog);
        advance(1);
        // The list lays its rows out before it is drawn, as a frame does.
        if (dialog->list()) dialog->list()->validate();
        return dialog;
    }
    Mail mail;
};

}  // namespace

TEST_F(InboxTest, TheAmountAndTheListLeaveOutTakenGiftsAndTheConversionReward) {
    // The first array holds requests and the third holds gifts. Of four requests the confirmed one
    // drops out; of four gifts the conversion reward and the taken one do, which leaves 3 + 2 = 5.
    mail.rewards.update(Json::array({request("1", 30), request("2", 10), request("3", 50),
                                     {{"from_user", "9"}, {"type", "big_request"}, {"confirmed", true}, {"timestamp", 5}}}),
                        nullptr,
                        Json::array({reward("4", "small_request", 40), reward("5", "life_reward", 20),
                                     reward("0", "conversion_reward", 1),
                                     {{"from_user", "6"}, {"type", "small_request"}, {"taken", 1}, {"timestamp", 2}}}));
    InboxDialogController controller(mail.rewards, {friendsByName, nullptr});
    EXPECT_EQ(controller.amount(), 5u) << "3 requests and 2 gifts; neither the conversion reward nor a taken gift";
    EXPECT_TRUE(controller.isNeedToShowStartupDialog());
    EXPECT_FALSE(controller.force());
    auto dialog = open(controller);
    ASSERT_EQ(dialog->items().size(), 5u);
    std::vector<uint64_t> times;
    for (const auto& item : dialog->items()) times.push_back(item->timestamp);
    // Requests and gifts are merged into one order by time: request 2 at 10, gift 5 at 20, request
    // 1 at 30, gift 4 at 40 and request 3 at 50.
    EXPECT_EQ(times, (std::vector<uint64_t>{10, 20, 30, 40, 50})) << "oldest first";
    EXPECT_EQ(dialog->items()[0]->title, "Bob");
    EXPECT_EQ(dialog->items()[0]->kind(), "request");
    // Index 1 is the life reward of time 20, the earlier of the two gifts that are listed.
    EXPECT_EQ(dialog->items()[1]->iconFrame, InboxSlotView::ICON_LIFE_REWARD);
    EXPECT_FALSE(dialog->emptyTextVisible());
    EXPECT_EQ(controller.dialog(), dialog) << "one dialog while it is open";

    // An empty inbox says so.
    lm.hideDialog(*dialog, false);
    // Lets the hiding run out first; the controller is then expected to build a new dialog instead
    // of returning the hidden one.
    advance(1);
    // An update replaces what was there, so three nulls empty the inbox of everything the first
    // half put in.
    mail.rewards.update(nullptr, nullptr, nullptr);
    EXPECT_FALSE(controller.isNeedToShowStartupDialog());
    auto empty = open(controller);
    EXPECT_NE(empty, dialog) << "a hidden dialog is not shown again";
    EXPECT_TRUE(empty->items().empty());
    EXPECT_TRUE(empty->emptyTextVisible());
}

TEST_F(InboxTest, TwoAcceptsLockBothEntriesAndGoToTheServerOneAfterTheOther) {
    // The times 1 and 2 fix the order, so entry 0 is the gift from "4" and entry 1 the gift from
    // "5".
    mail.rewards.update(nullptr, nullptr, Json::array({reward("4", "small_request", 1), reward("5", "life_reward", 2)}));
    InboxDialogController controller(mail.rewards, {friendsByName, nullptr});
    auto dialog = open(controller);
    ASSERT_EQ(dialog->views().size(), 2u);
    // These view pointers are borrowed and used only before the first delivery, since a delivered
    // take removes its entry from the list.
    InboxSlotView* first = dialog->views()[0].get();
    InboxSlotView* second = dialog->views()[1].get();
    ASSERT_NE(first->acceptButton(), nullptr);
    tap(first->acceptButton()->target().get());
    // Tapped while the first take is unanswered: the entry locks at once, but its request is
    // queued and not sent.
    tap(second->acceptButton()->target().get());
    EXPECT_TRUE(dialog->items()[0]->locked);
    EXPECT_TRUE(dialog->items()[1]->locked);
    EXPECT_FALSE(first->acceptButton()->visible()) << "a locked entry shows its busy sign in place of the button";
    EXPECT_TRUE(art::clip(first->clip(), "spiner").visible());
    ASSERT_EQ(mail.takes(), 1u) << "the second take waits for the first answer";
    EXPECT_EQ(mail.connection->sentWith("mail", "take_reward")[0].data()["friendId"], "4");

    // Delivering the first answer removes gift "4" and sends the queued take. That one waits in
    // turn, so the list still holds gift "5", now at index 0.
    mail.connection->deliver();
    ASSERT_EQ(dialog->items().size(), 1u);
    EXPECT_EQ(dialog->items()[0]->data()["from_user"], "5");
    ASSERT_EQ(mail.takes(), 2u);
    EXPECT_EQ(mail.connection->sentWith("mail", "take_reward")[1].data()["friendId"], "5");
    // The second answer empties the list, and the dialog still open has to switch to its empty
    // text by itself.
    mail.connection->deliver();
    EXPECT_TRUE(dialog->items().empty());
    EXPECT_TRUE(dialog->emptyTextVisible());
    EXPECT_EQ(controller.amount(), 0u);
}

TEST_F(InboxTest, ARefusedTakeUnlocksItsEntryAndTheGiftCanBeTakenAgain) {
    mail.rewards.update(nullptr, nullptr, Json::array({reward("4", "small_request", 1)}));
    InboxDialogController controller(mail.rewards, {friendsByName, nullptr});
    auto dialog = open(controller);
    // Set before the tap, so the refusal is in place whenever the scripted handler comes to run.
    mail.takeAnswer = Json{{"error", {{"message", BackendMailProxy::NO_SUCH_REWARD}}}};
    tap(dialog->views()[0]->acceptButton()->target().get());
    mail.connection->deliver();
    // A refusal must undo the lock and keep the entry: the button is back in place of the busy
    // sign, and the gift counts in the amount again.
    ASSERT_EQ(dialog->items().size(), 1u);
    EXPECT_FALSE(dialog->items()[0]->locked);
    EXPECT_TRUE(dialog->views()[0]->acceptButton()->visible());
    EXPECT_EQ(controller.amount(), 1u) << "the gift is untaken again";

    mail.takeAnswer = Json{{"data", Json::object()}};
    // The view is fetched from the dialog again instead of being kept from before the refusal, so
    // the test does not depend on the row being the same object.
    tap(dialog->views()[0]->acceptButton()->target().get());
    mail.connection->deliver();
    // Two takes were sent in all, the refused one and the repeat, so the refusal did not block a
    // new request for the same gift.
    EXPECT_EQ(mail.takes(), 2u);
    EXPECT_TRUE(dialog->items().empty());
    EXPECT_EQ(controller.amount(), 0u);
}

// Of the words, the first is kept and the second gives an initial with a dot; a third is dropped.
// A second word of one letter stays without a dot, as in "Jo B". Spaces at the ends or repeated
// between words do not count.
TEST(InboxSlot, NamesAreShortenedToAFirstNameAndAnInitialAndLongOnesEndInAnEllipsis) {
    struct Case {
        const char* name;
        const char* shown;
    };
    for (const Case& c : {Case{"Anna Maria Smith", "Anna M."}, Case{"Jo B Stone", "Jo B"}, Case{"Bob", "Bob"},
                          Case{"  Bob   Lee ", "Bob L."}, Case{"Евгения Александровна", "Евгения А."},
                          Case{"Konstantin Konstantinopolsky", "Konstantin K."},
                          Case{"Maximilianalexanderson", "Maximilianalexa\xE2\x80\xA6"}, Case{"", ""}}) {
        // The 22 letters of "Maximilianalexanderson" come out as 15 letters and the ellipsis, 16
        // characters in all. An empty name stays empty.
        EXPECT_EQ(InboxSlot::shortName(c.name), c.shown) << c.name;
    }
    // The limit includes the ellipsis: 5 leaves four letters and the mark. Each Cyrillic letter
    // takes two bytes in UTF-8, so a cut by bytes would end after two letters or split one.
    EXPECT_EQ(InboxSlot::cut("Приветствую", 5), "Прив\xE2\x80\xA6") << "cut by letters, not bytes";
}

namespace {

// Draws the inbox over a backdrop for checks on real pixels; the server side is the same Mail as
// in the tests without drawing.
class InboxRender : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the backdrop would be drawn on a fixture that was not set up.
        if (HasFatalFailure()) return;
        showBackdrop();
    }
    Mail mail;
};

}  // namespace

// Goes through the same four entries in both languages, because the caption's fit and the row
// heights depend on the length of the words.
TEST_F(InboxRender, RowsOfTheirOwnHeightsInEnglishAndRussian) {
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        Content::instance().useLocale(*locale);
        // This entry brings its own title and text, long enough to wrap. Its time of 3 puts it at
        // index 2.
        Json custom{{"from_user", "0"},   {"type", "small_request"},
                    {"is_custom", true},  {"timestamp", 3},
                    {"title", "The island's keeper"},
                    {"text", "A long message that takes more than one line of the row, so that its background is "
                             "stretched down past the text and the row is taller than the others."},
                    {"coins_count", 10}};
        // By time the rows are the life reward (1), the request (2), the custom gift (3) and the
        // totem reward (4), which is what the indexes below rely on.
        mail.rewards.update(Json::array({request("1", 2)}), nullptr,
                            Json::array({reward("5", "life_reward", 1), custom, reward("0", "one_life_totem_reward", 4)}));
        // Made anew for each language, after useLocale, so that no text from the previous round is
        // shown.
        InboxDialogController controller(mail.rewards, {friendsByName, nullptr});
        auto dialog = controller.dialog();
        lm->showDialog(dialog);
        settle();
        ASSERT_TRUE(dialog->shown) << locale->code();
        ASSERT_EQ(dialog->views().size(), 4u);
        const double plain = dialog->views()[0]->rowHeight(), tall = dialog->views()[2]->rowHeight();
        EXPECT_GT(tall, plain + 10) << locale->code() << ": the long text's row is taller";
        // The row after the first must start where that one ends, with one unit allowed for
        // rounding.
        EXPECT_GT(dialog->views()[2]->y(), dialog->views()[1]->y() + dialog->views()[1]->rowHeight() - 1)
            << "rows follow each other by their own heights";
        EXPECT_EQ(dialog->items()[0]->text, loc("viral_sent_life"));
        EXPECT_EQ(dialog->items()[3]->title, loc("one_life_totem_reward_title"));
        // "Take all" (the longer Russian words too) is drawn inside its button's caption box.
        auto* content = dynamic_cast<anim::MovieClip*>(dialog->acceptAllButton()->content());
        ASSERT_NE(content, nullptr);
        anim::ClipTextField* caption = content->textField("label");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), loc("inbox_accept_all"));
        auto* drawn = dynamic_cast<display::TextField*>(caption->renderer().get());
        ASSERT_NE(drawn, nullptr);
        // Measured in the field's own units, where the box runs from 0 to boxWidth; one unit of
        // overhang is allowed on either side.
        const display::Rectangle letters = drawn->textBounds();
        EXPECT_GE(letters.x, -1) << locale->code() << ": the caption runs past its button's left";
        EXPECT_LE(letters.right(), drawn->boxWidth() + 1)
            << locale->code() << ": the caption runs past its button's right";
        const display::Bitmap shot = shoot("inbox-" + locale->code());
        // The rows' light parchment shows inside the list, under a darkened backdrop.
        const display::Rectangle row = dialog->views()[0]->getBounds(dm->stage().get());
        // A point 40 units in and 8 above the row's bottom edge, turned from stage units into
        // pixels of the shot.
        const auto [x, y] = screen(row.x + 40, row.y + row.height - 8);
        EXPECT_GT(rendertest::lightness(shot.getPixel(x, y)), 3 * 200) << locale->code();
        // This point lies near the stage's left edge, where the backdrop is seen and not the
        // dialog.
        const auto [bx, by] = screen(5, 300);
        EXPECT_LT(rendertest::lightness(shot.getPixel(bx, by)), 3 * 140) << locale->code() << ": the backdrop is shaded";
        lm->hideDialog(*dialog, false);
        // The hiding has to finish before the next language, or the next shot could still show
        // this dialog.
        settle();
    }
}

// A list longer than its place scrolls: its bar shows right of the rows, whose
// right border stays clear of it, and rows, bar and list lie inside the dialog.
TEST_F(InboxRender, TheRowsEndLeftOfTheScrollBar) {
    Json gifts = Json::array();
    // Eight gifts are enough to overflow the list. Ids 6 to 8 have no name in the table and appear
    // as "Friend 6" and so on.
    for (int i = 1; i <= 8; ++i) gifts.push_back(reward(std::to_string(i).c_str(), "life_reward", uint64_t(i)));
    mail.rewards.update(Json::array(), nullptr, gifts);
    InboxDialogController controller(mail.rewards, {friendsByName, nullptr});
    auto dialog = controller.dialog();
    lm->showDialog(dialog);
    settle();
    ASSERT_TRUE(dialog->shown);
    ASSERT_EQ(dialog->views().size(), 8u);
    ASSERT_NE(dialog->list(), nullptr);
    // The list lays its rows and its bar out before it is drawn, as a frame does.
    dialog->list()->validate();
    ui::ScrollBar* bar = dialog->list()->verticalScrollBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->visible()) << "eight rows overflow the list";
    // Bounds are all taken in the stage's space; the bar, the rows and the panel have different
    // parents, so their own coordinates could not be compared.
    display::DisplayObject* stage = dm->stage().get();
    const display::Rectangle barBounds = bar->getBounds(stage);
    const display::Rectangle panel = dialog->mainMovieClip()->getBounds(stage);
    // Rules out a bar that is visible but has collapsed to almost no height.
    EXPECT_GT(barBounds.height, 50);
    EXPECT_LE(barBounds.x + barBounds.width, panel.x + panel.width) << "the bar lies inside the dialog";
    for (const auto& view : dialog->views()) {
        const display::Rectangle row = view->getBounds(stage);
        EXPECT_LE(row.x + row.width, barBounds.x) << view->name() << ": its right border lies under the bar";
        EXPECT_GE(row.x, panel.x) << view->name();
    }
    shoot("inbox-scrolling");
}

// A closed inbox keeps none of its atlas textures (neither on the GPU nor as
// pixels waiting for their upload); opened again, it is drawn from its files
// anew and shows the same picture.
TEST_F(InboxRender, AClosedInboxFreesItsAtlasAndDrawsTheSameWhenOpenedAgain) {
    mail.rewards.update(Json::array({request("1", 2)}), nullptr,
                        Json::array({reward("2", "life_reward", 1), reward("0", "one_life_totem_reward", 4)}));
    // Empty during the first opening, then holds its picture for the second to be compared with.
    std::optional<display::Bitmap> first;
    for (int opening = 1; opening <= 2; ++opening) {
        InboxDialogController controller(mail.rewards, {friendsByName, nullptr});
        auto dialog = controller.dialog();
        lm->showDialog(dialog);
        settle();
        ASSERT_TRUE(dialog->shown);
        ASSERT_NE(dialog->mainMovieClip(), nullptr);
        // Holding the state here lets the test ask about its textures after the dialog is closed.
        const std::shared_ptr<anim::AssetState> art = dialog->mainMovieClip()->timeline()->state();
        ASSERT_TRUE(art && art->textures);
        // There must be textures now, or the count of zero after closing would prove nothing.
        ASSERT_GT(art->textures->atlasTexturesHeld(), 0u) << "opening " << opening;
        // Weak pointers, so the test's own list does not keep the textures alive.
        std::vector<std::weak_ptr<display::Texture>> atlases;
        for (const auto& image : art->textures->atlasImages()) atlases.push_back(image);
        const display::Bitmap shot = shoot("inbox-opening-" + std::to_string(opening));
        if (first) {
            // Fatal on purpose: the loops below read both shots at the same positions and need
            // equal sizes.
            ASSERT_EQ(first->width, shot.width);
            ASSERT_EQ(first->height, shot.height);
            int differing = 0;
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x) differing += first->getPixel(x, y) != shot.getPixel(x, y);
            EXPECT_EQ(differing, 0) << "the inbox opened again looks as the first time";
        } else {
            first = shot;
        }
        // The test still holds the dialog and its art state during the checks below, so the
        // textures must be let go by the closing itself and not by the destruction of either.
        lm->hideDialog(*dialog, false);
        settle();
        EXPECT_EQ(art->textures->atlasTexturesHeld(), 0u) << "opening " << opening;
        for (const auto& atlas : atlases) EXPECT_TRUE(atlas.expired()) << "opening " << opening << ": an atlas is kept";
    }
}
