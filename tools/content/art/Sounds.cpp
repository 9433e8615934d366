#include "art/Art.h"
#include "core/Synth.h"
#include "core/Vorbis.h"

#include <functional>
#include <string>
#include <vector>

namespace content::art {

namespace {

// Peaks of the generated sounds, well below full scale: the game plays music
// and several effects at once, and their sum must still fit. Music (played at
// half volume) and an effect together stay under full scale on their own; the
// mixer's limiter takes care of rarer pile-ups.
constexpr double MUSIC_PEAK = 0.5;
constexpr double EFFECT_PEAK = 0.6;

// Semitones from A4 of a few notes used below.
constexpr int C4 = -9, D4 = -7, E4 = -5, F4 = -4, G4 = -2, A4 = 0, C5 = 3, E5 = 7, G5 = 10, C6 = 15;

Tone sweep(double start, double duration, double from, double to, Wave wave, double volume, double decay = 3) {
    Tone t = tone(start, duration, from, wave, volume, decay);
    t.freqEnd = to;
    return t;
}

// A bright chime: a note with its octave and fifth above, fading.
void chime(SoundBuffer& b, double start, int note, double volume = 0.4, double length = 0.5) {
    b.add(tone(start, length, noteHz(note), Wave::Sine, volume, 5));
    b.add(tone(start, length * 0.8, noteHz(note + 12), Wave::Sine, volume * 0.35, 7));
    b.add(tone(start, length * 0.6, noteHz(note + 19), Wave::Triangle, volume * 0.15, 9));
}

void whoosh(SoundBuffer& b, double start, double duration, double from, double to, double volume = 0.5) {
    b.add(sweep(start, duration, from, to, Wave::Noise, volume, 2));
}

using Recipe = std::function<void(SoundBuffer&)>;

struct Effect {
    std::string name;
    double seconds;
    Recipe recipe;
};

// A music loop: a chord progression with a bass line, an arpeggio and a short
// melody, all ending inside the loop so it repeats without a seam.
Bytes musicLoop(int root, const std::vector<std::vector<int>>& chords, double bpm, uint32_t seed, Wave lead) {
    const double beat = 60.0 / bpm;
    const double bar = beat * 4;
    SoundBuffer b(bar * chords.size(), true, seed);
    uint32_t state = seed;
    auto next = [&state] { state = state * 1103515245u + 12345u; return (state >> 16) & 0x7FFF; };
    for (std::size_t i = 0; i < chords.size(); ++i) {
        double t0 = i * bar;
        const std::vector<int>& chord = chords[i];
        for (int beatIndex = 0; beatIndex < 4; ++beatIndex) {
            Tone bass = tone(t0 + beatIndex * beat, beat * 0.95, noteHz(root + chord[0] - 24), Wave::Triangle, 0.30, 3);
            b.add(bass);
        }
        for (int step = 0; step < 8; ++step) {
            int note = root + chord[step % chord.size()] + (step >= 4 ? 12 : 0);
            b.add(tone(t0 + step * beat / 2, beat * 0.6, noteHz(note), Wave::Sine, 0.16, 6));
        }
        for (int step = 0; step < 4; ++step) {
            if (next() % 3 == 0) continue;
            int note = root + chord[next() % chord.size()] + 12;
            Tone t = tone(t0 + step * beat, beat * 0.9, noteHz(note), lead, 0.12, 2.5);
            t.vibrato = 0.15;
            b.add(t);
        }
        // A soft brush on the off-beats.
        for (int beatIndex = 0; beatIndex < 4; ++beatIndex)
            b.add(tone(t0 + (beatIndex + 0.5) * beat, 0.06, 5000, Wave::Noise, 0.05, 40));
    }
    b.normalize(MUSIC_PEAK);
    return oggVorbis(b.samples(), SoundBuffer::kRate, SOUND_QUALITY);
}

std::vector<Effect> effects() {
    std::vector<Effect> list;
    auto add = [&](std::string name, double seconds, Recipe recipe) { list.push_back({std::move(name), seconds, std::move(recipe)}); };

    add("button_click_mp3", 0.08, [](SoundBuffer& b) { b.add(tone(0, 0.07, 1400, Wave::Triangle, 0.6, 45)); });
    add("button_guide_mp3", 0.10, [](SoundBuffer& b) { b.add(tone(0, 0.09, 900, Wave::Sine, 0.35, 35)); });
    add("card_shake_mp3", 0.25, [](SoundBuffer& b) {
        for (int i = 0; i < 3; ++i) b.add(tone(i * 0.07, 0.06, 180, Wave::Square, 0.3, 30));
    });
    add("card_turn_mp3", 0.15, [](SoundBuffer& b) { whoosh(b, 0, 0.12, 3000, 1200, 0.45); });
    add("undo_mp3", 0.3, [](SoundBuffer& b) { b.add(sweep(0, 0.28, 900, 400, Wave::Triangle, 0.45)); });
    add("win_mp3", 1.6, [](SoundBuffer& b) {
        int notes[] = {C5, E5, G5, C6};
        for (int i = 0; i < 4; ++i) chime(b, i * 0.14, notes[i], 0.4, 0.9);
        chime(b, 0.6, C6, 0.35, 1.0);
    });
    add("loose_mp3", 1.4, [](SoundBuffer& b) {
        int notes[] = {G4, F4, E4, C4};
        for (int i = 0; i < 4; ++i) b.add(tone(i * 0.25, 0.5, noteHz(notes[i]), Wave::Triangle, 0.4, 3));
    });
    for (int i = 1; i <= 15; ++i)
        add("get_card_" + std::to_string(i) + "_mp3", 0.35, [i](SoundBuffer& b) {
            // Each card of a streak rings a step higher on a major scale.
            static const int scale[] = {0, 2, 4, 5, 7, 9, 11};
            int note = C4 + scale[(i - 1) % 7] + 12 * ((i - 1) / 7);
            chime(b, 0, note, 0.4, 0.33);
        });
    add("dialog_opening_mp3", 0.3, [](SoundBuffer& b) { whoosh(b, 0, 0.28, 500, 2500, 0.35); });
    add("dialog_hiding_mp3", 0.3, [](SoundBuffer& b) { whoosh(b, 0, 0.28, 2500, 500, 0.35); });
    add("free_coins_received_mp3", 0.8, [](SoundBuffer& b) { for (int i = 0; i < 5; ++i) chime(b, i * 0.1, E5 + i * 2, 0.3, 0.3); });
    add("start_level_opened_mp3", 0.6, [](SoundBuffer& b) { chime(b, 0, G4, 0.35, 0.4); chime(b, 0.15, C5, 0.35, 0.45); });
    add("bonus_card_found_mp3", 0.8, [](SoundBuffer& b) { for (int i = 0; i < 3; ++i) chime(b, i * 0.12, C5 + i * 4, 0.35, 0.5); });
    add("bonus_card_title_mp3", 0.6, [](SoundBuffer& b) { chime(b, 0, E5, 0.35, 0.6); });
    add("coins_receiving_mp3", 0.6, [](SoundBuffer& b) { for (int i = 0; i < 4; ++i) chime(b, i * 0.09, C6 - (i % 2) * 3, 0.25, 0.25); });
    add("cards_showing_mp3", 0.5, [](SoundBuffer& b) { for (int i = 0; i < 5; ++i) whoosh(b, i * 0.08, 0.1, 3500, 1800, 0.3); });
    add("cards_removing_mp3", 0.5, [](SoundBuffer& b) { for (int i = 0; i < 5; ++i) whoosh(b, i * 0.08, 0.1, 1800, 3500, 0.3); });
    add("booster_bought_mp3", 0.5, [](SoundBuffer& b) { chime(b, 0, A4, 0.35, 0.3); chime(b, 0.1, E5, 0.35, 0.4); });
    add("booster_used_mp3", 0.5, [](SoundBuffer& b) { b.add(sweep(0, 0.45, 300, 1500, Wave::Saw, 0.3)); });
    add("streak_bonus_mp3", 0.7, [](SoundBuffer& b) { for (int i = 0; i < 4; ++i) chime(b, i * 0.08, G4 + i * 5, 0.3, 0.4); });
    add("streak_star_mp3", 0.5, [](SoundBuffer& b) { chime(b, 0, C6, 0.35, 0.5); });
    for (int i = 1; i <= 3; ++i)
        add("level_star_" + std::to_string(i) + "_mp3", 0.8, [i](SoundBuffer& b) { chime(b, 0, C5 + (i - 1) * 4, 0.45, 0.8); });
    add("level_passing_coins_mp3", 0.9, [](SoundBuffer& b) { for (int i = 0; i < 8; ++i) chime(b, i * 0.08, C6 - (i % 3) * 2, 0.22, 0.25); });
    for (int i = 1; i <= 10; ++i)
        add("last_card_" + std::to_string(i) + "_mp3", 0.4, [i](SoundBuffer& b) {
            b.add(tone(0, 0.35, noteHz(A4 - i), Wave::Triangle, 0.4, 5));
        });
    add("coins_bought_mp3", 0.9, [](SoundBuffer& b) { for (int i = 0; i < 6; ++i) chime(b, i * 0.07, E5 + (i % 3) * 3, 0.3, 0.35); });
    add("bomb_mp3", 12.0, [](SoundBuffer& b) {
        // A ticking fuse for most of its length, then the blast at the end.
        for (int i = 0; i < 21; ++i) b.add(tone(i * 0.5, 0.05, 2400, Wave::Square, 0.25, 60));
        whoosh(b, 10.75, 1.2, 900, 60, 0.9);
        b.add(sweep(10.75, 1.0, 120, 40, Wave::Sine, 0.8, 3));
    });
    add("totem_game_mp3", 1.0, [](SoundBuffer& b) { for (int i = 0; i < 4; ++i) b.add(tone(i * 0.2, 0.3, noteHz(D4 + i * 3), Wave::Triangle, 0.35, 4)); });
    add("totem_click_mp3", 0.12, [](SoundBuffer& b) { b.add(tone(0, 0.1, 600, Wave::Square, 0.35, 40)); });
    add("totem_roulette_win_mp3", 1.2, [](SoundBuffer& b) { for (int i = 0; i < 4; ++i) chime(b, i * 0.15, G4 + i * 4, 0.35, 0.7); });
    add("totem_roulette_loop_mp3", 1.0, [](SoundBuffer& b) { for (int i = 0; i < 8; ++i) b.add(tone(i * 0.125, 0.05, 1100, Wave::Triangle, 0.3, 50)); });
    for (int i = 1; i <= 2; ++i)
        add("totem_appear_" + std::to_string(i) + "_mp3", 0.9, [i](SoundBuffer& b) {
            b.add(sweep(0, 0.8, 120.0 * i, 480.0 * i, Wave::Triangle, 0.4, 2));
        });
    add("totem_card_found_mp3", 0.6, [](SoundBuffer& b) { chime(b, 0, E5, 0.4, 0.5); });
    add("totem_curse_card_found_mp3", 0.9, [](SoundBuffer& b) { b.add(sweep(0, 0.85, 300, 90, Wave::Saw, 0.35, 2)); });
    add("totem_build_mp3", 0.6, [](SoundBuffer& b) { for (int i = 0; i < 3; ++i) b.add(tone(i * 0.15, 0.12, 150, Wave::Square, 0.35, 25)); });
    add("totem_cards_layout_start_mp3", 0.3, [](SoundBuffer& b) { whoosh(b, 0, 0.28, 800, 3000, 0.35); });
    add("totem_cards_layout_loop_mp3", 0.5, [](SoundBuffer& b) { for (int i = 0; i < 4; ++i) whoosh(b, i * 0.125, 0.1, 3000, 2000, 0.25); });
    add("totem_cards_layout_stop_mp3", 0.3, [](SoundBuffer& b) { b.add(tone(0, 0.2, 500, Wave::Triangle, 0.4, 20)); });
    add("bonus_card_black_storm_mp3", 1.2, [](SoundBuffer& b) { whoosh(b, 0, 1.1, 200, 1500, 0.6); b.add(sweep(0, 1.1, 60, 140, Wave::Saw, 0.25)); });
    add("bonus_card_hurricane_mp3", 1.2, [](SoundBuffer& b) { whoosh(b, 0, 1.1, 400, 2500, 0.6); });
    add("bonus_card_hurricane_working_loop_mp3", 1.0, [](SoundBuffer& b) { whoosh(b, 0, 1.0, 900, 1300, 0.45); });
    add("bonus_card_golden_mask_mp3", 0.9, [](SoundBuffer& b) { chime(b, 0, C5, 0.35, 0.8); chime(b, 0.1, G5, 0.3, 0.7); });
    add("bonus_card_red_storm_mp3", 1.2, [](SoundBuffer& b) { whoosh(b, 0, 1.1, 300, 2000, 0.6); b.add(sweep(0, 1.1, 90, 200, Wave::Saw, 0.2)); });
    add("bonus_card_flower_vortex_mp3", 1.0, [](SoundBuffer& b) { for (int i = 0; i < 6; ++i) chime(b, i * 0.1, C5 + i * 2, 0.25, 0.35); });
    add("cards_layout_mp3", 0.8, [](SoundBuffer& b) { for (int i = 0; i < 8; ++i) whoosh(b, i * 0.09, 0.08, 3200, 2200, 0.25); });
    add("deck_layout_start_mp3", 0.3, [](SoundBuffer& b) { whoosh(b, 0, 0.25, 1500, 3000, 0.35); });
    add("deck_layout_loop_mp3", 0.4, [](SoundBuffer& b) { for (int i = 0; i < 4; ++i) whoosh(b, i * 0.1, 0.07, 3000, 2400, 0.25); });
    add("deck_layout_stop_mp3", 0.2, [](SoundBuffer& b) { b.add(tone(0, 0.12, 700, Wave::Triangle, 0.35, 30)); });
    add("bonus_card_vine_remover_mp3", 0.7, [](SoundBuffer& b) { whoosh(b, 0, 0.6, 1200, 300, 0.5); });
    add("bonus_card_croc_mp3", 0.6, [](SoundBuffer& b) {
        b.add(tone(0, 0.1, 140, Wave::Square, 0.5, 20));
        b.add(tone(0.18, 0.1, 120, Wave::Square, 0.5, 20));
    });
    add("bonus_card_bomb_remove_mp3", 0.6, [](SoundBuffer& b) { b.add(sweep(0, 0.5, 1200, 300, Wave::Sine, 0.4)); });
    add("bonus_card_key_activate_mp3", 0.6, [](SoundBuffer& b) { b.add(tone(0, 0.06, 2000, Wave::Square, 0.3, 50)); chime(b, 0.1, E5, 0.35, 0.45); });
    add("bonus_card_key_appear_mp3", 0.7, [](SoundBuffer& b) { for (int i = 0; i < 3; ++i) chime(b, i * 0.1, G5 + i * 2, 0.25, 0.4); });
    add("win_firework_mp3", 1.2, [](SoundBuffer& b) {
        b.add(sweep(0, 0.4, 400, 2000, Wave::Noise, 0.25, 1));
        whoosh(b, 0.4, 0.8, 2000, 100, 0.7);
    });
    add("bonus_card_thunder_bolt_mp3", 1.0, [](SoundBuffer& b) { whoosh(b, 0, 0.2, 6000, 3000, 0.6); whoosh(b, 0.15, 0.8, 800, 60, 0.7); });
    add("card_special_rotate_mp3", 0.4, [](SoundBuffer& b) { b.add(sweep(0, 0.35, 500, 1000, Wave::Triangle, 0.35)); });
    for (int i = 1; i <= 3; ++i)
        add("card_falling_cards_" + std::to_string(i) + "_mp3", 0.6, [i](SoundBuffer& b) {
            for (int k = 0; k < 2 + i; ++k) whoosh(b, k * 0.09, 0.12, 2600 - 200 * i, 900, 0.3);
        });
    return list;
}

}  // namespace

void makeSounds(Output& out) {
    struct Theme {
        const char* name;
        int root;
        std::vector<std::vector<int>> chords;
        double bpm;
        Wave lead;
    };
    const std::vector<Theme> themes = {
        {"map_theme_1_mp3", C4, {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}}, 96, Wave::Triangle},
        {"game_theme_1_mp3", D4, {{0, 3, 7}, {5, 8, 12}, {7, 10, 14}, {0, 3, 7}, {8, 12, 15}, {5, 8, 12}, {7, 11, 14}, {0, 3, 7}}, 108, Wave::Sine},
        {"game_theme_2_mp3", F4, {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}, {0, 4, 7}, {7, 11, 14}, {5, 9, 12}, {0, 4, 7}}, 116, Wave::Triangle},
        {"game_theme_3_mp3", A4 - 12, {{0, 3, 7}, {8, 12, 15}, {3, 7, 10}, {10, 14, 17}, {0, 3, 7}, {5, 8, 12}, {7, 10, 14}, {0, 3, 7}}, 100, Wave::Sine},
    };
    uint32_t seed = 11;
    for (const Theme& t : themes) {
        Bytes ogg = musicLoop(t.root, t.chords, t.bpm, seed++, t.lead);
        out.addResource(t.name, {out.addFile(t.name, "ogg", ogg)});
    }
    uint32_t effectSeed = 101;
    for (const Effect& e : effects()) {
        SoundBuffer buffer(e.seconds, false, effectSeed++);
        e.recipe(buffer);
        buffer.normalize(EFFECT_PEAK);
        out.addResource(e.name, {out.addFile(e.name, "ogg", oggVorbis(buffer.samples(), SoundBuffer::kRate, SOUND_QUALITY))});
    }
}

}  // namespace content::art
