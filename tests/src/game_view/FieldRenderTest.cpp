// The field and the deck drawn headless from the generated art: a small
// three-layer field with sampled pixels, and a dealt level of the first island
// written to the build's screenshots folder for a look.
#include <cmath>

#include "ViewFixture.h"
#include "core/utils/Random.h"
#include "configuration/Constants.h"
#include "configuration/PricesStorage.h"
#include "display/Bitmap.h"
#include "display/DisplayHost.h"
#include "game_management/game/core/bonuses/GameBonus.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "game_management/game/events/IRoundBus.h"
#include "game_management/game/model/GameModel.h"
#include "game_management/levels/LevelData.h"
#include "game_view/field/GameFieldCardsView.h"
#include "game_view/field/GameFieldDeckView.h"
#include "player/Player.h"
#include "runtime/Random.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Pixels are packed as 0xAARRGGBB, so a channel is one shift and a mask: 0xFF1E6B45 gives red 30,
// green 107 and blue 69.
int red(uint32_t argb) { return (argb >> 16) & 255; }
int green(uint32_t argb) { return (argb >> 8) & 255; }
int blue(uint32_t argb) { return argb & 255; }
// The sum runs from 0 for black to 765 for white, with alpha left out. The brightness thresholds
// in the tests are on this scale.
int lightness(uint32_t argb) { return red(argb) + green(argb) + blue(argb); }

// The colour expected where no card covers the table; the gap check compares a sampled pixel with
// it.
constexpr uint32_t kTable = 0xFF1E6B45;

// Builds a plain card from a temporary base that carries the id, the place and the locks. lockedBy
// lists the ids of the cards that keep this one covered, so it has to agree with the layers handed
// to the field.
CardPtr card(uint32_t id, int32_t x, int32_t y, uint32_t suit, uint32_t value, std::vector<uint32_t> lockedBy = {}) {
    const Card base(id, x, y, 0, std::move(lockedBy));
    return std::make_shared<UsualCard>(&base, suit, value);
}

class FieldRenderTest : public viewtest::ViewTest {
protected:
    // The program's one window, 1280 x 720, whose game area is 670 units high.
    static void SetUpTestSuite() { host = viewtest::sharedHost(); }
    // Returns false when there is no host, and the caller then skips its test. The root is scaled
    // by 720 / 670, about 1.075, so 670 game units fill the window's height and the game width
    // becomes about 1191 units. Views are placed in game units, while samples are taken in window
    // pixels.
    bool openWindow() {
        if (!host) return false;
        root = std::make_shared<display::Sprite>();
        const float scale = 720.f / 670.f;
        root->setScale(scale);
        host->stage().addChild(root);
        ViewEnv::setGameSize(1280 / scale, 670);
        return true;
    }
    // Runs after a skipped test too, when root was not created, hence the null check. The game
    // size is static state shared between tests, so it is put back to 870 x 670 here.
    void TearDown() override {
        ViewEnv::setGameSize(870, 670);
        if (root) root->removeFromParent(true);
        root.reset();
        viewtest::ViewTest::TearDown();
    }
    // Goes through the parents' transforms, root's scale included, so the result can be used
    // directly as a position in the screenshot.
    display::Point screenOf(const display::DisplayObject& object, display::Point local) const { return object.localToGlobal(local); }
    uint32_t pixelAt(const display::Bitmap& shot, display::Point p) const { return shot.getPixel(int(std::lround(p.x)), int(std::lround(p.y))); }
    void save(const display::Bitmap& shot, const std::string& name) {
        // /proc/self/exe is Linux's link to the running program. The first parent_path drops the
        // program's name and the second its folder, so build/tests/prog leads to
        // build/screenshots.
        const fs::path dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "screenshots";
        fs::create_directories(dir);
        display::PngCodec::save(shot, (dir / name).string());
    }

    static inline display::DisplayHost* host = nullptr;
    std::shared_ptr<display::Sprite> root;
};

}  // namespace

TEST_F(FieldRenderTest, DealtThreeLayerFieldShowsEveryCardInLayerOrder) {
    if (!openWindow()) GTEST_SKIP() << "no OpenGL ES context";
    // Layer 2 (lowest): two covered cards; layer 1: one covered; layer 0 (top): two free
    // cards, the left one lying over the right half of a layer-2 card.
    const CardList cards = {card(1, -150, -60, 1, 9, {3}), card(2, 150, -60, 3, 4, {4}), card(3, 0, -40, 0, 5, {4, 5}),
                            card(4, -120, 0, 0, 7), card(5, 150, 10, 2, 12)};
    auto field = std::make_shared<GameFieldCardsView>();
    field->setX(435);
    field->setY(305);
    root->addChild(field);
    // Layers are lists of card ids, topmost first. Each id has to belong to a card in the list
    // passed beside them.
    field->prepare(cards, {{4, 5}, {3}, {1, 2}});
    auto deck = std::make_shared<GameFieldDeckView>();
    deck->setX(435 + 132);
    deck->setY(600);
    root->addChild(deck);
    deck->prepare(6, card(20, 0, 0, 1, 1));
    bool fieldDealt = false, deckDealt = false;
    field->showStartAnimation([&] { fieldDealt = true; });
    deck->showStartAnimation([&] { deckDealt = true; });
    // Both deals must have run out before the picture is taken, or the samples would hit cards
    // still in flight. The callbacks write to locals of this test, and the assertion below stops
    // it if either has not fired.
    step(4);
    ASSERT_TRUE(fieldDealt && deckDealt);
    const display::Bitmap shot = host->screenshot();
    save(shot, "field-three-layers.png");

    // Covered cards show the blue back, free ones their cream paper, at the top right of each.
    for (const auto& sprite : field->cards()) {
        // The point is in the card's own units. For card 1 it is (-125, -90) in the field, 90
        // units above the centre of card 4, so the back is sampled clear of the card that overlaps
        // it.
        const uint32_t centre = pixelAt(shot, screenOf(*sprite, {25, -30}));
        if (sprite->isUpTurned()) {
            EXPECT_GT(lightness(centre), 450) << "card " << sprite->id();
        } else {
            EXPECT_GT(blue(centre), red(centre) + 40) << "card " << sprite->id();
        }
    }
    // Card 4 (layer 0) lies over card 1 (layer 2): where both are, the free face is seen.
    const uint32_t overlap = pixelAt(shot, screenOf(*field, {-125, -35}));
    // In the field's units (-125, -35) is 25 right of and 25 below card 1's centre, and 5 left of
    // and 35 above card 4's. A wrong drawing order would show the blue back here and fail the
    // threshold.
    EXPECT_GT(lightness(overlap), 450);
    // Between the cards the table shows.
    const uint32_t gap = pixelAt(shot, screenOf(*field, {0, -160}));
    // The tolerance of 12 accepts green from 95 to 119 and, below, red from 18 to 42.
    EXPECT_NEAR(green(gap), green(kTable), 12);
    EXPECT_NEAR(red(gap), red(kTable), 12);
    // The deck: back 0 blue, the open ace of spades cream with its black pip at the centre.
    const uint32_t back = pixelAt(shot, screenOf(*deck, {-100, 30}));
    EXPECT_GT(blue(back), red(back) + 40);
    const uint32_t ace = pixelAt(shot, screenOf(deck->openedContainer(), {0, 0}));
    EXPECT_LT(lightness(ace), 150);
    const uint32_t acePaper = pixelAt(shot, screenOf(deck->openedContainer(), {-20, 30}));
    EXPECT_GT(lightness(acePaper), 600);
    deck->destroy();
    field->destroy();
}

TEST_F(FieldRenderTest, DealtLevelOfTheFirstIslandAt720p) {
    if (!openWindow()) GTEST_SKIP() << "no OpenGL ES context";
    auto text = runtime::Files::readFile(fs::path(VELKARO_SOURCE_DIR) / "content/levels/encrypted/1/6.1.json");
    // The text is dereferenced further down, so a missing file has to end the test here.
    ASSERT_TRUE(text);
    // These settings are static. Constants and the bonus storage are reset before their init, so
    // values left by another test do not carry over.
    Constants::reset();
    Constants::init(runtime::Json::object());
    PricesStorage::init(runtime::Json::object());
    GameBonusStorage::reset();
    GameBonusStorage::init(runtime::Json::object());
    // Nothing advances this clock, so the model's timers stand still while step() moves only the
    // views.
    runtime::ManualClock roundClock(0);
    runtime::Timers roundTimers(roundClock);
    // A fixed seed gives the same deal on each run, which keeps the picture and the counts
    // repeatable. The global source points at this local, so it has to be cleared before the test
    // returns; an ASSERT added between here and the end would leave early and skip that.
    runtime::SeededRandom seeded(3);
    Random::setSource(&seeded);
    Player player;
    EventDispatcherBus bus;
    {
        // The inner block makes the model and the views go before the player, bus, clock and
        // timers they were given.
        RoundServices services{roundClock, roundTimers, seeded};
        services.player = &player;
        GameModel model(services, &bus);
        model.prepareLevel(std::make_shared<LevelData>(LevelData::fromText(std::string(text->begin(), text->end()))),
                           LevelId(1, 6));
        const double w = ViewEnv::gameWidth();
        // The level file's places are relative to the field's origin and its
        // first layer is the topmost: the picture takes them as they are.
        const CardList cards = model.cards();
        const Layers layers = model.cardLayers();
        auto field = std::make_shared<GameFieldCardsView>();
        // Half of about 1191 is 595.6, cut to 595 so the field sits on a whole unit; the deck's x
        // becomes 727 in the same way, and the field's y is 335 - 30 = 305.
        field->setX(float(int(w / 2)));
        field->setY(float(int(670 / 2) - 30));
        root->addChild(field);
        field->prepare(cards, layers);
        auto deck = std::make_shared<GameFieldDeckView>();
        deck->setX(float(int(w / 2) + 132));
        deck->setY(600);
        root->addChild(deck);
        deck->prepare(model.cardsInDeck(), model.openedDeckCard());
        field->showStartAnimation({});
        deck->showStartAnimation({});
        step(5);
        const display::Bitmap shot = host->screenshot();
        save(shot, "field-island-1-level-6.png");
        // A sprite is counted only if its pixel matches its own state, so the two equalities below
        // hold only when every card on the field reads correctly.
        int faces = 0, backs = 0;
        for (const auto& sprite : field->cards()) {
            const uint32_t top = pixelAt(shot, screenOf(*sprite, {25, -30}));
            if (sprite->isUpTurned()) faces += lightness(top) > 450;
            else backs += blue(top) > red(top) + 40;
        }
        int upturned = 0;
        for (const auto& sprite : field->cards()) upturned += sprite->isUpTurned();
        EXPECT_EQ(faces, upturned);
        EXPECT_EQ(backs, int(field->cards().size()) - upturned);
        deck->destroy();
        field->destroy();
    }
    Random::setSource(nullptr);
}

TEST_F(FieldRenderTest, SpecialKindsAndOverlaysReadOnTheField) {
    if (!openWindow()) GTEST_SKIP() << "no OpenGL ES context";
    // Makes a card of the given kind on a base without place or locks. Kinds without a case of
    // their own fall through to the coins card, so a new suited kind needs its case here.
    auto suited = [](CardKind kind, uint32_t suit, uint32_t value) -> CardPtr {
        const Card base(0, 0, 0, 0, {});
        switch (kind) {
            // The pointer keeps its concrete type until setHp has been called, and only then
            // becomes a CardPtr.
            case CardKind::LockedCard: { auto c = std::make_shared<LockedCard>(&base, suit, value); c->setHp(2); return c; }
            case CardKind::SealedCard: { auto c = std::make_shared<SealedCard>(&base, suit, value); c->setHp(2); return c; }
            case CardKind::BombCard: return std::make_shared<BombCard>(&base, suit, value);
            case CardKind::RemoverCard: return std::make_shared<RemoverCard>(&base, suit, value);
            default: return std::make_shared<BonusCoinsCard>(&base, suit, value);
        }
    };
    const CardList cards = {suited(CardKind::LockedCard, 0, 9),  suited(CardKind::SealedCard, 1, 4),
                            suited(CardKind::BombCard, 2, 12),   suited(CardKind::RemoverCard, 3, 6),
                            suited(CardKind::BonusCoinsCard, 0, 3), std::make_shared<HunterCard>(),
                            std::make_shared<VictimCard>(),      std::make_shared<KeyHurricaneCard>(),
                            std::make_shared<BonusHurricaneCard>(), std::make_shared<BonusBlackHurricaneCard>(),
                            std::make_shared<BonusRedHurricaneCard>(), std::make_shared<BonusFlowerCard>(),
                            std::make_shared<BonusGoldenCard>(), std::make_shared<WildCard>(),
                            std::make_shared<LuckyCard>()};
    std::vector<CardSpritePtr> sprites;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto sprite = CardSpriteFactory::createCardSprite(cards[i]);
        ASSERT_TRUE(sprite) << cards[i]->typeName();
        // Eight cards to a row: card 9 lands at x = 60 + 1 * 75 = 135 and y = 120 + 1 * 110 = 230.
        // The spacing keeps the sampled area, 20 units to each side and 30 up and down, within one
        // card.
        sprite->setX(float(60 + (i % 8) * 75));
        sprite->setY(float(120 + (i / 8) * 110));
        root->addChild(sprite);
        sprites.push_back(sprite);
    }
    step(0.5);
    const display::Bitmap shot = host->screenshot();
    save(shot, "field-special-kinds.png");
    // Every kind shows a face of its own: no two centres (and their surroundings) alike.
    auto signature = [&](const CardSpritePtr& s) {
        // Seven rows of five points with three channels each make 105 numbers, in the same order
        // for each sprite, so two signatures can be compared index by index.
        std::vector<int> v;
        for (int y = -30; y <= 30; y += 10)
            for (int x = -20; x <= 20; x += 10) {
                const uint32_t p = pixelAt(shot, screenOf(*s, {float(x), float(y)}));
                v.push_back(red(p));
                v.push_back(green(p));
                v.push_back(blue(p));
            }
        return v;
    };
    for (std::size_t a = 0; a < sprites.size(); ++a)
        for (std::size_t b = a + 1; b < sprites.size(); ++b) {
            const auto sa = signature(sprites[a]), sb = signature(sprites[b]);
            // Each sampled point counts once if its three channel differences add up to more than
            // 90; the comparison is made before the result is added. Two kinds must differ in at
            // least 5 of the 35 points.
            int differing = 0;
            for (std::size_t k = 0; k < sa.size(); k += 3)
                differing += std::abs(sa[k] - sb[k]) + std::abs(sa[k + 1] - sb[k + 1]) + std::abs(sa[k + 2] - sb[k + 2]) > 90;
            EXPECT_GT(differing, 4) << cards[a]->typeName() << " and " << cards[b]->typeName() << " look alike";
        }
    for (const auto& s : sprites) s->destroy();
}
