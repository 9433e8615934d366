/*
 * Builds one fixed catalogue of sound names on first use and answers every lookup from it. Single
 * names and numbered families go into the same flat list, while the families are also kept by
 * their format string, so a random pick can be made within one of them. The numbered getters don't
 * consult the catalogue: they cap the number and format the name, so their caps have to agree with
 * the ranges registered here.
 */
#include "app/AppSounds.h"

#include <cmath>

namespace game {

namespace {

struct Catalogue {
    std::vector<std::string> list;
    std::map<std::string, std::vector<std::string>> families;

    void add(std::string name) { list.push_back(std::move(name)); }
    // Both ends are included, and each name goes into the family and the flat list alike. A second
    // call with the same format would append to the family, not replace it.
    void addFamily(const std::string& format, int first, int last) {
        auto& members = families[format];
        for (int i = first; i <= last; ++i) {
            members.push_back(AppSounds::formatName(format, i));
            list.push_back(members.back());
        }
    }
};

const Catalogue& catalogue() {
    // Built once, at the first call, and never changed afterwards, so the references handed out by
    // LIST and family stay valid.
    static const Catalogue c = [] {
        Catalogue c;
        for (const char* n : {AppSounds::GAME_THEME_1, AppSounds::GAME_THEME_2, AppSounds::GAME_THEME_3,
                              AppSounds::MAP_THEME_1, AppSounds::BUTTON_CLICK, AppSounds::BUTTON_GUIDE,
                              "card_shake_mp3", "card_turn_mp3", "undo_mp3", "win_mp3", "loose_mp3"})
            c.add(n);
        // The upper bound is repeated as the cap in getCardSound; the star and last-card families
        // below are paired with their getters in the same way.
        c.addFamily(AppSounds::GET_CARD_SFX_FORMAT, 1, 15);
        for (const char* n : {"dialog_opening_mp3", AppSounds::DIALOG_HIDING_SFX, "free_coins_received_mp3",
                              "start_level_opened_mp3", "bonus_card_found_mp3", "bonus_card_title_mp3",
                              "coins_receiving_mp3", "cards_showing_mp3", "cards_removing_mp3",
                              "booster_bought_mp3", "booster_used_mp3", "streak_bonus_mp3", "streak_star_mp3"})
            c.add(n);
        c.addFamily(AppSounds::LEVEL_STAR_SFX_FORMAT, 1, 3);
        c.add("level_passing_coins_mp3");
        c.addFamily(AppSounds::LAST_CARD_SFX_FORMAT, 1, 10);
        c.add("coins_bought_mp3");
        c.add("bomb_mp3");
        for (const char* n : {"totem_game_mp3", "totem_click_mp3", "totem_roulette_win_mp3", "totem_roulette_loop_mp3"})
            c.add(n);
        c.addFamily(AppSounds::TOTEM_APPEAR_ON_MAP, 1, 2);
        for (const char* n :
             {"totem_card_found_mp3", "totem_curse_card_found_mp3", "totem_build_mp3", "totem_cards_layout_start_mp3",
              "totem_cards_layout_loop_mp3", "totem_cards_layout_stop_mp3", "bonus_card_black_storm_mp3",
              "bonus_card_hurricane_mp3", "bonus_card_hurricane_working_loop_mp3", "bonus_card_golden_mask_mp3",
              "bonus_card_red_storm_mp3", "bonus_card_flower_vortex_mp3", "cards_layout_mp3",
              "deck_layout_start_mp3", "deck_layout_loop_mp3", "deck_layout_stop_mp3", "bonus_card_vine_remover_mp3",
              "bonus_card_croc_mp3", "bonus_card_bomb_remove_mp3", "bonus_card_key_activate_mp3",
              "bonus_card_key_appear_mp3", "win_firework_mp3", "bonus_card_thunder_bolt_mp3",
              "card_special_rotate_mp3"})
            c.add(n);
        c.addFamily(AppSounds::CARD_FALLING, 1, 3);
        return c;
    }();
    return c;
}

}  // namespace

// Replaces only the first "{0}": "a_{0}" with 3 gives "a_3". A format without the placeholder
// comes back unchanged.
std::string AppSounds::formatName(const std::string& format, int n) {
    std::string out = format;
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(n));
    return out;
}

const std::vector<std::string>& AppSounds::LIST() { return catalogue().list; }

// A new theme has to be added here as well as to the catalogue, which doesn't mark music apart
// from effects.
bool AppSounds::isMusic(const std::string& name) {
    return name == GAME_THEME_1 || name == GAME_THEME_2 || name == GAME_THEME_3 || name == MAP_THEME_1;
}

const std::vector<std::string>& AppSounds::family(const std::string& format) {
    // Gives an unknown format an empty list that outlives the call, since the result is a
    // reference.
    static const std::vector<std::string> none;
    auto it = catalogue().families.find(format);
    return it == catalogue().families.end() ? none : it->second;
}

std::optional<std::string> AppSounds::getRandomSound(const std::string& format, runtime::IRandomSource& random) {
    const auto& members = family(format);
    if (members.empty()) return std::nullopt;
    // Scales to the last index, then rounds to the nearest: with 3 members, 0.2 gives 0.4 and
    // index 0, 0.5 gives 1.0 and index 1, 0.8 gives 1.6 and index 2. A draw between 0 and 1 stays
    // in range, and the two end members each get half the share of an inner one.
    const double scaled = random.nextDouble() * double(members.size() - 1);
    return members[static_cast<std::size_t>(std::floor(scaled + 0.5))];
}

// Numbers past the last member repeat it, so 20 gives the name for 15. Only the upper end is
// capped: n has to start at 1 to match a catalogue name.
std::string AppSounds::getCardSound(int n) { return formatName(GET_CARD_SFX_FORMAT, n < 15 ? n : 15); }
std::string AppSounds::getStarSound(int n) { return formatName(LEVEL_STAR_SFX_FORMAT, n < 3 ? n : 3); }
std::string AppSounds::getLastCardSound(int n) { return formatName(LAST_CARD_SFX_FORMAT, n < 10 ? n : 10); }

}  // namespace game
