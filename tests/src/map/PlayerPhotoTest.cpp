// The picture of the player's mark: the default avatar packed with the
// program, a photo fetched from a local web server through the image loader,
// photos that cannot be shown, the texture the mark owns, and the island
// view's hand-over of the player's photo.
#include <gtest/gtest.h>

#include "support/ArtParts.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "core/logger/LogLevel.h"
#include "core/logger/Logger.h"
#include "core/notifications/NotificationCenter.h"
#include "screen/resources/ImageLoader.h"
#include "display/JpegCodec.h"
#include "display/Mesh.h"
#include "display/Texture.h"
#include "map/MapIslandViewDataContainer.h"
#include "map/MapPlayerMarkView.h"
#include "map/RemotePhotoSource.h"
#include "map/StarlingMapIslandView.h"
#include "platform/runtime/LocalHttpServer.h"

using namespace game;

namespace {

// Encodes a bitmap filled with one colour in memory, so the tests need no picture files. The
// string is built from an iterator pair, which keeps the zero bytes inside a PNG; building it from
// a char pointer would stop at the first one.
std::string png(int w, int h, uint32_t argb) {
    const std::vector<uint8_t> bytes = display::PngCodec::encode(display::Bitmap(w, h, argb));
    return std::string(bytes.begin(), bytes.end());
}

// Each picture has its own size, so a test can tell from the texture alone which one a mark shows:
// 104 x 104 is the default avatar, 8 x 6 the PNG, 12 x 10 the JPEG. A load only finishes in
// settle(), so the state before the answer can be checked between setPhotoSource() and settle().
class PlayerPhotoTest : public maptest::MapTest {
protected:
    void SetUp() override {
        maptest::MapTest::SetUp();
        server.server.Get("/photo.png", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(png(8, 6, 0xffcc2222), "image/png");
        });
        server.server.Get("/photo.jpg", [](const httplib::Request&, httplib::Response& r) {
            const std::vector<uint8_t> bytes = display::JpegCodec::encode(display::Bitmap(12, 10, 0xff2266cc));
            r.set_content(std::string(bytes.begin(), bytes.end()), "image/jpeg");
        });
        server.server.Get("/broken.png", [](const httplib::Request&, httplib::Response& r) {
            // The PNG signature and header chunk take 8 + 25 = 33 bytes, so a cut at 40 leaves a
            // readable size but no pixel data.
            r.set_content(png(8, 6, 0xffcc2222).substr(0, 40), "image/png");
        });
        server.server.Get("/huge.png", [](const httplib::Request&, httplib::Response& r) {
            // One pixel over the limit in width and only 4 high, so the width alone can be the
            // reason for the refusal.
            r.set_content(png(RemotePhotoSource::MAX_PHOTO_SIDE + 1, 4, 0xff00ff00), "image/png");
        });
        server.start();
    }
    // Returns at once when no transfer is active. The limit of 500 rounds makes a transfer that
    // never ends fail the test's expectations instead of hanging the run.
    void settle() {
        for (int i = 0; i < 500 && http.activeCount() > 0; ++i) http.waitAndPoll(10);
    }
    std::shared_ptr<MapPlayerMarkView> mark() {
        auto m = std::make_shared<MapPlayerMarkView>();
        stage->addChild(m);
        return m;
    }
    // An empty path gives an empty address, not the server's root, and so stands for a player
    // without a photo. All sources share the fixture's loader, so a photo fetched by one can come
    // from the cache for the next.
    std::unique_ptr<RemotePhotoSource> source(const std::string& path, bool withDefault = true) {
        return std::make_unique<RemotePhotoSource>(path.empty() ? std::string() : server.url(path),
                                                   withDefault ? MapIslandViewDataContainer::DEFAULT_AVATAR() : nullptr,
                                                   &loader);
    }
    // The size of the texture the mark shows in place of its thumb.
    static std::pair<float, float> shown(const MapPlayerMarkView& m) {
        // Without a picture the size is 0 x 0, which equals none of the served sizes, so a
        // comparison fails cleanly instead of following a null pointer.
        const display::Image* photo = m.photoImage();
        if (!photo || !photo->texture()) return {0, 0};
        return {photo->texture()->width(), photo->texture()->height()};
    }
    // Matches part of a line, so a case names only the words that tell its warning from others.
    static bool warned(const std::string& words) {
        for (const std::string& line : Logger::instance().lastLogs(40, LogLevel::WARNING))
            if (line.find(words) != std::string::npos) return true;
        return false;
    }

    LocalHttpServer server;
    runtime::HttpClient http;
    // Declared after the client it is built with: members are constructed in this order and
    // destroyed in reverse, so the client outlives the loader.
    ImageLoader loader{http};
};

}  // namespace

TEST_F(PlayerPhotoTest, TheDefaultAvatarIsPackedWithTheProgram) {
    auto avatar = MapIslandViewDataContainer::DEFAULT_AVATAR();
    ASSERT_TRUE(avatar) << "the content generator writes " << MapIslandViewDataContainer::DEFAULT_AVATAR_PATH;
    EXPECT_EQ(avatar->width, 104);
    EXPECT_EQ(avatar->height, 104);
    // The top byte of an ARGB pixel is its alpha: 0xffcc2222 >> 24 gives 0xff.
    EXPECT_EQ(avatar->getPixel(52, 2) >> 24, 0xffu) << "an opaque picture";
}

TEST_F(PlayerPhotoTest, WithoutAnAddressTheMarkShowsTheDefaultAvatarInThePlaceOfItsThumb) {
    auto m = mark();
    ASSERT_TRUE(m->showsThumb()) << "a new mark shows its thumb";
    // No settle() is needed: without an address there is nothing to fetch, and the default is
    // shown within this call.
    m->setPhotoSource(source(""));
    ASSERT_FALSE(m->showsThumb());
    EXPECT_EQ(shown(*m), std::make_pair(104.f, 104.f)) << "the default avatar's pixels";
    // The picture stands where the thumb stood, at the thumb's size.
    auto* photo = m->photoImage();
    ASSERT_TRUE(photo && photo->parent());
    auto* content = dynamic_cast<anim::MovieClip*>(m->contentPart());
    ASSERT_TRUE(content);
    auto* thumb = art::clip(content, "photo").part("thumb");
    ASSERT_TRUE(thumb);
    EXPECT_FALSE(thumb->visible());
    // Both boxes are taken in stage coordinates, so they agree only if the 104-pixel picture is
    // scaled to the thumb's size, whatever the scales of the parents. The hidden thumb still has
    // bounds to compare with.
    const display::Rectangle was = thumb->getBounds(stage.get()), is = photo->getBounds(stage.get());
    EXPECT_NEAR(is.x, was.x, 1e-3);
    EXPECT_NEAR(is.y, was.y, 1e-3);
    EXPECT_NEAR(is.width, was.width, 1e-3);
    EXPECT_NEAR(is.height, was.height, 1e-3);
    // No address and no default: the thumb; no source at all: the thumb again.
    m->setPhotoSource(source("", false));
    EXPECT_TRUE(m->showsThumb());
    EXPECT_TRUE(thumb->visible());
    // Puts a picture back first; otherwise the thumb would already be showing and the null source
    // would prove nothing.
    m->setPhotoSource(source(""));
    m->setPhotoSource(nullptr);
    EXPECT_TRUE(m->showsThumb());
    EXPECT_TRUE(thumb->visible());
}

TEST_F(PlayerPhotoTest, APhotoFromItsAddressReplacesThePictureShownBeforeWhenItArrives) {
    auto m = mark();
    m->setPhotoSource(source(""));
    // This reference keeps the texture object alive after the mark drops it, so isDisposed() can
    // be asked and shows an explicit release.
    std::shared_ptr<display::Texture> avatarTexture = m->photoImage()->texture();
    m->setPhotoSource(source("/photo.png"));
    EXPECT_EQ(shown(*m), std::make_pair(104.f, 104.f)) << "while the photo loads the default stays";
    settle();
    EXPECT_EQ(shown(*m), std::make_pair(8.f, 6.f)) << "the photo";
    ASSERT_TRUE(avatarTexture);
    EXPECT_TRUE(avatarTexture->isDisposed()) << "the mark frees the texture it no longer shows";
    // Photos come as JPEG too; a photo the loader has cached shows at once.
    m->setPhotoSource(source("/photo.jpg"));
    settle();
    EXPECT_EQ(shown(*m), std::make_pair(12.f, 10.f));
    // No settle() follows: the size must change from 12 x 10 to 8 x 6 within this call.
    m->setPhotoSource(source("/photo.png"));
    EXPECT_EQ(shown(*m), std::make_pair(8.f, 6.f)) << "from the loader's cache";
}

TEST_F(PlayerPhotoTest, APhotoThatCannotBeShownIsAWarningAndTheDefaultStays) {
    struct Case {
        const char* path;
        const char* warning;
    } cases[] = {
        {"/missing.png", "could not be loaded"},  // the server answers 404
        {"/broken.png", "could not be loaded"},   // a file cut short
        {"/huge.png", "is refused"},             // wider than a photo may be
    };
    for (const Case& c : cases) {
        auto m = mark();
        m->setPhotoSource(source(c.path));
        settle();
        EXPECT_EQ(shown(*m), std::make_pair(104.f, 104.f)) << c.path << ": the default avatar, not an empty frame";
        EXPECT_TRUE(warned(c.warning)) << c.path;
        // Without a default the thumb stays.
        m->setPhotoSource(source(c.path, false));
        settle();
        // The mark showed the default avatar from the source before, so the thumb also proves that
        // the old picture was taken down.
        EXPECT_TRUE(m->showsThumb()) << c.path;
        m->removeFromParent(true);
    }
}

TEST_F(PlayerPhotoTest, DisposingTheMarkFreesItsTextureAndDropsALateAnswer) {
    auto m = mark();
    m->setPhotoSource(source("/photo.png"));
    settle();
    std::shared_ptr<display::Texture> texture = m->photoImage()->texture();
    m->removeFromParent(true);
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->isDisposed());
    EXPECT_EQ(m->photoSource(), nullptr);
    // A mark disposed while its photo loads: the answer finds nobody.
    auto loading = mark();
    loading->setPhotoSource(source("/photo.jpg"));
    // The transfer has started but not been polled to its end. Removing the mark from the stage
    // and resetting the test's pointer lets it go before settle() delivers the answer.
    loading->removeFromParent(true);
    loading.reset();
    settle();
    EXPECT_TRUE(loader.isCached(server.url("/photo.jpg"))) << "the transfer went on; its answer was dropped";
}

TEST_F(PlayerPhotoTest, TheSourceAnswersOnceItHasThePictureAndRefusesASecondStart) {
    RemotePhotoSource s(server.url("/photo.png"), nullptr, &loader);
    std::vector<int> widths;
    // A null picture is recorded as 0, so a failed load would differ from the expected width of 8.
    s.whenInited([&](const IPhotoSource::Pixels& p) { widths.push_back(p ? p->width : 0); });
    s.init();
    s.init();  // while loading: nothing more is asked
    EXPECT_TRUE(widths.empty());
    settle();
    // One entry although init() ran twice: the second call neither throws nor causes a second
    // answer.
    EXPECT_EQ(widths, (std::vector<int>{8}));
    s.whenInited([&](const IPhotoSource::Pixels& p) { widths.push_back(p ? p->width : 0); });
    EXPECT_EQ(widths, (std::vector<int>{8, 8})) << "at once when the picture is there";
    try {
        s.init();
        ADD_FAILURE() << "a second start after the picture came";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Already inited");
    }
    // Destroyed before the answer: its callback never runs.
    RemotePhotoSource late(server.url("/photo-late.png"), nullptr, &loader);
    bool called = false;
    late.whenInited([&](const IPhotoSource::Pixels&) { called = true; });
    late.init();
    // The source itself lives on to the end of the test, so it is destroy(), not the destructor,
    // that silences the callback.
    late.destroy();
    settle();
    EXPECT_FALSE(called);
}

TEST_F(PlayerPhotoTest, TheIslandViewGivesTheNewMarkThePlayersPhotoOrTheDefaultAvatar) {
    std::string address;
    // Captures the address by reference, so assigning it later changes the answer without setting
    // the service again.
    services.photoURL = [&] { return address; };
    services.imageLoader = &loader;
    auto island = std::make_shared<StarlingMapIslandView>(MapIslandViewDataContainer::getIslandData(1), 1,
                                                          [](uint32_t) {}, [] {}, false);
    stage->addChild(island);
    bool placed = false;
    island->setLevelAsCurrent(1, false, [&] { placed = true; });
    step(0.1);
    ASSERT_TRUE(placed);
    ASSERT_TRUE(island->playerMark());
    EXPECT_EQ(shown(*island->playerMark()), std::make_pair(104.f, 104.f)) << "no address: the default avatar";
    // The player's social profile brings a photo; leaving the network shows the thumb.
    address = server.url("/photo.png");
    // The address is changed before the post, because the view asks for it in response to the
    // notification.
    NotificationCenter::post(PlayerNotifications::SOCIAL_DATA_UPDATE);
    settle();
    EXPECT_EQ(shown(*island->playerMark()), std::make_pair(8.f, 6.f));
    // The address is still set here, so the thumb returns because of the notification and not for
    // want of a photo.
    NotificationCenter::post(SocialNotification::SOCIAL_DISCONNECT);
    EXPECT_TRUE(island->playerMark()->showsThumb());
    island->dispose();
}
