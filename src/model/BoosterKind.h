#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

// The boosters a player owns and applies to a round. The ids are the names the
// server, the saves and the price list use.
enum class BoosterKind {
    MagicEye,
    MoreTime,
    StreakDoubler,
    FlipOver,
    SealedCardRemover,
    HunterVictimCardRemover,
    TimerCardRemover,
    RemoverCardRemover,
    LockedCardRemover,
};

struct BoosterIds {
    static constexpr const char* MAGIC_EYE = "MagicEye";
    static constexpr const char* MORE_TIME = "MoreTime";
    static constexpr const char* STREAK_DOUBLER = "StreakDoubler";
    static constexpr const char* FLIP_OVER = "FlipOver";
    static constexpr const char* SEALED_CARD_REMOVER = "SealedCardRemover";
    static constexpr const char* HUNTER_VICTIM_CARD_REMOVER = "HunterVictimCardRemover";
    static constexpr const char* TIMER_CARD_REMOVER = "TimerCardRemover";
    static constexpr const char* REMOVER_CARD_REMOVER = "RemoverCardRemover";
    static constexpr const char* LOCKED_CARD_REMOVER = "LockedCardRemover";
};

// Every kind, in shop order.
inline constexpr std::array<BoosterKind, 9> ALL_BOOSTER_KINDS = {
    BoosterKind::MagicEye,          BoosterKind::MoreTime,
    BoosterKind::StreakDoubler,     BoosterKind::FlipOver,
    BoosterKind::SealedCardRemover, BoosterKind::HunterVictimCardRemover,
    BoosterKind::TimerCardRemover,  BoosterKind::RemoverCardRemover,
    BoosterKind::LockedCardRemover,
};

const char* boosterId(BoosterKind kind);
// The kind with that id; none for an unknown id.
std::optional<BoosterKind> boosterKindOf(std::string_view id);

}  // namespace game
