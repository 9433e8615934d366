#include "app/Screenshot.h"

#include <algorithm>
#include <cmath>

#include "display/BlurFilter.h"
#include "display/DisplayObjectContainer.h"
#include "display/JpegCodec.h"
#include "display/Mesh.h"
#include "display/RenderTexture.h"
#include "display/Texture.h"
#include "runtime/Crypto.h"

namespace game {

using display::ColorMatrixFilter;

display::Bitmap Screenshot::original(const std::shared_ptr<display::Painter>& painter, display::DisplayObject* content) {
    display::RenderTexture target(painter, GAME_WIDTH, GAME_HEIGHT);
    target.clear(0xFFFFFFFF);
    if (content) target.draw(*content);
    return target.toBitmap();
}

ColorMatrixFilter::Matrix20 Screenshot::adjustColor(float brightness, float contrast, float saturation, float hue) {
    ColorMatrixFilter filter;
    // Saturation: 0 is fully grey here (the overlay's greyscale picture); 100 keeps the colours.
    const float s = std::clamp(saturation / 100.0f, 0.0f, 1.0f);
    const float lr = 0.3086f * (1 - s), lg = 0.6094f * (1 - s), lb = 0.0820f * (1 - s);
    filter.concat({lr + s, lg, lb, 0, 0,  //
                   lr, lg + s, lb, 0, 0,  //
                   lr, lg, lb + s, 0, 0,  //
                   0, 0, 0, 1, 0});
    if (hue != 0) filter.adjustHue(std::clamp(hue / 180.0f, -1.0f, 1.0f));
    const float m = std::max(0.0f, 1 + contrast / 100.0f);
    const float offset = 127.5f * (1 - m) + brightness;
    filter.concat({m, 0, 0, 0, offset,  //
                   0, m, 0, 0, offset,  //
                   0, 0, m, 0, offset,  //
                   0, 0, 0, 1, 0});
    return filter.matrix();
}

display::Bitmap Screenshot::blurred(const std::shared_ptr<display::Painter>& painter, display::DisplayObject* content,
                                    float scale, float blur, float brightness, float contrast, uint32_t frameColor) {
    const display::Bitmap shot = original(painter, content);
    const int width = std::max(1, int(std::lround(GAME_WIDTH * scale)));
    const int height = std::max(1, int(std::lround(GAME_HEIGHT * scale)));
    const float radius = std::trunc(blur * scale);

    auto picture = std::make_shared<display::Sprite>();
    auto frame = std::make_shared<display::Quad>(width + 2 * radius, height + 2 * radius, frameColor & 0xFFFFFF);
    frame->setX(-radius);
    frame->setY(-radius);
    picture->addChild(frame);
    auto image = std::make_shared<display::Image>(display::Texture::fromBitmap(shot));
    image->setScaleX(scale);
    image->setScaleY(scale);
    picture->addChild(image);

    auto chain = std::make_shared<display::FilterChain>();
    chain->add(std::make_shared<ColorMatrixFilter>(adjustColor(brightness, contrast)));
    if (radius > 0) chain->add(std::make_shared<display::BlurFilter>(radius, radius));
    picture->setFilter(chain);

    display::RenderTexture target(painter, width, height);
    target.clear(0xFF000000 | frameColor);
    target.draw(*picture);
    display::Bitmap result = target.toBitmap();
    picture->dispose();
    return result;
}

std::string Screenshot::jpgString(const std::shared_ptr<display::Painter>& painter, display::DisplayObject* content) {
    const display::Bitmap picture = blurred(painter, content, 0.25f, 20, -80, -20, 0xBCD9F2);
    return runtime::base64Encode(display::JpegCodec::encode(picture, 90));
}

}  // namespace game
