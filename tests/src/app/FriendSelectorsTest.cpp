// The friend selectors: the search by name, select all and single select,
// the send-coins, ask and invite controllers over the player's friends, the
// rewards service and the social network, the start-up queue's send-coins
// source, and the dialogs' pictures in both languages.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <memory>
#include <string>
#include <vector>

#include "../dialogs/RenderFixture.h"
#include "../social/SocialTestSupport.h"
#include "app/LoginRecord.h"
#include "dialogs/rewards/IRewardsService.h"
#include "app/selector/AppSelectors.h"
#include "configuration/Constants.h"
#include "core/localization/Localization.h"
#include "core/notifications/NotificationCenter.h"
#include "dialogs/selector/InviteFriendsDialog.h"
#include "dialogs/selector/PlayerSelectorSlotView.h"
#include "dialogs/selector/SendCoinsDialog.h"
#include "display/Texture.h"
#include "player/Player.h"
#include "social/SocialNotifications.h"
#include "ui/ImageLoader.h"

using namespace game;
using runtime::Json;

namespace {

// The photoURL key is left out altogether when no photo is given, so a two-argument call makes a
// record of uid and name alone.
Json friendRecord(const std::string& uid, const std::string& name, const std::string& photo = "") {
    Json record{{"uid", uid}, {"name", name}};
    if (!photo.empty()) record["photoURL"] = photo;
    return record;
}

std::vector<std::string> namesOf(const std::vector<Json>& records) {
    std::vector<std::string> names;
    for (const auto& r : records) names.push_back(r.value("name", ""));
    return names;
}

// What the rewards service was asked; sending records the gift and says so, as the service does.
class RecordingRewards final : public IRewardsService {
public:
    void update(const Json&, const Json& fromUser, const Json&) override { fromUser_ = fromUser; }
    const Json& rewards() const override { return rewards_; }
    const Json& requestsFromUser() const override { return fromUser_; }
    // Each asked id becomes a request of type askType before the callback runs, so a caller that
    // rebuilds its list in the callback already finds the new requests in requestsFromUser().
    // Unlike sendToFriends, this posts no notification.
    void askFriends(const std::vector<std::string>& ids,
                    std::function<void(const std::vector<std::string>&)> callback) override {
        asked.push_back(ids);
        for (const auto& id : ids) fromUser_.push_back(Json{{"to_user", id}, {"type", askType}});
        if (callback) callback(ids);
    }
    // The requests are stored first and the notification goes out last, so an observer that reads
    // requestsFromUser() while handling it sees the new gifts. One call posts one notification
    // with all its ids.
    void sendToFriends(const std::vector<std::string>& ids) override {
        sent.push_back(ids);
        Json posted = Json::array();
        for (const auto& id : ids) {
            fromUser_.push_back(Json{{"to_user", id}, {"type", "small_request"}});
            posted.push_back(id);
        }
        NotificationCenter::post(SocialNotifications::SOCIAL_SMALL_BONUS_SENT, posted);
    }
    Json fromUser_ = Json::array(), rewards_ = Json::array();
    // The type given to newly asked friends. The lives test sets "ask_life", because there a
    // "big_request" does not take a friend off the list.
    std::string askType = "big_request";
    // One inner vector per call, which tells one request for two friends from two requests for one
    // friend.
    std::vector<std::vector<std::string>> asked, sent;
};

// A network that records the invitations and answers when the test says.
class InviteProxy final : public AbstractSocialProxy {
public:
    using AbstractSocialProxy::AbstractSocialProxy;
    // Keeps the ids and text of the last call only, while calls counts them all; a test therefore
    // checks calls before it reads invited.
    void inviteFriends(const SocialIds& ids, const std::string& text) override {
        ++calls;
        invited = ids;
        invitation = text;
    }
    // The two limits differ, so the size of a request shows which one cut it: of 40 picked friends
    // 26 are sent, where a limit of 100 would let all 40 through.
    uint32_t maxInviteFriendsCount() const override { return 100; }
    uint32_t maxNotifyFriendsCount() const override { return 26; }
    int calls = 0;
    SocialIds invited;
    std::string invitation;
};

// Joins real controllers to the recording services: a test changes the player, the rewards or the
// friends here, then reads the dialog's list and the recorded calls.
class SelectorTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        rendertest::RenderFixture::SetUp();
        // The static limits the decoding to one run per process; later tests only check its stored
        // result.
        static const std::string decoded = dialogtest::decodeArchive("selector_dialog_");
        ASSERT_EQ(decoded, "") << "the selector art must be generated";
        // Every photo is a plain red picture, handed over at once.
        ui::ImageLoader::loader = [](const std::string&, ui::ImageLoader::Done done) {
            done(display::Texture::fromBitmap(display::Bitmap(8, 8, 0xffd02020)));
        };
        // The photo cache is shared between tests. Clearing it makes the photos come from the
        // loader set above and not from an earlier test.
        ImageLoaderTextureCache::USER_PHOTO().clear();
    }
    void TearDown() override {
        // The loader is global too, and would stay in force for tests of other fixtures if it were
        // not taken away here.
        ui::ImageLoader::loader = nullptr;
        NotificationCenter::removeObserverForAllNotifications(&log);
        rendertest::RenderFixture::TearDown();
    }
    // Friends "1".."n" named after `names`; the first `playing` of them play.
    void giveFriends(const std::vector<std::string>& names, std::size_t playing) {
        // Until setAppFriends has been called, all holds only the friends who do not play; the
        // players are then appended, so fillFriends gets everybody. Three names with playing 1
        // give app {1} and all {2, 3, 1}.
        std::vector<Json> all, app;
        for (std::size_t i = 0; i < names.size(); ++i) {
            Json record = friendRecord(std::to_string(i + 1), names[i], "content://pic/" + std::to_string(i + 1));
            (i < playing ? app : all).push_back(record);
        }
        player.setAppFriends(app);
        all.insert(all.end(), app.begin(), app.end());
        player.fillFriends(all);
    }
    // The rewards and social services are passed as functions that capture the fixture, so they
    // are looked up on call, and a controller must not outlive the test. With coinsGame false the
    // controllers behave as in the lives game.
    SelectorServices services(bool coinsGame = true) {
        SelectorServices s;
        s.player = &player;
        s.rewards = [this]() -> IRewardsService* { return &rewards; };
        s.social = [this]() -> BaseSocialManager* { return &social; };
        s.coinsGame = coinsGame;
        s.singleSelect = false;
        return s;
    }
    // Selecting everything first makes the new text replace the old search: "b" followed by
    // "nobody" searches for "nobody", not "bnobody".
    static void type(AbstractSelectorDialog& dialog, const std::string& text) {
        ui::TextInput* input = dialog.searchInput();
        input->setFocus();
        input->selectAll();
        input->handleTextInput(text);
    }

    Player player;
    RecordingRewards rewards;
    // Must stay declared before social. Placed after it, the nullptr initialiser would run later
    // and wipe a pointer that the factory had already stored.
    InviteProxy* proxy = nullptr;
    // The manager owns the proxy that the factory returns; the fixture only borrows its address to
    // read the recorded calls.
    game::testing::TestSocialManager social{[this](BaseSocialManager& m) {
        auto p = std::make_unique<InviteProxy>(m);
        proxy = p.get();
        return p;
    }};
    game::testing::SocialNotificationsLog log;
};

}  // namespace

// The cases expect the search to be cut at spaces with empty pieces dropped, so "" and "   " leave
// nothing that could fail and match any name. Each piece is looked up on its own: in "Anna", "ann"
// starts at index 0 and "nna" at index 1, and sharing letters does no harm.
TEST(FriendSearch, EveryPieceOfTheSearchMustBeInTheNameInAnyOrderAndCase) {
    // The Cyrillic rows need more than ASCII case folding. Their letters take two bytes each in
    // UTF-8, and a byte-wise lowering would leave "ПЕТР" different from "Петр".
    struct Case {
        const char* name;
        const char* search;
        bool match;
    } cases[] = {
        {"Anna Petrova", "petrova  ANNA", true},  // two spaces, another order, capitals
        {"Anna Petrova", "ANNA PETROVA", true},
        {"Anna Petrova", "", true},
        {"Anna Petrova", "   ", true},
        {"Anna Petrova", "anna x", false},
        {"Anna", "nna ann", true},  // pieces may overlap
        {"Bob", "bobby", false},
        {"Иван Петров", "ПЕТР  иван", true},
        {"Ёлка Зимняя", "ёлка", true},
        {"Ёлка", "ЁЛКА", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchController::matches(c.name, c.search), c.match) << c.name << " / '" << c.search << "'";
}

TEST_F(SelectorTest, TypingASearchListsTheMatchingFriendsInOrderAndDropsThePicks) {
    SendCoinsDialog dialog([](const std::vector<std::string>&) {}, false);
    dialog.fillTempItems({friendRecord("1", "Anna Petrova"), friendRecord("2", "Petr Annin"),
                          friendRecord("3", "Boris Petrov"), friendRecord("4", "Anna Smirnova")},
                         {});
    for (int row : {0, 1, 2}) dialog.tapRow(row);
    // Three picks are confirmed first, since an empty selection after typing would otherwise prove
    // nothing.
    ASSERT_EQ(dialog.selectedRecords().size(), 3u);

    // Both pieces are required: "Boris Petrov" lacks "ann" and "Anna Smirnova" lacks "petr", so
    // two of the four rows stay, in the order of the fill.
    type(dialog, "petr  ANN");
    EXPECT_EQ(namesOf(dialog.listedRecords()), (std::vector<std::string>{"Anna Petrova", "Petr Annin"}));
    EXPECT_TRUE(dialog.selectedRecords().empty()) << "typing drops the friends picked so far";
    type(dialog, "PETR ann");
    EXPECT_EQ(namesOf(dialog.listedRecords()), (std::vector<std::string>{"Anna Petrova", "Petr Annin"}));

    // The search outlives a refill: the new set is searched at once.
    dialog.fillItems({friendRecord("5", "Annette Petrenko"), friendRecord("6", "Olga")});
    EXPECT_EQ(namesOf(dialog.listedRecords()), (std::vector<std::string>{"Annette Petrenko"}));
}

TEST_F(SelectorTest, SelectAllPicksEveryListedFriendAndASecondTapClears) {
    SendCoinsDialog dialog([](const std::vector<std::string>&) {}, false);
    dialog.fillTempItems({friendRecord("1", "Anna"), friendRecord("2", "Boris"), friendRecord("3", "Anton")}, {});
    ASSERT_NE(dialog.selectAllButton(), nullptr);
    EXPECT_FALSE(dialog.selectAllTicked());
    // With one row already picked by hand, the toggle completes the choice instead of clearing it.
    // It clears only once everything listed is picked, as the second toggle shows.
    dialog.tapRow(1);
    dialog.toggleSelectAll();
    // The ids follow the order of the list, although "2" was picked first.
    EXPECT_EQ(dialog.getSelectedIds(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(dialog.selectAllTicked());
    dialog.toggleSelectAll();
    EXPECT_TRUE(dialog.getSelectedIds().empty());
    EXPECT_FALSE(dialog.selectAllTicked());

    // Only what the search lists is picked.
    type(dialog, "an");
    // "an" is in "Anna" and "Anton" but not in "Boris", which leaves ids 1 and 3 to pick.
    dialog.toggleSelectAll();
    EXPECT_EQ(dialog.getSelectedIds(), (std::vector<std::string>{"1", "3"}));
    // Nobody listed: zero of zero picked shows the tick, and a tap keeps it so.
    type(dialog, "zzz");
    EXPECT_TRUE(dialog.selectAllTicked());
    dialog.toggleSelectAll();
    EXPECT_TRUE(dialog.selectAllTicked());
    EXPECT_TRUE(dialog.getSelectedIds().empty());
}

TEST_F(SelectorTest, WhereTheNetworkAsksForOneFriendTheFirstListedIsPickedAfterEveryFillAndSearch) {
    // The second argument turns on the single choice, in which the dialog has no select-all button
    // and hides the art for it.
    SendCoinsDialog dialog([](const std::vector<std::string>&) {}, true);
    EXPECT_EQ(dialog.selectAllButton(), nullptr);
    EXPECT_FALSE(art::part(dialog.view(), "select_all").visible());
    dialog.fillTempItems({friendRecord("1", "Anna"), friendRecord("2", "Boris"), friendRecord("3", "Bella")}, {});
    EXPECT_EQ(dialog.getSelectedIds(), (std::vector<std::string>{"1"}));
    dialog.tapRow(2);
    EXPECT_EQ(dialog.getSelectedIds(), (std::vector<std::string>{"3"})) << "one at a time";
    type(dialog, "b");
    // "b" lists Boris and Bella. The pick goes to the first of them, id "2", although Bella was
    // the one chosen before the typing.
    EXPECT_EQ(dialog.getSelectedIds(), (std::vector<std::string>{"2"}));
    type(dialog, "nobody");
    EXPECT_TRUE(dialog.getSelectedIds().empty());
}

TEST_F(SelectorTest, RowsCutLongNamesWithAnEllipsisAndShowTheirTickAndPhoto) {
    SendCoinsDialog dialog([](const std::vector<std::string>&) {}, false);
    dialog.fillTempItems({friendRecord("1", "Maximilianowitschka-Wolkenkratzerowa Bartholomäus", "content://pic/1"),
                          friendRecord("2", "Ann Lee", "content://pic/2")},
                         {});
    dialog.list()->validate();
    PlayerSelectorSlotView* longRow = dialog.row(0);
    PlayerSelectorSlotView* shortRow = dialog.row(1);
    ASSERT_NE(longRow, nullptr);
    ASSERT_NE(shortRow, nullptr);
    const std::string shown = longRow->shownName();
    // The ellipsis U+2026 takes three bytes in UTF-8, hence the comparison of the last three
    // chars. This check keeps size() - 3 from wrapping around on a shorter string.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
    EXPECT_EQ(shortRow->shownName(), "Ann L.") << "the first name and the initial of the second";
    EXPECT_TRUE(longRow->photo()->isLoaded());
    EXPECT_FALSE(shortRow->tickShown());
    dialog.tapRow(1);
    EXPECT_TRUE(shortRow->tickShown());
}

// Row 0 lies before the limit and has its photo right after the fill; row 99, the last of the 100
// friends, lies beyond it and has to wait for SCROLL_COMPLETE.
TEST_F(SelectorTest, RowsFromTheSeventiethShowNoPhotoUntilTheListHasComeToRest) {
    std::vector<Json> many;
    for (int i = 1; i <= 100; ++i)
        many.push_back(friendRecord(std::to_string(i), "Friend " + std::to_string(i), "content://pic/" + std::to_string(i)));
    SendCoinsDialog dialog([](const std::vector<std::string>&) {}, false);
    dialog.fillTempItems(many, {});
    ASSERT_TRUE(dialog.row(0) && dialog.row(0)->photo()->isLoaded());
    dialog.list()->scrollToPosition(0, dialog.list()->maxVerticalScrollPosition());
    dialog.list()->validate();
    PlayerSelectorSlotView* last = dialog.row(99);
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->photo()->isLoaded()) << "still moving: no photo yet";
    // Sent by hand: the expectation before it shows that moving the scroll position does not by
    // itself count as coming to rest.
    dialog.list()->dispatchEventWith(ui::ScrollContainer::SCROLL_COMPLETE);
    EXPECT_TRUE(last->photo()->isLoaded());
}

// Follows the list through three sends: {1, 3}, as 2 is already served, then {1}, then the other
// tab with {4}, then nobody. Each send stores its requests and posts the notification, and the
// dialog must be refilled by the time pressSend returns.
TEST_F(SelectorTest, SendCoinsSendsThePickedFriendsAndTheyLeaveTheList) {
    giveFriends({"Anna", "Boris", "Clara", "Dmitri"}, 3);  // 1-3 play, 4 does not
    rewards.fromUser_.push_back(Json{{"to_user", "2"}, {"type", "small_request"}});
    SendCoinsController controller(services());
    EXPECT_TRUE(controller.isNeedToShowStartupDialog());
    auto dialog = controller.dialog();
    EXPECT_TRUE(dialog->appFriendsTabOpen());
    EXPECT_EQ(namesOf(dialog->listedRecords()), (std::vector<std::string>{"Anna", "Clara"})) << "Boris was sent coins";

    dialog->pressSend();
    EXPECT_TRUE(rewards.sent.empty()) << "nothing picked, nothing sent";
    // Boris takes no row, so row 1 is Clara with id "3".
    dialog->tapRow(1);
    dialog->pressSend();
    ASSERT_EQ(rewards.sent.size(), 1u);
    EXPECT_EQ(rewards.sent[0], (std::vector<std::string>{"3"}));
    EXPECT_EQ(namesOf(dialog->listedRecords()), (std::vector<std::string>{"Anna"}));
    EXPECT_TRUE(dialog->sendButton()->enabled()) << "enabled again by the refill";

    dialog->tapRow(0);
    dialog->pressSend();
    // No friend who plays is left: the other friends' tab opens.
    EXPECT_FALSE(dialog->appFriendsTabOpen());
    EXPECT_EQ(namesOf(dialog->listedRecords()), (std::vector<std::string>{"Dmitri"}));
    dialog->tapRow(0);
    dialog->pressSend();
    EXPECT_FALSE(controller.isNeedToShowStartupDialog()) << "everybody has been served";
}

TEST_F(SelectorTest, TheStartUpSourceOffersSendCoinsInTheCoinsGameWhileTheLivesAnnouncementIsOff) {
    giveFriends({"Anna", "Boris"}, 1);
    Constants::init(Json{{"lives_announcement", false}});
    AppSelectors coins(services(true), lm.get());
    EXPECT_TRUE(coins.sendCoinsSource()->isNeedToShowStartupDialog());
    EXPECT_FALSE(coins.sendCoinsSource()->force());
    auto shown = coins.sendCoinsSource()->createStartupDialog();
    // The source must hand out the very dialog that the send-coins controller holds as its current
    // one, not a second copy.
    EXPECT_EQ(shown, coins.sendCoins()->currentDialog());
    // The player and the constants are unchanged; only the coinsGame flag differs, so the refusal
    // comes from that flag.
    AppSelectors lives(services(false), lm.get());
    EXPECT_FALSE(lives.sendCoinsSource()->isNeedToShowStartupDialog()) << "the lives game sends no coins";
    // Constants are global and would carry this test's lives_announcement into the next one.
    Constants::reset();
}

TEST_F(SelectorTest, AskLeavesOutTheAskedFriendsAndInTheLivesGameThoseWhoGaveALife) {
    giveFriends({"Anna", "Boris", "Clara"}, 3);
    rewards.askType = "ask_life";
    rewards.fromUser_.push_back(Json{{"to_user", "1"}, {"type", "big_request"}});  // coins asked: no matter here
    rewards.rewards_.push_back(Json{{"from_user", "2"}, {"type", "life_reward"}});
    AskFriendsDialogController controller(services(false));
    auto dialog = controller.dialog();
    EXPECT_FALSE(dialog->loading());
    // Anna stays because her earlier request is of another type, Boris goes because of his
    // life_reward, and Clara has neither entry.
    EXPECT_EQ(namesOf(dialog->listedRecords()), (std::vector<std::string>{"Anna", "Clara"}));
    dialog->toggleSelectAll();
    dialog->pressSend();
    ASSERT_EQ(rewards.asked.size(), 1u);
    EXPECT_EQ(rewards.asked[0], (std::vector<std::string>{"1", "3"}));
    EXPECT_TRUE(dialog->listedRecords().empty()) << "the asked friends leave the list";
}

TEST_F(SelectorTest, NoInviteGoesToTheNetworkWithoutIds) {
    InviteFriendsController controller(services());
    // No friend outside the game, nothing picked: nothing to invite.
    giveFriends({"Anna"}, 1);
    auto dialog = controller.dialog();
    // No ids can mean the overload without arguments or an explicit empty list. Neither may reach
    // the proxy or leave the send button disabled, because no network answer would follow to
    // enable it again.
    controller.invite();
    controller.invite(std::vector<std::string>{});
    EXPECT_EQ(proxy->calls, 0);
    EXPECT_TRUE(dialog->sendButton()->enabled());
    // The dialog's send with nothing picked posts no request.
    dialog->pressSend();
    EXPECT_EQ(proxy->calls, 0);
}

TEST_F(SelectorTest, InvitingFortyPickedFriendsSendsTheFirstTwentySixAndTheInvitedLeaveTheDialog) {
    std::vector<std::string> names;
    // One of the 41 plays, which leaves 40 to invite. Ids "2" to "27" are the first 26, and "28"
    // to "41" are the 14 left over.
    for (int i = 1; i <= 41; ++i) names.push_back("Friend " + std::to_string(i));
    giveFriends(names, 1);  // "1" plays; "2".."41" do not
    InviteFriendsController controller(services());
    auto dialog = controller.dialog();
    ASSERT_EQ(dialog->listedRecords().size(), 40u);
    dialog->toggleSelectAll();
    dialog->pressSend();
    ASSERT_EQ(proxy->calls, 1);
    ASSERT_EQ(proxy->invited.size(), 26u);
    EXPECT_EQ(proxy->invited.front(), "2");
    EXPECT_EQ(proxy->invited.back(), "27");
    EXPECT_EQ(proxy->invitation, loc("viral_invite"));
    EXPECT_FALSE(dialog->sendButton()->enabled()) << "while the network's window is open";

    // The answer names two friends, yet all 26 requested ones leave the list: 40 - 26 = 14. "27"
    // is not in the answer and still counts as invited.
    social.onFriendsInvited({"2", "3"});
    EXPECT_TRUE(dialog->sendButton()->enabled());
    EXPECT_EQ(dialog->listedRecords().size(), 14u) << "every requested friend counts as invited in this run";
    EXPECT_TRUE(controller.invitedIds().count("27"));
}

namespace {

// The pixels of the design rectangle that differ between two pictures.
int differing(const display::Bitmap& a, const display::Bitmap& b, int x0, int y0, int x1, int y1) {
    // x1 and y1 lie outside the rectangle. Coordinates are not checked here, so the caller keeps
    // them within both pictures.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (a.getPixel(x, y) != b.getPixel(x, y)) ++n;
    return n;
}

}  // namespace

TEST_F(SelectorTest, TheSelectorsInBothLanguages) {
    showBackdrop();
    giveFriends({"Anna Petrova", "Boris Ivanov", "Clara Schmidt", "Dmitri Sokolov", "Elena Kuznetsova"}, 3);
    std::vector<display::Bitmap> shots;
    for (const VLocale* locale : {&VLocale::EN, &VLocale::RU}) {
        // The language is switched before the controller and its dialog are made, so that their
        // texts are built in it.
        dialogtest::Content::instance().useLocale(*locale);
        SendCoinsController controller(services());
        auto dialog = controller.dialog();
        dialog->tapRow(1);
        lm->showDialog(dialog);
        settle();
        shots.push_back(shoot(std::string("selector_send_coins_") + (locale == &VLocale::EN ? "en" : "ru")));
        // The picked row's tick and every row's photo show.
        PlayerSelectorSlotView* row = dialog->row(0);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->photo()->isLoaded());
        // The bounds are read after the dialog has settled, so the centre worked out from them
        // matches the pixels of the shot.
        const display::Rectangle photo = row->photo()->getBounds(host->sharedStage().get());
        const int px = int(photo.x + photo.width / 2), py = int(photo.y + photo.height / 2);
        const uint32_t pixel = shots.back().getPixel(px, py);
        // The loader's colour has red 0xd0 = 208 and green 0x20 = 32; the limits 160 and 90 leave
        // some room for scaling and blending.
        EXPECT_GT(rendertest::red(pixel), 160) << std::hex << pixel;
        EXPECT_LT(rendertest::green(pixel), 90) << std::hex << pixel;
        EXPECT_TRUE(dialog->row(1)->tickShown());
        lm->hideDialog(*dialog, false);
        settle();
    }
    // The header and the button speak the language.
    const auto [hx0, hy0] = screen(0, 0);
    const auto [hx1, hy1] = screen(870, 140);
    EXPECT_GT(differing(shots[0], shots[1], hx0, hy0, hx1, hy1), 200);

    // The invite dialog, with its message and no tabs.
    dialogtest::Content::instance().useLocale(VLocale::RU);
    InviteFriendsController invite(services());
    auto dialog = invite.dialog();
    lm->showDialog(dialog);
    settle();
    shoot("selector_invite_ru");
    // Three of the five friends play, so two are left to invite.
    EXPECT_EQ(dialog->listedRecords().size(), 2u);
    EXPECT_TRUE(art::part(dialog->view(), "tf_message").visible());
    display::DisplayObject* tab = dialog->view()->part("appFriendsTab");
    // Any one of these hides the tabs: no such part, not visible, off the stage, or fully
    // transparent. The null test has to come first, as the later terms dereference tab.
    EXPECT_TRUE(!tab || !tab->visible() || !tab->stage() || tab->alpha() == 0) << "no tabs on the invite dialog";
    EXPECT_FALSE(dialog->loading());
}
