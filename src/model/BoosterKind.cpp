/*
 * Turns booster kinds into their text ids and back. The way back tries the kinds of
 * `ALL_BOOSTER_KINDS` through the same switch, so a kind needs both a case here and a place in
 * that array to be found by its id.
 */
#include "model/BoosterKind.h"

namespace game {

const char* boosterId(BoosterKind kind) {
    switch (kind) {
        case BoosterKind::MagicEye: return BoosterIds::MAGIC_EYE;
        case BoosterKind::MoreTime: return BoosterIds::MORE_TIME;
        case BoosterKind::StreakDoubler: return BoosterIds::STREAK_DOUBLER;
        case BoosterKind::FlipOver: return BoosterIds::FLIP_OVER;
        case BoosterKind::SealedCardRemover: return BoosterIds::SEALED_CARD_REMOVER;
        case BoosterKind::HunterVictimCardRemover: return BoosterIds::HUNTER_VICTIM_CARD_REMOVER;
        case BoosterKind::TimerCardRemover: return BoosterIds::TIMER_CARD_REMOVER;
        case BoosterKind::RemoverCardRemover: return BoosterIds::REMOVER_CARD_REMOVER;
        case BoosterKind::LockedCardRemover: return BoosterIds::LOCKED_CARD_REMOVER;
    }
    // Reached only for a value that no case names, such as one cast from an integer.
    return "";
}

std::optional<BoosterKind> boosterKindOf(std::string_view id) {
    for (BoosterKind kind : ALL_BOOSTER_KINDS)
        if (id == boosterId(kind)) return kind;
    return std::nullopt;
}

}  // namespace game
