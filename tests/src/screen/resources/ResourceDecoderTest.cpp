#include "screen/resources/ResourceDecoder.h"

#include <gtest/gtest.h>

#include "display/Bitmap.h"
#include "display/JpegCodec.h"

namespace game {

// The pack loader decodes every image it is given, whichever of the three
// formats it is in, and names a broken one in its error (a PNG file cut
// short as well, though its header reads well and it is kept as its file).
TEST(ResourceDecoder, DecodesEveryImageFormat) {
    auto bytes = [](std::vector<uint8_t> v) { return std::make_shared<runtime::Bytes>(v.begin(), v.end()); };
    const display::Bitmap picture(4, 2, 0xFF808080);
    const std::vector<uint8_t> gif{0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                   0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00,
                                   0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    struct Case {
        std::string path;
        std::shared_ptr<runtime::Bytes> data;
        std::string kind;  // empty: refused
    };
    // A PNG file whose body is cut short: its header alone reads well.
    display::Bitmap noisy(64, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, 0xFF000000u | ((uint32_t(x) * 2654435761u) ^ (uint32_t(y) * 40503u)));
    std::vector<uint8_t> cut = display::PngCodec::encode(noisy);
    cut.resize(cut.size() / 2);
    const std::vector<Case> cases{
        {"island/back.png", bytes(display::PngCodec::encode(picture)), "PNG"},
        {"island/cut.png", bytes(cut), ""},
        {"social/photo.jpg", bytes(display::JpegCodec::encode(picture)), "JPEG"},
        {"social/PHOTO.JPEG", bytes(display::JpegCodec::encode(picture)), "JPEG"},
        {"hud/stub.gif", bytes(gif), "GIF"},
        {"social/broken.jpg", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00}), ""},
        {"notes.txt", bytes({'h', 'i'}), ""},
    };
    ResourceDecoder decoder;
    for (const auto& c : cases) {
        std::string kind, error;
        decoder.decode(
            c.path, c.data, [&](const ResourceContent& content) { kind = content.decoded()->kind; },
            [&](const LoadingError& e) { error = e.message; });
        EXPECT_EQ(kind, c.kind) << c.path << ": " << error;
        if (c.kind.empty()) {
            EXPECT_NE(error.find(c.path), std::string::npos) << error;
        }
    }
}

}  // namespace game
