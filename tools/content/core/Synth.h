#pragma once

#include "core/Png.h"

#include <cstdint>
#include <vector>

namespace content {

// A small synthesiser for the game's effects and music: tones with pitch sweeps
// and envelopes mixed into a mono buffer, written as 16-bit PCM WAV. Noise comes
// from a fixed-seed generator, so every run makes the same samples.
enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Tone {
    double start = 0;        // seconds
    double duration = 0.2;   // seconds, the envelope's length
    double freq = 440;       // Hz at the start
    double freqEnd = 0;      // Hz at the end (0: no sweep)
    Wave wave = Wave::Sine;
    double volume = 0.5;
    double attack = 0.005;   // seconds
    double decay = 4;        // exponential decay rate after the attack (1/s); 0 keeps it flat
    double vibrato = 0;      // depth in semitones at 6 Hz
};

// A tone of the given start, length, pitch, wave, volume and decay (the rest as
// a Tone's defaults).
inline Tone tone(double start, double duration, double freq, Wave wave = Wave::Sine, double volume = 0.5,
                 double decay = 6) {
    Tone t;
    t.start = start;
    t.duration = duration;
    t.freq = freq;
    t.wave = wave;
    t.volume = volume;
    t.decay = decay;
    return t;
}

class SoundBuffer {
public:
    static constexpr int kRate = 22050;

    explicit SoundBuffer(double seconds, bool loop = false, uint32_t seed = 1);

    // Mixes the tone in; in a looping buffer a tail past the end wraps to the start.
    void add(const Tone& tone);
    // Gentle lowpass of the whole buffer (one pole), for softer noise.
    void lowpass(double cutoffHz);
    // Scales the mix so its loudest sample sits at `peak`.
    void normalize(double peak = 0.85);

    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }
    const std::vector<float>& samples() const { return samples_; }

    Bytes wav() const;

private:
    double noise();
    std::vector<float> samples_;
    bool loop_;
    uint32_t state_;
};

// Frequency of a note given as semitones from A4 (440 Hz).
double noteHz(int semitonesFromA4);

}  // namespace content
