#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class AudioEngine;

// The sound effects of the level screen, by the names of their sound
// resources (the application's sound catalogue holds every one of them).
struct FieldSounds {
    static constexpr const char* CARDS_LAYOUT = "cards_layout_mp3";
    static constexpr const char* DECK_LAYOUT_START = "deck_layout_start_mp3";
    static constexpr const char* DECK_LAYOUT_LOOP = "deck_layout_loop_mp3";
    static constexpr const char* DECK_LAYOUT_STOP = "deck_layout_stop_mp3";
    static constexpr const char* SPECIAL_CARD_OPENING = "card_special_rotate_mp3";
    static constexpr const char* SPECIAL_CARD_THUNDER_BOLT = "bonus_card_thunder_bolt_mp3";
    static constexpr const char* SPECIAL_CARD_KEY_ACTIVATE = "bonus_card_key_activate_mp3";
    static constexpr const char* SPECIAL_CARD_KEY_APPEAR = "bonus_card_key_appear_mp3";
    static constexpr const char* SPECIAL_CARD_CROC = "bonus_card_croc_mp3";
    static constexpr const char* CARD_SHAKE_SFX = "card_shake_mp3";
    static constexpr const char* CARD_TURN_SFX = "card_turn_mp3";
    static constexpr const char* UNDO_SFX = "undo_mp3";
    static constexpr const char* BONUS_CARD_FOUND_SFX = "bonus_card_found_mp3";
    static constexpr const char* BONUS_CARD_GOLDEN_MASK = "bonus_card_golden_mask_mp3";
    static constexpr const char* BONUS_CARD_FLOWER_VORTEX = "bonus_card_flower_vortex_mp3";
    static constexpr const char* BOMB_REMOVE = "bonus_card_bomb_remove_mp3";
    static constexpr const char* SEALED_CARD_REMOVE = "bonus_card_vine_remover_mp3";
    static constexpr const char* BOOSTER_USED_SFX = "booster_used_mp3";
    static constexpr const char* BONUS_CARD_HURRICANE = "bonus_card_hurricane_mp3";
    static constexpr const char* BONUS_CARD_BLACK_STORM = "bonus_card_black_storm_mp3";
    static constexpr const char* BONUS_CARD_RED_STORM = "bonus_card_red_storm_mp3";
    static constexpr const char* BONUS_CARD_HURRICANE_LOOP = "bonus_card_hurricane_working_loop_mp3";
    static constexpr const char* CARD_FALLING = "card_falling_cards_{0}_mp3";
    static constexpr const char* GET_CARD_SFX_FORMAT = "get_card_{0}_mp3";

    // "get_card_{0}_mp3" for the streak, at most 15; a streak of 0 or less gives member 1.
    static std::string getCardSound(int64_t streak);
    // One of the three falling sounds for a uniform number u in [0, 1):
    // member round(u x 2) + 1, so the middle one comes twice as often.
    static std::string fallingSound(double u);
    // Every name the level screen plays, the families expanded.
    static const std::vector<std::string>& all();
};

// Where the level screen's sounds go. A channel is a positive number, 0 for none.
class IFieldSounds {
public:
    using Channel = int;
    virtual ~IFieldSounds() = default;
    // Plays the effect once; `onEnd` when it has played to its end (never when
    // nothing played). A name the pool lacks calls `onEnd` at once.
    virtual Channel play(const std::string& name, std::function<void()> onEnd = {}) = 0;
    // Starts the effect looping on a pausable channel at full volume.
    virtual Channel startLoop(const std::string& name) = 0;
    // Stops a channel that `startLoop` answered, faded out over 0.8 s when asked.
    virtual void stopLoop(Channel channel, bool fadeOut) = 0;
};

// The level screen's sounds through the application's audio engine.
class AudioEngineFieldSounds : public IFieldSounds {
public:
    explicit AudioEngineFieldSounds(AudioEngine& engine);
    ~AudioEngineFieldSounds() override;
    Channel play(const std::string& name, std::function<void()> onEnd = {}) override;
    Channel startLoop(const std::string& name) override;
    void stopLoop(Channel channel, bool fadeOut) override;

private:
    struct Impl;
    AudioEngine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace game
