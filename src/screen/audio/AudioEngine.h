#pragma once

#include "core/notifications/AppNotifications.h"
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "screen/audio/AudioData.h"
#include "screen/audio/ISoundFabric.h"
#include "runtime/Audio.h"
#include "tween/TweenManager.h"

namespace game {

// All the game's sound: one looping music with fades, short effects, and
// pausable effect channels, over a pool of sounds by name. The two switches,
// music and effects, are saved as client values (2 on, 1 off) and announced
// as "bgStateUpdated" / "sfxStateUpdated" with the new flag as data. Both are
// off until `setSavedStates`, so nothing sounds while loading.
class AudioEngine {
public:
    static constexpr const char* SFX_STATE_KEY = "sfxState";
    static constexpr const char* BG_STATE_KEY = "bgState";
    static constexpr double BG_VOL = 0.5;
    static constexpr double SFX_VOL = 1;
    // Effects start this far into their sound.
    static constexpr int64_t SFX_OFFSET_MS = 50;
    static constexpr double BG_FADE_SECONDS = 0.7;
    static constexpr double CHANNEL_FADE_SECONDS = 0.8;

    using Callback = std::function<void()>;
    using Channel = std::shared_ptr<runtime::SoundChannel>;

    // Fades run on `tweens`, which must outlive the engine.
    explicit AudioEngine(tween::TweenManager& tweens);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    void loadSounds(const std::vector<std::string>& names, ISoundFabric& fabric);
    // Loads a sound the pool lacks when it is first played and answers it to
    // `ready` (nullptr: it stays silent); music that is still the one asked
    // for starts once it is in, an effect sounds from its next play on. None
    // (the default): a missing sound is silent.
    using SoundReady = std::function<void(std::shared_ptr<runtime::Sound>)>;
    using SoundFetcher = std::function<void(const std::string& name, SoundReady ready)>;
    void setSoundFetcher(SoundFetcher fetcher) { fetcher_ = std::move(fetcher); }
    std::shared_ptr<runtime::Sound> getSound(const std::string& soundName) const;
    void setSavedStates();

    void playBGFromPool(const std::string& soundName, bool withFadeIn = false);
    void playBG(std::shared_ptr<runtime::Sound> sound, bool withFadeIn = false);
    void stopBG(bool withFadeOut = false, Callback callback = {});
    void continueBg(bool wideFadeIn = false);
    void pauseBgForSfx(const std::string& sfxName);
    bool isBGEnabled() const noexcept { return bgEnabled_; }
    // Switches the music on or off; with `asSetting` false the player's saved
    // setting is left as it is (a mute for a while, such as during an ad, that
    // must not outlast a run ended before it is undone).
    void setBGEnabled(bool value, bool asSetting = true);

    Channel playSFXFromPool(const std::string& soundName, Callback callback = {}, bool stopOther = false);
    void stopSFX();
    bool isSFXEnabled() const noexcept { return sfxEnabled_; }
    void setSFXEnabled(bool value);

    Channel startPausableChannel(const std::string& soundName, double volume = 0, bool loop = false);
    void stopPausableChannel(const Channel& channel, bool fadeOut = false);
    void pausePausableChannels();
    void resumePausableChannels();
    uint32_t pausableChannelPosition(const Channel& channel) const;

    // The application went to the background and came back (phones): the
    // music fades out, and later restarts with a fade-in.
    void onDeactivate() { stopBG(true); }
    void onActivate() { continueBg(true); }

    // For views and tests: what is playing now.
    const Channel& musicChannel() const noexcept { return bgChannel_; }
    const std::shared_ptr<runtime::Sound>& currentMusic() const noexcept { return currentMusic_; }
    std::size_t effectCount() const noexcept { return sfxChannels_.size(); }
    std::size_t pausableCount() const noexcept { return pausable_.size(); }

    // Told the name of every sound the game starts (an effect, a channel, a
    // music), as it asks for it: whether the player's switches let it be heard
    // or not, so a watcher learns what a press answered with. One watcher;
    // nullptr removes it.
    using PlayWatcher = std::function<void(const std::string& soundName)>;
    void setPlayWatcher(PlayWatcher watcher) { playWatcher_ = std::move(watcher); }

private:
    void startBG(const std::shared_ptr<runtime::Sound>& sound, bool withFadeIn);
    void cancelBGFade();
    void saveState(const char* key, bool on);
    void watchPausable(const std::shared_ptr<AudioData>& record);
    std::shared_ptr<AudioData> findPausable(const Channel& channel) const;
    void stopPausableNow(const std::shared_ptr<AudioData>& record);

    tween::TweenManager& tweens_;
    std::map<std::string, std::shared_ptr<runtime::Sound>> pool_;
    std::shared_ptr<runtime::Sound> currentMusic_;
    SoundFetcher fetcher_;
    PlayWatcher playWatcher_;
    std::set<std::string> fetching_;
    std::string wantedMusic_;  // the music last asked for by name
    Channel bgChannel_;
    tween::Tween bgFade_;
    std::vector<Channel> sfxChannels_;
    std::vector<std::shared_ptr<AudioData>> pausable_;
    bool bgEnabled_ = false;
    bool sfxEnabled_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
