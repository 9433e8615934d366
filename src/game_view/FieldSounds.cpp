#include "game_view/FieldSounds.h"

#include <cmath>
#include <map>

#include "screen/audio/AudioEngine.h"

namespace game {

namespace {
std::string member(const std::string& format, int64_t n) {
    std::string out = format;
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(n));
    return out;
}
}  // namespace

std::string FieldSounds::getCardSound(int64_t streak) {
    return member(GET_CARD_SFX_FORMAT, streak < 1 ? 1 : streak < 15 ? streak : 15);
}

std::string FieldSounds::fallingSound(double u) {
    if (!(u >= 0)) u = 0;
    if (u >= 1) u = 0.999999;
    return member(CARD_FALLING, int64_t(std::floor(u * 2 + 0.5)) + 1);
}

const std::vector<std::string>& FieldSounds::all() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v = {CARDS_LAYOUT, DECK_LAYOUT_START, DECK_LAYOUT_LOOP, DECK_LAYOUT_STOP,
                                      SPECIAL_CARD_OPENING, SPECIAL_CARD_THUNDER_BOLT, SPECIAL_CARD_KEY_ACTIVATE,
                                      SPECIAL_CARD_KEY_APPEAR, SPECIAL_CARD_CROC, CARD_SHAKE_SFX, CARD_TURN_SFX, UNDO_SFX,
                                      BONUS_CARD_FOUND_SFX, BONUS_CARD_GOLDEN_MASK, BONUS_CARD_FLOWER_VORTEX, BOMB_REMOVE,
                                      SEALED_CARD_REMOVE, BOOSTER_USED_SFX, BONUS_CARD_HURRICANE, BONUS_CARD_BLACK_STORM,
                                      BONUS_CARD_RED_STORM, BONUS_CARD_HURRICANE_LOOP};
        for (int i = 1; i <= 3; ++i) v.push_back(member(CARD_FALLING, i));
        for (int i = 1; i <= 15; ++i) v.push_back(member(GET_CARD_SFX_FORMAT, i));
        return v;
    }();
    return names;
}

struct AudioEngineFieldSounds::Impl {
    std::map<int, AudioEngine::Channel> loops;
    int next = 0;
};

AudioEngineFieldSounds::AudioEngineFieldSounds(AudioEngine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}
AudioEngineFieldSounds::~AudioEngineFieldSounds() = default;

IFieldSounds::Channel AudioEngineFieldSounds::play(const std::string& name, std::function<void()> onEnd) {
    AudioEngine::Channel channel = engine_.playSFXFromPool(name, std::move(onEnd));
    if (!channel) return 0;
    // Plain effects are not kept: their number only tells that something played.
    return ++impl_->next;
}

IFieldSounds::Channel AudioEngineFieldSounds::startLoop(const std::string& name) {
    AudioEngine::Channel channel = engine_.startPausableChannel(name, 0, true);
    if (!channel) return 0;
    const int id = ++impl_->next;
    impl_->loops[id] = channel;
    return id;
}

void AudioEngineFieldSounds::stopLoop(Channel channel, bool fadeOut) {
    auto it = impl_->loops.find(channel);
    if (it == impl_->loops.end()) return;
    engine_.stopPausableChannel(it->second, fadeOut);
    impl_->loops.erase(it);
}

}  // namespace game
