#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "display/Bitmap.h"
#include "display/CompressedTexture.h"
#include "runtime/Zlib.h"
#include "display/DisplayErrors.h"
#include "display/RecordingBackend.h"
#include "display/Texture.h"
#include "display/TextureAtlas.h"

using namespace display;

namespace {
struct ErrorCapture {
    std::vector<std::string> messages;
    ErrorCapture() {
        setErrorHandler([this](const std::string& m) { messages.push_back(m); });
    }
    ~ErrorCapture() { setErrorHandler(nullptr); }
};

void expectPoint(const Matrix& m, float s, float t, float u, float v) {
    const Point p = m.transformPoint(s, t);
    EXPECT_NEAR(p.x, u, 1e-5) << s << "," << t;
    EXPECT_NEAR(p.y, v, 1e-5) << s << "," << t;
}
}  // namespace

TEST(Texture, SubTextureMapsToRootCoordinates) {
    auto root = Texture::fromColor(100, 50, 0xFFFFFFFF);
    auto sub = Texture::fromTexture(root, Rectangle(10, 20, 40, 20));
    EXPECT_FLOAT_EQ(sub->width(), 40);
    expectPoint(sub->uvToRoot(), 0, 0, 0.1f, 0.4f);
    expectPoint(sub->uvToRoot(), 1, 1, 0.5f, 0.8f);
    // Nested regions compose.
    auto subsub = Texture::fromTexture(sub, Rectangle(20, 10, 20, 10));
    expectPoint(subsub->uvToRoot(), 0, 0, 0.3f, 0.6f);
    // Rotated: stored turned clockwise, shown 20 wide and 40 high; the shown top-left is the stored top-right.
    auto rotated = Texture::fromTexture(root, Rectangle(10, 20, 40, 20), std::nullopt, true);
    EXPECT_FLOAT_EQ(rotated->width(), 20);
    EXPECT_FLOAT_EQ(rotated->height(), 40);
    expectPoint(rotated->uvToRoot(), 0, 0, 0.5f, 0.4f);
    expectPoint(rotated->uvToRoot(), 1, 0, 0.5f, 0.8f);
    expectPoint(rotated->uvToRoot(), 0, 1, 0.1f, 0.4f);
    // Trimmed: shown at the frame's size.
    auto trimmed = Texture::fromTexture(root, Rectangle(0, 0, 10, 10), Rectangle(-2, -3, 16, 18));
    EXPECT_FLOAT_EQ(trimmed->width(), 16);
    EXPECT_FLOAT_EQ(trimmed->regionWidth(), 10);
}

TEST(Texture, ScaleGivesPoints) {
    auto t = Texture::fromColor(64, 32, 0xFF000000, 2);
    EXPECT_FLOAT_EQ(t->width(), 32);
    EXPECT_FLOAT_EQ(t->height(), 16);
}

TEST(Texture, UploadsOnceAndDisposeFreesGpuMemory) {
    auto backend = std::make_shared<RecordingBackend>();
    auto t = Texture::fromColor(4, 4, 0x80FF0000);
    auto* root = t->root();
    const TextureHandle h = root->handle(backend);
    EXPECT_NE(h, 0u);
    EXPECT_EQ(root->handle(backend), h);
    ASSERT_EQ(backend->lastUpload.size(), 64u);
    EXPECT_EQ(backend->lastUpload[0], 128);  // premultiplied red
    EXPECT_EQ(backend->lastUpload[3], 128);
    t->dispose();
    EXPECT_TRUE(backend->textures.empty());
    EXPECT_EQ(root->handle(backend), 0u);
    t->dispose();
}

TEST(Texture, PngRoundTripAndBadBytes) {
    Bitmap b(3, 2, 0xFF102030);
    b.setPixel(2, 1, 0x80FFFFFF);
    const std::vector<uint8_t> png = PngCodec::encode(b);
    auto t = Texture::fromPngBytes(png, "ok.png");
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->width(), 3);

    ErrorCapture errors;
    const std::vector<std::vector<uint8_t>> bad = {{}, {1, 2, 3}, std::vector<uint8_t>(png.begin(), png.begin() + 40)};
    for (const auto& bytes : bad) {
        std::string error;
        EXPECT_EQ(Texture::fromPngBytes(bytes, "broken.png", 1, &error), nullptr);
        EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    }
    EXPECT_EQ(errors.messages.size(), 3u);
}

namespace {
uint32_t crc32Of(const uint8_t* p, std::size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}
// A small valid PNG whose header claims another size (its CRC mended), as a
// hostile file does: a few bytes that would decode to width x height pixels.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = PngCodec::encode(Bitmap(1, 1, 0xFFFFFFFF));
    auto put = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = uint8_t(v >> (24 - 8 * i));
    };
    put(16, width);  // IHDR data starts after the signature, length and type
    put(20, height);
    put(29, crc32Of(&png[12], 17));
    return png;
}
}  // namespace

// A PNG texture decoded on its first draw: its size comes from the header at
// once, its pixels (premultiplied) only with the first upload, after which the
// file's bytes are let go; a bad header is refused at once, a damaged body is
// reported at the draw and shows transparent.
TEST(Texture, PngDecodedOnFirstDrawTakesItsSizeNowAndItsPixelsAtTheUpload) {
    Bitmap b(3, 2, 0xFF102030);
    b.setPixel(2, 1, 0x80FFFFFF);
    const std::vector<uint8_t> png = PngCodec::encode(b);
    auto backend = std::make_shared<RecordingBackend>();
    ErrorCapture errors;

    auto t = Texture::fromPngBytesOnFirstDraw(png, "later.png", 2);
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->width(), 1.5f);
    EXPECT_FLOAT_EQ(t->height(), 1);
    ASSERT_TRUE(t->root()->awaitsDecoding());
    EXPECT_TRUE(backend->lastUpload.empty());
    EXPECT_NE(t->root()->handle(backend), 0u);
    EXPECT_FALSE(t->root()->awaitsDecoding());
    ASSERT_EQ(backend->lastUpload.size(), 3u * 2 * 4);
    EXPECT_EQ(backend->lastUpload[0], 0x10);
    const std::size_t last = (1 * 3 + 2) * 4;  // (2, 1): half-transparent white, premultiplied
    EXPECT_EQ(backend->lastUpload[last], 128);
    EXPECT_EQ(backend->lastUpload[last + 3], 128);
    EXPECT_TRUE(errors.messages.empty());

    const std::vector<std::vector<uint8_t>> badHeaders = {{}, {1, 2, 3}, pngClaiming(16385, 1)};
    for (const auto& bytes : badHeaders) {
        std::string error;
        EXPECT_EQ(Texture::fromPngBytesOnFirstDraw(bytes, "broken.png", 1, &error), nullptr);
        EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    }
    EXPECT_EQ(errors.messages.size(), badHeaders.size());

    // The pixel data damaged behind an intact header.
    std::vector<uint8_t> damaged = png;
    const std::string tag = "IDAT";
    auto at = std::search(damaged.begin(), damaged.end(), tag.begin(), tag.end());
    ASSERT_NE(at, damaged.end());
    for (auto p = at + 4; p < damaged.end() - 12; ++p) *p ^= 0x5A;
    errors.messages.clear();
    auto d = Texture::fromPngBytesOnFirstDraw(damaged, "damaged.png");
    ASSERT_TRUE(d);
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_NE(d->root()->handle(backend), 0u);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("damaged.png"), std::string::npos) << errors.messages[0];
    ASSERT_EQ(backend->lastUpload.size(), 3u * 2 * 4);
    EXPECT_EQ(backend->lastUpload[3], 0);  // transparent
}

// A PNG file decoded at its draw goes to the GPU a band at a time: the
// texture gets exactly the premultiplied pixels a whole decode gives, and holds
// neither the file nor the picture after; the bands themselves are the
// decode's rows, top first, none taller than asked.
TEST(Texture, PngDecodedAtTheDrawGoesUpInBandsOfTheWholeDecodesPixels) {
    Bitmap b(1024, 600, 0xFF204060);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; x += 3)
            b.setPixel(x, y, (uint32_t((x * 7 + y * 13) & 0xFF) << 24) | (uint32_t(x * y) & 0xFFFFFF));
    const std::vector<uint8_t> png = PngCodec::encode(b);
    Bitmap whole;
    std::string error;
    ASSERT_TRUE(PngCodec::decode(png.data(), png.size(), "banded.png", whole, error)) << error;
    auto backend = std::make_shared<RecordingBackend>();
    auto reference = Texture::fromBitmap(whole);
    ASSERT_NE(reference->root()->handle(backend), 0u);
    const std::vector<uint8_t> expected = backend->lastUpload;

    auto t = Texture::fromPngBytesOnFirstDraw(png, "banded.png");
    ASSERT_TRUE(t);
    backend->lastUpload.clear();
    backend->textureUpdates = 0;
    ASSERT_NE(t->root()->handle(backend), 0u);
    EXPECT_GE(backend->textureUpdates, 2);  // 2.4 MB of pixels: more than one band
    EXPECT_EQ(backend->lastUpload, expected);
    EXPECT_EQ(t->root()->bytesAwaitingUpload(), 0u);

    for (int bandRows : {1, 7, 600, 1000}) {
        std::vector<uint8_t> rows;
        int next = 0;
        bool inOrder = true;
        ASSERT_TRUE(PngCodec::decodeInBands(
            png.data(), png.size(), "banded.png", bandRows,
            [&](int firstRow, int count, uint8_t* pixels) {
                inOrder = inOrder && firstRow == next && count >= 1 && count <= bandRows;
                next = firstRow + count;
                rows.insert(rows.end(), pixels, pixels + std::size_t(count) * whole.width * 4);
            },
            error))
            << error;
        EXPECT_TRUE(inOrder) << bandRows;
        EXPECT_EQ(next, whole.height) << bandRows;
        EXPECT_EQ(rows, whole.pixels) << bandRows;
    }
    std::vector<uint8_t> cut(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2));
    EXPECT_FALSE(PngCodec::decodeInBands(cut.data(), cut.size(), "cut.png", 64, [](int, int, uint8_t*) {}, error));
    EXPECT_NE(error.find("cut.png"), std::string::npos) << error;
}

// A rectangle of a PNG file as a texture of its own: its size is the
// rectangle's, and its first draw uploads exactly the rectangle's
// premultiplied pixels, whether decoded at the draw (in bands) or ahead on a
// worker; a rectangle outside the picture is refused at once.
TEST(Texture, ARectangleOfAPngIsATextureOfItsOwnWithThatRectanglesPixels) {
    Bitmap picture(700, 900, 0xFF204060);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; x += 2)
            picture.setPixel(x, y, (uint32_t((x * 5 + y * 3) & 0xFF) << 24) | (uint32_t(x * 31 + y * 7) & 0xFFFFFF));
    const std::vector<uint8_t> png = PngCodec::encode(picture);
    const int left = 123, top = 411, width = 301, height = 377;
    Bitmap part(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) part.setPixel(x, y, picture.getPixel(left + x, top + y));
    auto reference = std::make_shared<RecordingBackend>();
    ASSERT_NE(Texture::fromBitmap(part)->root()->handle(reference), 0u);
    const std::vector<uint8_t> expected = reference->lastUpload;

    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded at the draw");
        auto backend = std::make_shared<RecordingBackend>();
        auto t = Texture::fromPngRegionOnFirstDraw(png, "atlas.png", left, top, width, height, 2);
        ASSERT_TRUE(t);
        EXPECT_FLOAT_EQ(t->width(), width / 2.f);
        EXPECT_FLOAT_EQ(t->height(), height / 2.f);
        if (ahead) t->root()->decodeAhead([](std::function<void()> work) { work(); });
        ASSERT_NE(t->root()->handle(backend), 0u);
        EXPECT_EQ(backend->textures.begin()->second, std::make_pair(width, height));
        EXPECT_TRUE(backend->lastUpload == expected);
        EXPECT_EQ(t->root()->bytesAwaitingUpload(), 0u);
    }
    ErrorCapture errors;
    std::string error;
    EXPECT_EQ(Texture::fromPngRegionOnFirstDraw(png, "atlas.png", 600, 0, 101, 10, 1, &error), nullptr);
    EXPECT_NE(error.find("atlas.png"), std::string::npos) << error;
    EXPECT_EQ(Texture::fromPngRegionOnFirstDraw(png, "atlas.png", 0, -1, 10, 10, 1, &error), nullptr);
    EXPECT_EQ(errors.messages.size(), 2u);
}

// A drawn texture unloaded until its next draw frees its GPU memory at once,
// keeps its size and its regions, and its next draw decodes the file anew
// into the very pixels it had; one not drawn yet is left as it is.
TEST(Texture, AnUnloadedTextureFreesItsGpuMemoryAndItsNextDrawShowsTheSamePixels) {
    Bitmap picture(256, 128, 0xFF102030);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.setPixel(x, y, 0xFF000000u | uint32_t(x * 257 + y * 3));
    const std::vector<uint8_t> png = PngCodec::encode(picture);
    auto backend = std::make_shared<RecordingBackend>();
    auto t = Texture::fromPngBytesOnFirstDraw(png, "map.png");
    auto region = Texture::fromTexture(t, Rectangle(16, 8, 32, 32));
    const TextureHandle first = region->root()->handle(backend);
    ASSERT_NE(first, 0u);
    const std::vector<uint8_t> drawn = backend->lastUpload;
    const uint64_t content = t->root()->contentId();

    t->root()->unloadUntilNextDraw(png, "map.png");
    EXPECT_TRUE(backend->textures.empty()) << "its GPU memory is freed";
    EXPECT_TRUE(t->root()->awaitsDecoding());
    EXPECT_FALSE(region->isDisposed());
    EXPECT_FLOAT_EQ(region->width(), 32);
    EXPECT_NE(t->root()->contentId(), content) << "what kept its pixels draws it anew";
    backend->lastUpload.clear();
    ASSERT_NE(region->root()->handle(backend), 0u);
    EXPECT_EQ(backend->textures.size(), 1u);
    EXPECT_TRUE(backend->lastUpload == drawn);

    auto later = Texture::fromPngBytesOnFirstDraw(png, "later.png");
    later->root()->unloadUntilNextDraw(png, "later.png");
    EXPECT_EQ(later->root()->bytesAwaitingUpload(), png.size()) << "not drawn yet: only its own file waits";
}

// A PNG texture decoded ahead on a worker draws the very pixels a decode at
// the draw gives, whether the worker has finished by the draw, is decoding
// then, or has not begun (the draw then decodes it, and the worker's turn
// does nothing); a damaged file is reported at the draw, on the main thread,
// and shows transparent; a texture disposed first is left alone by the worker.
TEST(Texture, PngDecodedAheadOnAWorkerDrawsItsPixelsWhateverTheWorkerHasDone) {
    Bitmap picture(512, 384, 0xFF336699);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.setPixel(x, y, ((uint32_t(x * 7 + y) & 0xFF) << 24) | (uint32_t(x * 131 + y * 17) & 0xFFFFFF));
    const std::vector<uint8_t> png = PngCodec::encode(picture);
    std::vector<uint8_t> damaged = png;
    const std::string tag = "IDAT";
    auto at = std::search(damaged.begin(), damaged.end(), tag.begin(), tag.end());
    ASSERT_NE(at, damaged.end());
    for (auto p = at + 4; p < damaged.end() - 12; ++p) *p ^= 0x5A;

    auto reference = std::make_shared<RecordingBackend>();
    ASSERT_NE(Texture::fromPngBytes(png, "reference.png")->root()->handle(reference), 0u);
    const std::vector<uint8_t> expected = reference->lastUpload;

    enum class Worker { FinishedBefore, RacingTheDraw, NotBegun };
    struct Case {
        const char* what;
        Worker worker;
        bool damagedFile;
    } cases[] = {
        {"finished before the draw", Worker::FinishedBefore, false},
        {"decoding during the draw", Worker::RacingTheDraw, false},
        {"not begun by the draw", Worker::NotBegun, false},
        {"a damaged file finished before the draw", Worker::FinishedBefore, true},
        {"a damaged file not begun by the draw", Worker::NotBegun, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorCapture errors;
        auto backend = std::make_shared<RecordingBackend>();
        auto t = Texture::fromPngBytesOnFirstDraw(c.damagedFile ? damaged : png, "ahead.png");
        ASSERT_TRUE(t);
        std::vector<std::function<void()>> handed;
        const ConcreteTexture::Offload offload = [&](std::function<void()> work) { handed.push_back(std::move(work)); };
        t->root()->decodeAhead(offload);
        t->root()->decodeAhead(offload);  // asked for once only
        ASSERT_EQ(handed.size(), 1u);
        std::thread worker;
        if (c.worker == Worker::FinishedBefore) std::thread(handed[0]).join();
        if (c.worker == Worker::RacingTheDraw) worker = std::thread(handed[0]);
        EXPECT_TRUE(errors.messages.empty());
        EXPECT_NE(t->root()->handle(backend), 0u);
        if (worker.joinable()) worker.join();
        if (c.worker == Worker::NotBegun) handed[0]();
        EXPECT_FALSE(t->root()->awaitsDecoding());
        if (c.damagedFile) {
            ASSERT_EQ(errors.messages.size(), 1u);
            EXPECT_NE(errors.messages[0].find("ahead.png"), std::string::npos) << errors.messages[0];
            ASSERT_EQ(backend->lastUpload.size(), expected.size());
            EXPECT_TRUE(std::all_of(backend->lastUpload.begin(), backend->lastUpload.end(), [](uint8_t v) { return v == 0; }));
        } else {
            EXPECT_TRUE(errors.messages.empty());
            EXPECT_TRUE(backend->lastUpload == expected);
        }
        EXPECT_EQ(backend->textures.size(), 1u) << "one upload, whoever decoded";
    }

    // Nothing to decode ahead: a texture of pixels, one drawn already, one disposed.
    std::vector<std::function<void()>> handed;
    const ConcreteTexture::Offload offload = [&](std::function<void()> work) { handed.push_back(std::move(work)); };
    auto backend = std::make_shared<RecordingBackend>();
    Texture::fromColor(4, 4, 0xFFFFFFFF)->root()->decodeAhead(offload);
    auto drawn = Texture::fromPngBytesOnFirstDraw(png, "drawn.png");
    drawn->root()->handle(backend);
    drawn->root()->decodeAhead(offload);
    EXPECT_TRUE(handed.empty());
    // Disposed while its work waits for a worker: the work then does nothing.
    ErrorCapture errors;
    auto gone = Texture::fromPngBytesOnFirstDraw(damaged, "gone.png");
    gone->root()->decodeAhead(offload);
    ASSERT_EQ(handed.size(), 1u);
    gone->dispose();
    gone.reset();
    std::thread(handed[0]).join();
    EXPECT_TRUE(errors.messages.empty());
}

// A decoded picture others hold too: the texture keeps no copy of its own
// before the first draw, uploads it premultiplied, and then lets it go, so it
// is freed once its other holders are gone.
TEST(Texture, SharedPictureIsUploadedPremultipliedAndThenLetGo) {
    auto picture = std::make_shared<Bitmap>(3, 2, 0xFF102030);
    picture->setPixel(2, 1, 0x80FFFFFF);
    std::weak_ptr<Bitmap> watch = picture;
    auto backend = std::make_shared<RecordingBackend>();

    auto t = Texture::fromSharedBitmap(picture, 2);
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->width(), 1.5f);
    picture.reset();
    EXPECT_FALSE(watch.expired());  // the texture holds it until it is drawn
    EXPECT_NE(t->root()->handle(backend), 0u);
    EXPECT_TRUE(watch.expired());
    ASSERT_EQ(backend->lastUpload.size(), 3u * 2 * 4);
    EXPECT_EQ(backend->lastUpload[0], 0x10);
    const std::size_t last = (1 * 3 + 2) * 4;
    EXPECT_EQ(backend->lastUpload[last], 128);
    EXPECT_EQ(backend->lastUpload[last + 3], 128);

    // Disposed before any draw: let go too; the holder's pixels stay straight alpha.
    auto kept = std::make_shared<Bitmap>(1, 1, 0x80FFFFFF);
    auto u = Texture::fromSharedBitmap(kept);
    u->dispose();
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(kept->pixels[0], 0xFF);
    EXPECT_EQ(Texture::fromSharedBitmap(std::make_shared<Bitmap>()), nullptr);
}

TEST(Texture, ImagesBeyondThePixelLimitAreRefusedBeforeDecoding) {
    struct Row {
        uint32_t width, height;
        const char* says;
    } rows[] = {
        {16384, 16384, "more than 4096x4096 pixels"},
        {8192, 2049, "more than 4096x4096 pixels"},
        {16385, 1, "longer than 16384"},
        {1, 20000, "longer than 16384"},
    };
    for (const Row& row : rows) {
        Bitmap out;
        std::string error;
        const auto png = pngClaiming(row.width, row.height);
        EXPECT_FALSE(PngCodec::decode(png.data(), png.size(), "huge.png", out, error));
        EXPECT_NE(error.find(row.says), std::string::npos) << error;
        EXPECT_TRUE(out.pixels.empty());
    }
    // Up to the limit the size is taken (here the cut pixel data then fails).
    Bitmap out;
    std::string error;
    const auto png = pngClaiming(4096, 4096);
    EXPECT_FALSE(PngCodec::decode(png.data(), png.size(), "big.png", out, error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
}

TEST(Texture, ContainerParsesAndRejectsBadHeaders) {
    CompressedTexture c;
    c.format = PixelFormat::RGB565;
    c.width = 2;
    c.height = 2;
    c.levels = {std::vector<uint8_t>{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}, std::vector<uint8_t>{0, 0}};
    const std::vector<uint8_t> bytes = CompressedTexture::encode(c);
    CompressedTexture parsed;
    std::string error;
    ASSERT_TRUE(CompressedTexture::parse(bytes, "ok.gtx", parsed, error)) << error;
    EXPECT_EQ(parsed.levels.size(), 2u);
    const auto rgba = CompressedTexture::decodeToRgba(PixelFormat::RGB565, 2, 2, parsed.levels[0]);
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 12),
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}));

    struct Case {
        std::vector<uint8_t> bytes;
        const char* mentions;
    };
    std::vector<Case> cases;
    cases.push_back({{'P', 'N', 'G'}, "magic"});
    auto badFormat = bytes;
    badFormat[4] = 9;
    cases.push_back({badFormat, "format"});
    auto noLevels = bytes;
    noLevels[5] = 0;
    cases.push_back({noLevels, "level count"});
    cases.push_back({std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), "cut short"});
    auto wrongSize = bytes;
    wrongSize[16] = 7;
    cases.push_back({wrongSize, "expected"});
    for (const Case& k : cases) {
        std::string message;
        EXPECT_FALSE(CompressedTexture::parse(k.bytes, "bad.gtx", parsed, message));
        EXPECT_NE(message.find("bad.gtx"), std::string::npos);
        EXPECT_NE(message.find(k.mentions), std::string::npos) << message;
    }
}

TEST(Texture, DeflatedContainerReadsBackAndRefusesWhatDoesNotUnpackToItsLevel) {
    CompressedTexture c;
    c.format = PixelFormat::RGBA8888;
    c.width = 64;
    c.height = 32;
    c.levels = {std::vector<uint8_t>(64 * 32 * 4, 0x40)};
    c.levels[0][5] = 0xFF;
    const std::vector<uint8_t> bytes = CompressedTexture::encode(c, true);
    EXPECT_LT(bytes.size(), c.levels[0].size() / 10);
    CompressedTexture parsed;
    std::string error;
    ASSERT_TRUE(CompressedTexture::parse(bytes, "ok.gtx", parsed, error)) << error;
    EXPECT_EQ(parsed.levels, c.levels);

    const auto withLevel = [&bytes](const std::vector<uint8_t>& stream) {
        std::vector<uint8_t> b(bytes.begin(), bytes.begin() + 16);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(stream.size() >> (8 * i)));
        b.insert(b.end(), stream.begin(), stream.end());
        return b;
    };
    struct Case {
        std::vector<uint8_t> bytes;
        const char* mentions;
    };
    std::vector<Case> cases;
    // Twice the level's size, and half of it: neither is the level.
    cases.push_back({withLevel(runtime::Zlib::compress(std::vector<uint8_t>(64 * 32 * 8, 0))), "unpack"});
    cases.push_back({withLevel(runtime::Zlib::compress(std::vector<uint8_t>(64 * 32 * 2, 0))), "unpack"});
    cases.push_back({withLevel({1, 2, 3, 4, 5}), "unpack"});
    auto unknownFlag = bytes;
    unknownFlag[6] = 2;
    cases.push_back({unknownFlag, "flags"});
    for (const Case& k : cases) {
        std::string message;
        EXPECT_FALSE(CompressedTexture::parse(k.bytes, "bad.gtx", parsed, message));
        EXPECT_NE(message.find(k.mentions), std::string::npos) << message;
    }
}

// A deflated container's texture holds only its file's packed levels until
// its first draw, which uploads exactly the levels a packed-as-is container
// gives; a stream that does not unpack is reported at that draw, naming the
// file, and shows transparent.
TEST(Texture, DeflatedContainerStaysPackedUntilItsFirstDraw) {
    CompressedTexture c;
    c.format = PixelFormat::RGBA8888;
    c.width = 128;
    c.height = 64;
    c.levels = {std::vector<uint8_t>(128 * 64 * 4, 0x40)};
    for (std::size_t i = 0; i < c.levels[0].size(); i += 37) c.levels[0][i] = static_cast<uint8_t>(i);
    auto backend = std::make_shared<RecordingBackend>();
    ErrorCapture errors;

    auto plain = Texture::fromContainerBytes(CompressedTexture::encode(c), "plain.gtx");
    ASSERT_TRUE(plain);
    ASSERT_NE(plain->root()->handle(backend), 0u);
    const std::vector<uint8_t> expected = backend->lastUpload;
    ASSERT_EQ(expected.size(), c.levels[0].size());

    const std::vector<uint8_t> packed = CompressedTexture::encode(c, true);
    auto t = Texture::fromContainerBytes(packed, "packed.gtx");
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(t->width(), 128);
    EXPECT_LE(t->root()->bytesAwaitingUpload(), packed.size());
    backend->lastUpload.clear();
    ASSERT_NE(t->root()->handle(backend), 0u);
    EXPECT_EQ(backend->lastUpload, expected);
    EXPECT_EQ(t->root()->bytesAwaitingUpload(), 0u);
    EXPECT_TRUE(errors.messages.empty());

    // A stream of the right length field that unpacks to half the level.
    std::vector<uint8_t> damaged(packed.begin(), packed.begin() + 16);
    const std::vector<uint8_t> half = runtime::Zlib::compress(std::vector<uint8_t>(128 * 64 * 2, 0x40));
    for (int i = 0; i < 4; ++i) damaged.push_back(static_cast<uint8_t>(half.size() >> (8 * i)));
    damaged.insert(damaged.end(), half.begin(), half.end());
    auto d = Texture::fromContainerBytes(damaged, "damaged.gtx");
    ASSERT_TRUE(d);
    EXPECT_TRUE(errors.messages.empty());
    ASSERT_NE(d->root()->handle(backend), 0u);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("damaged.gtx"), std::string::npos) << errors.messages[0];
    ASSERT_EQ(backend->lastUpload.size(), 128u * 64 * 4);
    EXPECT_TRUE(std::all_of(backend->lastUpload.begin(), backend->lastUpload.end(), [](uint8_t v) { return v == 0; }));
}

TEST(Texture, Etc1DecodesWhereTheGpuLacksIt) {
    // One block, individual mode, both halves base colour 0x88 grey, table 0, all pixels index 0 (+2).
    CompressedTexture c;
    c.format = PixelFormat::ETC1;
    c.width = 4;
    c.height = 4;
    c.levels = {{0x88, 0x88, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00}};
    auto t = Texture::fromContainerBytes(CompressedTexture::encode(c), "grey.gtx");
    ASSERT_TRUE(t);
    auto backend = std::make_shared<RecordingBackend>();  // has no ETC1
    ASSERT_NE(t->root()->handle(backend), 0u);
    ASSERT_EQ(backend->lastUpload.size(), 64u);
    EXPECT_EQ(backend->lastUpload[0], 0x88 + 2);
    EXPECT_EQ(backend->lastUpload[3], 255);
}

TEST(TextureAtlas, ReadsRegionsFramesAndRotation) {
    const std::string xml = R"(<?xml version="1.0"?>
<TextureAtlas imagePath="cards.png">
  <SubTexture name="cards/ace" x="0" y="0" width="20" height="30"/>
  <SubTexture name="cards/king" x="20" y="0" width="20" height="30" frameX="-2" frameY="-1" frameWidth="24" frameHeight="32"/>
  <SubTexture name="gem" x="40" y="0" width="30" height="10" rotated="true"/>
</TextureAtlas>)";
    TextureAtlas atlas(Texture::fromColor(128, 64, 0xFFFFFFFF), xml, "cards.xml");
    EXPECT_TRUE(atlas.valid());
    EXPECT_EQ(atlas.imagePath(), "cards.png");
    EXPECT_EQ(atlas.getNames("cards/"), (std::vector<std::string>{"cards/ace", "cards/king"}));
    EXPECT_EQ(atlas.getTextures("cards/").size(), 2u);
    EXPECT_EQ(atlas.getTexture("missing"), nullptr);
    auto king = atlas.getTexture("cards/king");
    EXPECT_FLOAT_EQ(king->width(), 24);
    EXPECT_EQ(*atlas.getFrame("cards/king"), Rectangle(-2, -1, 24, 32));
    EXPECT_FALSE(atlas.getFrame("cards/ace"));
    EXPECT_TRUE(atlas.getRotation("gem"));
    EXPECT_FLOAT_EQ(atlas.getTexture("gem")->width(), 10);
    EXPECT_FLOAT_EQ(atlas.getTexture("gem")->height(), 30);
}

TEST(TextureAtlas, BadDescriptionLeavesItEmptyWithPosition) {
    struct Case {
        std::string xml;
        std::string mentions;
    } cases[] = {
        {"<TextureAtlas><SubTexture name='a' x='0'", "line 1"},
        {"<TextureAtlas>\n  <SubTexture name='a' x='0' y='0' width='5' height='5'/>\n  <SubTexture x='0' y='0' "
         "width='5' height='5'/>\n</TextureAtlas>",
         "line 3"},
        {"<TextureAtlas><SubTexture name='a' x='0' y='0' height='5'/></TextureAtlas>", "lacks width"},
        {"<Other/>", "no TextureAtlas"},
        {"", "cards.xml"},
    };
    for (const Case& c : cases) {
        ErrorCapture errors;
        TextureAtlas atlas(Texture::fromColor(8, 8, 0), c.xml, "cards.xml");
        EXPECT_FALSE(atlas.valid());
        EXPECT_TRUE(atlas.getNames().empty());
        EXPECT_NE(atlas.error().find("cards.xml"), std::string::npos) << atlas.error();
        EXPECT_NE(atlas.error().find(c.mentions), std::string::npos) << atlas.error();
        EXPECT_EQ(errors.messages.size(), 1u);
    }
}
