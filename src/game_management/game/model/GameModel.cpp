/*
 * Runs one round: it deals the level, resolves each play against the field and the deck, and ends
 * the round by a win or a lost game. A play passes through the card interaction, then scoring and
 * streak, then boosters and remover penalties, and its records are logged together before the win
 * check. The log also feeds the undo manager and the event bus, and closes for good once the end
 * record is written. Every step finishes by settling, which plays a shown key card or looks for
 * remaining turns. A level must be prepared before play, since that creates the score, streak and
 * coin counters.
 */
#include "game_management/game/model/GameModel.h"

#include <algorithm>

#include "model/EngineLog.h"
#include "game_management/game/core/cards/DeckBonusCards.h"
#include "game_management/game/events/RoundEvents.h"
#include "game_management/levels/Level13HardCode.h"
#include "player/Player.h"

namespace game {

GameModel::GameModel(RoundServices services, IRoundBus* bus)
    : BaseActor(bus), services_(services), time_(services.clock) {
    wildCards_ = std::make_unique<WildCardManager>(services_.player, services_.wildCardStore, services_.coinsGame);
    // Without a learning service the wild card lesson counts as passed.
    playOn_ = std::make_unique<PlayOnManager>(field_, *wildCards_, services_.random, [this] {
        return !services_.learning || services_.learning->isWildCardLearningPassed();
    });
    auto pausing = [this](runtime::Event& e) {
        // The start of a purchase pauses the round and either outcome resumes it, so pauses and
        // resumes balance. The event is passed on in both cases, after the pause state has
        // changed.
        if (services_.purchaseOverlayAvailable) {
            if (e.type() == WildCardManagerEvent::START_PURCHASE) pause();
            else unpause();
        }
        dispatch(e);
    };
    for (const char* type : {WildCardManagerEvent::START_PURCHASE, WildCardManagerEvent::PURCHASE_SUCCESS,
                             WildCardManagerEvent::PURCHASE_FAILED})
        listeners_.push_back({wildCards_.get(), wildCards_->addEventListener(type, pausing)});
    forward(*wildCards_, WildCardManagerEvent::AMOUNT_UPDATE);
    forward(*wildCards_, WildCardManagerEvent::PRICE_UPDATE);
    forward(undo_, UndoManagerEvent::STATE_CHANGED);
    forward(undo_, UndoManagerEvent::PRICE_CHANGED);
    forward(starMeter_, GameModelEvent::STAR_METER_UPDATE);
    if (services_.paymentLog) services_.paymentLog->setGameModel(this);
}

GameModel::~GameModel() { destroy(); }

// Repeats an event of an inner dispatcher on the round's bus. Without a bus, or with nobody there
// interested in the type, no copy is made.
void GameModel::forward(runtime::EventDispatcher& source, const char* type) {
    listeners_.push_back({&source, source.addEventListener(type, [this](runtime::Event& e) {
        if (!bus() || !bus()->hasListenerOrCommand(e.type())) return;
        // The source is still delivering the original, so a clone with fresh propagation state is
        // sent on instead.
        auto copy = e.clone();
        copy->resetPropagation();
        dispatch(*copy);
    })});
}

void GameModel::destroy() {
    // The destructor calls this too, so an earlier explicit call must leave it nothing to do.
    if (destroyed_) return;
    destroyed_ = true;
    // The purchase log may still hold this model (or have it queued): it lets go now.
    if (services_.paymentLog) services_.paymentLog->forgetGameModel(this);
    // Listeners go first: their callbacks capture this model, and the sources they point to are
    // still alive here.
    for (auto& [source, id] : listeners_) source->removeEventListener(id);
    listeners_.clear();
    if (scores_) scores_->destroy();
    field_.destroy();
    if (wildCards_) wildCards_->destroy();
    // The bus is dropped last, after the parts above have been shut down.
    setBus(nullptr);
}

// Preparation and start

void GameModel::prepareLevel(std::shared_ptr<const LevelData> level, const LevelId& levelId,
                             const GameFieldModel::DeckModifier& deckModifier) {
    prepareLevel(RoundSetup::of(std::move(level), levelId, 0, deckModifier));
}

// Builds the parts in order of need. The card source comes before the field and the deck that draw
// from it, and the score counter before the star meter that takes its limits. Without a level it
// returns early and leaves the present state as it was.
void GameModel::prepareLevel(const RoundSetup& setup) {
    if (!setup.level) {
        EngineLog::warn("a round was set up without a level; nothing is dealt");
        return;
    }
    level_ = setup.level;
    const LevelId& levelId = setup.levelId;
    levelId_ = levelId;
    time_.prepare(level_->time());
    cardsDeck_ = std::make_unique<CardsDeck>(services_.random);
    // The handler gets a bare reference, while the end record needs a shared pointer, so the bomb
    // is looked up again by id.
    auto onBomb = [this](TimerCard& bomb) {
        CardPtr card = field_.getCardById(bomb.id());
        endGame(card ? card : CardPtr());
    };
    auto onRemover = [this](TimerCard&) {
        // With no closed cards left an expired remover costs nothing and logs nothing.
        if (deck_.cardsCount() == 0) return;
        deck_.removeLastCard();
        logActions({std::make_shared<RemoveDeckCardAction>(now())});
    };
    // The rules and the deck modifier replace and change the dealt cards: a copy of each.
    CardList cards;
    cards.reserve(level_->cards().size());
    for (const CardPtr& card : level_->cards())
        cards.push_back(std::make_shared<Card>(card->id(), card->x(), card->y(), card->rotate(), card->lockedBy()));
    field_.prepare(*cardsDeck_, cards, level_->layers(), level_->generationRules(), setup.deckModifier, onBomb, onRemover,
                   {&services_.clock, &services_.timers, services_.sounds});
    runtime::Json bonusCards = level_->bonusCardsData();
    // The override replaces only the chance of a bonus card; the weights among the kinds stay
    // those of the level.
    if (setup.deckOverride) bonusCards["probability"] = setup.deckOverride->bonusCardProbability;
    deck_.prepare(cardsDeck_.get(), setup.deckCards(), bonusCards, level_->deck(), level_->keyCardPositionInDeck());
    // The first card is opened by force, so unless the level presets it, it is a plain one. It
    // comes out of the closed count: a deck of 20 starts with 19 closed.
    deck_.openCard(true);

    undo_.prepare(level_->price());
    scores_ = std::make_unique<ScoresCounter>(*level_, services_.random);
    streak_ = std::make_unique<StreakMeter>(level_->price(), &field_, services_.random, [this] {
        // Without a learning service the second level counts as passed.
        return !services_.learning || services_.learning->isSecondLevelPassed();
    });
    // The coin counter starts from the stars already held for this level, or from empty ones when
    // there is no player.
    coins_ = std::make_unique<CoinsCounter>(services_.player ? services_.player->getPlayerProgress(levelId.expert()).levelStars(levelId)
                                                             : LevelStars());
    starMeter_.prepare(scores_->minScore(), scores_->maxScore());
    // Score changes reach both the star meter and the coin counter, and the coin counter listens
    // to the star meter as well.
    scores_->addObserver(&starMeter_);
    scores_->addObserver(coins_.get());
    starMeter_.addObserver(coins_.get());
    postModelEvent(GameModelEvent::LEVEL_PREPARED);
}

void GameModel::start(const std::function<void()>& callbackBeforeField, bool freeAdditionalCardsAvailable) {
    // Logged before the callback, so the start record shows the field as dealt, whatever the
    // callback then does to it.
    logActions({std::make_shared<GameStartAction>(now(), field_.cards(), deck_.openedCard())});
    time_.start();
    postModelEvent(GameModelEvent::GAME_STARTED);
    if (callbackBeforeField) callbackBeforeField();
    // The server's offer only turns free play-on on: a round made free before its start (the tutorial's) stays free.
    if (freeAdditionalCardsAvailable) playOn_->enableFreeAddCards(true);
    // Timed cards begin to tick last, so work done in the callback does not use up their time.
    field_.onStart();
}

// Playing a field card

GameCardActionPtr GameModel::onCardUsed(const CardPtr& card, bool removed) {
    // Common path for each card that takes part in a play. A card counts for streak and score even
    // when it is not removed; only removal earns a coin card's bonus and unlocks the cards
    // beneath.
    uint32_t coinsBonus = 0;
    if (removed)
        if (auto coinsCard = std::dynamic_pointer_cast<BonusCoinsCard>(card)) coinsBonus = coinsCard->calculateBonus(levelPrice(), services_.random);
    // The streak moves first, because its bonus goes into the score call that follows.
    const uint32_t streakBonus = streak_->onCardUsed();
    auto action = std::make_shared<GameCardAction>();
    const uint32_t points = scores_->onCardUsed(streakBonus + coinsBonus, action->uid()) + coinsBonus;
    action->init(card, points, streak_->getState(), streakBonus);
    if (removed) {
        const auto uncovered = field_.removeCard(card);
        bool special = false;
        // Read after the removal, while the newly uncovered cards are certainly still on the
        // field.
        for (uint32_t id : uncovered) special |= field_.checkIsCardSpecialById(id);
        action->cardRemoved(uncovered, special);
    }
    postStreakUpdate(streakBonus);
    return action;
}

// Plays one field card. False means the card was unknown or covered; a card that fits nothing
// still answers true, since the attempt is logged as a wrong card.
bool GameModel::useCard(uint32_t cardId) {
    CardPtr card = field_.getCardById(cardId);
    // A covered card cannot be clicked; such a request is ignored like an unknown id.
    if (!card || card->isLocked()) {
        checkNoTurns();
        return false;
    }
    const CardPtr opened = deck_.openedCard();
    CardPtr partner;
    // A paired card looks for its partner among the uncovered field cards and ignores the deck.
    // Other cards need the open deck card, and an open hurricane is no partner.
    if (isA<PairedCard>(card)) {
        auto found = field_.findOpenedCardsWithRule([&](const Card& other) { return card->couldInteractWithCard(other); }, 1);
        if (!found.empty()) partner = found.front();
    } else if (opened && card->couldInteractWithCard(*opened) && !isA<BonusHurricaneCard>(opened)) {
        partner = opened;
    }
    std::shared_ptr<UseCardAction> record;
    // An open wild card decides the record type before a lucky card does, so a lucky card played
    // on a wild card is logged, and spent, as a wild card play.
    if (opened && opened->kind() == CardKind::WildCard) record = std::make_shared<UseWildCardAction>(now());
    else if (card->kind() == CardKind::LuckyCard) record = std::make_shared<UseLuckyCardAction>(now());
    else record = std::make_shared<UseCardAction>(now());
    const bool lucky = card->kind() == CardKind::LuckyCard && !std::dynamic_pointer_cast<UseWildCardAction>(record);

    if (!partner) {
        logActions({std::make_shared<WrongCardAction>(now(), card)});
        checkNoTurns();
        return true;
    }
    const CardsInteractionResult result = card->interactWithCard(*partner);
    auto first = onCardUsed(card, result.doesCard1Removed());
    record->onCardAction(first);
    // A lucky play is treated as two used cards: the open deck card also scores and steps the
    // streak, but it is passed as not removed and stays open.
    const bool partnerIsDeck = partner == opened && !lucky;
    GameCardActionPtr second;
    if (!partnerIsDeck) {
        second = onCardUsed(partner, result.doesCard2Removed() && partner != opened);
        record->onCardAction(second);
    } else {
        // The used deck card is removed before the field card takes its place; otherwise it would
        // be pushed onto the history of shown cards.
        if (result.doesCard2Removed()) deck_.removeOpenedCard();
        if (result.shouldCard1MovedToDeck()) {
            deck_.setOpenedCard(card);
            record->card1MovedToDeck();
        } else if (deck_.shownCardsCount() > 0) {
            deck_.showPreviousCard(true);
            record->deckListedBack();
        } else if (deck_.cardsCount() > 0) {
            // A replacement opened by a play is forced, so a generated one is plain and does not
            // advance the key card position.
            deck_.openCard(true);
            record->deckListed(deck_.openedCard());
        }
    }

    ActionList list{record};
    // Boosters run before the penalties, so a remover card they have already cleared away is no
    // longer there to charge for.
    boosterPass(list);
    addRemoverPenalties(first->unlockedCards(), list);
    if (second) addRemoverPenalties(second->unlockedCards(), list);
    // The stock is charged when the open wild card is played on, not when it is opened.
    if (std::dynamic_pointer_cast<UseWildCardAction>(record) && openWildCard_) {
        wildCards_->useWildCard();
        openWildCard_ = false;
    }
    // The play is logged before the win check, because the end record written by a win closes the
    // log.
    logActions(list);
    checkWon();
    settleStep();
    return true;
}

// Lets active remove-cards boosters clear every uncovered card they match. The passes repeat,
// since each removal can uncover new matches, and stop after a pass that produced nothing. Each
// hit is scored like a played card and gets its own record in the caller's list.
void GameModel::boosterPass(ActionList& list) {
    while (true) {
        bool produced = false;
        // A copy, so the loop does not depend on the member list staying unchanged.
        const auto boosters = activeBoosters_;
        for (const auto& booster : boosters) {
            auto remover = std::dynamic_pointer_cast<RemoveCardsBooster>(booster);
            if (!remover) continue;
            auto targets = field_.findOpenedCardsWithRule([&](const Card& c) { return remover->couldInteractWithCard(c); }, 0);
            for (const auto& card : targets) {
                // The targets were collected beforehand, so one may have left the field in the
                // meantime.
                if (std::find(field_.cards().begin(), field_.cards().end(), card) == field_.cards().end()) continue;
                const bool removed = card->interactWithBooster(*remover);
                auto record = std::make_shared<UseCardAction>(now());
                if (remover->isMoveRemovedCardToDeck()) {
                    deck_.setOpenedCard(card);
                    record->card1MovedToDeck();
                }
                auto action = onCardUsed(card, removed);
                record->onCardAction(action, true);
                list.push_back(record);
                addRemoverPenalties(action->unlockedCards(), list);
                produced = true;
            }
        }
        if (!produced) break;
    }
}

// Each uncovered remover card costs one closed deck card, down to none: with 3 closed and two
// removers, 1 is left. A remover that an active booster can take is exempt.
void GameModel::addRemoverPenalties(const std::vector<uint32_t>& uncoveredIds, ActionList& list) {
    for (uint32_t id : uncoveredIds) {
        CardPtr card = field_.getCardById(id);
        if (!isA<RemoverCard>(card) || deck_.cardsCount() == 0) continue;
        const bool taken = std::any_of(activeBoosters_.begin(), activeBoosters_.end(), [&](const BoosterPtr& b) {
            auto remover = std::dynamic_pointer_cast<RemoveCardsBooster>(b);
            return remover && remover->couldInteractWithCard(*card);
        });
        if (taken) continue;
        deck_.removeLastCard();
        list.push_back(std::make_shared<RemoveDeckCardAction>(now()));
    }
}

// The deck

bool GameModel::openNextDeckCard() {
    if (deck_.cardsCount() == 0) return false;
    // Taken before the deck moves, so the record holds the plays the player passed up.
    const auto missed = getHints().primary();
    deck_.openCard(false);
    if (services_.paymentLog) services_.paymentLog->openNextDeckCard();
    const CardPtr opened = deck_.openedCard();
    // Opening a flower card leaves the streak and the score run alone; any other opened card
    // breaks them.
    if (!opened || opened->kind() != CardKind::BonusFlowerCard) {
        scores_->onDeckListed();
        streak_->onDeckListed();
        postStreakUpdate();
    }
    logActions({std::make_shared<OpenNextDeckCardAction>(now(), opened, missed)});
    wildCards_->onDeckListed();
    openWildCard_ = false;  // an open wild card not played on goes back to the stock
    settleStep();
    return true;
}

// Closes every step. Playing a key card calls back here, and by then the key has left the open
// place, so the chain ends. After the round has ended neither branch does anything.
void GameModel::settleStep() {
    // A key card does its work as soon as it shows; the player never taps it.
    if (auto key = std::dynamic_pointer_cast<KeyHurricaneCard>(deck_.openedCard()); key && !gameEnd_) {
        useHurricaneCard(key);  // settles the step again when it is done
        return;
    }
    checkNoTurns();
}

// True only with an empty closed deck, cards still on the field and no hint. An open flower or
// hurricane card is itself a hint, so it counts as a turn.
bool GameModel::hasNoTurns() const {
    return !gameEnd_ && deck_.cardsCount() == 0 && !field_.isEmpty() && getHints().primary().empty();
}

void GameModel::checkNoTurns() {
    if (!hasNoTurns()) return;
    // A waiting streak bonus is taken first. One that yields nothing (an empty
    // bonus table, a check point without options, every option filtered out) or
    // nothing playable does not end the check: the next one is tried, and when
    // none helps the round reports that no turns are left.
    while (streak_->hasBonuses()) {
        // Taking a bonus may only raise the wild card stock, which the hints do not show, so the
        // amount is compared before and after. Each attempt uses up one waiting bonus, so the loop
        // ends.
        const int32_t wildBefore = wildCardsAmount();
        const bool given = takeStreakBonus();
        if (!hasNoTurns()) return;
        if (given && wildCardsAmount() > wildBefore) return;  // a wild card in the stock is a move
    }
    postModelEvent(GameModelEvent::NO_TURNS);
}

bool GameModel::tryUseOpenedCard() {
    const CardPtr opened = deck_.openedCard();
    if (!opened) return false;
    if (opened->kind() == CardKind::BonusFlowerCard) {
        useFlowerCard();
        return true;
    }
    if (auto hurricane = std::dynamic_pointer_cast<BonusHurricaneCard>(opened)) {
        useHurricaneCard(hurricane);
        return true;
    }
    return false;
}

void GameModel::useFlowerCard() {
    // The flower itself is then dropped without going back to the deck, and the card shown before
    // it is open again.
    deck_.addCards(BonusFlowerCard::cardsToAddCount);
    deck_.showPreviousCard(true);
    logActions({std::make_shared<AddCardsAction>(now(), BonusFlowerCard::cardsToAddCount)});
}

// Plays a hurricane card: it hits field cards, makes way for another open card and logs everything
// as one record. Each hit keeps its own sub-records, including booster hits and penalties it set
// off.
void GameModel::useHurricaneCard(const std::shared_ptr<BonusHurricaneCard>& hurricane) {
    auto record = std::make_shared<UseHurricaneCardAction>(now(), hurricane);
    auto hit = [&](const CardPtr& card) {
        const CardsInteractionResult result = card->interactWithCard(*hurricane);
        auto sub = std::make_shared<UseCardAction>(now());
        auto action = onCardUsed(card, result.doesCard1Removed());
        if (result.shouldCard1MovedToDeck()) {
            // When a hit card moves to the deck, the hurricane is taken off first, so it does not
            // enter the history of shown cards.
            if (deck_.openedCard() == hurricane) deck_.removeOpenedCard();
            deck_.setOpenedCard(card);
            sub->card1MovedToDeck();
        }
        sub->onCardAction(action);
        ActionList subList{sub};
        boosterPass(subList);
        addRemoverPenalties(action->unlockedCards(), subList);
        record->addSubActions(subList);
    };
    auto rule = [&](const Card& c) { return hurricane->couldInteractWithCard(c); };
    // Here the targets are fixed at the start, so cards uncovered by a hit are not chosen. The
    // other branch searches again before each hit and picks at random, so they can be.
    if (hurricane->removeOnlyOpenedCards()) {
        for (const auto& card : field_.findOpenedCardsWithRule(rule, hurricane->removeCount())) {
            if (field_.isEmpty()) break;
            // A booster set off by an earlier hit may already have taken this target.
            if (std::find(field_.cards().begin(), field_.cards().end(), card) == field_.cards().end()) continue;
            hit(card);
        }
    } else {
        for (uint32_t i = 0; i < hurricane->removeCount(); ++i) {
            auto candidates = field_.findOpenedCardsWithRule(rule, 0);
            if (candidates.empty()) break;
            hit(candidates[services_.random.below(uint32_t(candidates.size()))]);
            if (field_.isEmpty()) break;
        }
    }
    // Still open means no hit card replaced it. The previous shown card returns, or else a new one
    // is opened, unforced, so it may be another bonus card; with neither, the open place stays
    // empty.
    if (deck_.openedCard() == hurricane) {
        deck_.removeOpenedCard();
        auto last = std::make_shared<UseCardAction>(now());
        if (deck_.shownCardsCount() > 0) {
            deck_.showPreviousCard(true);
            last->deckListedBack();
        } else if (deck_.cardsCount() > 0) {
            deck_.openCard(false);
            last->deckListed(deck_.openedCard());
        }
        record->addSubAction(last);
    }
    ActionList list{record};
    boosterPass(list);
    logActions(list);
    checkWon();
    settleStep();
}

// Bonuses and play-on

CardPtr GameModel::makeUsefulCard() {
    // Picks a random uncovered suited card and makes a new card next to it in value. Null means no
    // such card is on the field.
    auto candidates = field_.findOpenedCardsWithRule([](const Card& c) { return isA<UsualCard>(&c); }, 0);
    if (candidates.empty()) return nullptr;
    auto target = std::static_pointer_cast<UsualCard>(candidates[services_.random.below(uint32_t(candidates.size()))]);
    const auto neighbours = CardValue::getNeighbours(target->value());
    // Either neighbour is equally likely, and the suit is drawn separately.
    const uint32_t value = neighbours[services_.random.nextDouble() < 0.5 ? 0 : 1];
    const uint32_t suit = CardSuit::values()[services_.random.below(4)];
    return std::make_shared<UsualCard>(nullptr, suit, value);
}

std::vector<CardPtr> GameModel::makeHelpfulCards(uint32_t count) {
    std::vector<CardPtr> cards;
    bool anyUseful = false;
    for (uint32_t i = 0; i < count; ++i) {
        CardPtr card;
        // Only the last card is built on purpose, and only if none before it fits the field. Asked
        // for 3, the first two are ordinary deck cards, and one lucky fit among them makes the
        // third ordinary too.
        if (i + 1 == count && !anyUseful) {
            card = makeUsefulCard();
            if (!card) EngineLog::warn("bought cards: no uncovered suited card on the field to make a useful card for; a deck card is added instead");
        }
        if (!card) card = deck_.generateCard(false);
        const bool useful = !field_.findOpenedCardsWithRule([&](const Card& c) { return c.couldInteractWithCard(*card); }, 1).empty();
        anyUseful |= useful;
        if (cards.empty()) cards.push_back(card);
        else cards.insert(cards.begin() + services_.random.below(uint32_t(cards.size())), card);
    }
    return cards;
}

// Applies one bonus and appends its record to the caller's list, or to a fresh one when none is
// given. A null bonus adds nothing. Nothing is logged here; that is left to the caller.
ActionList GameModel::applyGameBonus(const GameBonusPtr& bonus, uint32_t from, std::optional<Price> price, ActionList* out,
                                     bool autoUse) {
    ActionList local;
    ActionList& list = out ? *out : local;
    if (!bonus) return list;
    if (bonus->card()) deck_.setOpenedCard(bonus->card());
    if (bonus->type() == GameBonus::ADD_CARDS) {
        const uint32_t count = std::min(bonus->count(), LevelData::MAX_DECK_CARDS);
        // Paid cards come as concrete ones with at least one useful card where the field allows
        // it. Free cards only raise the closed count and are generated when opened.
        if (price && price->amount > 0) deck_.addCards(count, makeHelpfulCards(count));
        else deck_.addCards(count);
    } else if (bonus->type() == GameBonus::WILD_CARD && services_.player) {
        // Event passing is off just around the count change, and has to be switched on again
        // afterwards.
        wildCards_->setTranslateEvents(false);
        services_.player->updateWildCards(services_.player->wildCardsCount() + 1);
        wildCards_->setTranslateEvents(true);
    }
    list.push_back(std::make_shared<ApplyGameBonusAction>(now(), bonus, from, price, autoUse));
    return list;
}

// The streak state is posted even when there is nothing to take. False also covers a bonus that
// was used up but yielded nothing.
bool GameModel::takeStreakBonus() {
    if (!streak_ || !streak_->hasBonuses()) {
        postStreakUpdate();
        return false;
    }
    auto bonus = streak_->takeBonus();
    postStreakUpdate();
    if (!bonus) return false;
    logActions(applyGameBonus(bonus, ApplyGameBonusAction::FROM_STREAK_METER));
    return true;
}

bool GameModel::playOn() {
    // Bonuses worked out earlier are kept, so what was offered is what gets applied.
    if (!playOn_->getCurrentBonuses()) playOn_->calculateBonuses();
    const auto bonuses = playOn_->getCurrentBonuses().value_or(std::vector<GameBonusPtr>{});
    const Price price = playOn_->getCurrentPrice();
    const bool autoUse = bonuses.size() == 1 && bonuses.front()->type() == GameBonus::WILD_CARD;
    ActionList list;
    bool firstBonus = true;
    for (const auto& bonus : bonuses) {
        // The price goes with the first bonus alone, so the log does not charge it once per bonus.
        // It also means that only a first bonus of added cards can get the useful ones.
        applyGameBonus(bonus, ApplyGameBonusAction::FROM_PLAY_ON, firstBonus ? std::optional<Price>(price) : std::nullopt, &list, autoUse);
        firstBonus = false;
    }
    list.push_back(std::make_shared<PlayOnAction>(now(), bonuses, price));
    // Called after the bonuses and the price have been read into locals and used for the records.
    playOn_->onPlayOnUsed();
    logActions(list);
    return true;
}

bool GameModel::openWildCard(uint32_t price) {
    // A second wild card on top of an open one is refused.
    if (deck_.openedCard() && deck_.openedCard()->kind() == CardKind::WildCard) return false;
    // Marks the open wild card as not yet paid for: playing on it takes one from the stock, while
    // opening the next deck card clears the mark.
    openWildCard_ = true;
    wildCards_->openWildCard();
    deck_.setOpenedCard(std::make_shared<WildCard>(0, 0, 0, 0, std::vector<uint32_t>{}));
    logActions({std::make_shared<OpenWildCardAction>(now(), price)});
    return true;
}

// Boosters

void GameModel::activate(const BoosterPtr& booster) {
    // Compared by id, so applying a booster that is already active does not list it twice.
    const bool known = std::any_of(activeBoosters_.begin(), activeBoosters_.end(),
                                   [&](const BoosterPtr& b) { return b->id() == booster->id(); });
    if (!known) activeBoosters_.push_back(booster);
}

void GameModel::applyBooster(const BoosterPtr& booster, std::optional<Price> price, uint32_t left) {
    if (!booster) return;
    activate(booster);
    if (auto streak = std::dynamic_pointer_cast<StreakMultiplierBooster>(booster)) streak_->setStreakMultiplier(streak->multiplier);
    if (std::dynamic_pointer_cast<TimeBooster>(booster)) time_.addTime(TimeBooster::time);
    // Field cards are told of the booster before the pass below looks for those it can clear.
    field_.prepareCardsForBooster(*booster);
    // Logged ahead of the pass, so the booster's record precedes the removals it causes.
    logActions({std::make_shared<UseBoosterAction>(now(), booster->id(), price ? uint32_t(std::max<int64_t>(0, price->amount)) : 0, left)});
    if (std::dynamic_pointer_cast<RemoveCardsBooster>(booster)) {
        ActionList list;
        boosterPass(list);
        logActions(list);
        checkWon();
    }
    settleStep();
}

void GameModel::applyActiveBoosters(const std::vector<std::pair<BoosterPtr, uint32_t>>& boosters) {
    // All are activated before any is applied, so the first booster pass already works with the
    // full set, and penalties respect boosters later in the list.
    for (const auto& [booster, left] : boosters)
        if (booster) activate(booster);
    for (const auto& [booster, left] : boosters) applyBooster(booster, std::nullopt, left);
}

// Hints

HintsData GameModel::getHints() const {
    // Collects what the player can do now: uncovered cards that fit the open card, and paired
    // cards with a partner on the field. The open card is given as the base only when some field
    // card fits it.
    const CardPtr opened = deck_.openedCard();
    const bool hurricane = isA<BonusHurricaneCard>(opened);
    std::vector<CardPtr> targets, bases;
    bool deckIsBase = false;
    for (const auto& card : field_.cards()) {
        if (card->isLocked()) continue;
        // A card fitting the open card is taken here, so a paired card does not end up in the list
        // twice.
        if (opened && !hurricane && card->couldInteractWithCard(*opened)) {
            targets.push_back(card);
            deckIsBase = true;
        } else if (isA<PairedCard>(card) &&
                   !field_.findOpenedCardsWithRule([&](const Card& c) { return card->couldInteractWithCard(c); }, 1).empty()) {
            targets.push_back(card);
        }
    }
    // An open hurricane or flower card is played by itself, so it is a target rather than a base.
    if (opened && (hurricane || opened->kind() == CardKind::BonusFlowerCard)) targets.push_back(opened);
    else if (deckIsBase) bases.push_back(opened);
    return HintsData(targets, bases);
}

// Undo

bool GameModel::onUndo() {
    // Read before the undo is performed, so the record carries the price that stood at that
    // moment.
    const Price price = undo_.undoPrice();
    ActionPtr record = undo_.performUndo();
    if (!record) return false;
    const uint32_t paid = uint32_t(std::max<int64_t>(0, price.amount));
    uint32_t coinsBonus = 0;
    if (std::dynamic_pointer_cast<OpenNextDeckCardAction>(record)) {
        // Keeping the current card sends it back to the deck, so opening again brings the same
        // card.
        deck_.showPreviousCard(false);
        logActions({std::make_shared<UndoOpenNextDeckCardAction>(now(), deck_.openedCard(), paid)});
    } else if (auto use = std::dynamic_pointer_cast<UseCardAction>(record); use && !use->cardActions().empty()) {
        CardPtr card = use->cardActions().front()->card();
        card->onUndo();
        const auto covered = field_.undoRemoveCard(card);
        // If the play had moved the card onto the deck, it must leave there now that it lies on
        // the field again, and the card beneath it is shown.
        if (deck_.openedCard() == card) {
            deck_.removeOpenedCard();
            if (deck_.shownCardsCount() > 0) deck_.showPreviousCard(true);
        }
        logActions({std::make_shared<UndoUseCardAction>(now(), card, covered, deck_.openedCard(), paid)});
        if (auto coinsCard = std::dynamic_pointer_cast<BonusCoinsCard>(card)) coinsBonus = coinsCard->calculateBonus(levelPrice(), services_.random);
    }
    const int32_t change = scores_->onUndo(coinsBonus);
    streak_->onUndo();
    wildCards_->onUndo(deck_.openedCard().get());
    // The undo brought a wild card back to the open place, so playing on it must charge the stock
    // again.
    if (deck_.openedCard() && deck_.openedCard()->kind() == CardKind::WildCard) openWildCard_ = true;
    // The score change is negated: without a coin bonus, a change of -30 is posted as 30 coins
    // removed.
    postCoins(GameCoinsUpdateEvent::COINS_REMOVED_BY_UNDO, int64_t(coinsBonus) - change);
    postStreakUpdate();
    return true;
}

// End of the round

GameEndValues GameModel::endValues(bool win) {
    // Counters that do not exist before a level is prepared give zeros.
    GameEndValues v;
    v.win = win;
    v.timeLeft = time_.timeLeft();
    v.completionScore = scores_ ? scores_->completionScore() : 0;
    v.streakScore = scores_ ? scores_->cardsScore() : 0;
    v.wildCards = wildCards_->actualAmount();
    v.bonusCoins = coins_ ? coins_->coinsTotal() : 0;
    v.goodGameBonus = level_ ? level_->goodGameBonus() : 0;
    if (scores_ && scores_->surpluses()) v.surpluses = *scores_->surpluses();
    return v;
}

void GameModel::checkWon() {
    // The end record doubles as the guard that keeps a cleared field from being won twice.
    if (!gameEnd_ && field_.isEmpty()) onGameWon();
}

// Clocks stop first, so the time left is final when the score and coin counters use it. The end
// record is built after both, because its values are read from them.
void GameModel::onGameWon() {
    field_.stop();
    time_.stop();
    const uint32_t left = time_.timeLeft();
    scores_->onGameWon(left, deck_.cardsCount());
    coins_->onGameWon(left);
    won_ = true;
    gameEnd_ = std::make_shared<GameEndAction>(now(), endValues(true), nullptr);
    logActions({gameEnd_});
    postModelEvent(GameModelEvent::GAME_END);
    postCoins(GameCoinsUpdateEvent::COINS_RECEIVED, scores_->completionInstantScore());
}

void GameModel::endGame(CardPtr bombCard) {
    // The first ending stands: a bomb that expires after a win or an earlier loss changes nothing.
    if (gameEnd_) return;  // the round has already ended
    bombCard_ = bombCard;
    field_.stop();
    time_.stop();
    gameEnd_ = std::make_shared<GameEndAction>(now(), endValues(false), bombCard);
    logActions({gameEnd_});
    postModelEvent(GameModelEvent::GAME_END);
}

void GameModel::dispatchGameEnd() { postModelEvent(GameModelEvent::GAME_END); }

void GameModel::dispatchGameWinLoose() {
    if (won_ && services_.coinsPlate) services_.coinsPlate->pauseCoinsChanging();
    if (Level13HardCode::isLevel(levelId_.island(), levelId_.level())) Level13HardCode::attemptUsed();
    // The end record is attached by hand, since the common helper attaches it to the game end
    // event alone.
    GameModelEvent event(won_ ? GameModelEvent::GAME_WON : GameModelEvent::GAME_LOOSE);
    event.setGameEndAction(gameEnd_);
    dispatch(event);
}

void GameModel::onValidate(bool valid) {
    EngineLog::info(std::string("Game is valid:") + (valid ? "true" : "false"));
    if (!won_ && services_.coinsPlate) services_.coinsPlate->resumeCoinsChanging();
    postModelEvent(valid ? GameModelEvent::FINISH_GAME : GameModelEvent::GAME_INVALID);
}

void GameModel::updateSurplusesScoreCount() {
    // The counter does not report what it added, so the total is read before and after: from 200
    // to 250 posts 50. The subtraction is done in 64 bits, so a drop would come out negative.
    const uint32_t before = scores_->totalInstantScore();
    scores_->updateSurplusesScoreCount();
    postCoins(GameCoinsUpdateEvent::COINS_RECEIVED, int64_t(scores_->totalInstantScore()) - before);
}

void GameModel::updateUseCardScoreCount(uint32_t actionId) {
    const uint32_t before = scores_->totalInstantScore();
    scores_->updateUseCardScoreCount(actionId);
    postCoins(GameCoinsUpdateEvent::COINS_RECEIVED, int64_t(scores_->totalInstantScore()) - before);
}

void GameModel::updateGoodGameBonusCount() {
    scores_->updateGoodGameBonusCount();
    postCoins(GameCoinsUpdateEvent::COINS_RECEIVED, scores_->goodGameBonus());
}

// Pause and locks

void GameModel::pause() {
    // Pauses nest: only the first one stops the clock and the field. After two pauses, one resume
    // changes just the counter and the second restarts the round.
    if (pauseCounter_ == 0) {
        time_.pause();
        field_.pause();
        logActions({std::make_shared<GamePauseAction>(now(), time_.timeLeft())});
    }
    ++pauseCounter_;
}

void GameModel::unpause() {
    // A resume without a matching pause is ignored, so the unsigned counter cannot wrap.
    if (pauseCounter_ == 0) return;
    if (--pauseCounter_ == 0) {
        time_.unpause();
        field_.unpause();
        logActions({std::make_shared<GameUnPauseAction>(now(), time_.timeLeft())});
    }
}

void GameModel::lockField(bool lock) { postModelEvent(lock ? GameModelEvent::LOCK_FIELD : GameModelEvent::UNLOCK_FIELD); }
void GameModel::lockDeck(bool lock) { postModelEvent(lock ? GameModelEvent::LOCK_DECK : GameModelEvent::UNLOCK_DECK); }

// Logging and events

void GameModel::logActions(const ActionList& list) {
    // Single way into the log. Each record is stored as an object and shown to the undo manager,
    // and then the whole list goes out in one event. After the end record, later calls return at
    // once and send no event either.
    if (stopLogging_ || list.empty()) return;
    for (const auto& record : list) {
        actionsLog_.push_back(record->toObject());
        undo_.actionPerformed(record);
        if (std::dynamic_pointer_cast<GameEndAction>(record)) {
            stopLogging_ = true;
            // Records placed after the end record in the same list are not stored.
            break;
        }
    }
    GameModelActionEvent event(GameModelActionEvent::ACTIONS_PERFORMED, list);
    dispatch(event);
}

void GameModel::postStreakUpdate(uint32_t streakBonus) {
    if (!streak_) return;
    StreakMeterEvent event(StreakMeterEvent::UPDATE, std::make_shared<StreakMeterData>(streak_->getState()), streakBonus);
    dispatch(event);
}

void GameModel::postModelEvent(const char* type) {
    GameModelEvent event(type);
    if (gameEnd_ && (std::string(type) == GameModelEvent::GAME_END)) event.setGameEndAction(gameEnd_);
    dispatch(event);
}

void GameModel::postCoins(const char* type, int64_t amount) {
    // Clamped because the event holds 32 bits: an amount of 3000000000 is sent as 2147483647.
    GameCoinsUpdateEvent event(type, int32_t(std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX)));
    dispatch(event);
}

// Getters

const Layers& GameModel::cardLayers() const {
    // A static empty value, so the returned reference stays valid when no level is set.
    static const Layers none;
    return level_ ? level_->layers() : none;
}

std::vector<std::string> GameModel::availableBoosters() const { return level_ ? level_->availableBoosters() : std::vector<std::string>{}; }

uint32_t GameModel::levelPrice() const { return level_ ? level_->price() : 0; }

std::vector<CardPtr> GameModel::getAllOpenedCards() const {
    return field_.findOpenedCardsWithRule([](const Card&) { return true; }, 0);
}

GameFinishInfo GameModel::gameFinishInfo() const {
    // Can be asked for before a level is prepared: the totals are then 0 and the three star coin
    // amounts are zeros.
    GameFinishInfo info;
    info.won = won_;
    info.levelStars = starMeter_.currentStars();
    info.totalScore = scores_ ? scores_->totalScore() : 0;
    info.starCoins = coins_ ? coins_->getStarsCoins() : std::vector<uint32_t>{0, 0, 0};
    info.scoreBonusCoins = coins_ ? coins_->scoreBonusCoins() : 0;
    info.extraBonusCoins = extraBonusCoins;
    return info;
}

}  // namespace game
