/*
 * Checks the sprites that stand for cards: which class the factory makes for which card, what a
 * face shows, and how a sprite reacts to turning, touches, hit points, time and its place on the
 * deck. Most tests build a model card, bring it into the needed state, let the factory make the
 * sprite and put it on the fixture's stage. Animations run only as far as step moves time on, so
 * states in the middle of a motion can be checked too. Some tests install a static source for
 * random numbers or for the level and have to take it out again.
 */
#include <typeindex>

#include "support/ArtParts.h"
#include "ViewFixture.h"
#include "anim/MovieClip.h"
#include "core/utils/Random.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_view/field/cards/CardFrontFactory.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "game_view/field/cards/LuckyCardSprite.h"
#include "game_view/field/cards/UsualCardSprite.h"
#include "game_view/field/cards/bonus/AllBonusCardSprites.h"
#include "game_view/field/cards/behaviour/AllBehaviourCardSprites.h"
#include "graphics/starling/PieFillQuad.h"
#include "display/TouchProcessor.h"
#include "runtime/Random.h"

using namespace game;

namespace {

// Marks the card as lying under a card with id 99 and hands back the same object. The bomb test
// lifts that lock again with the same id.
CardPtr covered(CardPtr card) {
    card->setLockedBy({99});
    return card;
}
// Makes a card of any kind that is built from a base, a suit and a value. The base is null, so
// tests that need a certain id create the card themselves.
template <typename T>
std::shared_ptr<T> suited(uint32_t suit = 0, uint32_t value = 7) {
    return std::make_shared<T>(nullptr, suit, value);
}

class CardSpriteTest : public viewtest::ViewTest {};

}  // namespace

TEST_F(CardSpriteTest, FactoryPicksTheKindByExactClass) {
    struct Case {
        CardPtr card;
        std::type_index sprite;
    } cases[] = {
        {suited<UsualCard>(), typeid(UsualCardSprite)},
        {suited<SealedCard>(), typeid(SealedCardSprite)},
        {suited<LockedCard>(), typeid(LockedCardSprite)},
        {suited<BombCard>(), typeid(BombCardSprite)},
        {suited<RemoverCard>(), typeid(RemoverCardSprite)},
        {suited<BonusCoinsCard>(), typeid(BonusCoinsCardSprite)},
        {std::make_shared<HunterCard>(), typeid(HunterCardSprite)},
        {std::make_shared<VictimCard>(), typeid(VictimCardSprite)},
        {std::make_shared<KeyHurricaneCard>(), typeid(KeyHurricaneCardSprite)},
        {std::make_shared<BonusHurricaneCard>(), typeid(BonusHurricaneCardSprite)},
        {std::make_shared<BonusBlackHurricaneCard>(), typeid(BonusBlackHurricaneCardSprite)},
        {std::make_shared<BonusRedHurricaneCard>(), typeid(BonusRedHurricaneCardSprite)},
        {std::make_shared<BonusFlowerCard>(), typeid(BonusFlowerCardSprite)},
        {std::make_shared<BonusGoldenCard>(), typeid(BonusGoldenCardSprite)},
        {std::make_shared<WildCard>(), typeid(WildCardSprite)},
        {std::make_shared<LuckyCard>(), typeid(LuckyCardSprite)},
    };
    for (const Case& c : cases) {
        auto sprite = CardSpriteFactory::createCardSprite(c.card);
        ASSERT_TRUE(sprite) << c.card->typeName();
        // typeid on the dereferenced pointer gives the class the object really has, so a sprite of
        // a parent or derived class does not pass.
        EXPECT_EQ(std::type_index(typeid(*sprite)), c.sprite) << c.card->typeName();
        EXPECT_TRUE(sprite->isUpTurned());
        sprite->destroy();
    }
    // These kinds have no sprite of their own, and the factory answers with an empty pointer. The
    // casts give all elements the one type that a braced list in a range loop needs.
    for (CardPtr base : {std::make_shared<Card>(), CardPtr(suited<TimerCard>()), CardPtr(suited<HPCard>()),
                         CardPtr(std::make_shared<PairedCard>())})
        EXPECT_FALSE(CardSpriteFactory::createCardSprite(base)) << base->typeName();
}

TEST_F(CardSpriteTest, CombinedFaceShowsSuitValueAndBackgroundFrames) {
    struct Case {
        uint32_t suit, value, bg;
        int suitFrame, valueFrame, bgFrame;
    } cases[] = {
        {0, 7, CardFrontFactory::BG_FRAME_USUAL, 1, 20, 1},
        {1, 7, CardFrontFactory::BG_FRAME_EMPTY, 2, 7, 3},
        {2, 13, CardFrontFactory::BG_FRAME_BONUS, 3, 26, 2},
        {3, 1, CardFrontFactory::BG_FRAME_USUAL, 4, 1, 1},
    };
    // The suit frame is the suit plus one. The 26 value frames are two runs of 13: suits 0 and 2
    // use the second, suits 1 and 3 the first. So value 7 is frame 20 in suit 0 (7 + 13) but frame
    // 7 in suit 1.
    for (const Case& c : cases) {
        auto face = std::dynamic_pointer_cast<anim::MovieClip>(CardFrontFactory::create(c.suit, c.value, c.bg));
        ASSERT_TRUE(face);
        EXPECT_EQ(art::clip(face, "suit").currentFrame(), c.suitFrame);
        EXPECT_EQ(art::clip(face, "value").currentFrame(), c.valueFrame);
        EXPECT_EQ(art::clip(face, "bg").currentFrame(), c.bgFrame);
        EXPECT_EQ(art::clip(face, "value").totalFrames(), 26);
        EXPECT_TRUE(face->touchGroup());
    }
}

TEST_F(CardSpriteTest, TurningDecidesWhatShowsAndWhatTakesTouches) {
    // kind, covered at the start, after flip-over; what shows: back, face, darkened face.
    struct Case {
        const char* name;
        CardPtr card;
        bool flipOver;
        bool up, backVisible, frontVisible, dark, touchable;
    } cases[] = {
        {"free usual card", suited<UsualCard>(), false, true, false, true, false, true},
        {"covered usual card", covered(suited<UsualCard>()), false, false, true, false, false, false},
        {"covered, flipped over", covered(suited<UsualCard>()), true, false, false, true, true, false},
        {"wild card closed", covered(std::make_shared<WildCard>()), false, false, false, true, true, false},
        {"wild card open", std::make_shared<WildCard>(), false, true, false, true, false, true},
    };
    for (const Case& c : cases) {
        auto sprite = CardSpriteFactory::createCardSprite(c.card);
        stage->addChild(sprite);
        // One second lets the turn finish, and the scale check below confirms that the face is
        // back at full width. The card still counts as not turned up: its face is visible, but
        // dark and closed to touches.
        if (c.flipOver) {
            sprite->flipOver(0);
            step(1);
        }
        EXPECT_EQ(sprite->isUpTurned(), c.up) << c.name;
        // A kind without a back must expect none in its row; a closed wild card shows its darkened
        // face instead.
        if (sprite->back()) {
            EXPECT_EQ(sprite->back()->visible(), c.backVisible) << c.name;
        } else {
            EXPECT_FALSE(c.backVisible) << c.name;
        }
        EXPECT_EQ(sprite->front()->visible(), c.frontVisible) << c.name;
        // The darkening is a filter on the face, so a clean face is one without a filter.
        EXPECT_EQ(sprite->front()->filter() != nullptr, c.dark) << c.name;
        EXPECT_EQ(sprite->touchable(), c.touchable) << c.name;
        if (c.flipOver) {
            EXPECT_FLOAT_EQ(sprite->front()->scaleX(), 1) << c.name;
        }
        // Opening always shows the clean face; closing a wild card darkens it again.
        sprite->open();
        EXPECT_TRUE(sprite->front()->visible() && !sprite->front()->filter()) << c.name;
        sprite->close();
        // A usual card that was not flipped over goes back to its back, so its face is left
        // unchecked here.
        if (!sprite->back() || c.flipOver) {
            EXPECT_TRUE(sprite->front()->filter()) << c.name;
        }
        sprite->destroy();
    }
}

TEST_F(CardSpriteTest, TapsBubbleTheCardIdAndHoverShowsTheGlowOnlyWhenTouchable) {
    const Card base(5, 0, 0, 0, {});
    auto card = std::make_shared<UsualCard>(&base, 0, 7);
    auto sprite = CardSpriteFactory::createCardSprite(covered(std::make_shared<UsualCard>(nullptr, 1, 3)));
    auto free = CardSpriteFactory::createCardSprite(card);
    stage->addChild(sprite);
    stage->addChild(free);
    int32_t clicked = -1;
    // The cast relies on events of this type being CardClickedEvent objects.
    stage->addEventListener(CardClickedEvent::CARD_CLICKED,
                            [&](runtime::Event& e) { clicked = static_cast<CardClickedEvent&>(e).cardId; });
    sprite->rollOverHandler();
    EXPECT_FALSE(sprite->highlightSprite()->visible());
    free->rollOverHandler();
    EXPECT_TRUE(free->highlightSprite()->visible());
    free->rollOutHandler();
    EXPECT_FALSE(free->highlightSprite()->visible());
    // This takes the glow away altogether rather than hiding it, so the hover code has to cope
    // with an empty sprite.
    free->disableHighlight();
    EXPECT_FALSE(free->highlightSprite());
    free->rollOverHandler();  // nothing to show, nothing breaks

    // A tap through the stage's touch processing lands on the free card.
    display::TouchProcessor touches(*stage);
    // Neither sprite has been moved and the free one was added last, so it lies on top. The press
    // and the release are processed in separate rounds at the same point, which makes them a tap.
    touches.enqueue(0, display::TouchPhase::Began, 10, 10);
    touches.advanceTime(0.016);
    touches.enqueue(0, display::TouchPhase::Ended, 10, 10);
    touches.advanceTime(0.016);
    EXPECT_EQ(clicked, 5);
}

TEST_F(CardSpriteTest, ShakeIsIgnoredWhileTheSpriteMoves) {
    auto sprite = CardSpriteFactory::createCardSprite(suited<UsualCard>());
    stage->addChild(sprite);
    Motion(sprite, 1).x(100);  // a flight
    // The flight lasts 1 s, so a shake that took effect would have tilted the card by the next
    // check. After 1.05 s the flight is over and the same call works.
    sprite->shake();
    step(0.05);
    EXPECT_FLOAT_EQ(sprite->rotation(), 0);
    step(1);
    sprite->shake();
    step(0.1);
    // A tenth of a second into the shake the tilt is 12 degrees; the rotation itself is in
    // radians.
    EXPECT_NEAR(sprite->rotation() * 180 / 3.14159265, 12, 0.5);
    sprite->shake();  // the spring back is still running
    step(1.2);
    EXPECT_NEAR(sprite->rotation(), 0, 1e-3);
    // The shake asked for during the spring back must leave neither a tilt nor a running tween
    // behind.
    EXPECT_FALSE(isTweening(sprite.get()));
}

TEST_F(CardSpriteTest, LockAndSealShowWhileBothHitPointsRemainAndBreakOnce) {
    for (uint32_t hp : {1u, 2u}) {
        auto locked = suited<LockedCard>();
        // The hit points are set before the sprite is made, since the overlay's visibility is
        // checked straight after creation.
        locked->setHp(hp);
        auto sealed = suited<SealedCard>();
        sealed->setHp(hp);
        for (CardPtr card : {CardPtr(locked), CardPtr(sealed)}) {
            auto sprite = CardSpriteFactory::createCardSprite(card);
            stage->addChild(sprite);
            ASSERT_TRUE(sprite->frontOverlay());
            EXPECT_EQ(sprite->frontOverlay()->visible(), hp == 2) << card->typeName() << hp;
            // The overlay hangs on the face, not on the sprite itself. Hiding it therefore leaves
            // the sprite's child count alone, and the one extra child is the breaking clip, which
            // is gone again two seconds later.
            EXPECT_EQ(sprite->frontOverlay()->parent(), sprite->front().get());
            const int children = sprite->numChildren();
            dynamic_cast<IRemovableOverlay&>(*sprite).removeOverlay();
            EXPECT_FALSE(sprite->frontOverlay()->visible());
            EXPECT_EQ(sprite->numChildren(), children + 1);  // the breaking clip on top
            step(2);
            EXPECT_EQ(sprite->numChildren(), children);
            sprite->destroy();
        }
    }
}

TEST_F(CardSpriteTest, BombPieFollowsTheTimeLeftFromTheFirstTurnUp) {
    // The bomb's time comes from this clock, while step drives the sprite's refresh. They move
    // separately, so each advance below needs a step before the pie is read.
    runtime::ManualClock roundClock(0);
    runtime::Timers roundTimers(roundClock);
    auto bomb = covered(suited<BombCard>());
    auto& timed = static_cast<BombCard&>(*bomb);
    // The clock has to be attached before the card is uncovered, because that is when its time
    // begins to run.
    timed.attach(&roundClock, &roundTimers);
    auto sprite = std::dynamic_pointer_cast<BombCardSprite>(CardSpriteFactory::createCardSprite(bomb));
    ASSERT_TRUE(sprite && sprite->timerView());
    stage->addChild(sprite);
    EXPECT_DOUBLE_EQ(sprite->timerView()->percentage(), 1);
    // Under another card the pie stays full and is not refreshed.
    EXPECT_FALSE(sprite->timerRunning());

    timed.removeLockBy(99);  // uncovered: the model's clock starts
    sprite->open();
    EXPECT_TRUE(sprite->timerRunning());
    roundClock.advance(15000);
    step(0.2);
    // 15 s leave half of the pie, so the whole is about 30 s. Another 20 s bring the total to 35
    // s, past the end, and the share must stop at 0 instead of turning negative.
    EXPECT_NEAR(sprite->timerView()->percentage(), 0.5, 0.01);
    roundClock.advance(20000);
    step(0.2);
    EXPECT_DOUBLE_EQ(sprite->timerView()->percentage(), 0);
    EXPECT_FALSE(sprite->timerRunning());
    sprite->close();
    sprite->open();
    EXPECT_FALSE(sprite->timerRunning()) << "an expired bomb is never refreshed again";

    bool exploded = false;
    // The overlay disappears during the call itself, while the callback comes later, within the
    // second stepped below.
    sprite->showTimerOut([&] { exploded = true; });
    EXPECT_FALSE(sprite->frontOverlay()->visible());
    step(1);
    EXPECT_TRUE(exploded);
    sprite->destroy();
}

TEST_F(CardSpriteTest, RemoverLosesItsAnimationOnTheDeck) {
    auto sprite = std::dynamic_pointer_cast<RemoverCardSprite>(CardSpriteFactory::createCardSprite(suited<RemoverCard>()));
    ASSERT_TRUE(sprite->frontAnimation());
    // On the deck the animation is dropped and its pointer is empty, so code that runs later must
    // not assume it is there.
    sprite->setInDeckProperties();
    EXPECT_FALSE(sprite->frontAnimation());
    sprite->onRemoved();  // a second time does nothing
}

TEST_F(CardSpriteTest, DeckBonusCardsPulseOnceWhileOnTopAndSettleAfter) {
    auto flower = CardSpriteFactory::createCardSprite(std::make_shared<BonusFlowerCard>());
    auto golden = CardSpriteFactory::createCardSprite(std::make_shared<BonusGoldenCard>());
    stage->addChild(flower);
    stage->addChild(golden);
    flower->setInDeck(true);
    // Being told twice that it lies on top must not start a second pulse. At 0.6 s the scale is at
    // its 1.1 peak and at 1.2 s it is back at 1. The golden card gets the same call but does not
    // pulse.
    flower->setInDeck(true);
    golden->setInDeck(true);
    step(0.6);
    EXPECT_NEAR(flower->front()->scaleX(), 1.1, 1e-3);
    EXPECT_FLOAT_EQ(golden->front()->scaleX(), 1);
    step(0.6);
    EXPECT_NEAR(flower->front()->scaleX(), 1.0, 1e-3) << "one pulse, not two";
    step(0.3);
    flower->setInDeck(false);
    // The scale is checked 0.25 s after leaving the top and again a second later, so a tween still
    // at work would be noticed.
    step(0.25);
    EXPECT_NEAR(flower->front()->scaleX(), 1, 1e-4);
    step(1);
    EXPECT_NEAR(flower->front()->scaleX(), 1, 1e-4);
}

TEST_F(CardSpriteTest, RandomCardCyclesItsShuffledFacesUntilTheTrueOne) {
    runtime::SeededRandom seeded(7);
    Random::setSource(&seeded);
    // The sprite is made directly, because the factory would give a flower card its own kind of
    // sprite. The seeded source makes the shuffle repeatable; it is a local object, so the pointer
    // to it is taken out right after use.
    auto sprite = CardSprite::make<RandomBonusCardSprite>(std::make_shared<BonusFlowerCard>());
    Random::setSource(nullptr);
    const auto& views = sprite->views();
    ASSERT_EQ(views.size(), 5u);
    EXPECT_EQ(sprite->currentFront(), views[0]);
    sprite->close();
    // Each opening after a close moves one face on and wraps after the fifth: 3, 4, 0. The
    // expected faces are taken from the sprite's own list, so the test does not depend on the
    // shuffled order.
    for (int expected : {1, 2, 3, 4, 0, 1, 2}) {
        sprite->open();
        EXPECT_EQ(sprite->currentFront(), views[expected]);
        int shown = 0;
        // Each visible face adds 1, so the sum proves that the other four are hidden.
        for (const auto& v : views) shown += v->visible();
        EXPECT_EQ(shown, 1);
        sprite->close();
    }
    // The cycle stopped at index 2 and would go on with 3; this switch overrides it.
    sprite->setShowTrueCard(true);
    sprite->open();
    EXPECT_EQ(sprite->currentFront(), sprite->trueFront());
    sprite->open();  // also while face up
    EXPECT_EQ(sprite->currentFront(), sprite->trueFront());
}

TEST_F(CardSpriteTest, LuckyCardRaysFollowThePlayersNextLevel) {
    // Levels 1, 3 and 10 show the day rays, 4, 9 and 18 the night ones, so the choice is no single
    // threshold.
    for (auto [level, day] : {std::pair{10u, true}, {1u, true}, {3u, true}, {4u, false}, {9u, false}, {18u, false}}) {
        // The copy under the same name is needed because a structured binding cannot be captured
        // directly before C++20. The provider is set before the sprite is made.
        LuckyCardSprite::setCurrentLevelProvider([level = level] { return level; });
        auto sprite = CardSpriteFactory::createCardSprite(std::make_shared<LuckyCard>());
        auto* rays = dynamic_cast<anim::MovieClip&>(*sprite->back()).clip("rays");
        ASSERT_TRUE(rays);
        EXPECT_EQ(art::part(rays, "day").visible(), day) << level;
        EXPECT_EQ(art::part(rays, "night").visible(), !day) << level;
    }
    // The provider is static and would otherwise carry over into later tests.
    LuckyCardSprite::setCurrentLevelProvider(nullptr);
}
