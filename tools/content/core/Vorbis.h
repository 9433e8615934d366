#pragma once

#include "core/Png.h"

#include <cstdint>
#include <vector>

namespace content {

// Encodes mono samples (−1 to 1) as an Ogg Vorbis file at `quality` (libvorbis's
// VBR scale, −0.1 to 1). The stream's serial number is fixed, so the same
// samples always make the same bytes.
// The quality the game's sounds are stored at: for 22 kHz mono about a tenth of
// their PCM size, and audibly the same.
constexpr float SOUND_QUALITY = 0.5f;

Bytes oggVorbis(const std::vector<float>& samples, int rate, float quality);

}  // namespace content
