// The lucky card's planting: covered cards of the ordinary family are the
// candidates, the deepest (two or three layers) before those covered only by
// open cards, never four layers deep or more; and the sale it earns starts
// once, after the round in which the card was played.
#include <gtest/gtest.h>

#include "dialogs/lucky_card/LuckyCardService.h"
#include "dialogs/sale/SaleKinds.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "runtime/Clock.h"
#include "runtime/Random.h"
#include "runtime/Timers.h"

using namespace game;

namespace {

// A field described as "id<-covering ids", kinds by letter: u usual, s sealed,
// l locked, b bomb, r remover, c coins, h hunter, w wild.
std::vector<CardPtr> field(const std::vector<std::pair<std::string, std::vector<uint32_t>>>& cards) {
    std::vector<CardPtr> out;
    uint32_t id = 0;
    for (const auto& [kind, covers] : cards) {
        Card base(id++, 0, 0, 0, covers);
        CardPtr c;
        switch (kind[0]) {
            case 's': c = std::make_shared<SealedCard>(&base, CardSuit::HEARTS, 5); break;
            case 'l': c = std::make_shared<LockedCard>(&base, CardSuit::HEARTS, 5); break;
            case 'b': c = std::make_shared<BombCard>(&base, CardSuit::HEARTS, 5); break;
            case 'r': c = std::make_shared<RemoverCard>(&base, CardSuit::HEARTS, 5); break;
            case 'c': c = std::make_shared<BonusCoinsCard>(&base, CardSuit::HEARTS, 5); break;
            case 'h': c = std::make_shared<HunterCard>(&base); break;
            case 'w': c = std::make_shared<WildCard>(); c->setLockedBy(covers); break;
            default: c = std::make_shared<UsualCard>(&base, CardSuit::HEARTS, 5);
        }
        out.push_back(c);
    }
    return out;
}

// Every card the draw may pick: each candidate index in turn.
std::vector<int> candidates(const std::vector<CardPtr>& cards) {
    std::vector<int> found;
    for (std::size_t n = 0;; ++n) {
        std::size_t seen = 0;
        const int index = LuckyCardService::chooseCard(cards, [&](std::size_t count) {
            seen = count;
            return n;
        });
        if (index < 0) return found;
        found.push_back(index);
        if (n + 1 >= seen) return found;
    }
}

}  // namespace

TEST(LuckyCardPlanting, TheDeepestCoveredOrdinaryCardsAreTheCandidates) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::vector<uint32_t>>> cards;
        std::vector<int> chosen;
    } cases[] = {
        {"no covered card", {{"u", {}}, {"u", {}}}, {}},
        {"covered only by open cards", {{"u", {}}, {"u", {0}}, {"s", {0}}}, {1, 2}},
        // 0 open; 1 under 0 (depth 1); 2 under 1 (depth 2); 3 under 2 (depth 3); 4 under 3 (depth 4).
        {"depth 2 and 3 alike, 4 never", {{"u", {}}, {"u", {0}}, {"u", {1}}, {"u", {2}}, {"u", {3}}}, {2, 3}},
        {"a later depth-1 card is not taken", {{"u", {}}, {"u", {0}}, {"u", {1}}, {"u", {0}}}, {2}},
        {"every ordinary kind counts", {{"u", {}}, {"l", {0}}, {"b", {0}}, {"r", {0}}, {"c", {0}}}, {1, 2, 3, 4}},
        {"hunters and bonus cards never", {{"u", {}}, {"h", {0}}, {"w", {0}}}, {}},
        {"a missing cover counts as open", {{"u", {99}}}, {0}},
    };
    for (const auto& c : cases) EXPECT_EQ(candidates(field(c.cards)), c.chosen) << c.what;
}

TEST(LuckyCardPlanting, DepthCountsTheLongestChainOfCoveredCovers) {
    // 4 lies under 2 (open above it) and 3, which lies under 1, under 0.
    auto cards = field({{"u", {}}, {"u", {0}}, {"u", {}}, {"u", {1}}, {"u", {2, 3}}});
    EXPECT_EQ(LuckyCardService::lockDepth(*cards[4], cards, 10), 3);
    EXPECT_EQ(LuckyCardService::lockDepth(*cards[1], cards, 10), 1);
    // A cycle of covers in a malformed level ends at the cap.
    auto cycle = field({{"u", {1}}, {"u", {0}}});
    EXPECT_EQ(LuckyCardService::lockDepth(*cycle[0], cycle, 4), 4);
}

TEST(LuckyCardPlanting, AWaitingLuckyCardSalePlantsOneCardAndAfterTheRoundStartsOnce) {
    runtime::ManualClock clock(1000);
    runtime::Timers timers(clock);
    runtime::SeededRandom random(7);
    SaleServices services;
    services.timers = &timers;
    services.clock = &clock;
    int activations = 0;
    services.requestActivateSale = [&](const std::string&, std::function<void(const runtime::Json&)> answer) {
        ++activations;
        answer(runtime::Json::object());
    };
    auto sale = SaleControllerFactory::createSale(
        {{"type", "LuckyCardSale"}, {"isActive", false}, {"activeTime", 60000}, {"factor", 2}}, services);
    LuckyCardService service(random, nullptr);
    service.update(sale.get());
    ASSERT_EQ(service.sale(), sale.get());

    auto cards = field({{"u", {}}, {"u", {0}}, {"s", {1}}});
    service.prepareLevel(cards);
    EXPECT_EQ(cards[2]->kind(), CardKind::LuckyCard) << "the one deepest card";
    EXPECT_EQ(cards[2]->id(), 2u);
    EXPECT_EQ(cards[1]->kind(), CardKind::UsualCard);

    int next = 0;
    service.activateIfNeeded([&] { ++next; });
    EXPECT_EQ(next, 1);
    EXPECT_EQ(activations, 0) << "not found yet";
    service.showLuckyCardDialog();
    service.activateIfNeeded([&] { ++next; });
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(sale->isActive());
    EXPECT_EQ(next, 2) << "no dialog shown here: the step ends at once";
    service.activateIfNeeded([&] { ++next; });
    EXPECT_EQ(activations, 1) << "a second round does not start it again";

    // An active sale plants nothing; another sale drops the held one.
    auto more = field({{"u", {}}, {"u", {0}}});
    service.update(sale.get());
    service.prepareLevel(more);
    EXPECT_EQ(more[1]->kind(), CardKind::UsualCard);
    service.update(nullptr);
    EXPECT_EQ(service.sale(), nullptr);
}
