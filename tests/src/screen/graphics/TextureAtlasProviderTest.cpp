/*
 * Runs the atlas classes against FakeTextureFactory, whose counters show how many textures were
 * requested and whose finish() delivers those still pending. A helper turns region names into a
 * parsed AtlasDescription; provider tests pair it with an image of the same path, then look
 * regions up, create the atlas or release it. The loading component, the caching factory and the
 * previews go through the same steps: start, finish, then check. Tests share no state, as the
 * objects a test uses are created inside it.
 */
#include "screen/graphics/TextureAtlasProvider.h"

#include <gtest/gtest.h>

#include "screen/graphics/AtlasCreatorComponent.h"
#include "screen/graphics/PreviewTextureProvider.h"
#include "src/screen/graphics/FakeTextureFactory.h"

namespace game {
namespace {

using testing::FakeTextureFactory;

// Lays the regions out in one row of 8 x 8 cells: {"deck/ace", "king"} gives x = 0 and x = 8, both
// at y = 0. Names go into the XML unescaped, so callers must pass names without quotes, ampersands
// or angle brackets.
AtlasDescription description(const std::string& imagePath, std::vector<std::string> regions) {
    std::string xml = "<TextureAtlas imagePath=\"" + imagePath + "\">";
    int x = 0;
    for (const auto& r : regions) {
        xml += "<SubTexture name=\"" + r + "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"8\" height=\"8\"/>";
        x += 8;
    }
    xml += "</TextureAtlas>";
    auto d = AtlasDescription::parse(xml, imagePath);
    EXPECT_TRUE(d) << xml;
    return *d;
}

TEST(TextureAtlasProvider, ImageAndDescriptionPairInEitherOrder) {
    // Whichever half comes first has to wait for the other. The paths differ in extension,
    // cards.atf against cards.png, so pairing must compare them without it.
    for (bool imageFirst : {true, false}) {
        TextureAtlasProvider provider;
        auto factory = std::make_shared<FakeTextureFactory>();
        if (imageFirst) provider.addImage("cards.atf", factory, 1, std::string("cards"));
        provider.addXML(description("cards.png", {"deck/ace", "king"}));
        if (!imageFirst) provider.addImage("cards.atf", factory, 1, std::string("cards"));
        // Both counts are unsigned, so a zero sum means that neither list kept an entry after
        // pairing.
        EXPECT_EQ(provider.waitingImages() + provider.waitingDescriptions(), 0u);
        ASSERT_TRUE(provider.getTexture("ace"));  // the short name finds a region in a folder
        EXPECT_FALSE(provider.getTexture("deck/ace"));
        EXPECT_TRUE(provider.getTexture("king"));
        EXPECT_EQ(factory->creates, 1);  // one texture for the atlas, made on the first lookup
    }
}

TEST(TextureAtlasProvider, LaterDescriptionPairsAndTheEarlierWaits) {
    TextureAtlasProvider provider;
    provider.addXML(description("map.png", {"old"}));
    provider.addXML(description("map.png", {"new"}));
    // Both descriptions wait under the same path. The image takes the one added last, so "new"
    // resolves while "old" stays behind as the single waiting description.
    provider.addImage("map.png", std::make_shared<FakeTextureFactory>(), 1, std::string("map"));
    EXPECT_TRUE(provider.getTexture("new"));
    EXPECT_FALSE(provider.getTexture("old"));
    EXPECT_EQ(provider.waitingDescriptions(), 1u);
}

TEST(TextureAtlasProvider, LaterAtlasOwnsASharedRegionIdUntilItsResourceIsReleased) {
    TextureAtlasProvider provider;
    provider.addXML(description("a.png", {"star"}));
    // The two textures differ in size, 16 against 32, so the root's width tells which atlas the
    // shared region came from.
    provider.addImage("a.png", std::make_shared<FakeTextureFactory>(16, 16), 1, std::string("a"));
    provider.addXML(description("b.png", {"star"}));
    provider.addImage("b.png", std::make_shared<FakeTextureFactory>(32, 32), 1, std::string("b"));
    auto star = provider.getTexture("star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->root()->pixelWidth(), 32);
    provider.releaseResource("b");
    // Releasing "b" does not hand the id back to "a": the lookup fails although "a" is still
    // registered with a region of that name.
    EXPECT_FALSE(provider.getTexture("star"));
    EXPECT_TRUE(testing::disposed(star));
}

TEST(TextureAtlasProvider, AsyncCreationRunsOnceForEveryWaiterAndCallsBackAtOnceWhenThereIsNothingToMake) {
    TextureAtlasProvider provider;
    int none = 0;
    // No atlas goes by this name, so the callback has to run inside the call; otherwise a caller
    // waiting for it would hang.
    provider.createAtlas("nothing", [&] { ++none; });
    EXPECT_EQ(none, 1);

    auto factory = std::make_shared<FakeTextureFactory>();
    provider.addXML(description("hud.png", {"coin"}));
    provider.addImage("hud.png", factory, 2, std::string("hud"));
    std::vector<int> calls;
    provider.createAtlas("hud", [&] { calls.push_back(1); });
    // The second request joins the creation already running instead of starting another, hence one
    // async start. Its callback is queued behind the first, which gives the order 1, 2 after
    // finish().
    provider.createAtlas("hud", [&] { calls.push_back(2); });
    EXPECT_EQ(factory->asyncStarts, 1);
    factory->finish();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(provider.hasTextureFor("hud"));
    provider.createAtlas("hud", [&] { calls.push_back(3); });  // made already: at once
    EXPECT_EQ(calls.back(), 3);
    // The scale 2 passed to addImage reaches the region's texture.
    EXPECT_EQ(provider.getTexture("coin")->scale(), 2.0f);
}

TEST(TextureAtlasProvider, TextureArrivingAfterReleaseIsDisposedAndUnused) {
    TextureAtlasProvider provider;
    auto factory = std::make_shared<FakeTextureFactory>();
    provider.addXML(description("bg.png", {"sky"}));
    provider.addImage("bg.png", factory, 1, std::string("bg"));
    int called = 0;
    provider.createAtlas("bg", [&] { ++called; });
    // The release must fall between the start and finish() to hit the pending state. The late
    // texture then has no owner: it is disposed on arrival, the waiting callback is dropped and
    // the region cannot be found.
    provider.releaseResource("bg");
    factory->finish();
    ASSERT_EQ(factory->made.size(), 1u);
    EXPECT_TRUE(testing::disposed(factory->made[0]));
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(provider.getTexture("sky"));
    EXPECT_EQ(factory->disposes, 1);
}

TEST(TextureAtlasProvider, DisposedAtlasIsMadeAgainFromItsCachedRegions) {
    TextureAtlasProvider provider;
    auto factory = std::make_shared<FakeTextureFactory>();
    provider.addXML(description("ui.png", {"btn"}));
    provider.addImage("ui.png", factory, 1, std::string("ui"));
    auto first = provider.getTexture("btn");
    // Disposing drops the texture but keeps the image and its regions registered. Nothing is added
    // again below, yet the next lookup makes a second texture and still finds the 8 wide region.
    provider.disposeAtlasByResourceName("ui");
    EXPECT_TRUE(testing::disposed(first));
    auto again = provider.getTexture("btn");
    ASSERT_TRUE(again);
    EXPECT_EQ(factory->creates, 2);
    EXPECT_FLOAT_EQ(again->width(), 8);
}

TEST(TextureAtlasProvider, ConflictingSourceIsRefusedAndDescriptionsAreChecked) {
    TextureAtlasSource both;
    both.xml = description("x.png", {"a"});
    both.cache = std::make_shared<TextureAtlasCache>();
    // A source may carry a description or a cache of regions, not both; the constructor throws
    // rather than pick one.
    EXPECT_THROW(CachingTextureAtlas(display::Texture::fromColor(4, 4, 0), both), std::invalid_argument);
    std::string error;
    EXPECT_FALSE(AtlasDescription::parse("<TextureAtlas imagePath=", "broken.xml", &error));
    EXPECT_NE(error.find("broken.xml"), std::string::npos);
    // Well-formed XML is refused too when its root is not an atlas.
    EXPECT_FALSE(AtlasDescription::parse("<font/>", "font.xml", &error));
    // The cut is at the last dot, so "b.c" survives. A path without a dot gives an empty string,
    // not the path itself.
    EXPECT_EQ(TextureAtlasProvider::pathWithoutExtension("a/b.c.png"), "a/b.c");
    EXPECT_EQ(TextureAtlasProvider::pathWithoutExtension("noext"), "");
}

TEST(AtlasCreatorComponent, ReportsEveryNameAnEmptyOneIncluded) {
    TextureAtlasProvider provider;
    auto factory = std::make_shared<FakeTextureFactory>();
    provider.addXML(description("a.png", {"r"}));
    provider.addImage("a.png", factory, 1, std::string("a"));
    // Four names make each worth a quarter. "font" has no atlas and is reported at once as 0.25;
    // "a" holds the queue until finish(), after which "a", the empty name and "b" bring 0.5, 0.75
    // and 1.0.
    AtlasCreatorComponent creator(&provider, std::vector<std::string>{"font", "a", "", "b"});
    std::vector<double> reports;
    creator.startLoading([&](ILoadableComponent* c, double p) {
        EXPECT_EQ(c, &creator);
        reports.push_back(p);
    });
    EXPECT_EQ(reports, std::vector<double>{0.25});  // "a" waits for its texture
    factory->finish();
    EXPECT_EQ(reports, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_TRUE(creator.fullyLoaded());

    // With no names there is still one report of 1.0, so a caller waiting for completion is not
    // left hanging.
    AtlasCreatorComponent empty(&provider);
    reports.clear();
    empty.startLoading([&](ILoadableComponent*, double p) { reports.push_back(p); });
    EXPECT_EQ(reports, std::vector<double>{1.0});
}

TEST(CachingTextureFactory, OneCreationForAllWaitersAndAFreeDuringCreationDisposesTheArrival) {
    auto inner = std::make_shared<FakeTextureFactory>();
    CachingTextureFactory caching(inner);
    std::vector<int> got;
    caching.createAsync(1, [&](const std::shared_ptr<display::Texture>&) { got.push_back(1); });
    caching.createAsync(1, [&](const std::shared_ptr<display::Texture>&) { got.push_back(2); });
    EXPECT_EQ(inner->asyncStarts, 1);
    // Freeing during creation cancels the result but not the waiters: 1 and 2 hear nothing from
    // the disposed texture, yet stay queued and are served before 3 by the next creation.
    caching.freeTexture();
    inner->finish();
    EXPECT_TRUE(got.empty());
    EXPECT_FALSE(caching.texture());
    EXPECT_TRUE(testing::disposed(inner->made.back()));
    caching.createAsync(1, [&](const std::shared_ptr<display::Texture>&) { got.push_back(3); });
    inner->finish();
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(caching.texture());
}

TEST(PreviewTextureProvider, PreviewsAreMadeOnceAndAnnouncedByTheirId) {
    PreviewTextureProvider previews;
    // The made texture is 910 wide while the preview below must be 870, so returning the whole
    // texture would fail the check.
    auto inner = std::make_shared<FakeTextureFactory>(910, 670);
    const std::string id = PreviewTextureProvider::getPreviewIdByIsland("lake_island", true);
    EXPECT_EQ(id, "lake_island_preview_locked");
    EXPECT_FALSE(previews.getTexture(id));
    previews.registerTexture(id, inner);

    std::vector<std::string> heard;
    previews.addReadyEventListener([&](runtime::Event& e) { heard.push_back(std::any_cast<std::string>(e.data())); }, id);
    int done = 0;
    previews.createAtlas(id, [&] { ++done; });
    inner->finish();
    EXPECT_EQ(heard, std::vector<std::string>{id});
    EXPECT_EQ(done, 1);

    auto shown = previews.getTexture(id);
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(shown->width(), 870);
    // The first sub-texture is still held in "shown", so a differing pointer proves a new object
    // and not a reused address.
    EXPECT_NE(shown, previews.getTexture(id));  // a new sub-texture each time, over one texture
    EXPECT_EQ(inner->creates, 1);
    bool atOnce = false;
    // A listener added after the preview is ready is called during the add itself, so latecomers
    // need no separate check.
    previews.addReadyEventListener([&](runtime::Event&) { atOnce = true; }, id);
    EXPECT_TRUE(atOnce);
}

}  // namespace
}  // namespace game
