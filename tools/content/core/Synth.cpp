/*
 * Tones are summed sample by sample into one float buffer, which can then be filtered, scaled and
 * turned into WAV bytes. The mix may pass ±1 while tones are added and only wav() clamps it, so
 * normalize() belongs after the last add() or lowpass(). Noise tones draw on one generator state
 * kept in the buffer, so the order in which they are added changes the samples.
 */
#include "core/Synth.h"

#include <algorithm>
#include <cmath>

namespace content {

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// At least one sample is kept even for zero seconds, so the modulo in add() never divides by zero.
SoundBuffer::SoundBuffer(double seconds, bool loop, uint32_t seed)
    : samples_(static_cast<std::size_t>(std::max(1.0, seconds * kRate)), 0.0f), loop_(loop), state_(seed ? seed : 1) {}

double SoundBuffer::noise() {
    state_ = state_ * 1664525u + 1013904223u;
    // Sixteen middle bits, 0 to 65535, map onto -1 to 1; the lowest bits of such a generator
    // repeat soonest and are dropped.
    return ((state_ >> 8) & 0xFFFF) / 32767.5 - 1.0;
}

void SoundBuffer::add(const Tone& tone) {
    const std::size_t count = static_cast<std::size_t>(tone.duration * kRate);
    const long first = std::lround(tone.start * kRate);
    double phase = 0;
    double held = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double progress = static_cast<double>(i) / count;
        // The sweep is geometric, so equal times give equal musical steps: from 440 to 880 Hz it
        // passes about 622 Hz halfway.
        double freq = tone.freqEnd > 0 ? tone.freq * std::pow(tone.freqEnd / tone.freq, progress) : tone.freq;
        if (tone.vibrato > 0) freq *= std::pow(2.0, tone.vibrato * std::sin(2 * M_PI * 6 * t) / 12.0);
        // Phase is accumulated instead of computed from t, so a changing frequency bends the wave
        // without jumps.
        phase += freq / kRate;
        phase -= std::floor(phase);
        double v = 0;
        switch (tone.wave) {
            case Wave::Sine: v = std::sin(2 * M_PI * phase); break;
            case Wave::Triangle: v = 4 * std::fabs(phase - 0.5) - 1; break;
            case Wave::Square: v = phase < 0.5 ? 0.6 : -0.6; break;
            case Wave::Saw: v = (2 * phase - 1) * 0.7; break;
            case Wave::Noise:
                // Sample-and-hold noise: its pitch follows the tone's frequency.
                if (phase < freq / kRate) held = noise();
                v = held;
                break;
        }
        // An attack of 0 goes straight to the decay branch, so nothing is divided by it.
        double envelope = t < tone.attack ? t / tone.attack : std::exp(-tone.decay * (t - tone.attack));
        // A short fade at the end keeps the cut silent.
        double tail = std::min(1.0, (count - i) / (0.004 * kRate));
        long index = first + static_cast<long>(i);
        if (loop_) {
            index %= static_cast<long>(samples_.size());
        } else if (index >= static_cast<long>(samples_.size())) {
            break;
        }
        samples_[static_cast<std::size_t>(index)] += static_cast<float>(v * envelope * tail * tone.volume);
    }
}

void SoundBuffer::lowpass(double cutoffHz) {
    double rc = 1.0 / (2 * M_PI * cutoffHz);
    double alpha = (1.0 / kRate) / (rc + 1.0 / kRate);
    double y = 0;
    for (float& s : samples_) {
        y += alpha * (s - y);
        s = static_cast<float>(y);
    }
}

void SoundBuffer::normalize(double peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer has no peak to scale by and stays as it is.
    if (loudest <= 0) return;
    float scale = static_cast<float>(peak / loudest);
    for (float& s : samples_) s *= scale;
}

Bytes SoundBuffer::wav() const {
    Bytes out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i])); };
    uint32_t dataSize = static_cast<uint32_t>(samples_.size() * 2);
    tag("RIFF");
    // The size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the
    // data chunk's header make 36.
    u32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataSize);
    for (float s : samples_) {
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return out;
}

}  // namespace content
