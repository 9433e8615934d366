#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Crypto.h"
#include "runtime/EventDispatcher.h"

namespace runtime {

class FrameLoop;

// One playing of a sound. Its position runs from the start offset through the
// sound and, with repetitions, back to the start offset again.
class SoundChannel {
public:
    virtual ~SoundChannel() = default;

    // Milliseconds into the sound; once stopped or complete, where it ended.
    virtual int64_t positionMs() const = 0;
    double volume() const noexcept { return volume_; }
    // 0 (silent) to 1 (full); values outside are clamped.
    virtual void setVolume(double volume);
    // Stops at once; the completion is then never signalled.
    virtual void stop() = 0;
    bool isPlaying() const noexcept { return playing_; }
    // Called once, from the output's `update`, when the sound ends by itself.
    void setOnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

protected:
    friend class AudioOutput;
    double volume_ = 1;
    bool playing_ = true;
    std::function<void()> onComplete_;
};

// A decoded sound that can be played any number of times at once.
class Sound {
public:
    // Repetitions that never end.
    static constexpr int LOOP_FOREVER = 2'147'483'647;

    virtual ~Sound() = default;
    const std::string& name() const noexcept { return name_; }
    int64_t lengthMs() const noexcept { return lengthMs_; }
    // Starts playing `startMs` into the sound, repeated `loops` more times
    // (LOOP_FOREVER: endlessly). Null when no channel is free.
    virtual std::shared_ptr<SoundChannel> play(int64_t startMs = 0, int loops = 0, double volume = 1) = 0;

protected:
    Sound(std::string name, int64_t lengthMs) : name_(std::move(name)), lengthMs_(lengthMs) {}
    std::string name_;
    int64_t lengthMs_;
};

// The sound output. `open` uses the system's mixer; where it cannot open (no
// sound device) it falls back to a silent output that plays nothing but keeps
// positions and completions by the clock, so the game runs the same.
class AudioOutput {
public:
    static constexpr int CHANNELS = 32;

    virtual ~AudioOutput() { *alive_ = false; }
    static std::unique_ptr<AudioOutput> open(const Clock& clock = Clock::instance());
    static std::unique_ptr<AudioOutput> silent(const Clock& clock = Clock::instance());

    virtual bool isSilent() const = 0;
    // Decodes a sound file (WAV, Ogg Vorbis...); null when it does not decode.
    virtual std::shared_ptr<Sound> createSound(const std::string& name, const Bytes& data) = 0;
    std::shared_ptr<Sound> loadSound(const std::string& name, const std::filesystem::path& file);
    // A long, looping sound (music) that plays as a stream: it is decoded while
    // it plays instead of whole into memory. One music plays at a time: playing
    // another stops the one playing, whose completion is then never signalled.
    // Null when it does not decode. Outputs without streaming make it a sound.
    virtual std::shared_ptr<Sound> createMusic(const std::string& name, const Bytes& data) {
        return createSound(name, data);
    }

    // Signals the completions that happened since the last call.
    void update();
    // Calls `update` on every frame of `loop`.
    void attach(FrameLoop& loop);

    // Channels playing now.
    std::size_t playingCount() const noexcept;

protected:
    explicit AudioOutput(const Clock& clock) : clock_(clock) {}
    void track(std::shared_ptr<SoundChannel> channel);
    virtual bool hasEnded(SoundChannel& channel) = 0;

    const Clock& clock_;
    std::vector<std::shared_ptr<SoundChannel>> playing_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The playing time of a RIFF/WAVE file from its header; -1 when it is none.
int64_t wavLengthMs(const Bytes& data);
// The playing time of a WAV or an Ogg Vorbis file (see Vorbis.h); -1 when it is neither.
int64_t soundLengthMs(const Bytes& data);

}  // namespace runtime
