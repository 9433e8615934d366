#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Crypto.h"

namespace runtime {

// Ogg Vorbis sounds (stb_vorbis, the same decoder on the desktop and in the
// browser). The game's sounds are stored this way, a tenth of their PCM size.

// Whether `data` begins as an Ogg stream (its first page's capture pattern).
bool isOgg(const Bytes& data);

// The playing time of an Ogg Vorbis file from its headers and last page; -1
// when it is none (or holds more than `VORBIS_MAX_SAMPLES`).
int64_t vorbisLengthMs(const Bytes& data);

// Decoded 16-bit samples, the channels interleaved.
struct Pcm16 {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;
    std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
};

// A sound of more samples (all channels together) is refused, so the decoder's
// output is bounded (64 MiB; 25 minutes of the game's 22 kHz mono sounds).
constexpr std::size_t VORBIS_MAX_SAMPLES = std::size_t(1) << 25;

// Decodes a whole Ogg Vorbis file of one or two channels; none, with the
// reason in `why`, when it is not one, is cut short or is too long.
std::optional<Pcm16> decodeVorbis(const Bytes& data, std::string* why = nullptr);

// The samples as a RIFF/WAVE file of 16-bit PCM.
Bytes wavOfPcm(const Pcm16& pcm);

}  // namespace runtime
