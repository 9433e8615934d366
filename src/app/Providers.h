#pragma once

#include "screen/graphics/BitmapFontProvider.h"
#include "screen/graphics/PexParticleProvider.h"
#include "screen/graphics/PreviewTextureProvider.h"
#include "screen/graphics/TextureAtlasProvider.h"

namespace game {

// The resource providers the hub owns for the whole run: the atlases, the
// particles, the bitmap fonts and the islands' previews.
struct Providers {
    TextureAtlasProvider textureAtlas;
    PexParticleProvider particle;
    BitmapFontProvider bitmapFont;
    PreviewTextureProvider islandPreview;
};

}  // namespace game
