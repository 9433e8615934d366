#include "screen/resources/ImageLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

#include "display/JpegCodec.h"
#include "platform/runtime/LocalHttpServer.h"

namespace game {
namespace {

std::string png(int w, int h) {
    const std::vector<uint8_t> bytes = display::PngCodec::encode(display::Bitmap(w, h, 0xff00ff00));
    return std::string(bytes.begin(), bytes.end());
}

class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard<std::mutex> lock(mutex);
            ++hits[req.path];
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.server.Get("/photo.png", [](const httplib::Request&, httplib::Response& r) { r.set_content(png(3, 2), "image/png"); });
        server.server.Get("/default.png", [](const httplib::Request&, httplib::Response& r) { r.set_content(png(1, 4), "image/png"); });
        server.server.Get("/stub_128x128.gif", [](const httplib::Request&, httplib::Response& r) { r.set_content(png(2, 2), "image/png"); });
        // Social networks serve photos as JPEG, whatever the address says.
        server.server.Get("/avatar.jpg", [](const httplib::Request&, httplib::Response& r) {
            const std::vector<uint8_t> bytes = display::JpegCodec::encode(display::Bitmap(5, 3, 0xff3366cc));
            r.set_content(std::string(bytes.begin(), bytes.end()), "image/jpeg");
        });
        server.server.Get("/garbage.png", [](const httplib::Request&, httplib::Response& r) { r.set_content("no", "image/png"); });
        server.start();
    }
    int hitsOf(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return hits[path];
    }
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
    EXPECT_EQ(got[0].second, got[1].second);
    EXPECT_EQ(got[0].second->width, 3);
    EXPECT_EQ(hitsOf("/photo.png"), 1);
    bool atOnce = false;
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

    loader.loadImage(server.url("/garbage.png"), [&](const ImageLoader::Bitmap& b) { got = b; }, server.url("/default.png"));
    settle();
    EXPECT_EQ(got->height, 4);
    EXPECT_TRUE(loader.isCached(server.url("/garbage.png")));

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
    ImageLoader ok(http, true);
    ImageLoader::Bitmap got;
    ok.loadImage(server.url("/stub_128x128.gif"), [&](const ImageLoader::Bitmap& b) { got = b; }, server.url("/default.png"));
    settle();
    EXPECT_EQ(got->height, 4);

    ImageLoader loader(http);
    int calls = 0;
    auto id = loader.loadImage(server.url("/photo.png"), [&](const ImageLoader::Bitmap&) { ++calls; });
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
    EXPECT_NE(got, ImageLoader::emptyBitmapData());
    EXPECT_EQ(got->width, 5);
    EXPECT_EQ(got->height, 3);
}
}  // namespace game
