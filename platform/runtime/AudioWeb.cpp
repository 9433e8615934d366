// Sound in the browser through Web Audio. Our glue below keeps one audio
// context whose output goes through a master gain, a limiter (a compressor
// that holds the sum of loud sounds below full scale, where the speakers would
// clip it) and an analyser to the speakers. A sound is decoded here (WAV, or Ogg Vorbis through Vorbis.h) into one audio buffer on
// its first play; a channel is a buffer source through a gain of its own. Positions and
// completions are kept by the clock, as on every output, and a channel that
// has ended by the clock stops its source.
//
// Browsers keep a page's sound suspended until the player's first gesture: the
// glue resumes the context on the first pointer, touch or key press. A sound
// started while the context stands still would be heard late, at that first
// press, so only endless loops (the music) are started then, to be heard from
// the press on; other sounds pass silently on the clock.
//
// Making the context takes the browser a while (tens of milliseconds of the
// page's main thread), so the start does not wait for it: it is made when the
// page is first idle after the game's first frame, at the player's first press
// if that comes sooner, or when a sound needs it before either. Decoded sounds
// become audio buffers without it.
// The page sees the state as `Module.velkaroAudio` once the context is made:
// `context`, `analyser`, `started` (sources started) and `held` (sounds passed
// silently while the context stood still).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "runtime/Audio.h"
#include "runtime/Diagnostics.h"
#include "runtime/SoundTimeline.h"
#include "runtime/Vorbis.h"

namespace runtime {

namespace {

EM_JS(int, velkaroAudioOpen, (), {
    var Context = typeof AudioContext !== 'undefined' ? AudioContext
                  : (typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null);
    if (!Context) return 0;
    var audio = {context : null, master : null, analyser : null, buffers : {}, voices : {}, next : 1, started : 0, held : 0,
                 closed : false, failed : false};
    Module.velkaroSound = audio;
    var gestures = [ 'pointerdown', 'mousedown', 'touchstart', 'touchend', 'keydown' ];
    var forget = function() {
        for (var i = 0; i < gestures.length; ++i) document.removeEventListener(gestures[i], resume, true);
    };
    // The context and its graph, made on the first call; null when the browser
    // gives none (said once).
    audio.make = function() {
        if (audio.context || audio.failed || audio.closed) return audio.context;
        var context;
        try {
            context = new Context();
        } catch (e) {
            console.warn('no sound: ' + e);
            audio.failed = true;
            forget();
            return null;
        }
        var master = context.createGain();
        var limiter = context.createDynamicsCompressor();
        limiter.threshold.value = -6;
        limiter.knee.value = 3;
        limiter.ratio.value = 20;
        limiter.attack.value = 0.002;
        limiter.release.value = 0.08;
        var analyser = context.createAnalyser();
        analyser.fftSize = 2048;
        master.connect(limiter);
        limiter.connect(analyser);
        analyser.connect(context.destination);
        audio.context = context;
        audio.master = master;
        audio.analyser = analyser;
        Module.velkaroAudio = audio;
        return context;
    };
    var resume = function() {
        var context = audio.make();
        if (!context || context.state === 'running' || context.state === 'closed') {
            forget();
            return;
        }
        context.resume().then(forget, function(e) { console.warn('sound could not start: ' + e); });
    };
    audio.forget = forget;
    for (var i = 0; i < gestures.length; ++i) document.addEventListener(gestures[i], resume, true);
    // This runs before the game's first frame: the next animation frame is
    // that one, and the page is idle once it has been drawn.
    var whenIdle = typeof requestIdleCallback === 'function'
                       ? function(f) { requestIdleCallback(f, {timeout : 2000}); }
                       : function(f) { setTimeout(f, 0); };
    var later = typeof requestAnimationFrame === 'function' ? requestAnimationFrame : function(f) { setTimeout(f, 0); };
    later(function() { setTimeout(function() { whenIdle(function() { audio.make(); }); }, 0); });
    return 1;
});

EM_JS(void, velkaroAudioClose, (), {
    var audio = Module.velkaroSound;
    if (!audio) return;
    delete Module.velkaroSound;
    delete Module.velkaroAudio;
    audio.closed = true;
    audio.forget();
    if (audio.context) audio.context.close().catch(function() {});
});

// An audio buffer of `frames` samples a channel, the channels one after another.
// A buffer needs no context where the browser makes one by itself.
EM_JS(int, velkaroAudioBuffer, (const float* samples, int frames, int channels, int rate), {
    var audio = Module.velkaroSound;
    if (!audio) return 0;
    var buffer;
    try {
        if (!audio.context && typeof AudioBuffer === 'function') {
            buffer = new AudioBuffer({numberOfChannels : channels, length : frames, sampleRate : rate});
        } else {
            var context = audio.make();
            if (!context) return 0;
            buffer = context.createBuffer(channels, frames, rate);
        }
    } catch (e) {
        console.warn('a sound of ' + channels + ' channels at ' + rate + ' Hz cannot be played: ' + e);
        return 0;
    }
    var first = samples >> 2;
    for (var c = 0; c < channels; ++c)
        buffer.getChannelData(c).set(HEAPF32.subarray(first + c * frames, first + (c + 1) * frames));
    var id = audio.next++;
    audio.buffers[id] = buffer;
    return id;
});

EM_JS(void, velkaroAudioFreeBuffer, (int id), {
    var audio = Module.velkaroSound;
    if (audio) delete audio.buffers[id];
});

// Starts a buffer `offset` seconds in; `loop` repeats it from there, for
// `stopAfter` seconds (below 0: endlessly). Answers the voice, or -1 when the
// sound passes silently (the context stands still), 0 when it cannot play.
EM_JS(int, velkaroAudioPlay, (int bufferId, double offset, int loop, double stopAfter, double volume), {
    var audio = Module.velkaroSound;
    if (!audio) return 0;
    var buffer = audio.buffers[bufferId];
    if (!buffer) return 0;
    var context = audio.make();
    if (!context) return 0;
    if (context.state !== 'running' && !(loop && stopAfter < 0)) {
        audio.held++;
        return -1;
    }
    var source = context.createBufferSource();
    source.buffer = buffer;
    var gain = context.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(audio.master);
    if (loop) {
        source.loop = true;
        source.loopStart = offset;
        source.loopEnd = buffer.duration;
    }
    source.start(0, offset);
    if (loop && stopAfter >= 0) source.stop(context.currentTime + stopAfter);
    var id = audio.next++;
    var voice = {source : source, gain : gain};
    audio.voices[id] = voice;
    source.onended = function() {
        gain.disconnect();
        if (audio.voices[id] === voice) delete audio.voices[id];
    };
    audio.started++;
    return id;
});

EM_JS(void, velkaroAudioVolume, (int id, double volume), {
    var audio = Module.velkaroSound;
    var voice = audio && audio.voices[id];
    if (voice) voice.gain.gain.value = volume;
});

EM_JS(void, velkaroAudioStop, (int id), {
    var audio = Module.velkaroSound;
    var voice = audio && audio.voices[id];
    if (!voice) return;
    delete audio.voices[id];
    try {
        voice.source.stop();
    } catch (e) {
    }
    voice.gain.disconnect();
});

// Samples of a WAV file as floats, the channels one after another.
struct Pcm {
    int rate = 0;
    int channels = 0;
    int frames = 0;
    std::vector<float> samples;
};

constexpr std::size_t MAX_SAMPLES = std::size_t(1) << 25;  // 128 MB of floats

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// Reads 8-, 16- and 24-bit integer and 32-bit float samples of one or two
// channels; anything else, or a file cut before its data, is refused.
std::optional<Pcm> decodeWav(const Bytes& data, std::string* why) {
    auto fail = [&](const char* what) {
        *why = what;
        return std::nullopt;
    };
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= data.size()) {
        const uint8_t* h = data.data() + pos;
        const uint32_t size = le32(h + 4);
        const std::size_t body = pos + 8, available = std::min<std::size_t>(size, data.size() - body);
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (available < 16) return fail("its format is cut short");
            format = le16(h + 8);
            channels = le16(h + 10);
            rate = le32(h + 12);
            bits = le16(h + 22);
            // The extensible form names its sample format in its first two bytes.
            if (format == 0xfffe && available >= 26) format = le16(h + 32);
        } else if (std::memcmp(h, "data", 4) == 0) {
            if (channels == 0) return fail("its samples come before their format");
            const bool integer = format == 1 && (bits == 8 || bits == 16 || bits == 24);
            const bool real = format == 3 && bits == 32;
            if (!integer && !real) return fail("its sample format is neither 8-, 16- or 24-bit PCM nor 32-bit float");
            if (channels > 2) return fail("it has more than two channels");
            if (rate < 3000 || rate > 192000) return fail("its sample rate is outside 3,000 to 192,000 Hz");
            const std::size_t frameBytes = std::size_t(channels) * (bits / 8);
            const std::size_t frames = available / frameBytes;
            if (frames * channels > MAX_SAMPLES) return fail("it is longer than a sound may be");
            Pcm pcm;
            pcm.rate = static_cast<int>(rate);
            pcm.channels = channels;
            pcm.frames = static_cast<int>(frames);
            pcm.samples.resize(frames * channels);
            const uint8_t* in = data.data() + body;
            for (std::size_t f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c) {
                    const uint8_t* s = in + f * frameBytes + std::size_t(c) * (bits / 8);
                    float v = 0;
                    if (real) {
                        std::memcpy(&v, s, 4);
                        if (!(v >= -1.0f && v <= 1.0f)) v = v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
                    } else if (bits == 8) {
                        v = (float(s[0]) - 128.0f) / 128.0f;
                    } else if (bits == 16) {
                        v = float(int16_t(le16(s))) / 32768.0f;
                    } else {
                        const int32_t x = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
                        v = float(x) / 8388608.0f;
                    }
                    pcm.samples[std::size_t(c) * frames + f] = v;
                }
            return pcm;
        }
        if (size > data.size() - body) break;
        pos = body + size + (size & 1);
    }
    return fail("it has no samples");
}

// An Ogg Vorbis file's samples as floats, the channels one after another.
std::optional<Pcm> decodeVorbisAsFloats(const Bytes& data, std::string* why) {
    std::optional<Pcm16> decoded = decodeVorbis(data, why);
    if (!decoded) return std::nullopt;
    Pcm pcm;
    pcm.rate = decoded->rate;
    pcm.channels = decoded->channels;
    pcm.frames = int(decoded->frames());
    pcm.samples.resize(decoded->samples.size());
    for (int f = 0; f < pcm.frames; ++f)
        for (int c = 0; c < pcm.channels; ++c)
            pcm.samples[std::size_t(c) * std::size_t(pcm.frames) + std::size_t(f)] =
                float(decoded->samples[std::size_t(f) * std::size_t(pcm.channels) + std::size_t(c)]) / 32768.0f;
    return pcm;
}

class WebOutput;
class WebSound;

class WebChannel final : public SoundChannel {
public:
    WebChannel(const Clock& clock, SoundTimeline t, std::shared_ptr<WebSound> sound, int voice)
        : clock_(clock), t_(t), sound_(std::move(sound)), voice_(voice) {}
    ~WebChannel() override { release(); }
    int64_t positionMs() const override { return playing_ ? t_.position(clock_.monotonicMs()) : stoppedAt_; }
    void setVolume(double v) override {
        SoundChannel::setVolume(v);
        if (playing_ && voice_ > 0) velkaroAudioVolume(voice_, volume_);
    }
    void stop() override {
        if (!playing_) return;
        stoppedAt_ = positionMs();
        playing_ = false;
        release();
    }
    bool ended() const { return t_.ended(clock_.monotonicMs()); }
    void finish() {
        stoppedAt_ = t_.lengthMs;
        playing_ = false;
        release();
    }

private:
    void release();

    const Clock& clock_;
    SoundTimeline t_;
    std::shared_ptr<WebSound> sound_;  // keeps the buffer while its voice plays
    int voice_;
    int64_t stoppedAt_ = 0;
};

class WebSound final : public Sound, public std::enable_shared_from_this<WebSound> {
public:
    WebSound(WebOutput& out, std::weak_ptr<bool> alive, std::string name, Bytes data, int64_t length)
        : Sound(std::move(name), length), out_(out), outAlive_(std::move(alive)), data_(std::move(data)) {}
    ~WebSound() override {
        if (buffer_ > 0 && !outAlive_.expired()) velkaroAudioFreeBuffer(buffer_);
    }
    std::shared_ptr<SoundChannel> play(int64_t startMs, int loops, double volume) override;

    // The sound's audio buffer, decoded on its first play; 0 when it does not
    // decode (said once in the log).
    int buffer() {
        if (buffer_ > 0 || failed_) return buffer_;
        std::string why;
        if (auto pcm = isOgg(data_) ? decodeVorbisAsFloats(data_, &why) : decodeWav(data_, &why)) {
            buffer_ = velkaroAudioBuffer(pcm->samples.data(), pcm->frames, pcm->channels, pcm->rate);
            if (buffer_ <= 0) why = "the browser refused its samples";
        }
        if (buffer_ <= 0) {
            failed_ = true;
            reportWarning("AudioOutput", "sound " + name() + " does not decode: " + why);
        }
        Bytes().swap(data_);
        return buffer_;
    }

    bool alive() const { return !outAlive_.expired(); }

private:
    WebOutput& out_;
    std::weak_ptr<bool> outAlive_;
    Bytes data_;
    int buffer_ = 0;
    bool failed_ = false;
};

void WebChannel::release() {
    if (voice_ > 0 && sound_->alive()) velkaroAudioStop(voice_);
    voice_ = 0;
}

class WebOutput final : public AudioOutput {
public:
    explicit WebOutput(const Clock& clock) : AudioOutput(clock) {}
    ~WebOutput() override {
        playing_.clear();
        *alive_ = false;
        velkaroAudioClose();
    }
    bool isSilent() const override { return false; }
    std::shared_ptr<Sound> createSound(const std::string& name, const Bytes& data) override {
        // The header gives the length; the samples are decoded on the first play.
        const int64_t length = soundLengthMs(data);
        if (length < 0) {
            reportWarning("AudioOutput", "sound " + name + " does not decode: neither a WAV nor an Ogg Vorbis file");
            return nullptr;
        }
        return std::make_shared<WebSound>(*this, alive_, name, data, length);
    }
    std::shared_ptr<SoundChannel> start(const std::shared_ptr<WebSound>& s, int64_t startMs, int loops, double volume) {
        if (playing_.size() >= CHANNELS) return nullptr;
        const int buffer = s->buffer();
        if (buffer <= 0) return nullptr;
        startMs = std::clamp<int64_t>(startMs, 0, s->lengthMs());
        loops = std::max(0, loops);
        SoundTimeline t{clock_.monotonicMs(), startMs, s->lengthMs(), loops};
        const bool forever = loops >= Sound::LOOP_FOREVER;
        const double stopAfter = forever || loops == 0 ? -1.0 : double(t.segment()) * (double(loops) + 1) / 1000.0;
        // Nothing is left to hear of a sound started at its end.
        const int voice = t.segment() == 0 ? -1
                                           : velkaroAudioPlay(buffer, double(startMs) / 1000.0, loops > 0 ? 1 : 0,
                                                              stopAfter, std::clamp(volume, 0.0, 1.0));
        if (voice == 0) return nullptr;
        auto channel = std::make_shared<WebChannel>(clock_, t, s, voice);
        channel->setVolume(volume);
        track(channel);
        return channel;
    }

protected:
    bool hasEnded(SoundChannel& c) override {
        auto& ch = static_cast<WebChannel&>(c);
        if (!ch.ended()) return false;
        ch.finish();
        return true;
    }
};

std::shared_ptr<SoundChannel> WebSound::play(int64_t startMs, int loops, double volume) {
    if (outAlive_.expired()) return nullptr;
    return out_.start(shared_from_this(), startMs, loops, volume);
}

}  // namespace

std::unique_ptr<AudioOutput> openWebAudio(const Clock& clock) {
    if (!velkaroAudioOpen()) return nullptr;
    return std::make_unique<WebOutput>(clock);
}

}  // namespace runtime
