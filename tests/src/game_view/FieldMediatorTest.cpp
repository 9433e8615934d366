// The field view and its mediator on the manual clock, with a fake engine that
// posts record lists on the round's bus and a sound recorder in place of the
// audio engine.
#include <algorithm>
#include <cmath>

#include "ViewFixture.h"
#include "core/localization/BaseLocProvider.h"
#include "core/localization/Localization.h"
#include "display/TouchProcessor.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/core/cards/TimerCards.h"
#include "game_management/game/core/cards/UsualCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/game/model/actions/GameActions.h"
#include "game_management/module/ContextRoundBus.h"
#include "game_view/FieldSounds.h"
#include "game_view/field/CardsLayersParallax.h"
#include "game_view/field/EffectPools.h"
#include "game_view/field/FieldEventData.h"
#include "game_view/field/GameFieldAnimationsView.h"
#include "game_view/field/GameFieldCardsView.h"
#include "game_view/field/GameFieldDeckView.h"
#include "game_view/field/GameFieldMediator.h"
#include "game_view/field/GameFieldView.h"
#include "game_view/field/animations/KeyCardAnimationView.h"
#include "game_view/field/cards/CardSpriteFactory.h"
#include "game_view/field/cards/behaviour/LockedCardSprite.h"

using namespace game;

namespace {

// Builds a card of kind T from a bare base card with nothing locking it. The face value only
// counts for kinds derived from UsualCard; for others, such as HunterCard, the argument is dropped
// without a word. card(2, 0, 0, 7) gives a plain card with id 2 and value 7.
template <typename T = UsualCard>
std::shared_ptr<T> card(uint32_t id, int32_t x, int32_t y, uint32_t value = 5) {
    const Card base(id, x, y, 0, {});
    if constexpr (std::is_base_of_v<UsualCard, T>) return std::make_shared<T>(&base, 0, value);
    else return std::make_shared<T>(&base);
}

// The state of the round as the view and the mediator read it. Its fields are public and plain:
// nothing here reacts to a posted record, so a test that turns a deck card has to set opened
// itself, and one that wants other cards has to replace field and layers before startRound().
class FakeModel : public IGameFieldModel {
public:
    HintsData getHints() const override { return HintsData({}, {}); }
    uint32_t cardsInDeck() const override { return deck; }
    uint32_t cardsLeft() const override { return uint32_t(field.size()); }
    const CardList& cards() const override { return field; }
    const Layers& cardLayers() const override { return layers; }
    CardPtr openedDeckCard() const override { return opened; }
    // Searches the field cards only and gives null for an unknown id. The opened deck card, id 100
    // by default, is not found here.
    CardPtr getCard(uint32_t id) const override {
        for (const auto& c : field)
            if (c->id() == id) return c;
        return nullptr;
    }
    CardList field;
    Layers layers;
    // Stays 6 whatever the records do, as no code here counts it down.
    uint32_t deck = 6;
    CardPtr opened;
};

// Every effect asked for, with the moment it was asked; ends of sounds come when the test says.
class RecordingSounds : public IFieldSounds {
public:
    // The time is read from the same manual clock as now(), so subtracting a test's t0 gives the
    // offset within the schedule.
    struct Played {
        std::string name;
        int64_t ms;
    };
    explicit RecordingSounds(const runtime::Clock& clock) : clock_(clock) {}
    // Logs the request even when no end handler is given. Channel numbers start at 1 and are
    // shared with the loops, so two sounds never get the same one.
    Channel play(const std::string& name, std::function<void()> onEnd) override {
        played.push_back({name, clock_.monotonicMs()});
        if (onEnd) ends.push_back({name, std::move(onEnd)});
        return ++next_;
    }
    // A loop is logged as "loop " plus its name, which keeps it apart from a one-shot sound of the
    // same name in times() and names().
    Channel startLoop(const std::string& name) override {
        played.push_back({"loop " + name, clock_.monotonicMs()});
        loops[++next_] = name;
        return next_;
    }
    // A channel that is not running, or was stopped before, leaves no entry, so every "fade " or
    // "stop " in the log ends a loop that was really playing.
    void stopLoop(Channel channel, bool fadeOut) override {
        auto it = loops.find(channel);
        if (it == loops.end()) return;
        played.push_back({std::string(fadeOut ? "fade " : "stop ") + it->second, clock_.monotonicMs()});
        loops.erase(it);
    }
    // Lets the sound of that name play to its end.
    void end(const std::string& name) {
        // Takes the earliest played sound of that name that still has an end handler, and only
        // that one; without a match nothing happens. The handler is moved out and its entry erased
        // before the call, because it may play another sound, which can add to ends and make the
        // iterator invalid.
        for (auto it = ends.begin(); it != ends.end(); ++it)
            if (it->first == name) {
                auto fn = std::move(it->second);
                ends.erase(it);
                fn();
                return;
            }
    }
    // Gives absolute clock times in the order of play; an empty result means the sound was not
    // asked for since played was last cleared.
    std::vector<int64_t> times(const std::string& name) const {
        std::vector<int64_t> out;
        for (const auto& p : played)
            if (p.name == name) out.push_back(p.ms);
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& p : played) out.push_back(p.name);
        return out;
    }
    std::vector<Played> played;
    std::vector<std::pair<std::string, std::function<void()>>> ends;
    // Loops still running, by channel. It is empty exactly when each loop that was started has
    // been stopped.
    std::map<Channel, std::string> loops;

private:
    const runtime::Clock& clock_;
    Channel next_ = 0;
};

// Makes one scored step for a card action. With removed the card leaves the field and the ids in
// unlocked become free; without it the card stays and unlocked is ignored, which is how a seal is
// hit but not taken.
GameCardActionPtr cardStep(const CardPtr& c, uint32_t score, uint32_t streak, bool removed = true, std::vector<uint32_t> unlocked = {}) {
    auto a = std::make_shared<GameCardAction>();
    StreakMeterData data;
    data.streak = streak;
    a->init(c, score, data, 0);
    if (removed) a->cardRemoved(std::move(unlocked), false);
    return a;
}

// Runs the real view and mediator against the fake model. A test sends engine events through the
// bus, moves the clock by hand, and then reads the outcome from three places: the sound log, the
// bus events gathered in seen, and the state of the view. SetUp and TearDown can also be called
// from inside a test to run several cases on fresh views.
class FieldMediatorTest : public viewtest::ViewTest {
protected:
    // The order matters: the sound recorder is in place before the view exists, and everything the
    // mediator gets from the injector is mapped before the mediator is built.
    void SetUp() override {
        viewtest::ViewTest::SetUp();
        ASSERT_EQ(viewtest::loadArchive("field_effects_"), "");
        ViewEnv::setSounds(&sounds);
        // Titles come from the authored string table.
        auto table = runtime::Files::readFile(std::filesystem::path(VELKARO_SOURCE_DIR) / "content/strings/strings.json");
        ASSERT_TRUE(table);
        Localization::init(std::make_shared<LocProvider>(std::string(table->begin(), table->end()), "strings.json"), VLocale::EN);
        model = std::make_shared<FakeModel>();
        // Cards 1 to 3 lie in a row and card 4 is locked by card 2, so taking card 2 frees card 4.
        // The layers below must name the same ids.
        model->field = {card(1, -150, 0, 3), card(2, 0, 0, 7), card(3, 150, 0, 9), card(4, 0, 60, 11)};
        model->field[3]->setLockedBy({2});
        model->layers = {{1, 2, 3}, {4}};
        model->opened = card(100, 0, 0, 2);
        // A new dispatcher for each SetUp drops the listeners of an earlier pass, so record() has
        // to be called again after it.
        dispatcher = std::make_shared<runtime::EventDispatcher>();
        bus = std::make_shared<ContextRoundBus>(dispatcher);
        injector.mapValue<runtime::EventDispatcher>(dispatcher);
        injector.mapValue<IRoundBus>(bus);
        injector.mapValue<IGameFieldModel>(model);
        injector.mapValue<IFieldLearning>(learning);
        view = std::make_shared<GameFieldView>();
        stage->addChild(view);
        injector.mapValue<GameFieldView>(view);
        mediator = std::make_shared<GameFieldMediator>(injector);
        mediator->initialize();
    }
    // The mediator goes before the view it drives. The null checks cover a SetUp that stopped at a
    // failed assertion. Tests that destroy the mediator or the view themselves reach this too, so
    // destroy() has to bear a second call.
    void TearDown() override {
        if (mediator) mediator->destroy();
        if (view) view->destroy();
        // ViewEnv was given the address of a member of this fixture, so it has to be cleared
        // before the fixture goes away.
        ViewEnv::setSounds(nullptr);
        Localization::reset();
        EffectPools::reset();
        viewtest::ViewTest::TearDown();
    }
    int64_t now() const { return clock.monotonicMs(); }
    // Time in frames of 2 ms, where a schedule of one-shot timers restarted at each step is measured.
    void fine(double seconds) {
        // Adding 0.5 rounds to the nearest millisecond, so 2.7 s stays 2700 even if the product
        // falls just below it. An odd count runs 1 ms over: 3 ms takes two frames. With chained
        // timers each one can fire up to a frame late and pass the delay on; five in a row at 2 ms
        // lose at most 10 ms, inside the 20 ms that expectTimes allows.
        for (int64_t ms = int64_t(seconds * 1000 + 0.5); ms > 0; ms -= 2) {
            // The clock moves first, so whatever the tweens, the juggler and the timers call in
            // this frame already reads the new time.
            clock.advance(2);
            tweens->advanceTime(0.002);
            juggler->advanceTime(0.002);
            timers.update();
        }
    }
    // Delivery happens within the call: tests check locks and events right after a send, with no
    // frame in between.
    void send(runtime::Event&& event) { bus->dispatch(event); }
    // Listens on the dispatcher under the bus and notes type and time. Events sent before the call
    // are not caught, and recording one type twice would count each of its events twice.
    void record(const std::string& type) {
        dispatcher->addEventListener(type, [this](runtime::Event& e) { seen.push_back({e.type(), now()}); });
    }
    std::vector<int64_t> seenAt(const std::string& type) const {
        std::vector<int64_t> out;
        for (const auto& s : seen)
            if (s.first == type) out.push_back(s.second);
        return out;
    }
    // The level laid out, dealt and started, as the engine and the round's start run it.
    void startRound() {
        // The finish event is recorded here because the wait below looks for it in seen.
        record(GameViewEvent::START_ANIMATION_FINISHED);
        send(GameModelEvent(GameModelEvent::LEVEL_PREPARED));
        send(ExternalEvent(ExternalEvent::START_GAME));
        // Steps until the deal reports its end, for at most 800 frames of 16 ms, or 12.8 s of
        // clock time. A finish event already in seen would end the wait before its first frame.
        for (int i = 0; i < 800 && seenAt(GameViewEvent::START_ANIMATION_FINISHED).empty(); ++i) step(0.016);
        ASSERT_FALSE(seenAt(GameViewEvent::START_ANIMATION_FINISHED).empty()) << "the deal must end";
        send(GameModelEvent(GameModelEvent::GAME_STARTED));
        // Forgets the sounds of the deal, so a test sees only what its own records cause. Running
        // loops and waiting end handlers are kept.
        sounds.played.clear();
    }
    void post(ActionList list) { send(GameModelActionEvent(GameModelActionEvent::ACTIONS_PERFORMED, std::move(list))); }
    // The simplest record with an audible moment: it shakes a card and leaves the field as it was,
    // so its sound marks when a record plays. The id must be on the field, since getCard gives
    // null for others.
    ActionPtr wrong(uint32_t id) { return std::make_shared<WrongCardAction>(0, model->getCard(id)); }
    // Press and release go into two separate advances, so the processor sees both phases of the
    // tap. Only the touch processor moves on; the clock and the animations stand still.
    void tap(display::Point stagePoint) {
        if (!touches) touches = std::make_unique<display::TouchProcessor>(*stage);
        touches->enqueue(0, display::TouchPhase::Began, stagePoint.x, stagePoint.y);
        touches->advanceTime(0.016);
        touches->enqueue(0, display::TouchPhase::Ended, stagePoint.x, stagePoint.y);
        touches->advanceTime(0.016);
    }
    // Asks the view each time, so the point fits where the card lies at that moment.
    display::Point cardOnStage(uint32_t id) const {
        return view->cardsView()->getCardGlobalPosition(*model->getCard(id));
    }

    RecordingSounds sounds{clock};
    std::shared_ptr<FakeModel> model;
    // Made once per test and not replaced by SetUp: lessons marked as passed stay so if a test
    // sets the fixture up again.
    std::shared_ptr<MemoryFieldLearning> learning = std::make_shared<MemoryFieldLearning>();
    std::shared_ptr<runtime::EventDispatcher> dispatcher = std::make_shared<runtime::EventDispatcher>();
    std::shared_ptr<ContextRoundBus> bus;
    mvc::Injector injector;
    std::shared_ptr<GameFieldView> view;
    std::shared_ptr<GameFieldMediator> mediator;
    std::vector<std::pair<std::string, int64_t>> seen;
    std::unique_ptr<display::TouchProcessor> touches;
};

// Compares times as offsets from start: with start at 3000 a wanted 500 accepts 3480 to 3520. The
// 20 ms leave room for a 16 ms frame. Different counts stop the helper before the loop could read
// past the end of got.
void expectTimes(const std::vector<int64_t>& got, const std::vector<int64_t>& want, int64_t start, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(double(got[i] - start), double(want[i]), 20) << what << " #" << i;
}

}  // namespace

// startRound() is not used here, because the test needs the moment between the end of the deal and
// GAME_STARTED, when the cards lie in place but the field is still locked.
TEST_F(FieldMediatorTest, TouchesReachTheBusOnlyOncePlayHasStartedAndNoLockIsHeld) {
    record(CardClickedEvent::CARD_CLICKED);
    record(GameViewEvent::DECK_CLICKED);
    send(GameModelEvent(GameModelEvent::LEVEL_PREPARED));
    send(ExternalEvent(ExternalEvent::START_GAME));
    // Long enough for the deal to end, so a missing click comes from the lock and not from a card
    // still on its way.
    step(6);
    tap(cardOnStage(1));
    EXPECT_TRUE(seenAt(CardClickedEvent::CARD_CLICKED).empty()) << "the deal's lock holds until play starts";
    send(GameModelEvent(GameModelEvent::GAME_STARTED));
    EXPECT_EQ(view->lockCounter(), 0u);
    tap(cardOnStage(1));
    ASSERT_EQ(seenAt(CardClickedEvent::CARD_CLICKED).size(), 1u);
    // Two holders take a lock, three releases: the counter stops at 0 and touches come through.
    view->lockAll();
    view->lockAll();
    tap(cardOnStage(1));
    EXPECT_EQ(seenAt(CardClickedEvent::CARD_CLICKED).size(), 1u);
    view->unlockAll();
    view->unlockAll();
    view->unlockAll();
    EXPECT_EQ(view->lockCounter(), 0u);
    tap(cardOnStage(1));
    EXPECT_EQ(seenAt(CardClickedEvent::CARD_CLICKED).size(), 2u);
    // The field flag blocks the field's cards but not the deck.
    view->lockField(true);
    tap(cardOnStage(1));
    EXPECT_EQ(seenAt(CardClickedEvent::CARD_CLICKED).size(), 2u);
    // The position is in the deck view's own coordinates and the touch processor wants stage
    // coordinates.
    const display::Point back = view->deckView()->localToGlobal(GameFieldDeckView::LAST_BACK_POS);
    tap(back);
    EXPECT_EQ(seenAt(GameViewEvent::DECK_CLICKED).size(), 1u);
}

// The first list plays at 0, 500 and 1000 ms. Its third record is also its last, so its lock goes
// at 1000 and the second list plays its only record in the same moment, which gives 1000 twice.
TEST_F(FieldMediatorTest, ListsPlayHalfASecondApartAndOneReportedMeanwhileWaitsForTheUnlock) {
    startRound();
    const int64_t t0 = now();
    post({wrong(1), wrong(2), wrong(3)});
    post({wrong(1)});
    EXPECT_EQ(view->lockCounter(), 2u) << "each list holds the field from the moment it is reported";
    // 0.9 s and then 0.2 s put the two checks 100 ms before and after the change at 1000 ms.
    step(0.9);
    EXPECT_EQ(view->lockCounter(), 2u);
    step(0.2);
    expectTimes(sounds.times(FieldSounds::CARD_SHAKE_SFX), {0, 500, 1000, 1000}, t0, "shakes");
    EXPECT_EQ(view->lockCounter(), 0u) << "the unlock comes right after each list's last record";
    EXPECT_TRUE(view->touchable());
}

TEST_F(FieldMediatorTest, HurricaneRecordsReplayOnTheirOwnScheduleAndTheListWaitsForThem) {
    startRound();
    auto hurricane = std::make_shared<UseHurricaneCardAction>(0, std::make_shared<BonusHurricaneCard>());
    // Card 1 is hit twice; a repeated id is a hit of its own and keeps its place in the schedule.
    for (uint32_t id : {1u, 2u, 3u, 1u}) hurricane->addSubAction(wrong(id));
    const int64_t t0 = now();
    post({hurricane, wrong(2)});
    // The first hit comes at 150 ms and the others 650 ms apart, up to 2100; the hurricane closes
    // another 650 ms later, at 2750. The checks at 2700 and 2800 ms lie on either side of that.
    // The fine frames are needed because each of these steps starts the timer of the next.
    fine(2.7);
    EXPECT_TRUE(view->bigHurricane());
    EXPECT_FALSE(view->colorHurricane());
    fine(0.1);
    EXPECT_FALSE(view->bigHurricane());
    // The four hits, then the record after the hurricane as soon as it closes.
    expectTimes(sounds.times(FieldSounds::CARD_SHAKE_SFX), {150, 800, 1450, 2100, 2750}, t0, "hits");
    expectTimes(sounds.times(FieldSounds::BONUS_CARD_HURRICANE), {0}, t0, "appear sound");
    expectTimes(sounds.times(std::string("loop ") + FieldSounds::BONUS_CARD_HURRICANE_LOOP), {0}, t0, "loop start");
    expectTimes(sounds.times(std::string("fade ") + FieldSounds::BONUS_CARD_HURRICANE_LOOP), {2750}, t0, "loop fades at the close");
    EXPECT_EQ(view->lockCounter(), 0u);
}

TEST_F(FieldMediatorTest, KeyCardWithoutLockedCardsIsBlownOffThePileAndClosesAfterItsDeckUpdate) {
    startRound();
    auto key = std::make_shared<UseHurricaneCardAction>(0, std::make_shared<KeyHurricaneCard>());
    key->addSubAction(wrong(1));
    const int64_t t0 = now();
    post({key});
    // The deck update comes at 150 ms. At 200 ms the key card is still at work, and by 300 ms it
    // has closed.
    step(0.2);
    EXPECT_TRUE(view->keyHurricane());
    step(0.1);
    EXPECT_FALSE(view->keyHurricane());
    expectTimes(sounds.times(FieldSounds::CARD_SHAKE_SFX), {150}, t0, "deck update");
    expectTimes(sounds.times(FieldSounds::SPECIAL_CARD_KEY_APPEAR), {0}, t0, "key sound");
    EXPECT_TRUE(sounds.loops.empty()) << "the key card runs no hurricane loop";
    // hasKeyCardAnimation() is asked first, so the animation is only fetched if there is one.
    EXPECT_FALSE(view->animationsView()->hasKeyCardAnimation() && view->animationsView()->keyCardAnimation().isPrepared());
}

// Posts four lists one after another, each given 1.5 s to finish, and checks at the end that each
// left one sound, in order. The list of names is compared as a whole, so an extra sound would fail
// it as well.
TEST_F(FieldMediatorTest, CardUseDeckTurnAndUndoSoundAndReportInOrder) {
    record(StreakMeterEvent::UPDATE);
    record(GameViewEvent::MISSED_CARDS);
    record(GameViewEvent::CARD_ACTION_SHOWN);
    record(GameViewEvent::LOCK_UNDO);
    record(GameViewEvent::UNLOCK_UNDO);
    startRound();
    // Card 2 onto the pile with a score, freeing card 4.
    auto use = std::make_shared<UseCardAction>(0);
    auto played = cardStep(model->getCard(2), 100, 3, true, {4});
    // The step carries the score and the freed card; card1MovedToDeck() then marks that the card
    // goes to the pile, which the check on the opened deck cards relies on.
    use->onCardAction(played);
    use->card1MovedToDeck();
    post({use});
    // Checked before any frame has run: the streak is reported as the record starts, not when the
    // card lands.
    EXPECT_EQ(seenAt(StreakMeterEvent::UPDATE).size(), 1u);
    step(1.5);
    ASSERT_EQ(view->deckView()->openedDeckCards().back()->id(), 2u) << "the card lies on the pile";
    // A turn that missed a playable card, then one that missed nothing.
    model->opened = card(101, 0, 0, 6);
    // The missed card 1 makes this turn sound as a shake in place of the usual turn sound; the
    // next turn, with an empty list, gives the turn sound.
    post({std::make_shared<OpenNextDeckCardAction>(0, model->opened, CardList{model->getCard(1)})});
    step(1.5);
    model->opened = card(102, 0, 0, 8);
    post({std::make_shared<OpenNextDeckCardAction>(0, model->opened, CardList{})});
    step(1.5);
    post({std::make_shared<UndoOpenNextDeckCardAction>(0, model->opened, 0)});
    step(1.5);
    EXPECT_EQ(sounds.names(), (std::vector<std::string>{"get_card_3_mp3", FieldSounds::CARD_SHAKE_SFX, FieldSounds::CARD_TURN_SFX,
                                                         FieldSounds::UNDO_SFX}));
    EXPECT_EQ(seenAt(GameViewEvent::MISSED_CARDS).size(), 1u);
    ASSERT_EQ(seenAt(GameViewEvent::CARD_ACTION_SHOWN).size(), 1u) << "the popup of the played card reports its step";
    EXPECT_EQ(seenAt(GameViewEvent::LOCK_UNDO).size(), 2u) << "each deck turn holds the undo button while it flips";
    EXPECT_EQ(seenAt(GameViewEvent::UNLOCK_UNDO).size(), 2u);
    EXPECT_TRUE(learning->undoShown);
    EXPECT_EQ(view->lockCounter(), 0u);
}

// An undo that takes a played card back while it still flies to the pile: the
// card must be no flying card any more, else the next bomb or seal hit (which
// flies the card in flight, else the pile's top, through the special card)
// takes the restored card off the field and the round can never be cleared.
struct SpecialHit {
    const char* name;
    CardKind kind;
};
// GoogleTest finds this by its name and prints the parameter as "seal" or "bomb" rather than as
// raw bytes.
void PrintTo(const SpecialHit& hit, std::ostream* os) { *os << hit.name; }
class UndoInFlightTest : public FieldMediatorTest, public ::testing::WithParamInterface<SpecialHit> {};

TEST_P(UndoInFlightTest, ACardUndoneInFlightStaysOnTheFieldThroughTheNextHit) {
    const bool bomb = GetParam().kind == CardKind::BombCard;
    // The special card takes over the id, place and value of card 3, so the layers still fit. It
    // has to be swapped in before startRound() so that the view is laid out with it.
    model->field[2] = bomb ? CardPtr(card<BombCard>(3, 150, 0, 9)) : CardPtr(card<SealedCard>(3, 150, 0, 9));
    startRound();
    auto use = std::make_shared<UseCardAction>(0);
    use->onCardAction(cardStep(model->getCard(2), 100, 1, true, {4}));
    use->card1MovedToDeck();
    post({use});
    // The player undoes at once; the field plays the undo as soon as the play's list is done.
    post({std::make_shared<UndoUseCardAction>(0, model->getCard(2), std::vector<uint32_t>{4}, model->opened, 0)});
    // Stops in the very frame in which the undo is heard, or gives up after 200 frames, 3.2 s.
    // Running on would let the flight end, and the next check could no longer tell that the undo
    // came during it.
    for (int i = 0; i < 200 && sounds.times(FieldSounds::UNDO_SFX).empty(); ++i) step(0.016);
    ASSERT_FALSE(sounds.times(FieldSounds::UNDO_SFX).empty());
    ASSERT_NE(view->deckView()->openedDeckCards().back()->id(), 2u) << "the undo came while the card still flew";
    step(2);
    // Keeps the sprite itself, so the comparison after the hit fails also if card 2 came back as
    // another sprite.
    CardSpritePtr restored = view->cardsView()->getCardById(2);
    ASSERT_TRUE(restored);
    // The pile's card hits the special card; no card is in flight.
    auto hit = std::make_shared<UseCardAction>(0);
    // The bomb is removed by the hit, the sealed card stays. card1MovedToDeck() is not called, as
    // this card does not go to the pile.
    hit->onCardAction(cardStep(model->getCard(3), 0, 0, bomb));
    post({hit});
    step(3);
    EXPECT_EQ(view->cardsView()->getCardById(2), restored);
    bool onField = false;
    // Climbs from the sprite through its parents to the cards view. Finding the card by its id
    // does not prove that its sprite still hangs there, since a flight can move it under another
    // parent.
    for (const display::DisplayObject* o = restored.get(); o; o = o->parent())
        if (o == view->cardsView()) onField = true;
    EXPECT_TRUE(onField) << "the restored card still lies on the field";
    EXPECT_TRUE(restored->visible());
    EXPECT_EQ(view->lockCounter(), 0u);
}

// The names become part of the test names, so they have to differ and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(BombAndSeal, UndoInFlightTest,
                         ::testing::Values(SpecialHit{"seal", CardKind::SealedCard}, SpecialHit{"bomb", CardKind::BombCard}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldMediatorTest, HunterTakenAfterItsVictimShowsItsScoreAtOnceAndTheVictimsOnArrival) {
    record(GameViewEvent::CARD_ACTION_SHOWN);
    // Hunter and victim lie at the same height, 200 px apart, which makes the length of the flight
    // easy to work out. The victim locks card 3.
    model->field = {card<HunterCard>(1, -100, 0), card<VictimCard>(2, 100, 0), card(3, 0, 60)};
    model->field[2]->setLockedBy({2});
    model->layers = {{1, 2}, {3}};
    startRound();
    auto use = std::make_shared<UseCardAction>(0);
    // The victim's step is added first and the hunter's second. This order is what the test is
    // about: the hunter is the card taken last.
    use->onCardAction(cardStep(model->getCard(2), 200, 4, true, {3}));
    use->onCardAction(cardStep(model->getCard(1), 100, 2));
    const int64_t t0 = now();
    post({use});
    // -1 stands for no report, so a missing popup fails the comparison below instead of reading an
    // empty vector.
    const int64_t hunterShown = seenAt(GameViewEvent::CARD_ACTION_SHOWN).empty() ? -1 : seenAt(GameViewEvent::CARD_ACTION_SHOWN)[0];
    EXPECT_EQ(hunterShown, t0) << "the hunter's popup does not wait for the flight";
    step(1);
    // 200 px at 1.35 x distance / 550 s.
    const double flight = 1.35 * 200 / 550;
    // The flight takes 270 / 550 = 0.491 s, so the victim's popup and the croc sound are due about
    // 491 ms after the post, well within the second that was stepped.
    ASSERT_EQ(seenAt(GameViewEvent::CARD_ACTION_SHOWN).size(), 2u);
    EXPECT_NEAR(double(seenAt(GameViewEvent::CARD_ACTION_SHOWN)[1] - t0), flight * 1000, 20);
    expectTimes(sounds.times(FieldSounds::SPECIAL_CARD_CROC), {int64_t(flight * 1000)}, t0, "croc");
    EXPECT_EQ(sounds.times("get_card_1_mp3").size(), 1u) << "one card sound for the pair, one step below the second call's streak";
    EXPECT_TRUE(view->cardsView()->getCardById(3)->isUpTurned()) << "the freed card opens when the hunter arrives";
}

TEST_F(FieldMediatorTest, RoundEndsHandTheRoundOnAfterTheirClosingAnimation) {
    struct Case {
        const char* name;
        bool win;
        std::vector<uint32_t> surpluses;
        int32_t goodGame;
        // Offsets from the end event. In the case with three deck cards the first surplus shows at
        // 1000 ms, then the gaps are 600 and 555 ms and the hand-over follows 513 ms after the
        // last. Each gap is 0.925 of the one before: 600 x 0.925 = 555, and 555 x 0.925 is about
        // 513.
        std::vector<int64_t> surplusTimes;
        // The event that hands the round on: the winner's overlay after a win, the completed game
        // after a loss.
        const char* then;
        int64_t thenAt;  // -1: only that it comes
    } cases[] = {
        {"won, three deck cards left", true, {10, 10, 10}, 0, {1000, 1600, 2155}, GameOverlayEvent::SHOW_END_GAME_WIN_GIRL, 2668},
        {"won, deck empty", true, {}, 0, {}, GameOverlayEvent::SHOW_END_GAME_WIN_GIRL, 1000},
        {"won with a good-game bonus", true, {}, 300, {}, GameOverlayEvent::SHOW_END_GAME_WIN_GIRL, 2400},
        {"lost", false, {}, 0, {}, GameViewEvent::GAME_COMPLETE, -1},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh view and mediator. Tearing down first pairs with the SetUp that
        // ran before the test, and the last SetUp is left to the TearDown that follows it.
        TearDown();
        SetUp();
        // Without this startRound() would take the finish event of the case before for its own and
        // not wait for the deal.
        seen.clear();
        for (const char* type : {GameViewEvent::SURPLUS_ANIMATION_SHOWN, GameViewEvent::GOOD_GAME_BONUS_SHOWN,
                                 GameOverlayEvent::SHOW_END_GAME_WIN_GIRL, GameViewEvent::GAME_COMPLETE})
            record(type);
        startRound();
        GameEndValues values;
        values.win = c.win;
        values.surpluses = c.surpluses;
        values.goodGameBonus = c.goodGame;
        GameModelEvent end(c.win ? GameModelEvent::GAME_WON : GameModelEvent::GAME_LOOSE);
        end.setGameEndAction(std::make_shared<GameEndAction>(0, values, nullptr));
        const int64_t t0 = now();
        send(std::move(end));
        // Covers the latest expected hand-over, at 2668 ms, with enough time left for a second one
        // to show up and fail the count.
        step(6);
        expectTimes(seenAt(GameViewEvent::SURPLUS_ANIMATION_SHOWN), c.surplusTimes, t0, c.name);
        EXPECT_EQ(seenAt(GameViewEvent::GOOD_GAME_BONUS_SHOWN).size(), c.goodGame > 0 ? 1u : 0u) << c.name;
        const auto then = seenAt(c.then);
        ASSERT_EQ(then.size(), 1u) << c.name;
        if (c.thenAt >= 0) {
            EXPECT_NEAR(double(then[0] - t0), double(c.thenAt), 20) << c.name;
        }
        const char* other = c.win ? GameViewEvent::GAME_COMPLETE : GameOverlayEvent::SHOW_END_GAME_WIN_GIRL;
        EXPECT_TRUE(seenAt(other).empty()) << c.name << ": the field sends only its own hand-over";
        EXPECT_TRUE(view->deckView()->isLocked()) << c.name;
    }
}

// Breaks off while work is waiting at three levels: a hurricane hit, the rest of the first list,
// and a second list that has not begun.
TEST_F(FieldMediatorTest, DestroyInTheMiddleOfAListRunsNothingAfterwards) {
    record(StreakMeterEvent::UPDATE);
    startRound();
    auto hurricane = std::make_shared<UseHurricaneCardAction>(0, std::make_shared<BonusHurricaneCard>());
    hurricane->addSubAction(wrong(1));
    hurricane->addSubAction(wrong(2));
    post({wrong(3), hurricane});
    post({wrong(1)});
    // The shake plays at 0 ms, the hurricane starts at 500 and its first hit would come at 650, so
    // at 600 ms just one shake has been heard.
    step(0.6);  // the first record, the hurricane started, its first hit still waiting
    ASSERT_EQ(sounds.times(FieldSounds::CARD_SHAKE_SFX).size(), 1u);
    mediator->destroy();
    view->destroy();
    // Counted after both destroy calls, because stopping the hurricane loop adds an entry of its
    // own.
    const std::size_t heard = sounds.played.size();
    step(4);
    EXPECT_EQ(sounds.played.size(), heard) << "no step of any sequence after destroy";
    EXPECT_TRUE(sounds.loops.empty()) << "the hurricane loop stops with the mediator";
}

TEST_F(FieldMediatorTest, DeckLayoutLoopRunsOnlyBetweenTheStartSoundsEndAndTheFlyInsEnd) {
    send(GameModelEvent(GameModelEvent::LEVEL_PREPARED));
    // Sends the deck view's fly-in events by hand in place of a real deal, which lets the test
    // choose whether the start sound or the fly-in ends first.
    auto deckEvent = [this](const runtime::EventKey<void>& type) {
        StarlingGameViewEvent e(type, true);
        view->deckView()->dispatchEvent(e);
    };
    // The start sound ends while backs still fly: the loop plays until the fly-in ends.
    deckEvent(GameViewEvent::DECK_ANIMATION_ADD_CLOSED);
    // Plays the start sound's end handler; with the fly-in still open this is the step that starts
    // the loop.
    sounds.end(FieldSounds::DECK_LAYOUT_START);
    deckEvent(GameViewEvent::DECK_ANIMATION_ADD_CLOSED_COMPLETE);
    // The fly-in ends first: the start plays out, no loop, the stop at once.
    deckEvent(GameViewEvent::DECK_ANIMATION_ADD_CLOSED);
    deckEvent(GameViewEvent::DECK_ANIMATION_ADD_CLOSED_COMPLETE);
    sounds.end(FieldSounds::DECK_LAYOUT_START);
    const std::string loop = FieldSounds::DECK_LAYOUT_LOOP;
    // The first four names belong to the first run, with its loop between start and stop; the last
    // two belong to the second run, which has none.
    EXPECT_EQ(sounds.names(), (std::vector<std::string>{FieldSounds::DECK_LAYOUT_START, "loop " + loop, "stop " + loop,
                                                         FieldSounds::DECK_LAYOUT_STOP, FieldSounds::DECK_LAYOUT_START,
                                                         FieldSounds::DECK_LAYOUT_STOP}));
    EXPECT_TRUE(sounds.loops.empty());
}

TEST_F(FieldMediatorTest, BonusCardTitleOrLessonTakesAndReleasesItsLocks) {
    record(GameOverlayEvent::SHOW_TITLE_TEXT);
    record(GameOverlayEvent::SHOW_BONUS_LEARNING_TEXT);
    startRound();
    // The overlays' callbacks are kept and not called, so the test decides when an overlay closes
    // and can look at the locks before and after.
    std::vector<std::function<void()>> overlayCallbacks;
    dispatcher->addEventListener(GameOverlayEvent::SHOW_TITLE_TEXT, [&](runtime::Event& e) {
        // Each event type carries its own data type; any_cast throws if the two do not match.
        overlayCallbacks.push_back(std::any_cast<TitleTextData>(e.data()).callback);
    });
    dispatcher->addEventListener(GameOverlayEvent::SHOW_BONUS_LEARNING_TEXT, [&](runtime::Event& e) {
        overlayCallbacks.push_back(std::any_cast<BonusLearningTextData>(e.data()).callback);
    });
    // First golden card ever: its lesson, half a second after the flip begins.
    model->opened = std::make_shared<BonusGoldenCard>();
    post({std::make_shared<OpenNextDeckCardAction>(0, model->opened, CardList{})});
    EXPECT_TRUE(learning->isBonusCardLearningPassed("BonusGoldenCard")) << "the flag is set before the lesson shows";
    // 0.45 s and then 0.1 s put the checks 50 ms before and after the half second at which the
    // lesson shows.
    step(0.45);
    EXPECT_TRUE(seenAt(GameOverlayEvent::SHOW_BONUS_LEARNING_TEXT).empty());
    step(0.1);
    ASSERT_EQ(overlayCallbacks.size(), 1u);
    // Time alone does not free the field: after two more seconds the lock is still there, and only
    // the lesson's callback releases it.
    step(2);
    EXPECT_GT(view->lockCounter(), 0u) << "the lesson holds the field";
    overlayCallbacks[0]();
    EXPECT_EQ(view->lockCounter(), 0u);
    EXPECT_EQ(learning->bonusCardSelectionShownCount("BonusGoldenCard"), 1);
    // The second golden card: only its title, with the golden card's own sound.
    post({std::make_shared<OpenNextDeckCardAction>(0, model->opened, CardList{})});
    step(1.5);
    // The list covers both overlays, so the lesson's callback is at index 0 and the title's at
    // index 1.
    ASSERT_EQ(overlayCallbacks.size(), 2u);
    auto title = seenAt(GameOverlayEvent::SHOW_TITLE_TEXT);
    ASSERT_EQ(title.size(), 1u);
    overlayCallbacks[1]();
    EXPECT_EQ(view->lockCounter(), 0u);
    // A card kind without a title text calls back at once and takes no lock.
    bool called = false;
    // Called on the view directly and checked with no frame in between, so the callback has to
    // come before the call returns.
    view->showBonusCardOverlay(std::make_shared<WildCard>(), true, true, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(view->lockCounter(), 0u);
}

// Tests the key card's flight alone, without a mediator or a bus. The view sits on the stage,
// which hears its step events, and steps keeps the time of each stop.
class KeyCardFlightTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        viewtest::ViewTest::SetUp();
        view = std::make_shared<KeyCardAnimationView>();
        stage->addChild(view);
        stage->addEventListener(GameViewEvent::KEY_HURRICANE_STEP, [this](runtime::Event&) { steps.push_back(clock.monotonicMs()); });
    }
    // Makes a locked card's sprite and puts it straight on the stage. The base card's own position
    // stays 0, 0, so the tests pass the sprite's coordinates to addLockedCard again as the point
    // to fly to.
    CardSpritePtr locked(uint32_t id, float x, float y) {
        const Card base(id, 0, 0, 0, {});
        auto s = CardSpriteFactory::createCardSprite(std::make_shared<LockedCard>(&base, 0, 5));
        s->setX(x);
        s->setY(y);
        stage->addChild(s);
        return s;
    }
    std::shared_ptr<KeyCardAnimationView> view;
    std::vector<int64_t> steps;
};

TEST_F(KeyCardFlightTest, BreaksEachLockOnItsWayAndEndsAtItsTotalTime) {
    auto key = CardSpriteFactory::createCardSprite(std::make_shared<KeyHurricaneCard>());
    // A key and its starting point are not enough: the view counts as prepared only once a locked
    // card has been added.
    view->prepare(key, {100, 600});
    EXPECT_FALSE(view->isPrepared());
    auto first = locked(1, 100, 100), second = locked(2, 400, 100);
    std::vector<std::string> order;
    // Looks at the lock's overlay at the moment the score is called. Were it still visible, the
    // entry would read "score, lock on" and the comparison of the order would fail.
    view->addLockedCard(first, {100, 100}, [&] { order.push_back(first->frontOverlay()->visible() ? "score, lock on" : "score 1"); });
    view->addLockedCard(second, {400, 100}, [&] { order.push_back("score 2"); });
    EXPECT_TRUE(view->isPrepared());
    const int64_t t0 = clock.monotonicMs();
    const double total = view->playAnimation();
    ASSERT_TRUE(view->flyContainer());
    // 500 px, then 300 px at 1250 px a second; the way out ends one game height above the start (y -70).
    step(0.39);
    EXPECT_TRUE(steps.empty());
    step(0.02);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NEAR(double(steps[0] - t0), 400, 20);
    step(0.25);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_NEAR(double(steps[1] - t0), 640, 20);
    EXPECT_EQ(order, (std::vector<std::string>{"score 1", "score 2"})) << "each lock breaks before its score";
    // SPEED is in seconds per pixel. From y 100 up to y -70 are 170 px, about 0.136 s, so the
    // whole flight takes at least 0.776 s. It is a lower bound because a slanting way out is
    // longer; the 1e-9 takes up rounding.
    EXPECT_GE(total, 0.64 + 170 * KeyCardAnimationView::SPEED - 1e-9);
    // 0.39 + 0.02 + 0.25 = 0.66 s have passed, so this stops 20 ms before the end and the next
    // step goes 30 ms beyond it.
    step(total - 0.66 - 0.02);
    EXPECT_TRUE(view->flyContainer()) << "still flying just before its total time";
    step(0.05);
    EXPECT_FALSE(view->flyContainer());
    EXPECT_FALSE(view->isPrepared());
    EXPECT_EQ(view->numChildren(), 0);
}

TEST_F(KeyCardFlightTest, DestroyDuringTheFlightEndsItWithNoLaterStop) {
    auto key = CardSpriteFactory::createCardSprite(std::make_shared<KeyHurricaneCard>());
    view->prepare(key, {100, 600});
    int scores = 0;
    view->addLockedCard(locked(1, 100, 100), {100, 100}, [&] { ++scores; });
    view->addLockedCard(locked(2, 400, 100), {400, 100}, [&] { ++scores; });
    view->playAnimation();
    // Between the stops at 400 and 640 ms: the first lock is broken, the second not yet reached.
    step(0.5);
    EXPECT_EQ(scores, 1);
    view->destroy();
    EXPECT_FALSE(view->flyContainer());
    // The key sprite is still held by the test but has been taken out of the display tree.
    EXPECT_FALSE(key->parent());
    step(2);
    EXPECT_EQ(scores, 1);
    EXPECT_EQ(steps.size(), 1u);
}

namespace {
// Device motion that only counts how often it was started and stopped.
class CountingMotion : public IParallaxComponent {
public:
    // Counts into variables of the test, because the object itself is handed over to
    // LayersParallax and the test keeps no pointer to it.
    explicit CountingMotion(int& starts, int& stops) : starts_(starts), stops_(stops) {}
    void setZeroPoint() override {}
    void setUpdateHandler(std::function<void()>) override {}
    void start() override { ++starts_; }
    void stop() override { ++stops_; }
    void update(double) override {}
    double getX() const override { return 0; }
    double getY() const override { return 0; }
    void destroy() override {}

private:
    int& starts_;
    int& stops_;
};
}  // namespace

TEST_F(FieldMediatorTest, ParallaxStartsWithPlayAndHoldsStillWhileTheRoundIsPaused) {
    int starts = 0, stops = 0;
    auto layers = std::make_shared<LayersParallax>(std::make_unique<CountingMotion>(starts, stops));
    auto parallax = std::make_shared<CardsLayersParallax>(layers);
    injector.mapValue<ICardsParallax>(parallax);
    // The mediator made by SetUp was built before the parallax was mapped, so it is replaced by
    // one that finds it. The old one is destroyed first, else both would answer the bus.
    mediator->destroy();
    mediator = std::make_shared<GameFieldMediator>(injector);
    mediator->initialize();
    startRound();
    EXPECT_EQ(starts, 1) << "the deal's end starts it";
    EXPECT_TRUE(layers->started());
    // A pause, then two resumes: still while paused, started again by each resume.
    post({std::make_shared<GamePauseAction>(0, 1000), std::make_shared<GameUnPauseAction>(0, 1000),
          std::make_shared<GameUnPauseAction>(0, 1000)});
    // The pause is the list's first record and plays within the post. The two resumes follow at
    // 500 and 1000 ms, so the steps below end 50 ms after each.
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(layers->started());
    step(0.55);
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(layers->started());
    step(0.5);
    EXPECT_EQ(starts, 3) << "a resume with nothing paused keeps the count at 0 and starts it once more";
    EXPECT_EQ(mediator->parallaxLockCounter(), 0);
    EXPECT_EQ(layers->started(), true);
}

TEST_F(FieldMediatorTest, DestroyedFieldViewRunsNoScheduledStepAndCallsNoCallbackAfterwards) {
    struct Case {
        const char* name;
        // Starts one of the view's timed sequences directly, without a record, and passes the
        // callback that would report its end.
        std::function<void(GameFieldView&, std::function<void()>)> start;
    } cases[] = {
        {"surpluses", [](GameFieldView& v, std::function<void()> done) { v.showSurpluses(std::vector<uint32_t>{5, 5, 5}, done); }},
        {"good game", [](GameFieldView& v, std::function<void()> done) { v.showGoodGame(100, done); }},
        {"bonus lesson", [](GameFieldView& v, std::function<void()> done) {
             v.showBonusCardOverlay(std::make_shared<BonusGoldenCard>(), true, true, done);
         }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // Listens on the view itself and not on the dispatcher, so the test sees what the view
        // sends even if nobody passes it on.
        for (const char* type : std::initializer_list<const char*>{GameViewEvent::SURPLUS_ANIMATION_SHOWN,
                                                                   GameOverlayEvent::SHOW_BONUS_LEARNING_TEXT})
            view->addEventListener(type, [this](runtime::Event& e) { seen.push_back({e.type(), now()}); });
        startRound();
        bool called = false;
        c.start(*view, [&] { called = true; });
        // Early enough that the sequence is still waiting: the lesson, for one, is not due before
        // half a second.
        step(0.3);
        // Only the view is destroyed here; the mediator lives on until TearDown, so it is the view
        // alone that has to drop its timers and callbacks.
        view->destroy();
        const std::size_t before = seen.size();
        // Longer than these sequences need when left alone, so a step that was still scheduled
        // would show up in seen or in called.
        step(5);
        EXPECT_EQ(seen.size(), before) << c.name;
        EXPECT_FALSE(called) << c.name;
    }
}
