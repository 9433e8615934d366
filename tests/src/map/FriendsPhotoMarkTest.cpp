// The classic map's avatar marks with photos: the player's photo and a
// friend's photo (the map services' address for the friend's id), both
// through the image loader and the pictures packed with the program; a
// friend without a photo address keeps the default avatar.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "MapFixture.h"
#include "display/DisplayHost.h"
#include "display/Bitmap.h"
#include "map/MapPlayerMark.h"
#include "runtime/Http.h"
#include "screen/resources/ImageLoader.h"

using namespace game;

namespace {

// Compares red, green and blue separately and ignores the top byte, so 0xffd02020 matches
// 0xD02020. The tolerance is inclusive: against 0xD0 (208), 198 to 218 pass.
bool near(uint32_t got, uint32_t expected, int tolerance = 10) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((got >> shift) & 255) - int((expected >> shift) & 255)) > tolerance) return false;
    return true;
}

class FriendsPhotoMarkTest : public maptest::MapTest {
protected:
    void SetUp() override {
        maptest::MapTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("velkaro-marks-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        runtime::Files::writeFileDurably(folder / "me.png", display::PngCodec::encode(display::Bitmap(32, 32, 0xffd02020)));
        runtime::Files::writeFileDurably(folder / "friend_7.png",
                                         display::PngCodec::encode(display::Bitmap(32, 32, 0xff2040d0)));
        loader = std::make_unique<ImageLoader>(http, false, folder);
        services.imageLoader = loader.get();
        // Only id "7" has an address; any other id, such as the "8" used below, gets an empty
        // string, which stands for no photo.
        services.friendPhotoURL = [](const std::string& id) {
            return id == "7" ? std::string(ImageLoader::LOCAL_SCHEME) + "friend_7.png" : std::string();
        };
    }
    void TearDown() override {
        loader.reset();
        std::filesystem::remove_all(folder);
        maptest::MapTest::TearDown();
    }
    std::filesystem::path folder;
    // Declared before the loader that is built on it, so it is destroyed after it.
    runtime::HttpClient http;
    std::unique_ptr<ImageLoader> loader;
};

}  // namespace

TEST_F(FriendsPhotoMarkTest, ThePlayersAndAFriendsMarksShowTheirPhotos) {
    // Created once and released from its owning pointer, so the host lasts until the process ends;
    // its clock is static to last as long.
    static display::DisplayHost* host = [] {
        display::DisplayHostOptions o;
        o.window.width = 870;
        o.window.height = 670;
        o.window.highDpi = false;
        o.window.vsync = false;
        o.color = 0xFF000000;
        static runtime::ManualClock hostClock;
        return display::DisplayHost::create(o, hostClock).release();
    }();
    if (!host) GTEST_SKIP() << "no OpenGL ES context";
    auto player = std::make_shared<MapPlayerMark>(1, false);
    player->addPlayer(std::string(ImageLoader::LOCAL_SCHEME) + "me.png");
    auto withPhoto = std::make_shared<MapPlayerMark>(2, false);
    withPhoto->addFriend("7");
    auto without = std::make_shared<MapPlayerMark>(3, false);
    without->addFriend("8");
    const float xs[] = {200, 430, 660}, y = 400;
    int i = 0;
    for (const auto& mark : {player, withPhoto, without}) {
        mark->setX(xs[i++]);
        mark->setY(y);
        host->sharedStage()->addChild(mark);
    }
    // No frame is stepped after the marks are filled, so local pictures must already be in place
    // here.
    EXPECT_TRUE(player->showsPhoto(0));
    EXPECT_TRUE(withPhoto->showsPhoto(0));
    EXPECT_FALSE(without->showsPhoto(0));

    const display::Bitmap shot = host->screenshot();
    const auto shots = maptest::binDir().parent_path() / "screenshots";
    std::filesystem::create_directories(shots);
    // Saved before the colour checks, so the picture is there to look at when one fails.
    display::PngCodec::save(shot, (shots / "map_marks_photos.png").string());
    // Each avatar's middle: 6 right of the mark and 62 up (its side's place and the picture's height).
    auto middle = [&](float x) { return shot.getPixel(int(x + 6), int(y - 20 + MapPlayerMark::AVATAR_Y)); };
    // For the first mark this reads the pixel at x 206, y 338, which relies on one screenshot
    // pixel per stage unit.
    EXPECT_TRUE(near(middle(xs[0]), 0xD02020)) << std::hex << middle(xs[0]) << " the player's photo";
    EXPECT_TRUE(near(middle(xs[1]), 0x2040D0)) << std::hex << middle(xs[1]) << " the friend's photo";
    EXPECT_TRUE(near(middle(xs[2]), 0xC8B48C)) << std::hex << middle(xs[2]) << " the default avatar";
    // The host's stage outlives this test, so the marks must be taken off it. The checks above
    // don't return on failure, so this cleanup still runs.
    for (const auto& mark : {player, withPhoto, without}) {
        mark->destroy();
        mark->removeFromParent(true);
    }
}
