// The no-turns dialog: the bonus view's frame per offer, the play-on button's
// look, the bonus map it answers with, and no way out but its two buttons.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include "DialogFixtures.h"
#include "dialogs/no_turns/NoTurnsDialog.h"

using namespace game;
using namespace dialogtest;

namespace {

class NoTurnsTest : public DialogTest {
protected:
    GameBonusPtr bonus(const std::string& type) {
        // All bonuses draw on one generator with a fixed seed, so their random choices repeat from
        // run to run as long as they are created in the same order.
        return std::make_shared<GameBonus>(type, 1, runtime::Json::object(), seeded);
    }
    runtime::SeededRandom seeded{3};
};

}  // namespace

TEST_F(NoTurnsTest, EachOfferShowsItsFrameButtonAndAnswersItsMap) {
    struct Case {
        const char* what;
        // No value at all means the wild card offer, which is a different case from a list.
        std::optional<std::vector<std::string>> bonuses;
        int64_t price;
        const char* frame;
        // Follows the price: 900 or 1800 selects frame 1 with its coin row, 0 selects frame 2 with
        // a single text.
        int contentFrame;  // 1 price row, 2 one label
        const char* label;
        // The bonus types handed to the play-on callback, in order. add_cards is part of the offer
        // but never of this answer.
        std::vector<std::string> answered;
    };
    // The frame depends on how many bonuses come besides add_cards: none, one or several. With
    // three of them, just the first two are answered, so golden_card is missing from the fourth
    // case.
    const Case cases[] = {
        {"paid extra cards and one bonus", std::vector<std::string>{"add_cards", "golden_card"}, 900,
         "add_cards_one_bonus", 1, "Play on", {"golden_card"}},
        {"free", std::vector<std::string>{"add_cards", "flower_card"}, 0, "add_cards_one_bonus", 2, "Play on free",
         {"flower_card"}},
        {"extra cards only", std::vector<std::string>{"add_cards"}, 900, "add_cards", 1, "Play on", {}},
        {"three bonuses besides extra cards",
         std::vector<std::string>{"add_cards", "hurricane_card", "red_hurricane_card", "golden_card"}, 1800,
         "add_cards_some_bonuses", 1, "Play on", {"hurricane_card", "red_hurricane_card"}},
        {"the wild card", std::nullopt, 0, "one_bonus", 2, "Use", {}},
    };
    for (const Case& c : cases) {
        std::vector<PlayOnBonuses> answers;
        int finished = 0;
        auto dialog = std::make_shared<NoTurnsDialog>([&](const PlayOnBonuses& map) { answers.push_back(map); },
                                                      [&] { ++finished; });
        std::optional<std::vector<GameBonusPtr>> offer;
        if (c.bonuses) {
            // The offer is filled for listed bonuses and otherwise stays without a value, which is
            // how setContent learns of the wild card.
            offer.emplace();
            for (const std::string& type : *c.bonuses) offer->push_back(bonus(type));
        }
        lm.showDialog(dialog);
        // The content arrives after the dialog has been handed over for showing, so setContent
        // must work on a dialog already on its way in.
        dialog->setContent(7, c.price, offer);
        advance(0.6);
        ASSERT_TRUE(dialog->shown) << c.what;
        EXPECT_EQ(dialog->bonusFrame(), c.frame) << c.what;
        auto* bonuses = dynamic_cast<anim::MovieClip*>(dialog->view()->part("bonuses"));
        // bonusFrame() is the dialog's own account; this looks at the clip, to see that the art
        // really moved to that frame.
        EXPECT_EQ(bonuses->currentSequence(), std::optional<std::string>(c.frame)) << c.what;
        EXPECT_EQ(art::text(dialog->view(), "cards_left_value").text(), "7");
        auto* content = dynamic_cast<anim::MovieClip*>(dialog->playOnButton()->content());
        EXPECT_EQ(content->currentFrame(), c.contentFrame) << c.what;
        if (c.contentFrame == 1) {
            auto* price = content->clip("price");
            EXPECT_EQ(art::text(price, "label").text(), c.label) << c.what;
            EXPECT_EQ(art::text(price, "amount").text(), std::to_string(c.price));
            // Caption, coin and amount in a row, 15 units apart.
            const double coinX = art::part(price, "coin").x();
            // Positions follow the measured text, not the field: a caption 100 wide at x = 0 puts
            // the coin at 115, and a coin 30 wide then puts the amount at 160. A longer
            // translation pushes the whole row along.
            EXPECT_NEAR(coinX, art::text(price, "label").x() + art::text(price, "label").textWidth() + 15, 0.01);
            EXPECT_NEAR(art::text(price, "amount").x(), coinX + art::part(price, "coin").width() + 15, 0.01);
        } else {
            EXPECT_EQ(dialog->playOnButton()->contentProperties()["label"]["text"], c.label) << c.what;
        }
        if (!c.bonuses) {
            auto* card = dynamic_cast<anim::MovieClip*>(bonuses->part("card_1"));
            EXPECT_EQ(card->currentSequence(), std::optional<std::string>("wild_card"));
            EXPECT_EQ(card->numChildren() > 0, true);
        }

        // The shade and the back key leave it open.
        tapAt(5, 5);
        pressBack();
        // Gives a closing animation the time to finish, so a dialog that had begun to close would
        // be gone by the next line.
        advance(0.6);
        EXPECT_EQ(lm.currentDialog(), dialog) << c.what;

        tap(dialog->playOnButton()->target().get());
        // Ends the test on a missing answer, since answers[0] is read right below.
        ASSERT_EQ(answers.size(), 1u) << c.what;
        std::vector<std::string> answered;
        for (const auto& [b, snapshot] : answers[0].cards) {
            answered.push_back(b->type());
            EXPECT_GT(snapshot.globalBounds.width, 0) << "the card's place on the screen";
        }
        // Compares the order as well as the types.
        EXPECT_EQ(answered, c.answered) << c.what;
        EXPECT_EQ(lm.currentDialog(), dialog) << "its owner closes it";
        tap(dialog->closeButton()->target().get());
        EXPECT_EQ(finished, 1) << c.what;
        // Neither button takes the dialog away, so it is removed by hand before the next case
        // shows its own.
        lm.hideDialog(*dialog, false);
    }
}

TEST_F(NoTurnsTest, TheHeaderKeepsToItsWidthAndContentCanBeReplaced) {
    // Empty callbacks are enough here because neither button is pressed.
    auto dialog = std::make_shared<NoTurnsDialog>(nullptr, nullptr);
    EXPECT_EQ(dialog->titleHandler()->restrictWidth, std::optional<double>(550));
    EXPECT_EQ(dialog->titleHandler()->text(), "No more moves!");
    EXPECT_EQ(art::text(dialog->view(), "cards_left_tf").text(), "Cards left:");
    dialog->setContent(3, 0, std::nullopt);
    // The second call must leave nothing of the first: the wild card's one_bonus gives way to
    // add_cards, and 3 cards left become 2.
    dialog->setContent(2, 900, std::vector<GameBonusPtr>{bonus("add_cards")});
    EXPECT_EQ(dialog->bonusFrame(), "add_cards");
    EXPECT_EQ(art::text(dialog->view(), "cards_left_value").text(), "2");
    // The dialog was never given to lm, so the test has to dispose of it itself.
    dialog->destroy();
}
