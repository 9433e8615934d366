/*
 * Describes the boosters a player can buy and the rules that differ between them. The id handed to
 * the base constructor is the key for the price, the icon name and the text keys, and cards
 * compare it with a class's NAME to recognise a booster, so it has to stay the same in all those
 * places. Card-removing boosters add a test for matching cards and a flag for sending a removed
 * card to the deck. The factory turns kinds or ids into shared objects.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/BoosterKind.h"
#include "model/IBuyable.h"

namespace game {

// A forward declaration is enough because this header uses cards by reference alone; the casts
// that need the full classes sit in the source file.
class Card;

// An item the player applies to one round. The id is the booster's name.
class Booster : public IBuyable {
public:
    explicit Booster(std::string id) : id_(std::move(id)) {}
    std::string id() const override { return id_; }
    Price price() const override;
    std::string type() const override { return "Booster"; }
    uint32_t count() const override { return 1; }
    std::string logName() const override { return id_; }
    // The id goes in front here but at the end in the text keys below: an id of "abc" gives
    // "abcBoosterIcon" and "booster_title_abc".
    std::string resName() const { return id_ + "BoosterIcon"; }
    std::string presentationName() const { return "booster_title_" + id_; }
    std::string presentationDescription() const { return "booster_desc_" + id_; }
    std::string presentationShortDescription() const { return "booster_desc_short_" + id_; }
    virtual bool showTitleImmediately() const { return true; }
    virtual bool isSingleUse() const { return true; }

private:
    std::string id_;
};
using BoosterPtr = std::shared_ptr<Booster>;

// Boosters that take matching field cards for the rest of the round.
class RemoveCardsBooster : public Booster {
public:
    using Booster::Booster;
    bool showTitleImmediately() const override { return false; }
    // Refuses all cards by default, so a removing booster takes nothing until its class overrides
    // this.
    virtual bool couldInteractWithCard(const Card&) const { return false; }
    virtual bool isMoveRemovedCardToDeck() const { return false; }
};

class MagicEyeBooster : public Booster {
public:
    static constexpr const char* NAME = BoosterIds::MAGIC_EYE;
    MagicEyeBooster() : Booster(NAME) {}
};

class TimeBooster : public Booster {
public:
    static constexpr const char* NAME = BoosterIds::MORE_TIME;
    static constexpr uint32_t time = 30000;
    TimeBooster() : Booster(NAME) {}
    // Overrides the base answer of true; the other boosters declared here keep it.
    bool isSingleUse() const override { return false; }
};

class StreakMultiplierBooster : public Booster {
public:
    static constexpr const char* NAME = BoosterIds::STREAK_DOUBLER;
    static constexpr uint32_t multiplier = 2;
    StreakMultiplierBooster() : Booster(NAME) {}
};

class FlipOverBooster : public Booster {
public:
    static constexpr const char* NAME = BoosterIds::FLIP_OVER;
    FlipOverBooster() : Booster(NAME) {}
};

class SealedCardRemoveBooster : public RemoveCardsBooster {
public:
    static constexpr const char* NAME = BoosterIds::SEALED_CARD_REMOVER;
    SealedCardRemoveBooster() : RemoveCardsBooster(NAME) {}
    bool couldInteractWithCard(const Card& card) const override;
};

class HunterVictimCardRemoveBooster : public RemoveCardsBooster {
public:
    static constexpr const char* NAME = BoosterIds::HUNTER_VICTIM_CARD_REMOVER;
    HunterVictimCardRemoveBooster() : RemoveCardsBooster(NAME) {}
    bool couldInteractWithCard(const Card& card) const override;
};

// Targets bombs, although its id is the one for timer cards; a remover card has its own booster
// below.
class BombCardRemoveBooster : public RemoveCardsBooster {
public:
    static constexpr const char* NAME = BoosterIds::TIMER_CARD_REMOVER;
    BombCardRemoveBooster() : RemoveCardsBooster(NAME) {}
    bool couldInteractWithCard(const Card& card) const override;
};

class RemoverCardRemoveBooster : public RemoveCardsBooster {
public:
    static constexpr const char* NAME = BoosterIds::REMOVER_CARD_REMOVER;
    RemoverCardRemoveBooster() : RemoveCardsBooster(NAME) {}
    bool couldInteractWithCard(const Card& card) const override;
    // Agrees with RemoverCard::interactWithCard, whose result also sends the played card to the
    // deck.
    bool isMoveRemovedCardToDeck() const override { return true; }
};

class LockedCardRemoverBooster : public RemoveCardsBooster {
public:
    static constexpr const char* NAME = BoosterIds::LOCKED_CARD_REMOVER;
    LockedCardRemoverBooster() : RemoveCardsBooster(NAME) {}
    bool couldInteractWithCard(const Card& card) const override;
    // Locked cards go to the deck when removed, while the sealed-card booster keeps the default of
    // false.
    bool isMoveRemovedCardToDeck() const override { return true; }
};

struct BoostersFactory {
    // One new booster of every kind, in shop order.
    static std::vector<BoosterPtr> getAllBoosters();
    // A new booster with that id; none for an unknown id.
    static BoosterPtr createBooster(const std::string& name);
    // Takes the kind directly, with no id lookup; a value outside the known kinds gives a null
    // pointer.
    static BoosterPtr createBooster(BoosterKind kind);
};

}  // namespace game
