#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "anim/AssetTextures.h"
#include "anim/Converter.h"
#include "anim/Timeline.h"
#include "anim/MovieClip.h"
#include "AnimFixtures.h"
#include "platform/display/RenderFixture.h"
#include "platform/runtime/TempFolder.h"

using animtest::json;
using display::testing::pixelNear;

namespace {

// Archive: one 1x1 red region scaled to a 10x10 square, moving right each frame.
json movingSquare() {
    json d = animtest::atlasDescription();
    json frames = json::array();
    for (int f = 1; f <= 4; ++f)
        frames.push_back({{"frame", f}, {"instances", json::array({{{"id", 1}, {"matrix", {10, 0, 0, 10, 2 + (f - 1) * 14, 27}}}})}});
    d["stage"]["fps"] = 10;
    d["timelines"] = json::array({{{"id", 0},
                                   {"linkage", "square"},
                                   {"frameCount", 4},
                                   {"objects", json::array({{{"instance", 1}, {"type", "texture"}, {"region", "dot"}}})},
                                   {"frames", frames}}});
    return d;
}

}  // namespace

class ClipRender : public display::testing::RenderTest {};

TEST_F(ClipRender, GeneratedArchivePlaysOnScreen) {
    anim::Converter converter;
    converter.setParseAsync(false);
    converter.convert(animtest::archiveOf(movingSquare()), "square.zip");
    ASSERT_EQ(converter.bundle().assets.size(), 1u) << converter.errorMessage();
    auto clip = std::make_shared<anim::MovieClip>(converter.bundle().assets[0].timelines[0], -1, false);
    clip->setSmoothing(false);
    stage().addChild(clip);

    auto frame1 = shot();
    EXPECT_TRUE(pixelNear(frame1, 7, 32, 0xFF0000));
    EXPECT_TRUE(pixelNear(frame1, 21, 32, 0x000000));

    clip->play();
    clip->advanceTime(0.1);
    clip->advanceTime(0.1);
    EXPECT_EQ(clip->currentFrame(), 3);
    auto frame3 = shot();
    EXPECT_TRUE(pixelNear(frame3, 7, 32, 0x000000));
    EXPECT_TRUE(pixelNear(frame3, 35, 32, 0xFF0000));

    clip->setAlpha(0.5f);
    auto half = shot();
    EXPECT_TRUE(pixelNear(half, 35, 32, 0x800000, 4));
}

// An atlas's file is held once, by its archive, while the textures made from
// it wait for their first draw, and again while a texture unloaded from the
// GPU waits for its next: the clip still shows the file's pixels each time.
TEST_F(ClipRender, AnAtlasWaitingForItsDrawSharesItsArchivesFileAndDrawsItsPixels) {
    anim::Converter converter;
    converter.setParseAsync(false);
    converter.convert(animtest::archiveOf(movingSquare()), "square.zip");
    ASSERT_EQ(converter.bundle().assets.size(), 1u) << converter.errorMessage();
    const auto& timeline = converter.bundle().assets[0].timelines[0];
    auto clip = std::make_shared<anim::MovieClip>(timeline, -1, false);
    clip->setSmoothing(false);
    const auto& file = timeline->state()->data.atlases.at(0).image.shared();
    ASSERT_TRUE(file);
    EXPECT_EQ(file.use_count(), 2) << "the archive's and the waiting texture's, one file";
    stage().addChild(clip);
    EXPECT_TRUE(pixelNear(shot(), 7, 32, 0xFF0000));
    EXPECT_EQ(file.use_count(), 1) << "uploaded, the texture lets the file go";

    EXPECT_EQ(anim::AssetTextures::of(*timeline->state()).unloadDrawn(), 1u);
    EXPECT_EQ(file.use_count(), 2);
    EXPECT_TRUE(pixelNear(shot(), 7, 32, 0xFF0000));
    EXPECT_EQ(file.use_count(), 1);
}

// An archive converted from its file on disk keeps none of its atlas's file:
// the texture reads it from the archive there at its first draw, and again
// at the draw after an unload, and the clip shows the file's pixels each
// time. Once the archive is gone from the disk, an unloaded atlas draws
// nothing (the fault is reported) and the clip shows what lies beneath.
TEST_F(ClipRender, AnAtlasOfAnArchiveOnDiskIsReadFromItAtEachDrawAfterWaiting) {
    TempFolder folder;
    const std::filesystem::path archive = folder.path() / "square.zip";
    const std::vector<uint8_t> bytes = animtest::archiveOf(movingSquare());
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    anim::Converter converter;
    converter.setParseAsync(false);
    converter.setArchiveFile(archive.string());
    converter.convert(bytes, "square.zip");
    ASSERT_EQ(converter.bundle().assets.size(), 1u) << converter.errorMessage();
    const auto& timeline = converter.bundle().assets[0].timelines[0];
    const anim::AtlasFile& image = timeline->state()->data.atlases.at(0).image;
    EXPECT_TRUE(image.onDisk());
    EXPECT_EQ(image.size(), 0u) << "no bytes of the atlas's file are kept";
    auto clip = std::make_shared<anim::MovieClip>(timeline, -1, false);
    clip->setSmoothing(false);
    auto& textures = anim::AssetTextures::of(*timeline->state());
    ASSERT_EQ(textures.atlasImages().size(), 1u);
    display::ConcreteTexture* root = textures.atlasImages()[0]->root();
    EXPECT_TRUE(root->awaitsDecoding());
    EXPECT_EQ(root->bytesAwaitingUpload(), 0u) << "nothing held while the texture waits";
    stage().addChild(clip);
    EXPECT_TRUE(pixelNear(shot(), 7, 32, 0xFF0000));

    EXPECT_EQ(textures.unloadDrawn(), 1u);
    EXPECT_EQ(root->bytesAwaitingUpload(), 0u);
    EXPECT_TRUE(pixelNear(shot(), 7, 32, 0xFF0000)) << "read again from the archive";

    std::filesystem::remove(archive);
    EXPECT_EQ(textures.unloadDrawn(), 1u);
    EXPECT_TRUE(pixelNear(shot(), 7, 32, 0x000000)) << "the archive is gone: the atlas draws nothing";
}
