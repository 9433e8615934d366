#include "runtime/Audio.h"

// The desktop plays through SDL's mixer; the browser build through Web Audio
// (AudioWeb.cpp). Either falls back to the silent output, which keeps positions
// and completions by the clock.
#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <dlfcn.h>
#include <SDL_mixer.h>
#endif

#include <algorithm>
#include <limits>
#include <cstring>

#include "runtime/Diagnostics.h"
#include "runtime/Files.h"
#include "runtime/FrameLoop.h"
#include "runtime/MixLimiter.h"
#include "runtime/SoundTimeline.h"
#include "runtime/Vorbis.h"

namespace runtime {

namespace {
constexpr int64_t DEFAULT_LENGTH_MS = 1000;

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// --- silent output -------------------------------------------------------

class SilentChannel final : public SoundChannel {
public:
    SilentChannel(const Clock& clock, SoundTimeline t) : clock_(clock), t_(t) {}
    int64_t positionMs() const override { return playing_ ? t_.position(clock_.monotonicMs()) : stoppedAt_; }
    void stop() override {
        if (!playing_) return;
        stoppedAt_ = positionMs();
        playing_ = false;
    }
    bool ended() const { return t_.ended(clock_.monotonicMs()); }
    void finish() {
        stoppedAt_ = t_.lengthMs;
        playing_ = false;
    }

private:
    const Clock& clock_;
    SoundTimeline t_;
    int64_t stoppedAt_ = 0;
};

class SilentOutput;

class SilentSound final : public Sound {
public:
    SilentSound(SilentOutput& out, std::weak_ptr<bool> alive, std::string name, int64_t length, bool music)
        : Sound(std::move(name), length), music_(music), out_(out), outAlive_(std::move(alive)) {}
    std::shared_ptr<SoundChannel> play(int64_t startMs, int loops, double volume) override;
    const bool music_;

private:
    SilentOutput& out_;
    std::weak_ptr<bool> outAlive_;  // a sound kept past its output plays nothing
};

class SilentOutput final : public AudioOutput {
public:
    explicit SilentOutput(const Clock& clock) : AudioOutput(clock) {}
    bool isSilent() const override { return true; }
    std::shared_ptr<Sound> createSound(const std::string& name, const Bytes& data) override {
        return make(name, data, false);
    }
    // Music keeps the mixer's rule of one at a time, so a silent run behaves the same.
    std::shared_ptr<Sound> createMusic(const std::string& name, const Bytes& data) override {
        return make(name, data, true);
    }
    std::shared_ptr<SoundChannel> start(const SilentSound& s, int64_t startMs, int loops, double volume) {
        if (s.music_) {
            if (auto previous = music_.lock()) previous->stop();
        }
        if (playing_.size() >= CHANNELS) return nullptr;
        SoundTimeline t{clock_.monotonicMs(), std::max<int64_t>(0, startMs), s.lengthMs(), std::max(0, loops)};
        auto ch = std::make_shared<SilentChannel>(clock_, t);
        ch->setVolume(volume);
        track(ch);
        if (s.music_) music_ = ch;
        return ch;
    }

protected:
    bool hasEnded(SoundChannel& c) override {
        auto& ch = static_cast<SilentChannel&>(c);
        if (!ch.ended()) return false;
        ch.finish();
        return true;
    }

private:
    std::shared_ptr<Sound> make(const std::string& name, const Bytes& data, bool music) {
        const int64_t length = soundLengthMs(data);
        return std::make_shared<SilentSound>(*this, alive_, name, length >= 0 ? length : DEFAULT_LENGTH_MS, music);
    }
    std::weak_ptr<SilentChannel> music_;
};

std::shared_ptr<SoundChannel> SilentSound::play(int64_t startMs, int loops, double volume) {
    if (outAlive_.expired()) return nullptr;
    return out_.start(*this, startMs, loops, volume);
}

#ifndef __EMSCRIPTEN__
// --- mixer output --------------------------------------------------------

class MixerOutput;

// The mixer's volume (0 to MIX_MAX_VOLUME) for a channel's 0 to 1: every
// channel, music too, goes into the sum with the limiter's headroom.
int mixVolume(double v) {
    return static_cast<int>(std::clamp(v, 0.0, 1.0) * MixLimiter::HEADROOM * MIX_MAX_VOLUME + 0.5);
}

// A sound whose samples are decoded on its first play: start-up only reads the
// file and its header, and a sound that never plays costs no decoding at all.
class MixerSound final : public Sound, public std::enable_shared_from_this<MixerSound> {
public:
    MixerSound(MixerOutput& out, std::weak_ptr<bool> alive, std::string name, Bytes data, int64_t length,
               int frameBytes, int bytesPerMs)
        : Sound(std::move(name), length), out_(out), outAlive_(std::move(alive)), data_(std::move(data)),
          frameBytes_(frameBytes), bytesPerMs_(bytesPerMs) {}
    MixerSound(MixerOutput& out, std::weak_ptr<bool> alive, std::string name, Mix_Chunk* chunk, int64_t length,
               int frameBytes, int bytesPerMs)
        : Sound(std::move(name), length), out_(out), outAlive_(std::move(alive)), chunk_(chunk),
          frameBytes_(frameBytes), bytesPerMs_(bytesPerMs) {}
    ~MixerSound() override {
        if (chunk_) Mix_FreeChunk(chunk_);
    }
    std::shared_ptr<SoundChannel> play(int64_t startMs, int loops, double volume) override;

    // The decoded samples, decoding them now if this is the first play; null when
    // they do not decode (said once in the log).
    Mix_Chunk* chunk() {
        if (chunk_ || failed_) return chunk_;
        std::string why;
        if (isOgg(data_)) {
            // Vorbis goes through the same decoder as in the browser; the
            // mixer then converts its samples as it does a WAV file's.
            if (auto pcm = decodeVorbis(data_, &why)) data_ = wavOfPcm(*pcm);
            else Bytes().swap(data_);
        }
        SDL_RWops* rw = data_.empty() || data_.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
                            ? nullptr
                            : SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
        chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk_) {
            failed_ = true;
            reportWarning("AudioOutput", "sound " + name() + " does not decode: " + (why.empty() ? Mix_GetError() : why));
        }
        Bytes().swap(data_);
        return chunk_;
    }

    MixerOutput& out_;
    std::weak_ptr<bool> outAlive_;
    Bytes data_;
    Mix_Chunk* chunk_ = nullptr;
    bool failed_ = false;
    int frameBytes_;
    int bytesPerMs_;
};

class MixerChannel final : public SoundChannel {
public:
    MixerChannel(const Clock& clock, SoundTimeline t, std::shared_ptr<MixerSound> sound, Mix_Chunk* view, int channel)
        : clock_(clock), t_(t), sound_(std::move(sound)), view_(view), channel_(channel) {}
    ~MixerChannel() override { release(); }
    int64_t positionMs() const override { return playing_ ? t_.position(clock_.monotonicMs()) : stoppedAt_; }
    void setVolume(double v) override {
        SoundChannel::setVolume(v);
        if (playing_) Mix_Volume(channel_, mixVolume(volume_));
    }
    void stop() override {
        if (!playing_) return;
        stoppedAt_ = positionMs();
        playing_ = false;
        release();
    }
    bool ended() const { return Mix_Playing(channel_) == 0 || Mix_GetChunk(channel_) != view_; }
    void finish() {
        stoppedAt_ = t_.lengthMs;
        playing_ = false;
        release();
    }

private:
    void release() {
        if (!view_) return;
        if (Mix_GetChunk(channel_) == view_) Mix_HaltChannel(channel_);
        Mix_FreeChunk(view_);  // a view: frees the header, not the samples
        view_ = nullptr;
    }
    const Clock& clock_;
    SoundTimeline t_;
    std::shared_ptr<MixerSound> sound_;
    Mix_Chunk* view_;
    int channel_;
    int64_t stoppedAt_ = 0;
};

// Music: the file's bytes stay in memory and the mixer decodes them while it
// plays, so a theme of several minutes never sits decoded whole.
class MixerMusic final : public Sound, public std::enable_shared_from_this<MixerMusic> {
public:
    MixerMusic(MixerOutput& out, std::weak_ptr<bool> alive, std::string name, Bytes data)
        : Sound(std::move(name), 0), out_(out), outAlive_(std::move(alive)), data_(std::move(data)) {}
    ~MixerMusic() override {
        if (music_) Mix_FreeMusic(music_);  // halts it first if it is playing
    }
    // Opens the stream over the kept bytes (this reads the header only); false,
    // said in the log, when the mixer cannot read it.
    bool load() {
        if (data_.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
            reportWarning("AudioOutput", "music " + name() + " is too large to play");
            return false;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
        music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!music_) {
            reportWarning("AudioOutput", "music " + name() + " does not decode: " + Mix_GetError());
            return false;
        }
        lengthMs_ = soundLengthMs(data_);
        if (lengthMs_ <= 0) {
            const double seconds = Mix_MusicDuration(music_);
            lengthMs_ = seconds > 0 ? static_cast<int64_t>(seconds * 1000) : DEFAULT_LENGTH_MS;
        }
        return true;
    }
    std::shared_ptr<SoundChannel> play(int64_t startMs, int loops, double volume) override;

    MixerOutput& out_;
    std::weak_ptr<bool> outAlive_;
    Bytes data_;  // read by the stream while it plays
    Mix_Music* music_ = nullptr;
};

// The one playing of music. Its position runs by the clock like the others';
// `current_` says the mixer's music is still this one.
class MixerMusicChannel final : public SoundChannel {
public:
    MixerMusicChannel(const Clock& clock, SoundTimeline t, std::shared_ptr<MixerMusic> music)
        : clock_(clock), t_(t), music_(std::move(music)) {}
    ~MixerMusicChannel() override { release(); }
    int64_t positionMs() const override { return playing_ ? t_.position(clock_.monotonicMs()) : stoppedAt_; }
    void setVolume(double v) override {
        SoundChannel::setVolume(v);
        if (playing_ && current_) Mix_VolumeMusic(mixVolume(volume_));
    }
    void stop() override {
        if (!playing_) return;
        stoppedAt_ = positionMs();
        playing_ = false;
        release();
    }
    bool ended() const { return !current_ || Mix_PlayingMusic() == 0; }
    void finish() {
        stoppedAt_ = t_.lengthMs;
        playing_ = false;
        release();
    }

private:
    void release() {
        if (!current_) return;
        current_ = false;
        Mix_HaltMusic();
    }
    const Clock& clock_;
    SoundTimeline t_;
    std::shared_ptr<MixerMusic> music_;
    bool current_ = true;
    int64_t stoppedAt_ = 0;
};

// The ALSA library prints its own errors straight to stderr, eight lines of them on
// a machine with no sound card, before the mixer reports the same failure once.
// The mixer loads that library at run time; giving the same library a silent error
// handler first leaves our own one-line report as the only word of it.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietSoundLibraryErrors() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&silentAlsaError);
        // Kept loaded: the handler lives in this copy of the library, the one the mixer gets.
        return true;
    }();
    (void)done;
}

class MixerOutput final : public AudioOutput {
public:
    explicit MixerOutput(const Clock& clock) : AudioOutput(clock) {}
    ~MixerOutput() override {
        playing_.clear();
        *alive_ = false;
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool open() {
        quietSoundLibraryErrors();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("audio", SDL_GetError());
        // The game's sounds are 22,050 Hz mono: the mixer runs at that rate, so
        // decoding a sound is a copy, never a resampling.
        if (Mix_OpenAudio(CONTENT_RATE, AUDIO_S16SYS, 1, 512) != 0) {
            fail("mixer", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(CHANNELS);
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        frameBytes_ = channels * (SDL_AUDIO_BITSIZE(format) / 8);
        bytesPerMs_ = std::max(1, freq * frameBytes_ / 1000);
        // The sum of the channels passes the limiter before it is heard (the
        // mixer was opened for signed 16-bit samples, which it keeps).
        limiter_ = std::make_unique<MixLimiter>(freq * std::max(1, channels));
        Mix_SetPostMix(
            [](void* limiter, Uint8* stream, int bytes) {
                static_cast<MixLimiter*>(limiter)->process(reinterpret_cast<int16_t*>(stream),
                                                           static_cast<std::size_t>(bytes) / sizeof(int16_t));
            },
            limiter_.get());
        return true;
    }
    bool isSilent() const override { return false; }
    std::shared_ptr<Sound> createSound(const std::string& name, const Bytes& data) override {
        // A WAV or Vorbis file's headers give its length: keep the bytes and
        // decode on the first play. Anything else is decoded now, so a bad file
        // fails here.
        const int64_t headerLength = soundLengthMs(data);
        if (headerLength >= 0 && data.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()))
            return std::make_shared<MixerSound>(*this, alive_, name, data, headerLength, frameBytes_, bytesPerMs_);
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(std::min<std::size_t>(
                                                           data.size(), std::numeric_limits<int>::max())));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            reportWarning("AudioOutput", "sound " + name + " does not decode: " + Mix_GetError());
            return nullptr;
        }
        const int64_t length = static_cast<int64_t>(chunk->alen) / bytesPerMs_;
        return std::make_shared<MixerSound>(*this, alive_, name, chunk, length, frameBytes_, bytesPerMs_);
    }
    std::shared_ptr<Sound> createMusic(const std::string& name, const Bytes& data) override {
        auto music = std::make_shared<MixerMusic>(*this, alive_, name, data);
        if (!music->load()) return nullptr;
        return music;
    }
    std::shared_ptr<SoundChannel> startMusic(const std::shared_ptr<MixerMusic>& m, int64_t startMs, int loops,
                                             double volume) {
        // The mixer plays one music: the one playing stops first, so halting it
        // can never cut the new one.
        if (auto previous = music_.lock()) previous->stop();
        startMs = std::clamp<int64_t>(startMs, 0, m->lengthMs());
        // The mixer counts plays (0 and 1 both play once); a sound counts repetitions.
        const int plays = loops >= Sound::LOOP_FOREVER ? -1 : std::max(0, loops) + 1;
        const double volume01 = std::clamp(volume, 0.0, 1.0);
        Mix_VolumeMusic(mixVolume(volume01));  // before the first samples mix
        const int started = startMs > 0 ? Mix_FadeInMusicPos(m->music_, plays, 0, startMs / 1000.0)
                                        : Mix_PlayMusic(m->music_, plays);
        if (started != 0) {
            reportWarning("AudioOutput", "music " + m->name() + " does not play: " + Mix_GetError());
            return nullptr;
        }
        SoundTimeline t{clock_.monotonicMs(), startMs, m->lengthMs(), std::max(0, loops)};
        auto channel = std::make_shared<MixerMusicChannel>(clock_, t, m);
        channel->setVolume(volume01);
        track(channel);
        music_ = channel;
        return channel;
    }
    std::shared_ptr<SoundChannel> start(const std::shared_ptr<MixerSound>& s, int64_t startMs, int loops,
                                        double volume) {
        Mix_Chunk* samples = s->chunk();
        if (!samples) return nullptr;
        startMs = std::clamp<int64_t>(startMs, 0, s->lengthMs());
        Uint32 offset = static_cast<Uint32>(startMs * s->bytesPerMs_);
        offset -= offset % static_cast<Uint32>(s->frameBytes_);
        offset = std::min(offset, samples->alen);
        Mix_Chunk* view = Mix_QuickLoad_RAW(samples->abuf + offset, samples->alen - offset);
        if (!view) return nullptr;
        const int mixLoops = loops >= Sound::LOOP_FOREVER ? -1 : std::max(0, loops);
        // A free channel gets its volume before it plays, so its first samples
        // never mix at the volume of the channel's last sound.
        int ch = -1;
        for (int i = 0; i < CHANNELS && ch < 0; ++i)
            if (Mix_Playing(i) == 0) ch = i;
        if (ch >= 0) {
            Mix_Volume(ch, mixVolume(volume));
            ch = Mix_PlayChannel(ch, view, mixLoops);
        }
        if (ch < 0) {
            Mix_FreeChunk(view);
            return nullptr;
        }
        SoundTimeline t{clock_.monotonicMs(), startMs, s->lengthMs(), std::max(0, loops)};
        auto channel = std::make_shared<MixerChannel>(clock_, t, s, view, ch);
        channel->setVolume(volume);
        track(channel);
        return channel;
    }

protected:
    bool hasEnded(SoundChannel& c) override {
        if (auto* music = dynamic_cast<MixerMusicChannel*>(&c)) {
            if (!music->ended()) return false;
            music->finish();
            return true;
        }
        auto& ch = static_cast<MixerChannel&>(c);
        if (!ch.ended()) return false;
        ch.finish();
        return true;
    }

private:
    std::weak_ptr<MixerMusicChannel> music_;
    static bool fail(const char* what, const char* why) {
        reportWarning("AudioOutput", std::string("no sound (") + what + ": " + why + "); playing silently");
        return false;
    }
    static constexpr int CONTENT_RATE = 22050;
    std::unique_ptr<MixLimiter> limiter_;
    int frameBytes_ = 2;
    int bytesPerMs_ = 44;
};

std::shared_ptr<SoundChannel> MixerSound::play(int64_t startMs, int loops, double volume) {
    if (outAlive_.expired()) return nullptr;
    // The channel keeps the sound's samples alive while it plays.
    return out_.start(shared_from_this(), startMs, loops, volume);
}

std::shared_ptr<SoundChannel> MixerMusic::play(int64_t startMs, int loops, double volume) {
    if (outAlive_.expired() || !music_) return nullptr;
    return out_.startMusic(shared_from_this(), startMs, loops, volume);
}

#endif  // __EMSCRIPTEN__

}  // namespace

void SoundChannel::setVolume(double v) { volume_ = std::clamp(v, 0.0, 1.0); }

#ifdef __EMSCRIPTEN__
// The page's Web Audio output (AudioWeb.cpp); null where the page has none.
std::unique_ptr<AudioOutput> openWebAudio(const Clock& clock);
#endif

std::unique_ptr<AudioOutput> AudioOutput::open(const Clock& clock) {
#ifdef __EMSCRIPTEN__
    if (auto web = openWebAudio(clock)) return web;
    return silent(clock);
#else
    auto mixer = std::make_unique<MixerOutput>(clock);
    if (mixer->open()) return mixer;
    return silent(clock);
#endif
}

std::unique_ptr<AudioOutput> AudioOutput::silent(const Clock& clock) { return std::make_unique<SilentOutput>(clock); }

std::shared_ptr<Sound> AudioOutput::loadSound(const std::string& name, const std::filesystem::path& file) {
    auto data = Files::readFile(file);
    if (!data) {
        reportWarning("AudioOutput", "sound file " + file.string() + " cannot be read");
        return nullptr;
    }
    return createSound(name, *data);
}

std::size_t AudioOutput::playingCount() const noexcept {
    std::size_t n = 0;
    for (const auto& ch : playing_) n += ch->isPlaying() ? 1 : 0;
    return n;
}

void AudioOutput::track(std::shared_ptr<SoundChannel> channel) { playing_.push_back(std::move(channel)); }

void AudioOutput::update() {
    // Completion handlers may start and stop channels, or destroy the output.
    std::vector<std::shared_ptr<SoundChannel>> done;
    auto it = playing_.begin();
    while (it != playing_.end()) {
        SoundChannel& ch = **it;
        if (!ch.isPlaying()) {
            it = playing_.erase(it);
        } else if (hasEnded(ch)) {
            done.push_back(std::move(*it));
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
    auto alive = alive_;
    for (auto& ch : done) {
        auto fn = std::move(ch->onComplete_);
        ch->onComplete_ = nullptr;
        if (fn) fn();
        if (!*alive) return;
    }
}

void AudioOutput::attach(FrameLoop& loop) {
    std::weak_ptr<bool> alive = alive_;
    loop.frameEvents().addEventListener(FrameLoop::ENTER_FRAME, [this, alive](Event&) {
        if (auto a = alive.lock(); a && *a) update();
    });
}

int64_t soundLengthMs(const Bytes& data) {
    const int64_t wav = wavLengthMs(data);
    return wav >= 0 ? wav : vorbisLengthMs(data);
}

int64_t wavLengthMs(const Bytes& data) {
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t byteRate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= data.size()) {
        const uint8_t* h = data.data() + pos;
        const uint32_t size = le32(h + 4);
        if (std::memcmp(h, "fmt ", 4) == 0 && pos + 8 + 16 <= data.size()) {
            byteRate = le32(h + 8 + 8);
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            const uint64_t bytes = std::min<uint64_t>(size, data.size() - pos - 8);
            return static_cast<int64_t>(bytes * 1000 / byteRate);
        }
        pos += 8 + size + (size & 1);
    }
    return -1;
}

}  // namespace runtime
