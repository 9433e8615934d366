/*
 * Feeds resource content to ResourceProcessor and checks what reaches the providers behind it:
 * atlases, bitmap fonts, previews, particles and animation timelines. Simpler tests pass content
 * straight to process with a path, whose extension selects the handling, and count the answers
 * through Providers. Others use LoadingRig, where a fake server, timers stepped by hand and a
 * temporary cache feed a ResourceManager the processor is installed on. Bitmap fonts go into a
 * registry that outlives a single Providers, so tests that register one take it out at their end.
 * The last tests use the storage, font matching and particle classes directly.
 */
#include "runtime/Files.h"
#include "screen/resources/RMLoaders.h"
#include "screen/resources/ResourceProcessor.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "screen/graphics/BitmapFontProvider.h"
#include "screen/graphics/GafStorage.h"
#include "screen/graphics/PexParticleProvider.h"
#include "screen/graphics/PreviewTextureProvider.h"
#include "screen/graphics/TextureAtlasProvider.h"
#include "core/logger/Logger.h"
#include "display/CompressedTexture.h"
#include "display/JpegCodec.h"
#include "display/RecordingBackend.h"
#include "screen/resources/ResourceManager.h"
#include "screen/resources/ResourcesLoadingQueue.h"
#include "platform/anim/AnimFixtures.h"
#include "runtime/Clock.h"
#include "src/screen/resources/FakeTransfers.h"
#include "src/screen/resources/TempDir.h"

namespace game {
namespace {

const std::string HASH = "0123456789abcdef0123456789abcdef";

ResourceContent bytes(const std::string& text) { return ResourceContent::ofBytes(runtime::toBytes(text)); }
ResourceContent bytes(const std::vector<uint8_t>& b) { return ResourceContent::ofBytes(runtime::Bytes(b)); }

// Content that is decoded already: process receives a bitmap here, where the bytes helpers give it
// a file still to be read.
ResourceContent image(int w, int h) {
    DecodedContent d;
    d.bitmap = std::make_shared<display::Bitmap>(w, h, 0xffffffff);
    return ResourceContent::ofDecoded(d);
}

// Encodes one level at full size with four bytes a pixel, so a 4 x 4 texture carries 64 bytes of
// pixels.
std::vector<uint8_t> gpuTexture(int w, int h) {
    display::CompressedTexture t;
    t.width = w;
    t.height = h;
    t.levels = {std::vector<uint8_t>(std::size_t(w) * h * 4, 0xff)};
    return display::CompressedTexture::encode(t);
}

// Describes a font with a single 2 x 2 glyph, character 65. The file argument ties the font to its
// page, so callers pass the image's name without its digest.
std::string fontXml(const std::string& face, int size, const std::string& file) {
    return "<font><info face=\"" + face + "\" size=\"" + std::to_string(size) +
           "\"/><common lineHeight=\"20\" base=\"16\" scaleW=\"4\" scaleH=\"4\" pages=\"1\"/><pages><page id=\"0\" file=\"" +
           file + "\"/></pages><chars count=\"1\"><char id=\"65\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" xoffset=\"0\" "
           "yoffset=\"0\" xadvance=\"3\" page=\"0\"/></chars></font>";
}

// The limit of 5 particles is read back in the last test to tell which configuration a factory
// kept.
const char* PEX = R"(<particleEmitterConfig><maxParticles value="5"/><particleLifeSpan value="1"/></particleEmitterConfig>)";

// The install folder set to `folder` for a test's length, then set back.
class InstallFolderAt {
public:
    // The member is initialised before the body runs, so before_ holds the earlier folder and not
    // the new one.
    explicit InstallFolderAt(const std::filesystem::path& folder) : before_(runtime::Files::installFolder()) {
        runtime::Files::setInstallFolder(folder);
    }
    ~InstallFolderAt() { runtime::Files::setInstallFolder(before_); }
    // A copy would set the folder back a second time, perhaps in the middle of another test.
    InstallFolderAt(const InstallFolderAt&) = delete;
    InstallFolderAt& operator=(const InstallFolderAt&) = delete;

private:
    std::filesystem::path before_;
};

struct Providers {
    TextureAtlasProvider atlas;
    BitmapFontProvider fonts;
    PreviewTextureProvider previews;
    PexParticleProvider particles;
    GafStorage animations;
    // The processor is given the addresses of the providers above. Members are built in order and
    // destroyed in reverse, so declaring it last means the providers exist for its whole life.
    ResourceProcessor processor{ResourceProcessorContext{&atlas, &fonts, &previews, &particles, &animations, nullptr,
                                                         [](const std::string& path) {
                                                             return path.find("@2x") != std::string::npos ? 2.0 : 1.0;
                                                         }}};
    int done = 0;
    std::vector<LoadingError> failures;
    // The callbacks hold a pointer to this object, so it has to outlive the processing they are
    // passed to. Successes and failures are kept apart, which lets a test show that a resource
    // ended one way and not the other.
    ProcessingDone counter() {
        return ProcessingDone([this] { ++done; }, [this](const LoadingError& e) { failures.push_back(e); });
    }
};

// A manager's surroundings for loading through it: transfers from a fake
// server on a manual clock, and a cache in a folder of its own with the real
// decoder.
struct LoadingRig {
    // The order of the members matters: the timers use the clock and the server uses the timers,
    // so each is built after what it depends on and destroyed before it.
    runtime::ManualClock clock;
    runtime::Timers timers{clock};
    std::shared_ptr<testing::FakeTransfers> server = std::make_shared<testing::FakeTransfers>(timers);
    testing::TempDir cacheDir;
    ResourceLoadingEnvironment env;
    LoadingRig() {
        auto cache = std::make_shared<ResourceCache>(std::make_shared<ResourceSerializer>());
        cache->setDefaultRootDirectory(cacheDir.path());
        // The environment points at this rig's own timers, so the rig has to live longer than a
        // manager made with it. The tests declare the rig first for that reason to hold.
        env.timers = &timers;
        env.loaders = server;
        env.cache = cache;
    }
    // Loads `name` through `rm`, the clock run until it is loaded (at most 20 steps); whether it was.
    bool load(ResourceManager& rm, const std::string& name) {
        bool loaded = false;
        rm.load(name, [&] { loaded = true; });
        // Ends as soon as the callback has run, and takes no step at all if that happened inside
        // load. The limit turns a load that does not finish into a failed test instead of an
        // endless loop.
        for (int i = 0; i < 20 && !loaded; ++i) timers.update();
        return loaded;
    }
};

bool logged(const std::string& needle) {
    // The logger is shared by the whole program and only its recent lines are searched, so the
    // needle should be a name no other test logs, and the search should follow soon after the
    // event.
    for (const std::string& line : Logger::instance().lastLogs(50, 8))
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

TEST(ResourceProcessor, AtlasImageAndDescriptionPairWhateverTheImageKind) {
    Providers p;
    const std::string xml = "<TextureAtlas imagePath=\"cards.png\"><SubTexture name=\"ace\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>";
    // The description names cards.png while the image arrives as an .atf file with a digest, so
    // the two are paired by the name without either. The image has no partner yet at this point
    // but is answered all the same, which is why two calls give a count of 2.
    p.processor.process(bytes(gpuTexture(4, 4)), "cards", "http://cdn/cards_" + HASH + ".atf", p.counter());
    p.processor.process(bytes(xml), "cards", "http://cdn/cards_" + HASH + ".xml", p.counter());
    EXPECT_EQ(p.done, 2);
    auto ace = p.atlas.getTexture("ace");
    ASSERT_TRUE(ace);
    // The root is the whole atlas, 4 pixels wide. The region itself is 2.
    EXPECT_EQ(ace->root()->pixelWidth(), 4);

    // A second processing of the same path answers at once and touches nothing.
    p.processor.process(bytes(xml), "cards", "http://cdn/cards_" + HASH + ".xml", p.counter());
    EXPECT_EQ(p.done, 3);
    EXPECT_EQ(p.atlas.waitingDescriptions(), 0u);
    // Once disposed, the paths are processed again.
    p.processor.disposeResource("cards");
    EXPECT_FALSE(p.atlas.getTexture("ace"));
    p.processor.process(bytes(xml), "cards", "http://cdn/cards_" + HASH + ".xml", p.counter());
    // Disposing dropped the image along with the description, so the description now has no
    // partner and waits for one. Had the path still been remembered, the count would be 0.
    EXPECT_EQ(p.atlas.waitingDescriptions(), 1u);
}

TEST(ResourceProcessor, ExtensionsWithoutProcessorAnswerAtOnce) {
    Providers p;
    // Extensions are matched by case, so .PNG and .XML are as unknown as .gif. All seven paths
    // must still be answered, or a loader waiting for them would hang.
    for (const char* path : {"a.PNG", "a.XML", "a.swf", "a.gif", "a.json", "a.wav", "noextension"})
        p.processor.process(bytes("<x/>"), "a", std::string(path), p.counter());
    EXPECT_EQ(p.done, 7);
    // A path without a processor is not remembered as processed.
    EXPECT_FALSE(p.processor.isProcessed("a.PNG"));
    EXPECT_EQ(p.atlas.waitingDescriptions(), 0u);
}

TEST(ResourceProcessor, ImageFileNamesLoseOnlyTheirDigest) {
    struct Case {
        std::string path, name;
    };
    // The digest is an underscore and 32 lowercase hexadecimal digits just before the extension.
    // The folders go too, but the "_32__0" of a font page stays because it is part of the name,
    // and a digest in capitals is not taken for one.
    for (const Case& c : {Case{"http://cdn/cards_" + HASH + ".atf", "cards.atf"},
                          Case{"Title_clffffff_32__0_" + HASH + ".png", "Title_clffffff_32__0.png"},
                          Case{"http://cdn/plain.png", "plain.png"},
                          Case{"http://cdn/UPPER_0123456789ABCDEF0123456789ABCDEF.png", "UPPER_0123456789ABCDEF0123456789ABCDEF.png"},
                          Case{"http://cdn/noext", "noext"}})
        EXPECT_EQ(ResourceProcessor::getImageFileName(c.path), c.name) << c.path;
}

TEST(ResourceProcessor, CancelForgetsAPathAndDisposeKeepsParticles) {
    Providers p;
    p.processor.cancel("fx", std::string("fx.pex"));  // never processed: nothing
    p.processor.process(bytes(PEX), "fx", std::string("fx.pex"), p.counter());
    EXPECT_TRUE(p.particles.hasBehaviour("fx"));
    // Cancelling removes both the behaviour and the memory of the path. Without the second, the
    // next process call would answer at once and the behaviour would not come back.
    p.processor.cancel("fx", std::string("fx.pex"));
    EXPECT_FALSE(p.particles.hasBehaviour("fx"));
    p.processor.process(bytes(PEX), "fx", std::string("fx.pex"), p.counter());
    EXPECT_TRUE(p.particles.hasBehaviour("fx"));
    p.processor.disposeResource("fx");
    // Unlike cancel, disposing the resource leaves the particle behaviour registered.
    EXPECT_TRUE(p.particles.hasBehaviour("fx"));
    // The two process calls were answered; cancelling and disposing add nothing to the count.
    EXPECT_EQ(p.done, 2);
}

TEST(ResourceProcessor, DescriptionsThatDoNotParseAreLoggedWithTheResourceName) {
    Providers p;
    p.processor.process(bytes("<TextureAtlas"), "broken_atlas", std::string("broken_atlas.xml"), p.counter());
    p.processor.process(bytes("<font><info"), "broken_font", std::string("broken_font.fnt"), p.counter());
    // This one is well-formed XML, but a maximum of -1 is refused as a configuration, so it takes
    // the same logged path as the two cut-off texts.
    p.processor.process(bytes("<particleEmitterConfig><maxParticles value=\"-1\"/></particleEmitterConfig>"),
                        "broken_fx", std::string("broken_fx.pex"), p.counter());
    EXPECT_EQ(p.done, 3);  // each still counts as processed
    EXPECT_TRUE(p.failures.empty());
    for (const char* name : {"broken_atlas", "broken_font", "broken_fx"}) EXPECT_TRUE(logged(name)) << name;
    EXPECT_FALSE(p.particles.hasBehaviour("broken_fx"));
}

TEST(ResourceProcessor, FontRegistersFromItsTwoFilesInEitherOrder) {
    // Whichever file comes first has to wait for the other. Each round gets new Providers, so
    // nothing is left waiting from the round before.
    for (bool imageFirst : {true, false}) {
        Providers p;
        // The face name carries colour and shadow, which the file names lack. The pairing
        // therefore rests on the page's file attribute, Title_32__0.png, which equals the image's
        // name once its digest is cut.
        const std::string face = "Title_clffffff_sh000000_32__0";
        const std::string png = "Title_32__0_" + HASH + ".png", fnt = "Title_32__0_" + HASH + ".fnt";
        if (imageFirst) p.processor.process(image(4, 4), "title_font", png, p.counter());
        p.processor.process(bytes(fontXml(face, 32, "Title_32__0.png")), "title_font", fnt, p.counter());
        if (!imageFirst) p.processor.process(image(4, 4), "title_font", png, p.counter());
        // The provider lists the font by its face, while the shared registry and the text format
        // know it by the resource name.
        EXPECT_EQ(p.fonts.resources(), std::vector<std::string>{face});
        EXPECT_EQ(p.fonts.resourceNames(), std::vector<std::string>{"title_font"});
        ASSERT_TRUE(display::BitmapFont::get("title_font"));
        TextFieldLook field;
        field.font = "Title";
        field.size = 20;
        field.color = 0xff0000;
        auto format = p.fonts.getBitmapFontTextFormat(field);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->font, "title_font");
        // The font was made at 32, yet the format carries the 20 the field asked for.
        EXPECT_EQ(format->size, 20);
        EXPECT_EQ(format->color, 0xff0000u);  // a white font takes the field's colour
        // The registry outlives this round's Providers. A font left in it would let the next
        // round's lookup succeed even if nothing had been registered.
        display::BitmapFont::unregisterFont("title_font");
    }
}

// A loaded picture's decoded pixels live in one place: the texture made of it
// (until its first draw), not also in the loaded content or the provider that
// did not pair it.
TEST(ResourceProcessor, ADecodedPictureIsHeldOnlyByItsTexture) {
    for (bool font : {true, false}) {
        SCOPED_TRACE(font ? "font" : "atlas");
        Providers p;
        ResourceContent picture = image(4, 4);
        // A weak pointer sees whether the bitmap is alive without keeping it alive. The test must
        // hold no shared pointer to it, or the last check could not pass.
        std::weak_ptr<display::Bitmap> watch = picture.decoded()->bitmap;
        const std::string png = "Title_32__0_" + HASH + ".png";
        p.processor.process(picture, "title_font", png, p.counter());
        // The bitmap is gone from the record the caller still holds, so the processor took it over
        // instead of sharing it.
        EXPECT_EQ(picture.decoded()->bitmap, nullptr);
        std::shared_ptr<display::Texture> texture;
        if (font) {
            p.processor.process(bytes(fontXml("Title_clffffff_32__0", 32, "Title_32__0.png")), "title_font",
                                "Title_32__0_" + HASH + ".fnt", p.counter());
            auto registered = display::BitmapFont::get("title_font");
            ASSERT_TRUE(registered);
            ASSERT_EQ(registered->pages().size(), 1u);
            texture = registered->pages()[0];
        } else {
            // The atlas case uses the same image file as the font case, so here it is the font
            // provider that must not hold on to a picture it found no partner for.
            p.processor.process(bytes("<TextureAtlas imagePath=\"Title_32__0.png\"><SubTexture name=\"ace\" x=\"0\" "
                                      "y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>"),
                                "title_font", "atlas_" + HASH + ".xml", p.counter());
            texture = p.atlas.getTexture("ace");
        }
        ASSERT_TRUE(texture);
        EXPECT_FALSE(watch.expired());
        auto backend = std::make_shared<display::RecordingBackend>();
        // Asking for the handle makes the texture upload to the backend, after which it lets go of
        // the bitmap. The line before shows that the bitmap was alive until then, so it was not
        // lost too early.
        EXPECT_NE(texture->root()->handle(backend), 0u);
        EXPECT_TRUE(watch.expired());
        EXPECT_EQ(p.done, 2);
        display::BitmapFont::unregisterFont("title_font");
    }
}

// A font's page comes as a PNG file: loaded through the manager, the font
// registers at once, but until its page is first drawn only the file is held
// (by the page's texture: not the loaded content, nor a decoded picture);
// that draw uploads the picture's pixels. A page that is not a PNG file (a
// JPEG saved as .png) is decoded at load, as before, and draws the same way.
TEST(ResourceProcessor, AFontsPageIsHeldAsItsFileUntilItsFirstDraw) {
    display::Bitmap picture(64, 32, 0x00000000);
    // A 16 x 16 block in the corner plays the glyph and the rest stays clear, so the checks below
    // can read one point inside the block and one outside.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) picture.setPixel(x, y, 0xFF2040C0);
    const std::vector<uint8_t> png = display::PngCodec::encode(picture);
    // The JPEG is served under the same .png address, so only the bytes of the file can tell the
    // two cases apart.
    const std::vector<uint8_t> jpeg = display::JpegCodec::encode(picture);
    struct Case {
        std::vector<uint8_t> file;
        int width, height;
        bool heldAsFile;
    };
    for (const Case& c : {Case{png, 64, 32, true}, Case{jpeg, 64, 32, false}}) {
        SCOPED_TRACE(c.heldAsFile ? "PNG" : "JPEG");
        LoadingRig rig;
        const std::string page = "http://cdn/Title_32__0_" + HASH + ".png";
        const std::string fnt = "http://cdn/Title_32__0_" + HASH + ".fnt";
        rig.server->serve(page, std::string(c.file.begin(), c.file.end()));
        rig.server->serve(fnt, fontXml("Title_clffffff_32__0", 32, "Title_32__0.png"));
        ResourceManager rm(rig.env, {ResourceInfo("title_font", std::vector<std::string>{page, fnt})});
        Providers p;
        // The processor hooks into the manager before anything is loaded; content that had arrived
        // earlier would have missed it.
        p.processor.installOn(rm);
        ASSERT_TRUE(rig.load(rm, "title_font"));
        auto font = display::BitmapFont::get("title_font");
        ASSERT_TRUE(font);
        ASSERT_EQ(font->pages().size(), 1u);
        display::ConcreteTexture* root = font->pages()[0]->root();
        // The size is known before the picture is decoded, and asking for it does not trigger the
        // decoding: awaitsDecoding is checked after these lines and must still be true for a PNG.
        EXPECT_EQ(root->pixelWidth(), c.width);
        EXPECT_EQ(root->pixelHeight(), c.height);
        const DecodedContent& kept = *rm.getContent("title_font").record()->getData(page).decoded();
        EXPECT_EQ(kept.bitmap, nullptr) << "the loaded content keeps no picture";
        EXPECT_EQ(kept.png, nullptr) << "the loaded content keeps no file";
        EXPECT_EQ(root->awaitsDecoding(), c.heldAsFile);
        if (c.heldAsFile) {
            // A decoded picture would wait here with 64 * 32 * 4 = 8192 bytes instead of the size
            // of the file.
            EXPECT_EQ(root->bytesAwaitingUpload(), c.file.size()) << "only the file waits for the draw";
        }
        auto backend = std::make_shared<display::RecordingBackend>();
        ASSERT_NE(root->handle(backend), 0u);
        EXPECT_EQ(root->bytesAwaitingUpload(), 0u);
        ASSERT_EQ(backend->lastUpload.size(), std::size_t(c.width) * c.height * 4);
        // Exact pixels are compared for the PNG alone. JPEG is lossy and has no transparency, so
        // for it the size of the upload has to do.
        if (c.heldAsFile) {
            auto at = [&](int x, int y) {
                // Rows follow one another with four bytes a pixel in the order red, green, blue,
                // alpha. Pixel (3, 3) of a 64 wide picture starts at (3 * 64 + 3) * 4 = 780.
                const uint8_t* px = &backend->lastUpload[(std::size_t(y) * c.width + x) * 4];
                return std::vector<int>{px[0], px[1], px[2], px[3]};
            };
            EXPECT_EQ(at(3, 3), (std::vector<int>{0x20, 0x40, 0xC0, 0xFF})) << "the glyph's pixels";
            EXPECT_EQ(at(40, 20), (std::vector<int>{0, 0, 0, 0})) << "clear beside the glyph";
        }
        display::BitmapFont::unregisterFont("title_font");
    }
}

TEST(ResourceProcessor, IslandPreviewsRegisterAndTheListedOnesAreMadeAtOnce) {
    Providers p;
    // The list has to be set before the previews are processed, since it decides which of them are
    // made at that moment and which are merely registered.
    p.processor.islandPreviewProcessor()->setPreviewsToImmediatelyLoad({"lake_island_preview_locked"});
    for (const char* name : {"lake_island_preview_locked", "lake_island_preview_unlocked", "lake_island"}) {
        const std::string path = std::string(name) + "_" + HASH + ".atf";
        // Each name goes through both stages, the second started from the answer to the first. The
        // first uses a callback of its own, so done counts only the second stage and comes to 3.
        // The name is captured by value because the loop variable changes with every round.
        p.processor.process(bytes(gpuTexture(910, 670)), name, path, ProcessingDone([&, name] {
                                p.processor.processEntirely(name, p.counter(), bytes(gpuTexture(910, 670)));
                            }));
    }
    EXPECT_EQ(p.done, 3);
    EXPECT_TRUE(p.previews.isRegistered("lake_island_preview_locked"));
    EXPECT_TRUE(p.previews.isRegistered("lake_island_preview_unlocked"));
    // A name without the preview ending passes through both stages and is answered, but registers
    // nothing.
    EXPECT_FALSE(p.previews.isRegistered("lake_island"));
    bool ready = false;
    // The listener is added after the work was done, so it can only be called if the provider
    // answers late listeners at once.
    p.previews.addReadyEventListener([&](runtime::Event&) { ready = true; }, "lake_island_preview_locked");
    EXPECT_TRUE(ready);  // made already
    // Entirely processed once: a second call answers at once, exactly once.
    int again = 0;
    p.processor.processEntirely("lake_island_preview_locked", ProcessingDone([&] { ++again; }));
    EXPECT_EQ(again, 1);
}

TEST(ResourceProcessor, AnimationArchivesRegisterTheirTimelinesOrFailTheirResource) {
    Providers p;
    const auto archive = animtest::archiveOf(animtest::atlasDescription(), "hero.json");
    // Kept in a variable so that its bytes can be looked at after processing.
    ResourceContent loaded = bytes(archive);
    p.processor.process(loaded, "hero", std::string("hero_" + HASH + ".zip"), p.counter());
    EXPECT_EQ(p.done, 1);
    auto clip = p.animations.getTimeline("clip");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->assetID(), "hero");
    // The clips are made: the loaded content no longer holds the archive.
    EXPECT_EQ(loaded.bytes()->capacity(), 0u);
    p.processor.disposeResource("hero");
    EXPECT_FALSE(p.animations.getTimeline("clip"));
    // The test's own pointer keeps the timeline object alive, which is how it can see that
    // releasing the resource disposed it.
    EXPECT_TRUE(clip->disposed());

    // An unreadable archive is reported as a failure that names the resource, while the unreadable
    // descriptions above were logged and counted as done. The count therefore stays at 1.
    p.processor.process(bytes("not a zip"), "broken", std::string("broken.zip"), p.counter());
    ASSERT_EQ(p.failures.size(), 1u);
    EXPECT_NE(p.failures[0].message.find("broken"), std::string::npos);
    EXPECT_EQ(p.done, 1);
}

TEST(ResourceProcessor, DrivesTheManagersHooksSoABrokenArchiveFailsItsQueueAndLoadsAnewLater) {
    LoadingRig rig;
    const std::string zip = "http://cdn/hero_" + HASH + ".zip";
    const std::string atlas = "http://cdn/hud_" + HASH + ".xml", atf = "http://cdn/hud_" + HASH + ".atf";
    rig.server->serve(zip, "not a zip");
    rig.server->serve(atlas, "<TextureAtlas imagePath=\"hud.png\"><SubTexture name=\"coin\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>");
    rig.server->serve(atf, runtime::toString(runtime::Bytes(gpuTexture(4, 4))));
    ResourceManager rm(rig.env, {ResourceInfo("hero", zip), ResourceInfo("hud", std::vector<std::string>{atlas, atf})});
    Providers p;
    p.processor.installOn(rm);

    std::vector<OptionalLoadingError> errors;
    auto queue = std::make_shared<ResourcesLoadingQueue>(&rm, std::vector<std::string>{"hud", "hero"});
    queue->startLoading([](ILoadableComponent*, double) {}, [&](const OptionalLoadingError& e) { errors.push_back(e); });
    // All twenty steps are run, even if the error comes early, so a second error or a late answer
    // would show up in the size check.
    for (int i = 0; i < 20; ++i) rig.timers.update();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]->message.find("hero"), std::string::npos);
    // The failed resource must be neither loaded nor in progress, or the later request for it
    // would not start again. Its neighbour in the queue, hud, is not affected.
    EXPECT_FALSE(rm.isResLoaded("hero"));
    EXPECT_FALSE(rm.isProcessing("hero"));
    EXPECT_TRUE(rm.isResLoaded("hud"));
    EXPECT_TRUE(p.atlas.getTexture("coin"));

    // The archive is fixed on the server's side: a new request processes it anew.
    std::filesystem::remove(rig.cacheDir.path() / ("hero_" + HASH + ".zip"));
    rig.server->serve(zip, runtime::toString(runtime::Bytes(animtest::archiveOf(animtest::atlasDescription(), "hero.json"))));
    bool loaded = false;
    rm.load("hero", [&] { loaded = true; });
    for (int i = 0; i < 20; ++i) rig.timers.update();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(p.animations.getTimeline("clip"));
}

// An animation archive read from a file on this machine (the install's
// packed folder) keeps none of its atlases' files once converted: they are
// read from the archive there when drawn. One that came by a transfer keeps
// them in memory. Either way its clip draws the atlas's picture.
TEST(ResourceProcessor, AnArchiveReadFromDiskKeepsItsAtlasesThereAndOneTransferredKeepsThemInMemory) {
    for (bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "transferred");
        LoadingRig rig;
        testing::TempDir installDir;
        const std::string file = "hero_" + HASH + ".zip";
        const auto archive = animtest::archiveOf(animtest::atlasDescription(), "hero.json");
        // The same archive is placed either in the install's packed folder or on the server, so
        // where it came from is the one difference between the two rounds.
        if (packed)
            testing::writeFile(installDir.path() / "packed" / file, std::string(archive.begin(), archive.end()));
        else
            rig.server->serve("http://cdn/" + file, std::string(archive.begin(), archive.end()));
        // Set before the manager is made, because the manager is given the environment in its
        // constructor.
        rig.env.installDirectory = installDir.path();
        // The install's own files are read again when drawn; the cache's are not (they are replaced as versions come).
        const InstallFolderAt install(installDir.path());
        // A bare file name is looked up in the packed folder of the install, a full address goes
        // to the server.
        ResourceManager rm(rig.env, {ResourceInfo("hero", packed ? file : "http://cdn/" + file)}, std::string("packed"));
        Providers p;
        p.processor.installOn(rm);
        ASSERT_TRUE(rig.load(rm, "hero"));
        auto clip = p.animations.getTimeline("clip");
        ASSERT_TRUE(clip);
        const anim::AtlasFile& image = clip->state()->data.atlases.at(0).image;
        EXPECT_EQ(image.onDisk(), packed);
        // Both sides are true or both false: an atlas on disk holds no bytes in memory, and one
        // that was transferred holds some.
        EXPECT_EQ(image.size() == 0, packed) << "bytes of the atlas's file kept in memory: " << image.size();
        auto dot = p.animations.getTextureRegion("clip", "dot");
        ASSERT_TRUE(dot);
        auto backend = std::make_shared<display::RecordingBackend>();
        // For the packed case this is the moment the atlas is read from the archive on disk, so it
        // also proves that the remembered place is still right.
        ASSERT_NE(dot->root()->handle(backend), 0u);
        ASSERT_FALSE(backend->lastUpload.empty());
        // Pixels that are all zero would pass the check for an empty upload, so at least one byte
        // has to be above zero.
        EXPECT_GT(*std::max_element(backend->lastUpload.begin(), backend->lastUpload.end()), 0)
            << "the atlas's picture reached its texture";
    }
}

// Only the install's own files are read again later; a file of the cache
// (replaced and removed as newer versions come), or one that only names the
// install on its way out of it, is not.
TEST(ResourceProcessor, OnlyTheInstallsOwnFilesAreReadAgainWhenDrawn) {
    testing::TempDir installDir, cacheDir;
    const InstallFolderAt install(installDir.path());
    // The second path begins with the install folder as text, but its two ".." steps lead out
    // again, so comparing beginnings is not enough and the path has to be resolved first. The last
    // row is the folder itself, which is not a file inside it.
    const struct {
        std::filesystem::path path;
        bool inside;
    } cases[] = {
        {installDir.path() / "packed" / "hero.zip", true},
        {installDir.path() / "packed" / ".." / ".." / "elsewhere.zip", false},
        {cacheDir.path() / "hero.zip", false},
        {installDir.path(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RMFileLoader::insideInstall(c.path.string()), c.inside) << c.path;
}

TEST(GafStorage, LaterLinkageWinsAndReleasingTheEarlierAssetRemovesTheName) {
    GafStorage store;
    // The last argument is the asset the timeline belongs to, and releaseResource works by that
    // name, not by the linkage.
    auto first = animtest::timelineFrom(animtest::simpleDescription(2), 0, "first");
    auto second = animtest::timelineFrom(animtest::simpleDescription(2), 0, "second");
    store.registerTimeline("clip", first);
    store.registerTimeline("clip", second);
    EXPECT_EQ(store.getTimeline("clip"), second);
    store.releaseResource("first");
    EXPECT_TRUE(first->disposed());
    EXPECT_FALSE(second->disposed());
    // The linkage was registered for both assets, so releasing the first takes the name away
    // although the timeline found under it belonged to the second, which lives on undisposed.
    EXPECT_FALSE(store.getTimeline("clip"));
    // Releasing an asset again, or one that was not registered, does nothing.
    store.releaseResource("first");
    store.releaseResource("nothing");

    bool called = false;
    // The callback has run before decodeZip returns, so the cancel function is called here when
    // there is nothing left to stop.
    GafDecoder::Cancel cancel = GafDecoder::decodeZip(std::make_shared<runtime::Bytes>(), [&] { called = true; });
    EXPECT_TRUE(called);  // empty bytes answer at once
    cancel();
}

// A region of a decoded archive's atlas, reached by a timeline the archive
// exports: it shares one texture with the archive's other regions. The
// conversion took the archive's bytes rather than a copy of them.
TEST(GafStorage, TextureRegionsOfADecodedArchiveShareItsAtlas) {
    GafStorage store;
    bool decoded = false;
    auto archive = std::make_shared<runtime::Bytes>(animtest::archiveOf(animtest::atlasDescription(), "hero.json"));
    // No timers are stepped in this test: the timelines are in the store and the callback has run
    // when the call returns.
    GafDecoder::decodeZip(archive, [&] { decoded = true; }, {}, false, &store, "hero.zip");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(archive->capacity(), 0u) << "the conversion took the bytes, no copy";
    auto dot = store.getTextureRegion("clip", "dot");
    auto bar = store.getTextureRegion("clip", "bar");
    ASSERT_TRUE(dot && bar);
    // Regions with the same root are drawn from one uploaded atlas instead of one upload each.
    EXPECT_EQ(dot->root(), bar->root());
    EXPECT_FLOAT_EQ(bar->width(), 4) << "the region keeps its frame";
    EXPECT_EQ(store.getTextureRegion("clip", "dot"), dot) << "asked again, the same texture";

    struct Case {
        const char* linkage;
        const char* region;
    };
    // An unknown region, an unknown linkage and an empty one all give null, not an exception.
    for (const Case& c : {Case{"clip", "nothing"}, Case{"nothing", "dot"}, Case{"", "dot"}})
        EXPECT_FALSE(store.getTextureRegion(c.linkage, c.region)) << c.linkage << " / " << c.region;
    // The archive was decoded as "hero.zip" but is released under its name without the extension.
    store.releaseResource("hero");
    EXPECT_FALSE(store.getTextureRegion("clip", "dot")) << "released with its archive";
}

TEST(FontDefinitionComparator, DistancesOfTheLookTerms) {
    auto field = [](double size, uint32_t color) {
        TextFieldLook f;
        f.font = "Arial";
        f.size = size;
        f.color = color;
        return FontDefinition::ofTextField(f);
    };
    struct Case {
        std::string face;
        double fontSize;
        double expected;
    };
    const FontDefinition wanted = field(20, 0x000000);
    // Zero is a perfect match and a smaller number a nearer one. A font smaller than the field
    // asked for is far worse than a larger one: 18 for 20 costs 15000, while 24 costs 3 even with
    // white in place of black. Another family costs 100 and red in place of black 15.
    for (const Case& c : {Case{"Arial_cl000000", 20, 0}, Case{"Arial_clffffff", 24, 3}, Case{"Arial_cl000000", 18, 15000},
                          Case{"Verdana_cl000000", 20, 100}, Case{"Arial_clff0000", 20, 15}})
        EXPECT_DOUBLE_EQ(FontDefinitionComparator::compare(wanted, FontDefinition::ofFaceName(c.face, c.fontSize)), c.expected)
            << c.face;

    TextFieldLook comics;
    comics.font = "ComicSans";
    comics.size = 46;
    // The look sets no colour, and its default agrees with cl000000. The "_46__0" at the end of
    // the face name adds no distance.
    EXPECT_EQ(FontDefinition::ofTextField(comics).compareWith(FontDefinition::ofFaceName("ComicSans_cl000000_46__0", 46)), 0);

    TextFieldLook glows;
    // Of two glows one becomes the stroke and the other the shadow. With 6 and 2 the first is the
    // stroke; the tie further down, 6 and 6, gives the same result, so equal values keep the order
    // of the list.
    glows.filters = {{0x112233, 6}, {0x445566, 2}};
    FontDefinition look = FontDefinition::ofTextField(glows);
    EXPECT_EQ(look.stroke->color, 0x112233u);
    EXPECT_EQ(look.shadow->color, 0x445566u);
    glows.filters = {{0x112233, 6}, {0x445566, 6}};
    look = FontDefinition::ofTextField(glows);
    EXPECT_EQ(look.stroke->color, 0x112233u);
    EXPECT_EQ(look.shadow->color, 0x445566u);

    // Underscores within the family name must not confuse the reading of the tags after it. There
    // is a shadow tag but none for a stroke, and the text form keeps the two apart: a black shadow
    // prints as 0,0,0 and a missing stroke as -1,-1,-1.
    FontDefinition face = FontDefinition::ofFaceName("Corvella_Bold_clffffff_sh000000_45__0", 45);
    EXPECT_EQ(face.color, 0xFFFFFFu);
    EXPECT_EQ(face.shadow->color, 0u);
    EXPECT_FALSE(face.stroke);
    EXPECT_EQ(face.toString(), "N:Corvella_Bold_clffffff_sh000000_45__0, S:45, CL:{ 255,255,255 }, SH:{ 0,0,0 }, ST:{ -1,-1,-1 }");
    EXPECT_EQ(FontDefinition::ofFaceName("X_clzz", 1).color, 0u);  // not hexadecimal: 0
}

TEST(PexParticleProvider, FactoriesKeepTheConfigurationTheyWereMadeWith) {
    PexParticleProvider provider;
    // The inner catch compares the message and throws again, so that EXPECT_THROW still sees the
    // exception and can check its type.
    EXPECT_THROW(
        {
            try {
                provider.getParticleFactory("sparkle");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Particle behaviour \"sparkle\" was not found");
                throw;
            }
        },
        std::runtime_error);
    provider.addBehaviour("sparkle", PEX);
    // The factory is taken before the behaviour is replaced and then removed. It still makes
    // systems with a limit of 5, not 9, so it holds its own configuration and does not look the
    // name up again.
    PexParticleFactory early = provider.getParticleFactory("sparkle");
    provider.addBehaviour("sparkle", R"(<particleEmitterConfig><maxParticles value="9"/></particleEmitterConfig>)");
    provider.removeBehavior("sparkle");
    provider.removeBehavior("never");
    auto system = early.createParticles(display::Texture::fromColor(2, 2, 0xffffffff));
    EXPECT_EQ(system->simulation().config().maxParticles, 5);
    // Each call makes a new system, and a null texture is accepted.
    EXPECT_NE(system, early.createParticles(nullptr));
    system->dispose();
    // Disposing a second time has to be harmless.
    system->dispose();
    EXPECT_TRUE(system->isDisposed());
}

}  // namespace
}  // namespace game
