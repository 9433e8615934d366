// The comics document: the page and bubble records, the first page, and the
// two documents the game ships.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "comics/ComicsData.h"
#include "comics/ComicsDocuments.h"
#include "comics/FrameControllerFactory.h"
#include "comics/FrameOverlayController.h"

namespace {

using game::BubbleConfig;
using game::FrameConfig;
using game::FrameConfigProvider;
using runtime::Json;

// Each half is read by itself, so one bad half leaves the other usable: "a;3" gives NaN and 3, and
// "12" gives 12 and NaN. Blanks round a number are ignored and a third part is dropped.
TEST(ComicsData, ReadsPositionAndSizeTexts) {
    struct Case {
        const char* text;
        double x, y;  // NAN: not a number
    } cases[] = {
        {"1880; 230", 1880, 230}, {"1880 ; 230", 1880, 230}, {"1880;230", 1880, 230}, {" 12.5;-4", 12.5, -4},
        {"12", 12, NAN},          {"a;3", NAN, 3},           {"", NAN, NAN},          {"1;2;3", 1, 2},
    };
    for (const Case& c : cases) {
        const game::ComicsPoint p = game::parseComicsPoint(c.text);
        // NaN is unequal even to itself, so an expected NaN has to be tested with isnan and not by
        // an equality check.
        if (std::isnan(c.x)) EXPECT_TRUE(std::isnan(p.x)) << c.text;
        else EXPECT_DOUBLE_EQ(p.x, c.x) << c.text;
        if (std::isnan(c.y)) EXPECT_TRUE(std::isnan(p.y)) << c.text;
        else EXPECT_DOUBLE_EQ(p.y, c.y) << c.text;
    }
}

TEST(ComicsData, BubbleGrowsLeftOnlyForMinusOneAndKeepsItsDefaults) {
    // The null Json stands for a document without the key; among the values tried, -1 alone turns
    // the growth to the left.
    for (const auto& [expand, left] : {std::pair{Json(-1), true}, std::pair{Json(0), false}, std::pair{Json(1), false},
                                       std::pair{Json(2), false}, std::pair{Json(), false}}) {
        Json data = {{"startPosition", "1; 2"}, {"showPosition", "3; 4"}, {"size", "5; 6"}};
        // The null case leaves the key out altogether, so it is the default that decides there.
        if (!expand.is_null()) data["expand"] = expand;
        BubbleConfig bubble;
        bubble.fromObject(data);
        EXPECT_EQ(bubble.expandsLeft(), left) << data.dump();
    }
    // With "expand", the tail keys and both times left out, what is read below are the defaults.
    // The two times stay NaN and not 0, so code that uses them has to ask isnan before it
    // compares.
    BubbleConfig bare;
    bare.fromObject({{"loc", "key"}, {"startPosition", "1; 2"}, {"showPosition", "3; 4"}, {"size", "5; 6"}});
    EXPECT_EQ(bare.expandDirection, 1);
    EXPECT_EQ(bare.tail, 0);
    EXPECT_FALSE(bare.tailReverse);
    EXPECT_EQ(bare.tailOffset, 0);
    EXPECT_TRUE(std::isnan(bare.timing)) << "a missing timing waits for a tap";
    EXPECT_TRUE(std::isnan(bare.flyTime));
    EXPECT_DOUBLE_EQ(bare.size.x, 5);
    EXPECT_DOUBLE_EQ(bare.showPosition.y, 4);
}

TEST(ComicsData, PageKindsAndChain) {
    FrameConfig last;
    last.fromObject({{"id", "a"}, {"linkage", "L"}, {"res", "r"}});
    // A page is final because it names no next page; the overlay page below names "c" and so is
    // not.
    EXPECT_TRUE(last.isFinal);
    EXPECT_FALSE(last.overlay);
    EXPECT_FALSE(last.isComplex);
    EXPECT_TRUE(last.bubbles.empty());

    // Even an empty overlay object makes an overlay page, with edges that are not numbers.
    FrameConfig overlay;
    overlay.fromObject({{"id", "b"}, {"nextFrameId", "c"}, {"overlay", Json::object()}, {"complex", true}});
    EXPECT_FALSE(overlay.isFinal);
    // The ASSERT ends the test here if there is no overlay, since the lines below look inside it.
    ASSERT_TRUE(overlay.overlay);
    EXPECT_TRUE(std::isnan(overlay.overlay->xTop));
    EXPECT_TRUE(std::isnan(overlay.overlay->xBottom));
    // A missing shift and delay read as 0, unlike the missing edges, so they can go into sums
    // without a check.
    EXPECT_EQ(overlay.overlay->shiftPreviousFrame, 0);
    EXPECT_EQ(overlay.overlay->shiftPreviousFrameDelay, 0);
    EXPECT_TRUE(overlay.isComplex);

    // The provider holds no pages; the kind of controller follows from the page's own record.
    const FrameConfigProvider provider = FrameConfigProvider::fromObject(Json::object());
    EXPECT_TRUE(dynamic_cast<game::FrameOverlayController*>(game::FrameControllerFactory::create(overlay, provider).get()));
    EXPECT_FALSE(dynamic_cast<game::FrameOverlayController*>(game::FrameControllerFactory::create(last, provider).get()));
    // The overlay controller refuses a page without an overlay record, so the choice has to be
    // made before it is built, as the factory does.
    EXPECT_THROW(game::FrameOverlayController(last, provider), std::invalid_argument);
}

TEST(ComicsData, FirstPageIsTheFirstEntryThatHasAnId) {
    // Whatever the names, the document's order decides.
    auto named = FrameConfigProvider::fromObject({{"frames", {{{"id", "z"}}, {{"id", "a"}}}}});
    // Sorted by id, "a" would come first, so this pair tells the document's order from key order.
    EXPECT_EQ(named.getFirstFrameId(), "z");
    // A page without an id cannot be named by another page; the first named one leads.
    auto unnamedFirst = FrameConfigProvider::fromObject(
        {{"frames", {{{"linkage", "nameless"}}, {{"id", "b"}, {"linkage", "B"}}}}});
    EXPECT_EQ(unnamedFirst.getFirstFrameId(), "b");
    // The nameless page is not lost: it is kept under the empty id and found with std::nullopt.
    ASSERT_TRUE(unnamedFirst.getConfig(std::nullopt));
    EXPECT_EQ(unnamedFirst.getConfig(std::nullopt)->linkage, "nameless");
    // A later page of the same id replaces the earlier one.
    auto twice = FrameConfigProvider::fromObject({{"frames", {{{"id", "x"}, {"linkage", "one"}}, {{"id", "x"}, {"linkage", "two"}}}}});
    EXPECT_EQ(twice.size(), 1u);
    EXPECT_EQ(twice.getConfig(std::string("x"))->linkage, "two");
    // An unknown id gives a null pointer and no exception, so a caller can walk the chain until
    // the lookup fails.
    EXPECT_EQ(twice.getConfig(std::string("missing")), nullptr);
}

TEST(ComicsData, OutsideDocumentsAreBounded) {
    Json frames = Json::array();
    // 500 pages of 100 bubbles go beyond both limits. What is over a limit is dropped, and the
    // rest of the document is still read.
    for (int i = 0; i < 500; ++i) {
        Json bubbles = Json::array();
        for (int b = 0; b < 100; ++b) bubbles.push_back({{"timing", b}});
        frames.push_back({{"id", "p" + std::to_string(i)}, {"bubbles", bubbles}});
    }
    auto provider = FrameConfigProvider::fromObject({{"frames", frames}});
    EXPECT_EQ(provider.size(), FrameConfigProvider::MAX_FRAMES);
    EXPECT_EQ(provider.getConfig(std::string("p0"))->bubbles.size(), FrameConfig::MAX_BUBBLES);
    // Values of the wrong kind read as absent.
    FrameConfig odd;
    // The array in nextFrameId counts as no next page, which makes the page final; the number is
    // not turned into the id "5".
    odd.fromObject({{"id", 5}, {"nextFrameId", Json::array()}, {"bubbles", "none"}});
    EXPECT_FALSE(odd.id);
    EXPECT_TRUE(odd.isFinal);
    EXPECT_TRUE(odd.bubbles.empty());
}

// Found from the running test binary through /proc, so it works from any working directory but
// needs Linux and the packed content beside the binary.
std::filesystem::path packedComics() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content" / "packed" / "comics";
}

// Reads the strings from the source tree and not from the packed content. A file that cannot be
// opened leaves an empty text, on which the parse fails.
Json stringTable() {
    std::ifstream in(std::filesystem::path(VELKARO_SOURCE_DIR) / "content/strings/strings.json");
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str()).at("loc");
}

TEST(ComicsData, ShippedIntroIsSixChainedPagesWithOneOverlay) {
    auto doc = game::ComicsDocuments::read(packedComics(), game::ComicsDocuments::INTRO);
    ASSERT_TRUE(doc) << "the intro is packed with the game";
    auto provider = FrameConfigProvider::fromObject(*doc);
    const Json strings = stringTable();
    std::optional<std::string> id = provider.getFirstFrameId();
    int page = 0, bubbles = 0, overlays = 0;
    // The walk ends at a final page or at an id that is not found. In the second case the page
    // count at the end shows where the chain broke.
    while (const FrameConfig* frame = provider.getConfig(id)) {
        ++page;
        char linkage[32];
        // The linkage pads the number to two digits and the other names do not: page 3 is
        // "Comics_List_03" but "frame_3" and "intro_3".
        std::snprintf(linkage, sizeof linkage, "Comics_List_%02d", page);
        EXPECT_EQ(*frame->id, "frame_" + std::to_string(page));
        EXPECT_EQ(frame->linkage, linkage);
        EXPECT_EQ(frame->res, "intro_" + std::to_string(page));
        EXPECT_FALSE(frame->isComplex);
        EXPECT_TRUE(frame->bubbles.size() == 1 || frame->bubbles.size() == 2) << page;
        if (frame->overlay) {
            ++overlays;
            // Together with the count of one overlay at the end, this pins the overlay to page 3.
            EXPECT_EQ(page, 3);
            EXPECT_EQ(frame->overlay->xTop, 717);
            EXPECT_EQ(frame->overlay->xBottom, 610);
            EXPECT_EQ(frame->overlay->shiftPreviousFrame, -352);
            EXPECT_DOUBLE_EQ(frame->overlay->shiftPreviousFrameDelay, 0.2);
        }
        int n = 0;
        for (const BubbleConfig& b : frame->bubbles) {
            ++bubbles;
            EXPECT_EQ(b.loc, "story_intro_comics_" + std::to_string(page) + "_" + std::to_string(++n));
            EXPECT_DOUBLE_EQ(b.flyTime, 0.3);
            // The range also rules out NaN, for which both comparisons are false, so no bubble of
            // the intro has to wait for a tap.
            EXPECT_GE(b.timing, 30);
            EXPECT_LE(b.timing, 175);
            EXPECT_FALSE(std::isnan(b.size.x) || std::isnan(b.size.y) || std::isnan(b.showPosition.x) ||
                         std::isnan(b.startPosition.y));
            // Stops at a missing key, so the lookups below run on a key that exists.
            ASSERT_TRUE(strings.contains(b.loc)) << b.loc;
            EXPECT_FALSE(strings[b.loc].value("en", "").empty()) << b.loc;
            EXPECT_FALSE(strings[b.loc].value("ru", "").empty()) << b.loc;
        }
        if (frame->isFinal) break;
        id = frame->nextFrameId;
    }
    EXPECT_EQ(page, 6);
    // With one or two bubbles on a page, nine over six pages means three pages with two and three
    // with one.
    EXPECT_EQ(bubbles, 9);
    EXPECT_EQ(overlays, 1);
}

TEST(ComicsData, ShippedIslandOneEndingIsOnePageWithOneBubble) {
    auto comics = game::ComicsDocuments::islandOneEnding(packedComics());
    ASSERT_TRUE(comics);
    EXPECT_EQ(comics->resource, "island_1_ending");
    auto provider = FrameConfigProvider::fromObject(comics->config);
    const FrameConfig* page = provider.getConfig(provider.getFirstFrameId());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->linkage, "Island_1_Comics_01");
    EXPECT_TRUE(page->isFinal);
    ASSERT_EQ(page->bubbles.size(), 1u);
    const BubbleConfig& b = page->bubbles[0];
    EXPECT_EQ(b.loc, "story_island_complete_1");
    EXPECT_TRUE(b.expandsLeft());
    // The same tail and offset are used with a 1880 wide bubble in the player's tail test.
    EXPECT_EQ(b.tail, 4);
    EXPECT_EQ(b.tailOffset, 750);
    EXPECT_EQ(b.timing, 90);
    const Json strings = stringTable();
    EXPECT_FALSE(strings.at(b.loc).value("ru", "").empty());
}

// Broken JSON, a document without "frames", a file one byte over the limit and a missing file all
// end in an empty result, not in an exception.
TEST(ComicsData, DocumentsThatCannotBeReadGiveNone) {
    const auto dir = std::filesystem::temp_directory_path() / "velkaro_comics_docs";
    std::filesystem::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before it is read back.
    std::ofstream(dir / "broken.json") << "{\"frames\": [";
    std::ofstream(dir / "noframes.json") << "{\"pages\": []}";
    std::ofstream(dir / "huge.json") << std::string(game::ComicsDocuments::MAX_BYTES + 1, ' ');
    for (const char* name : {"broken", "noframes", "huge", "absent"})
        EXPECT_FALSE(game::ComicsDocuments::read(dir, name)) << name;
    std::filesystem::remove_all(dir);
}

}  // namespace
