/*
 * Keeps one looping music channel, short effects and pausable effect channels, with sounds taken
 * from a pool by name. A name the pool lacks goes to the fetcher, if one is set, for music and
 * short effects; pausable channels use the pool alone. Music passes through playBG, stopBG and
 * startBG, so a new piece starts after the old one has faded out or stopped. Fetch answers and
 * channel callbacks hold a weak pointer to alive_ and return early once the engine is gone.
 */
#include "screen/audio/AudioEngine.h"

#include <algorithm>

#include "core/logger/Log.h"
#include "core/notifications/NotificationCenter.h"
#include "core/save/ClientValuesStorage.h"

namespace game {
namespace {
// Neither value is 0, which setSavedStates uses for "nothing stored".
constexpr int ON = 2;
constexpr int OFF = 1;
}  // namespace

AudioEngine::AudioEngine(tween::TweenManager& tweens) : tweens_(tweens) {}

// Channels are shared with callers and may outlive the engine, so their end callbacks, which
// capture this, are cleared here along with the fades.
AudioEngine::~AudioEngine() {
    *alive_ = false;
    bgFade_.kill();
    for (auto& r : pausable_) r->fade.kill();
    for (auto& ch : sfxChannels_) ch->setOnComplete(nullptr);
    for (auto& r : pausable_)
        if (r->channel) r->channel->setOnComplete(nullptr);
}

void AudioEngine::loadSounds(const std::vector<std::string>& names, ISoundFabric& fabric) {
    // A name the resources lack stays out of the pool, so a later call may find it.
    for (const auto& name : names) {
        // A name already pooled keeps its sound, so loading the same name twice does not replace
        // what may be playing.
        if (pool_.count(name)) continue;
        if (auto sound = fabric.createSound(name)) pool_[name] = std::move(sound);
    }
}

std::shared_ptr<runtime::Sound> AudioEngine::getSound(const std::string& soundName) const {
    // Uses find rather than pool_[soundName], which would insert a null entry that loadSounds
    // would then take for a loaded sound.
    auto it = pool_.find(soundName);
    return it == pool_.end() ? nullptr : it->second;
}

void AudioEngine::setSavedStates() {
    // Answers 0 for a missing or non-numeric value, and 0 means on. So a first run has both
    // switches on, a stored 1 gives off and a stored 2 gives on. The setters also save, so after
    // the first run the default is in storage.
    auto stateOf = [](const char* key) {
        const auto v = ClientValuesStorage::getValue(key);
        return v && v->is_number() ? v->get<int>() : 0;
    };
    const int sfx = stateOf(SFX_STATE_KEY);
    setSFXEnabled(sfx != 0 ? sfx == ON : true);
    const int bg = stateOf(BG_STATE_KEY);
    setBGEnabled(bg != 0 ? bg == ON : true);
}

void AudioEngine::saveState(const char* key, bool on) {
    const int value = on ? ON : OFF;
    const auto stored = ClientValuesStorage::getValue(key);
    // Writes only when the stored value differs, so applying the saved states again does not touch
    // storage.
    if (!stored || *stored != runtime::Json(value)) ClientValuesStorage::setValue(key, value);
}

// --- music ---------------------------------------------------------------

void AudioEngine::cancelBGFade() { bgFade_.kill(); }

// The callback runs once the music is gone: at once when nothing plays or there is no fade,
// otherwise at the end of the fade. A later stopBG kills a fade still running, and the callback of
// that fade is then dropped.
void AudioEngine::stopBG(bool withFadeOut, Callback callback) {
    if (!bgChannel_) {
        if (callback) callback();
        return;
    }
    cancelBGFade();
    if (withFadeOut && bgChannel_->volume() > 0) {
        // The fade holds its own reference, so it keeps working on this channel even if bgChannel_
        // comes to point elsewhere; the check at the end clears the member only if it is still the
        // same channel.
        Channel channel = bgChannel_;
        bgFade_ = tweens_.to(static_cast<tween::TargetKey>(this), BG_FADE_SECONDS)
                      .fromTo(
                          "bgVolume", [channel](double v) { channel->setVolume(v); }, BG_VOL, 0)
                      .ease(tween::Ease::quartOut())
                      .tieTo(alive_)
                      .onComplete([this, channel, callback] {
                          channel->stop();
                          if (bgChannel_ == channel) bgChannel_.reset();
                          if (callback) callback();
                      });
        return;
    }
    bgChannel_->stop();
    bgChannel_.reset();
    if (callback) callback();
}

void AudioEngine::startBG(const std::shared_ptr<runtime::Sound>& sound, bool withFadeIn) {
    // Remembered even while the music is off, so that setBGEnabled(true) or continueBg has a piece
    // to start.
    currentMusic_ = sound;
    if (!bgEnabled_ || !sound) return;
    // With a fade-in the channel starts at volume 0, so nothing is heard at full level before the
    // first step of the tween.
    bgChannel_ = sound->play(0, runtime::Sound::LOOP_FOREVER, withFadeIn ? 0 : BG_VOL);
    if (!bgChannel_ || !withFadeIn) return;
    Channel channel = bgChannel_;
    bgFade_ = tweens_.to(static_cast<tween::TargetKey>(this), BG_FADE_SECONDS)
                  .fromTo(
                      "bgVolume", [channel](double v) { channel->setVolume(v); }, 0, BG_VOL)
                  .ease(tween::Ease::quartIn())
                  .tieTo(alive_);
}

void AudioEngine::playBG(std::shared_ptr<runtime::Sound> sound, bool withFadeIn) {
    if (playWatcher_ && sound) playWatcher_(sound->name());
    wantedMusic_.clear();  // music chosen now: one still being fetched no longer starts
    if (withFadeIn) {
        // The new piece waits for the fade-out: 0.7 s down, then 0.7 s up. With no music playing,
        // stopBG calls back at once and only the fade-in remains.
        stopBG(true, [this, sound] { startBG(sound, true); });
    } else {
        stopBG(false);
        startBG(sound, false);
    }
}

void AudioEngine::playBGFromPool(const std::string& soundName, bool withFadeIn) {
    auto sound = getSound(soundName);
    if (!sound && fetcher_) {
        // Set before the check for a running fetch, so the latest request wins. If A is asked for
        // and then B, A's arrival only fills the pool, and B's arrival starts the music.
        wantedMusic_ = soundName;
        // The name goes in before the fetcher is called, so an answer given during that call still
        // finds it to erase. A failed fetch erases it too, and a later play can try again.
        if (!fetching_.insert(soundName).second) return;
        std::weak_ptr<bool> alive = alive_;
        fetcher_(soundName, [this, alive, soundName, withFadeIn](std::shared_ptr<runtime::Sound> fetched) {
            if (alive.expired()) return;
            fetching_.erase(soundName);
            if (!fetched) return;
            pool_[soundName] = fetched;
            if (wantedMusic_ == soundName) playBG(std::move(fetched), withFadeIn);
        });
        return;
    }
    if (!sound) {
        Log::w(this, "no such sound" + soundName);
        return;
    }
    playBG(std::move(sound), withFadeIn);
}

void AudioEngine::continueBg(bool wideFadeIn) {
    if (currentMusic_) playBG(currentMusic_, wideFadeIn);
}

void AudioEngine::pauseBgForSfx(const std::string& sfxName) {
    // currentMusic_ survives the stop, which is what lets continueBg bring the piece back. If the
    // effect cannot sound, its callback comes at once, and the fade-out just begun is replaced by
    // one that ends in the restart.
    stopBG(true);
    playSFXFromPool(sfxName, [this] { continueBg(true); });
}

void AudioEngine::setBGEnabled(bool value, bool asSetting) {
    // Must be set before playBG, because startBG reads it to decide whether to open a channel.
    bgEnabled_ = value;
    if (asSetting) saveState(BG_STATE_KEY, value);
    if (!value)
        stopBG(true);
    else if (currentMusic_)
        playBG(currentMusic_, true);
    NotificationCenter::post(AudioNotifications::BG_STATE_UPDATE, value);
}

// --- effects -------------------------------------------------------------

AudioEngine::Channel AudioEngine::playSFXFromPool(const std::string& soundName, Callback callback, bool stopOther) {
    // Each early return without a channel still runs the callback, so a caller waiting for the
    // effect to end, such as pauseBgForSfx, is not left hanging.
    auto sound = getSound(soundName);
    if (playWatcher_ && (sound || fetcher_)) playWatcher_(soundName);
    if (!sound && fetcher_) {
        // Fetched now for the plays to come: an effect that sounds late would sound wrong.
        if (fetching_.insert(soundName).second) {
            std::weak_ptr<bool> alive = alive_;
            fetcher_(soundName, [this, alive, soundName](std::shared_ptr<runtime::Sound> fetched) {
                if (alive.expired()) return;
                fetching_.erase(soundName);
                if (fetched) pool_[soundName] = std::move(fetched);
            });
        }
        if (callback) callback();
        return nullptr;
    }
    if (!sound) {
        Log::w(this, "no such sfx " + soundName);
        if (callback) callback();
        return nullptr;
    }
    if (!sfxEnabled_) {
        if (callback) callback();
        return nullptr;
    }
    // Reached only when the sound exists and effects are on, so a request that fails before this
    // leaves the other effects playing.
    if (stopOther) stopSFX();
    Channel channel = sound->play(SFX_OFFSET_MS, 0, SFX_VOL);
    if (!channel) {
        if (callback) callback();
        return nullptr;
    }
    sfxChannels_.push_back(channel);
    // The callback captures a raw pointer, used only for comparison; a shared one would make the
    // channel own itself through its own callback.
    runtime::SoundChannel* raw = channel.get();
    std::weak_ptr<bool> alive = alive_;
    channel->setOnComplete([this, alive, raw, callback] {
        if (alive.expired()) return;
        auto it = std::find_if(sfxChannels_.begin(), sfxChannels_.end(), [raw](const Channel& c) { return c.get() == raw; });
        if (it != sfxChannels_.end()) {
            (*it)->stop();
            sfxChannels_.erase(it);
        }
        if (callback) callback();
    });
    return channel;
}

void AudioEngine::stopSFX() {
    std::vector<Channel> channels;
    // The list is emptied first, so the loop walks a vector that nothing else can change. Effects
    // cut here do not run their callbacks.
    channels.swap(sfxChannels_);
    for (auto& ch : channels) {
        ch->setOnComplete(nullptr);
        ch->stop();
    }
}

void AudioEngine::setSFXEnabled(bool value) {
    sfxEnabled_ = value;
    if (!value) stopSFX();
    saveState(SFX_STATE_KEY, value);
    NotificationCenter::post(AudioNotifications::SFX_STATE_UPDATE, value);
    // Pausable channels are muted rather than stopped, so they run on and can be heard again when
    // the switch goes back on; short effects cut above do not return.
    for (auto& r : pausable_)
        if (r->channel) r->channel->setVolume(value ? 1 : 0);
}

// --- pausable channels ---------------------------------------------------

void AudioEngine::watchPausable(const std::shared_ptr<AudioData>& record) {
    // The record owns the channel and the channel owns this callback, so a shared pointer to the
    // record here would be a cycle that never frees.
    std::weak_ptr<AudioData> weak = record;
    std::weak_ptr<bool> alive = alive_;
    record->channel->setOnComplete([this, alive, weak] {
        if (alive.expired()) return;
        if (auto r = weak.lock()) stopPausableNow(r);
    });
}

AudioEngine::Channel AudioEngine::startPausableChannel(const std::string& soundName, double volume, bool loop) {
    auto sound = getSound(soundName);
    if (!sound) {
        Log::w(this, "no such sfx " + soundName);
        return nullptr;
    }
    if (playWatcher_) playWatcher_(soundName);
    // Volume 0 stands for the default of 1: with effects on, 0 gives 1 and 0.4 gives 0.4. With
    // effects off the channel still starts, silent.
    const double v = !sfxEnabled_ ? 0 : (volume == 0 ? 1 : volume);
    Channel channel = sound->play(SFX_OFFSET_MS, loop ? runtime::Sound::LOOP_FOREVER : 0, v);
    if (!channel) return nullptr;
    auto record = std::make_shared<AudioData>();
    record->sound = sound;
    record->channel = channel;
    // The handle stays the channel given to the caller, while resuming puts a new one in
    // record->channel; findPausable accepts either.
    record->handle = channel;
    record->loop = loop;
    pausable_.push_back(record);
    watchPausable(record);
    return channel;
}

std::shared_ptr<AudioData> AudioEngine::findPausable(const Channel& channel) const {
    if (!channel) return nullptr;
    for (const auto& r : pausable_)
        if (r->handle == channel || r->channel == channel) return r;
    return nullptr;
}

// Pass a pointer of your own, not an element of pausable_: std::remove moves elements while still
// comparing them with record.
void AudioEngine::stopPausableNow(const std::shared_ptr<AudioData>& record) {
    record->fade.kill();
    if (record->channel) {
        record->channel->setOnComplete(nullptr);
        record->channel->stop();
    }
    record->destroy();
    pausable_.erase(std::remove(pausable_.begin(), pausable_.end(), record), pausable_.end());
}

void AudioEngine::stopPausableChannel(const Channel& channel, bool fadeOut) {
    auto record = findPausable(channel);
    if (!record) return;
    if (!fadeOut) {
        stopPausableNow(record);
        return;
    }
    // A second fade request leaves the running fade alone, while a request without fade stops the
    // channel at once.
    if (record->fade.isAlive()) return;
    const double start = record->channel ? record->channel->volume() : 0;
    std::weak_ptr<AudioData> weak = record;
    record->fade = tweens_.to(static_cast<tween::TargetKey>(record.get()), CHANNEL_FADE_SECONDS)
                       .fromTo(
                           "volume",
                           [weak](double v) {
                               if (auto r = weak.lock(); r && r->channel) r->channel->setVolume(v);
                           },
                           start, 0)
                       .ease(tween::Ease::quadOut())
                       .tieTo(alive_)
                       .onComplete([this, weak] {
                           if (auto r = weak.lock()) stopPausableNow(r);
                       });
}

void AudioEngine::pausePausableChannels() {
    for (auto& r : pausable_) {
        if (!r->isInited() || r->paused) continue;
        // The position is read while the channel still plays, and the callback is cleared before
        // the stop so that the record stays in the list for resuming.
        r->pausePosition = r->channel->positionMs();
        r->channel->setOnComplete(nullptr);
        r->channel->stop();
        r->paused = true;
    }
}

void AudioEngine::resumePausableChannels() {
    for (auto& r : pausable_) {
        if (!r->paused || !r->sound) continue;
        r->paused = false;
        Channel channel = r->sound->play(r->pausePosition + SFX_OFFSET_MS, r->loop ? runtime::Sound::LOOP_FOREVER : 0,
                                         sfxEnabled_ ? 1 : 0);
        if (!channel) continue;  // no channel free: it stays silent until stopped
        r->channel = channel;
        // The new channel has no end callback yet; without this a finished sound would stay in
        // pausable_.
        watchPausable(r);
    }
}

uint32_t AudioEngine::pausableChannelPosition(const Channel& channel) const {
    auto record = findPausable(channel);
    if (!record || !record->channel) return 0;
    // Negative positions become 0, since casting -1 to uint32_t would give 4294967295.
    return static_cast<uint32_t>(std::max<int64_t>(0, record->channel->positionMs()));
}

}  // namespace game
