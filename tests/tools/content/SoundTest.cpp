// Sounds: every name of the game's sound catalogue is a resource holding a
// playable Ogg Vorbis file, and the encoding keeps the synthesised samples.
#include "GeneratedContent.h"
#include "core/Synth.h"
#include "core/Vorbis.h"
#include "runtime/Audio.h"
#include "runtime/Vorbis.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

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

// The decoded samples of a catalogue sound, as the game reads them.
std::optional<runtime::Pcm16> decoded(const pugi::xml_document& list, const std::string& name) {
    pugi::xml_node res = list.child("resources").find_child_by_attribute("res", "name", name.c_str());
    if (!res) return std::nullopt;
    return runtime::decodeVorbis(fixture::readFile(fixture::builtContent() / res.attribute("path").value()));
}

}  // namespace

TEST(GeneratedSounds, EveryCatalogueSoundIsANonSilentOggVorbis) {
    pugi::xml_document list;
    ASSERT_TRUE(list.load_file((fixture::builtContent() / "resources.xml").c_str()));
    std::size_t stored = 0, pcmBytes = 0;
    for (const std::string& name : catalogue()) {
        pugi::xml_node res = list.child("resources").find_child_by_attribute("res", "name", name.c_str());
        ASSERT_TRUE(res) << name;
        EXPECT_TRUE(std::string(res.attribute("path").value()).ends_with(".ogg")) << name;
        std::optional<runtime::Pcm16> pcm = decoded(list, name);
        ASSERT_TRUE(pcm) << name;
        EXPECT_EQ(pcm->rate, 22050) << name;
        EXPECT_EQ(pcm->channels, 1) << name;
        int loud = 0;
        for (int16_t s : pcm->samples) loud += (s > 8000 || s < -8000);
        EXPECT_GT(loud, 0) << name << " is silent";
        stored += fixture::readFile(fixture::builtContent() / res.attribute("path").value()).size();
        pcmBytes += pcm->samples.size() * 2;
    }
    // Together the files weigh under a fifth of their 16-bit PCM.
    EXPECT_LT(stored * 5, pcmBytes);
}

TEST(GeneratedSounds, MusicLoopsAreLongAndEffectsShort) {
    pugi::xml_document list;
    ASSERT_TRUE(list.load_file((fixture::builtContent() / "resources.xml").c_str()));
    auto seconds = [&](const char* name) {
        std::optional<runtime::Pcm16> pcm = decoded(list, name);
        return pcm ? double(pcm->frames()) / pcm->rate : 0.0;
    };
    for (const char* music : {"map_theme_1_mp3", "game_theme_1_mp3", "game_theme_2_mp3", "game_theme_3_mp3"})
        EXPECT_GT(seconds(music), 10.0) << music;
    EXPECT_LT(seconds("button_click_mp3"), 0.5);
    // The bomb's warning plays for 10.75 s before the blast at its end.
    EXPECT_GT(seconds("bomb_mp3"), 10.75);
}

// What the encoder makes decodes to the very number of samples it was given (a
// looping theme must not gain a gap or lose its end) and close to them: the
// error well under the signal (a sample out of place or a wrong rate would put
// it level with the signal). A saw's top harmonics, above the encoder's
// low-pass, are what its error is made of.
TEST(GeneratedSounds, VorbisKeepsTheSamplesAndTheirCount) {
    struct Case {
        const char* what;
        double seconds;
        double minSnrDb;
        std::function<void(SoundBuffer&)> recipe;
    };
    const Case cases[] = {
        {"click", 0.08, 28, [](SoundBuffer& b) { b.add(tone(0, 0.07, 1400, Wave::Triangle, 0.6, 45)); }},
        {"saw sweep", 0.6, 15, [](SoundBuffer& b) {
             Tone t = tone(0.02, 0.5, 300, Wave::Saw, 0.5, 3);
             t.freqEnd = 1200;
             b.add(t);
         }},
        {"chord", 2.0, 30, [](SoundBuffer& b) {
             for (int n : {0, 4, 7}) b.add(tone(0, 1.9, noteHz(n - 9), Wave::Sine, 0.3, 1));
             b.add(tone(0.5, 0.06, 5000, Wave::Noise, 0.05, 40));
         }},
    };
    for (const Case& c : cases) {
        SoundBuffer buffer(c.seconds, false, 7);
        c.recipe(buffer);
        buffer.normalize(0.6);
        const Bytes ogg = oggVorbis(buffer.samples(), SoundBuffer::kRate, SOUND_QUALITY);
        std::optional<runtime::Pcm16> pcm = runtime::decodeVorbis(ogg);
        ASSERT_TRUE(pcm) << c.what;
        ASSERT_EQ(pcm->frames(), buffer.samples().size()) << c.what;
        EXPECT_EQ(runtime::soundLengthMs(ogg), int64_t(buffer.samples().size() * 1000 / SoundBuffer::kRate)) << c.what;
        double signal = 0, error = 0;
        for (std::size_t i = 0; i < pcm->samples.size(); ++i) {
            const double want = buffer.samples()[i], got = pcm->samples[i] / 32768.0;
            signal += want * want;
            error += (got - want) * (got - want);
        }
        EXPECT_GT(10 * std::log10(signal / std::max(error, 1e-12)), c.minSnrDb) << c.what;
    }
}

// A sound the game gets is timed from the file's headers and decoded on its
// first play, as a WAV file was; a file cut in its headers is no sound.
TEST(GeneratedSounds, TheMixerPlaysAVorbisSound) {
    pugi::xml_document list;
    ASSERT_TRUE(list.load_file((fixture::builtContent() / "resources.xml").c_str()));
    pugi::xml_node res = list.child("resources").find_child_by_attribute("res", "name", "win_mp3");
    ASSERT_TRUE(res);
    const Bytes ogg = fixture::readFile(fixture::builtContent() / res.attribute("path").value());
    std::optional<runtime::Pcm16> pcm = runtime::decodeVorbis(ogg);
    ASSERT_TRUE(pcm);
    Bytes cut(ogg.begin(), ogg.begin() + 60);
    EXPECT_FALSE(runtime::decodeVorbis(cut));
    EXPECT_EQ(runtime::soundLengthMs(cut), -1);

    runtime::ManualClock clock;
    auto out = runtime::AudioOutput::open(clock);  // the dummy driver under ctest
    ASSERT_TRUE(out);
    if (out->isSilent()) GTEST_SKIP() << "no mixer here: the silent output decodes nothing";
    auto sound = out->createSound("win_mp3", ogg);
    ASSERT_TRUE(sound);
    EXPECT_NEAR(double(sound->lengthMs()), pcm->frames() * 1000.0 / pcm->rate, 1);
    auto channel = sound->play();
    ASSERT_TRUE(channel) << "the first play decodes it";
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(out->playingCount(), 1u);
    channel->stop();
    EXPECT_FALSE(channel->isPlaying());
}
