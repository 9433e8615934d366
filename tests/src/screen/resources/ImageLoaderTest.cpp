/*
 * Runs the image loader against a real HTTP server on this machine and checks what its callers
 * receive, what it caches and what it refuses. The fixture serves pictures of distinct sizes, so a
 * width or height is enough to tell which address answered, and it counts requests by path to show
 * when the cache was used. Remote loads finish only while the client is polled, so those tests
 * call settle() before looking at results; local pictures and cached ones answer inside loadImage
 * itself. The bounds check is also tested alone, on raw bytes.
 */
#include "screen/resources/ImageLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

#include "display/JpegCodec.h"
#include "runtime/Files.h"

#include <filesystem>
#include <unistd.h>
#include "platform/runtime/LocalHttpServer.h"

namespace game {
namespace {

// An opaque green PNG held in a string, the form in which the server takes a response body.
std::string png(int w, int h) {
    const std::vector<uint8_t> bytes = display::PngCodec::encode(display::Bitmap(w, h, 0xff00ff00));
    return std::string(bytes.begin(), bytes.end());
}

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before routing, so requests for paths with no route are counted too. Returning
        // Unhandled lets the normal route, or the 404, follow.
        server.server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            // The server calls the handler on its own threads while the test reads the counts on
            // another.
            std::lock_guard<std::mutex> lock(mutex);
            ++hits[req.path];
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.server.Get("/photo.png", [](const httplib::Request&, httplib::Response& r) { r.set_content(png(3, 2), "image/png"); });
        server.server.Get("/default.png", [](const httplib::Request&, httplib::Response& r) { r.set_content(png(1, 4), "image/png"); });
        // A valid picture on purpose: when the default replaces it, the reason can only be its
        // address, not broken content.
        server.server.Get("/stub_128x128.gif", [](const httplib::Request&, httplib::Response& r) { r.set_content(png(2, 2), "image/png"); });
        // Social networks serve photos as JPEG, whatever the address says.
        server.server.Get("/avatar.jpg", [](const httplib::Request&, httplib::Response& r) {
            const std::vector<uint8_t> bytes = display::JpegCodec::encode(display::Bitmap(5, 3, 0xff3366cc));
            r.set_content(std::string(bytes.begin(), bytes.end()), "image/jpeg");
        });
        // Sent with status 200 and an image type, so the transfer succeeds and the failure comes
        // from the content.
        server.server.Get("/garbage.png", [](const httplib::Request&, httplib::Response& r) { r.set_content("no", "image/png"); });
        server.start();
    }
    int hitsOf(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return hits[path];
    }
    // Polls until no transfer is active. The limit of 500 rounds lets a stuck transfer fail the
    // checks after it instead of hanging the run.
    void settle() {
        for (int i = 0; i < 500 && http.activeCount() > 0; ++i) http.waitAndPoll(10);
    }

    LocalHttpServer server;
    runtime::HttpClient http;
    std::mutex mutex;
    std::map<std::string, int> hits;
};

TEST_F(ImageLoaderTest, RequestsForOneAddressShareOneTransferAndTheCache) {
    ImageLoader loader(http);
    std::vector<std::pair<int, ImageLoader::Bitmap>> got;
    loader.loadImage(server.url("/photo.png"), [&](const ImageLoader::Bitmap& b) { got.emplace_back(1, b); });
    loader.loadImage(server.url("/photo.png"), [&](const ImageLoader::Bitmap& b) { got.emplace_back(2, b); });
    settle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, 1);
    // Both callers get the very same bitmap, not two decoded copies, so changing it for one would
    // change it for the other.
    EXPECT_EQ(got[0].second, got[1].second);
    EXPECT_EQ(got[0].second->width, 3);
    EXPECT_EQ(hitsOf("/photo.png"), 1);
    bool atOnce = false;
    // No settle() here: a cached picture must reach the callback before loadImage returns.
    loader.loadImage(server.url("/photo.png"), [&](const ImageLoader::Bitmap&) { atOnce = true; });
    EXPECT_TRUE(atOnce);
}

TEST_F(ImageLoaderTest, FailuresFallBackToTheDefaultOrTheEmptyBitmap) {
    ImageLoader loader(http);
    ImageLoader::Bitmap got;
    loader.loadImage(server.url("/missing.png"), [&](const ImageLoader::Bitmap& b) { got = b; });
    settle();
    EXPECT_EQ(got, ImageLoader::emptyBitmapData());
    EXPECT_EQ(got->width, 1);
    EXPECT_EQ(got->getPixel(0, 0), 0u);
    loader.loadImage(server.url("/missing.png"), [](const ImageLoader::Bitmap&) {});
    settle();
    EXPECT_EQ(hitsOf("/missing.png"), 2);  // nothing cached: tried again

    // The default is 1 x 4, so a height of 4 proves that it was used. The result is cached under
    // the address asked for, not just under the default's own.
    loader.loadImage(server.url("/garbage.png"), [&](const ImageLoader::Bitmap& b) { got = b; }, server.url("/default.png"));
    settle();
    EXPECT_EQ(got->height, 4);
    EXPECT_TRUE(loader.isCached(server.url("/garbage.png")));

    // When a default was given and fails as well, the empty bitmap is remembered for the first
    // address, unlike the failure without a default above, which is tried again.
    loader.loadImage(server.url("/gone.png"), [&](const ImageLoader::Bitmap& b) { got = b; }, server.url("/gone-too.png"));
    settle();
    EXPECT_EQ(got, ImageLoader::emptyBitmapData());
    loader.loadImage(server.url("/gone.png"), [](const ImageLoader::Bitmap&) {});
    EXPECT_EQ(http.activeCount(), 0u);  // answers the empty bitmap from now on

    loader.loadImage(server.url("/self.png"), [&](const ImageLoader::Bitmap& b) { got = b; }, server.url("/self.png"));
    settle();
    EXPECT_EQ(got, ImageLoader::emptyBitmapData());  // its own default is no default
}

TEST_F(ImageLoaderTest, PlaceholderPhotoFallsBackInBuildsForItsNetworkAndWithdrawnCallbacksStaySilent) {
    // The second argument turns on the placeholder rule. The stub itself is 2 x 2, so a height of
    // 4 shows that the default took its place.
    ImageLoader ok(http, true);
    ImageLoader::Bitmap got;
    ok.loadImage(server.url("/stub_128x128.gif"), [&](const ImageLoader::Bitmap& b) { got = b; }, server.url("/default.png"));
    settle();
    EXPECT_EQ(got->height, 4);

    ImageLoader loader(http);
    int calls = 0;
    auto id = loader.loadImage(server.url("/photo.png"), [&](const ImageLoader::Bitmap&) { ++calls; });
    // Withdrawn while the transfer is still running: the callback stays silent, yet the transfer
    // completes and its picture is cached for later callers.
    loader.removeLoadingCallback(server.url("/photo.png"), id);
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(loader.isCached(server.url("/photo.png")));
}

}  // namespace
}  // namespace game

namespace game {
TEST_F(ImageLoaderTest, PhotosInJpegLoad) {
    ImageLoader loader(http);
    ImageLoader::Bitmap got;
    loader.loadImage(server.url("/avatar.jpg"), [&](const ImageLoader::Bitmap& b) { got = b; });
    settle();
    ASSERT_NE(got, nullptr);
    // A failed load also answers with a bitmap, so checking for null alone would not show that the
    // JPEG was decoded.
    EXPECT_NE(got, ImageLoader::emptyBitmapData());
    EXPECT_EQ(got->width, 5);
    EXPECT_EQ(got->height, 3);
}
}  // namespace game

namespace game {
namespace {

std::string bytesOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A PNG that is only its signature and a header claiming these sides: a
// decoder would have to take the sides at their word to find out more.
std::string pngHeaderOnly(uint32_t width, uint32_t height) {
    // The first 24 bytes of a PNG are the 8-byte signature, the header chunk's length and type at
    // 4 bytes each, then the width at offset 16 and the height at offset 20.
    std::string bytes = png(1, 1).substr(0, 24);
    for (int i = 0; i < 4; ++i) {
        // PNG stores its sides with the highest byte first: 30000 is 0x7530, so the four bytes
        // become 00 00 75 30.
        bytes[16 + i] = char((width >> (24 - 8 * i)) & 255);
        bytes[20 + i] = char((height >> (24 - 8 * i)) & 255);
    }
    // The zeros give the data some length past the header without forming any valid pixel data.
    return bytes + std::string(64, '\0');
}

}  // namespace

TEST(ImageLoaderBounds, APictureIsMeasuredByItsHeaderBeforeItIsDecoded) {
    const int side = ImageLoader::MAX_PHOTO_SIDE;
    // The cases sit on both sides of the limit, at side and side + 1, for width and height. GIF
    // sides are stored low byte first, so 88 13 is 0x1388, or 5000. The GIF strings are given an
    // explicit length of 10 because the zero bytes in them would otherwise end the text early.
    struct Case {
        const char* what;
        std::string bytes;
        bool taken;
    } cases[] = {
        {"a PNG of the largest side", png(side, 2), true},
        {"a PNG one wider", png(side + 1, 2), false},
        {"a PNG one taller", png(2, side + 1), false},
        {"a header claiming 30000 x 30000 over no pixels", pngHeaderOnly(30000, 30000), false},
        {"a header claiming no width", pngHeaderOnly(0, 5), false},
        {"a JPEG photo", bytesOf(display::JpegCodec::encode(display::Bitmap(40, 30, 0xff3366cc))), true},
        {"a JPEG one wider", bytesOf(display::JpegCodec::encode(display::Bitmap(side + 1, 8, 0xff3366cc))), false},
        {"a GIF header of 2 x 2", std::string("GIF89a\x02\x00\x02\x00", 10) + std::string(20, '\0'), true},
        {"a GIF header of 5000 x 1", std::string("GIF89a\x88\x13\x01\x00", 10) + std::string(20, '\0'), false},
        {"text", "not a picture at all", false},
        {"more bytes than a photo may have", png(2, 2) + std::string(ImageLoader::MAX_PHOTO_BYTES, '\0'), false},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(ImageLoader::withinBounds(data, c.bytes.size(), why), c.taken) << c.what << ": " << why;
        // Each refusal must also give its reason.
        if (!c.taken) {
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }
}

TEST_F(ImageLoaderTest, AnOversizedPhotoIsRefusedAndItsCallerGetsTheEmptyPicture) {
    // The two addresses break different limits: this one claims huge sides in a few bytes, the
    // next is a small valid picture followed by too many bytes.
    server.server.Get("/huge.png", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(pngHeaderOnly(30000, 30000), "image/png");
    });
    server.server.Get("/long.png", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(png(2, 2) + std::string(ImageLoader::MAX_PHOTO_BYTES + 10, '\0'), "image/png");
    });
    ImageLoader loader(http);
    for (const char* path : {"/huge.png", "/long.png"}) {
        // Declared inside the loop, so the answer for the first address cannot pass for the
        // second.
        ImageLoader::Bitmap got;
        loader.loadImage(server.url(path), [&](const ImageLoader::Bitmap& b) { got = b; }, server.url("/default.png"));
        settle();
        ASSERT_NE(got, nullptr) << path;
        EXPECT_EQ(got->height, 4) << path << ": the default address's picture";
    }
}

// The pictures packed with the program load by their local address, and the
// cache keeps the last hundred used.
TEST(ImageLoaderLocal, LocalPicturesLoadWithoutTheNetworkAndTheCacheKeepsTheLastHundred) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("velkaro-photos-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "pic");
    // One more than the cache holds, so exactly one picture has to be dropped.
    const std::size_t count = ImageLoader::CACHE_SIZE + 1;
    for (std::size_t i = 0; i < count; ++i)
        runtime::Files::writeFileDurably(folder / "pic" / (std::to_string(i) + ".png"),
                                         display::PngCodec::encode(display::Bitmap(int(i % 7) + 1, 2, 0xff112233)));
    runtime::HttpClient http;
    // The folder is the root against which local addresses are resolved.
    ImageLoader loader(http, false, folder);
    auto address = [](std::size_t i) { return std::string(ImageLoader::LOCAL_SCHEME) + "pic/" + std::to_string(i) + ".png"; };
    std::vector<ImageLoader::Bitmap> got(count);
    for (std::size_t i = 0; i < count; ++i) {
        loader.loadImage(address(i), [&, i](const ImageLoader::Bitmap& b) { got[i] = b; });
        if (i == 0) loader.loadImage(address(0), nullptr);  // used again: the second to go
        // Touching 0 right after 1 was loaded leaves 1 as the oldest entry. The last picture then
        // pushes out 1, whereas a cache ordered by first load would drop 0. An empty callback is
        // allowed and still counts as a use.
        if (i == 1) loader.loadImage(address(0), nullptr);
    }
    EXPECT_EQ(http.activeCount(), 0u) << "no transfer for a local picture";
    ASSERT_NE(got[5], nullptr);
    // Widths follow i % 7 + 1, so picture 5 is 6 wide.
    EXPECT_EQ(got[5]->width, 6);
    EXPECT_EQ(loader.cachedCount(), ImageLoader::CACHE_SIZE);
    EXPECT_FALSE(loader.isCached(address(1))) << "the least recently used went";
    EXPECT_TRUE(loader.isCached(address(0)));
    EXPECT_TRUE(loader.isCached(address(count - 1)));

    // Nothing outside the folder, and a missing file is the empty picture.
    for (const std::string& outside : {std::string(ImageLoader::LOCAL_SCHEME) + "../x.png",
                                       std::string(ImageLoader::LOCAL_SCHEME) + "/etc/passwd",
                                       std::string(ImageLoader::LOCAL_SCHEME) + "pic/none.png"}) {
        ImageLoader::Bitmap answer;
        loader.loadImage(outside, [&](const ImageLoader::Bitmap& b) { answer = b; });
        // The answer is checked without polling, so refusals of local addresses also arrive inside
        // the call.
        EXPECT_EQ(answer, ImageLoader::emptyBitmapData()) << outside;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace game
