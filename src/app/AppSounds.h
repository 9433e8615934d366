#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Random.h"

namespace game {

// The catalogue of every sound resource the game loads, in loading order.
// Sound names are resource names. Families ("get_card_{0}_mp3", 1..15) are
// expanded in place in the list and also kept under their format.
class AppSounds {
public:
    static constexpr const char* GAME_THEME_1 = "game_theme_1_mp3";
    static constexpr const char* GAME_THEME_2 = "game_theme_2_mp3";
    static constexpr const char* GAME_THEME_3 = "game_theme_3_mp3";
    static constexpr const char* MAP_THEME_1 = "map_theme_1_mp3";
    static constexpr const char* BUTTON_CLICK = "button_click_mp3";
    static constexpr const char* BUTTON_GUIDE = "button_guide_mp3";
    static constexpr const char* DIALOG_HIDING_SFX = "dialog_hiding_mp3";
    static constexpr const char* GET_CARD_SFX_FORMAT = "get_card_{0}_mp3";
    static constexpr const char* LEVEL_STAR_SFX_FORMAT = "level_star_{0}_mp3";
    static constexpr const char* LAST_CARD_SFX_FORMAT = "last_card_{0}_mp3";
    static constexpr const char* TOTEM_APPEAR_ON_MAP = "totem_appear_{0}_mp3";
    static constexpr const char* CARD_FALLING = "card_falling_cards_{0}_mp3";

    // Every name in catalogue order.
    static const std::vector<std::string>& LIST();
    // The looping themes, which play as streams rather than decoded whole.
    static bool isMusic(const std::string& name);
    // The members of the family kept under `format`; empty for an unknown one.
    static const std::vector<std::string>& family(const std::string& format);

    // A member of the family: index round-half-up(random[0,1) * (size - 1)), so
    // the first and last members come half as often as the others.
    static std::optional<std::string> getRandomSound(const std::string& format, runtime::IRandomSource& random);
    static std::string getCardSound(int n);
    static std::string getStarSound(int n);
    static std::string getLastCardSound(int n);

    // "{0}" in `format` replaced by `n`.
    static std::string formatName(const std::string& format, int n);
};

// Weighted random pick: the first item, in list order, whose weight is at
// least what remains of a threshold drawn uniformly in [0, sum of weights).
class RandomUtils {
public:
    template <typename T, typename WeightOf>
    static const T* getRandomItemWithWeight(const std::vector<T>& items, WeightOf weightOf,
                                            runtime::IRandomSource& random) {
        if (items.empty()) return nullptr;
        double sum = 0;
        for (const T& item : items) sum += weightOf(item);
        double threshold = random.nextDouble() * sum;
        for (const T& item : items) {
            const double w = weightOf(item);
            if (w >= threshold) return &item;
            threshold -= w;
        }
        return &items.back();
    }
};

}  // namespace game
