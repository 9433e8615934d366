// Sounds: every name of the game's sound catalogue is a resource holding a playable WAV.
#include "GeneratedContent.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>

using namespace content;

namespace {

std::vector<std::string> catalogue() {
    std::vector<std::string> names = {"game_theme_1_mp3", "game_theme_2_mp3", "game_theme_3_mp3", "map_theme_1_mp3",
                                      "button_click_mp3", "button_guide_mp3", "card_shake_mp3", "card_turn_mp3",
                                      "undo_mp3", "win_mp3", "loose_mp3"};
    auto family = [&](const std::string& prefix, int last) {
        for (int i = 1; i <= last; ++i) names.push_back(prefix + std::to_string(i) + "_mp3");
    };
    family("get_card_", 15);
    for (const char* n : {"dialog_opening_mp3", "dialog_hiding_mp3", "free_coins_received_mp3", "start_level_opened_mp3",
                          "bonus_card_found_mp3", "bonus_card_title_mp3", "coins_receiving_mp3", "cards_showing_mp3",
                          "cards_removing_mp3", "booster_bought_mp3", "booster_used_mp3", "streak_bonus_mp3",
                          "streak_star_mp3"})
        names.push_back(n);
    family("level_star_", 3);
    names.push_back("level_passing_coins_mp3");
    family("last_card_", 10);
    for (const char* n : {"coins_bought_mp3", "bomb_mp3", "totem_game_mp3", "totem_click_mp3", "totem_roulette_win_mp3",
                          "totem_roulette_loop_mp3"})
        names.push_back(n);
    family("totem_appear_", 2);
    for (const char* n : {"totem_card_found_mp3", "totem_curse_card_found_mp3", "totem_build_mp3",
                          "totem_cards_layout_start_mp3", "totem_cards_layout_loop_mp3", "totem_cards_layout_stop_mp3",
                          "bonus_card_black_storm_mp3", "bonus_card_hurricane_mp3",
                          "bonus_card_hurricane_working_loop_mp3", "bonus_card_golden_mask_mp3",
                          "bonus_card_red_storm_mp3", "bonus_card_flower_vortex_mp3", "cards_layout_mp3",
                          "deck_layout_start_mp3", "deck_layout_loop_mp3", "deck_layout_stop_mp3",
                          "bonus_card_vine_remover_mp3", "bonus_card_croc_mp3", "bonus_card_bomb_remove_mp3",
                          "bonus_card_key_activate_mp3", "bonus_card_key_appear_mp3", "win_firework_mp3",
                          "bonus_card_thunder_bolt_mp3", "card_special_rotate_mp3"})
        names.push_back(n);
    family("card_falling_cards_", 3);
    return names;
}

uint32_t le32(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24; }

}  // namespace

TEST(GeneratedSounds, EveryCatalogueSoundIsANonSilentWav) {
    pugi::xml_document list;
    ASSERT_TRUE(list.load_file((fixture::builtContent() / "resources.xml").c_str()));
    for (const std::string& name : catalogue()) {
        pugi::xml_node res = list.child("resources").find_child_by_attribute("res", "name", name.c_str());
        ASSERT_TRUE(res) << name;
        Bytes wav = fixture::readFile(fixture::builtContent() / res.attribute("path").value());
        ASSERT_GT(wav.size(), 44u) << name;
        EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0) << name;
        EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVE", 4), 0) << name;
        EXPECT_EQ(le32(wav, 24), 22050u) << name;
        EXPECT_EQ(le32(wav, 40), wav.size() - 44) << name;
        int loud = 0;
        for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
            int16_t s = static_cast<int16_t>(wav[i] | wav[i + 1] << 8);
            loud += (s > 8000 || s < -8000);
        }
        EXPECT_GT(loud, 0) << name << " is silent";
    }
}

TEST(GeneratedSounds, MusicLoopsAreLongAndEffectsShort) {
    pugi::xml_document list;
    ASSERT_TRUE(list.load_file((fixture::builtContent() / "resources.xml").c_str()));
    auto seconds = [&](const char* name) {
        pugi::xml_node res = list.child("resources").find_child_by_attribute("res", "name", name);
        Bytes wav = fixture::readFile(fixture::builtContent() / res.attribute("path").value());
        return (wav.size() - 44) / 2.0 / 22050.0;
    };
    for (const char* music : {"map_theme_1_mp3", "game_theme_1_mp3", "game_theme_2_mp3", "game_theme_3_mp3"})
        EXPECT_GT(seconds(music), 10.0) << music;
    EXPECT_LT(seconds("button_click_mp3"), 0.5);
    // The bomb's warning plays for 10.75 s before the blast at its end.
    EXPECT_GT(seconds("bomb_mp3"), 10.75);
}
