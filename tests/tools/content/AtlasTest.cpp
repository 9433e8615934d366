// Atlases: packing, trimming and the SubTexture description.
#include "GeneratedContent.h"

#include "core/Atlas.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <regex>

namespace fs = std::filesystem;
using namespace content;

namespace {

bool overlaps(const PackRect& a, const PackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct LoadedAtlas {
    pugi::xml_document xml;
    RgbaImage image;
};

// Finds the description and image of an atlas resource through the resource list.
bool loadAtlas(const std::string& resource, LoadedAtlas& atlas) {
    pugi::xml_document list;
    if (!list.load_file((fixture::builtContent() / "resources.xml").c_str())) return false;
    pugi::xml_node res = list.child("resources").find_child_by_attribute("res", "name", resource.c_str());
    std::string xmlFile, pngFile;
    for (pugi::xml_node p : res.children("path")) {
        std::string path = p.attribute("path").value();
        if (path.size() > 4 && path.substr(path.size() - 4) == ".xml") xmlFile = path;
        if (path.size() > 4 && path.substr(path.size() - 4) == ".png") pngFile = path;
    }
    if (xmlFile.empty() || pngFile.empty()) return false;
    if (!atlas.xml.load_file((fixture::builtContent() / xmlFile).c_str())) return false;
    auto image = decodePng(fixture::readFile(fixture::builtContent() / pngFile));
    if (!image) return false;
    atlas.image = *image;
    // The description names its image by the file name without the content hash.
    std::string expected = std::regex_replace(pngFile, std::regex("_[0-9a-f]{32}"), "");
    return atlas.xml.child("TextureAtlas").attribute("imagePath").value() == expected;
}

}  // namespace

TEST(AtlasPacking, PlacesEveryRectangleInsideThePageWithoutOverlap) {
    const std::vector<std::vector<std::pair<int, int>>> cases = {
        {{10, 10}},
        {{128, 176}, {128, 176}, {128, 176}, {40, 20}, {3, 300}},
        {{0, 0}, {1, 1}, {500, 20}, {20, 500}},
    };
    for (const auto& sizes : cases) {
        std::vector<PackRect> rects;
        for (auto [w, h] : sizes) rects.push_back(PackRect{w, h, 0, 0});
        PageSize page = packRects(rects, 2);
        EXPECT_EQ(page.width & (page.width - 1), 0) << "width is a power of two";
        EXPECT_EQ(page.height & (page.height - 1), 0) << "height is a power of two";
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].x, 0);
            EXPECT_LE(rects[i].x + rects[i].width, page.width);
            EXPECT_LE(rects[i].y + rects[i].height, page.height);
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                if (rects[i].width && rects[j].width) { EXPECT_FALSE(overlaps(rects[i], rects[j])) << i << " and " << j; }
        }
    }
}

TEST(AtlasBuilder, TrimsTransparentBordersIntoTheFrame) {
    AtlasBuilder builder("Test");
    CanvasPtr dot = makeCanvas(40, 30);
    cairo_rectangle(dot->cr(), 10, 5, 6, 4);
    cairo_set_source_rgb(dot->cr(), 1, 0, 0);
    cairo_fill(dot->cr());
    builder.add("dot", dot);
    builder.add("whole", dot, false);
    AtlasFiles files = builder.build();
    ASSERT_EQ(files.regions.size(), 2u);
    const AtlasRegion& trimmed = files.regions[0];
    EXPECT_EQ(trimmed.width, 6);
    EXPECT_EQ(trimmed.height, 4);
    EXPECT_EQ(trimmed.frameX, -10);
    EXPECT_EQ(trimmed.frameY, -5);
    EXPECT_EQ(trimmed.frameWidth, 40);
    EXPECT_EQ(trimmed.frameHeight, 30);
    EXPECT_EQ(files.regions[1].width, 40);
    EXPECT_EQ(files.regions[1].frameX, 0);
    auto image = decodePng(files.png);
    ASSERT_TRUE(image);
    const uint8_t* p = &image->pixels[(trimmed.y * image->width + trimmed.x) * 4];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[3], 255);
    EXPECT_THROW(builder.add("dot", dot), std::logic_error);
}

TEST(GeneratedAtlases, RegionsLieInsideTheirImageAndCarryEveryAttribute) {
    for (const char* resource : {"Cards"}) {
        LoadedAtlas atlas;
        ASSERT_TRUE(loadAtlas(resource, atlas)) << resource;
        int count = 0;
        for (pugi::xml_node sub : atlas.xml.child("TextureAtlas").children("SubTexture")) {
            ++count;
            for (const char* attribute : {"name", "x", "y", "width", "height", "frameX", "frameY", "frameWidth",
                                          "frameHeight", "rotated"})
                ASSERT_TRUE(sub.attribute(attribute)) << resource << ": " << attribute;
            int x = sub.attribute("x").as_int(), y = sub.attribute("y").as_int();
            int w = sub.attribute("width").as_int(), h = sub.attribute("height").as_int();
            EXPECT_LE(x + w, atlas.image.width) << sub.attribute("name").value();
            EXPECT_LE(y + h, atlas.image.height) << sub.attribute("name").value();
            EXPECT_LE(w - sub.attribute("frameX").as_int(), sub.attribute("frameWidth").as_int());
            EXPECT_LE(h - sub.attribute("frameY").as_int(), sub.attribute("frameHeight").as_int());
        }
        EXPECT_GT(count, 0) << resource;
    }
}

TEST(GeneratedAtlases, CardsHoldEveryLayerOfTheCombinedFace) {
    LoadedAtlas atlas;
    ASSERT_TRUE(loadAtlas("Cards", atlas));
    std::set<std::string> names;
    for (pugi::xml_node sub : atlas.xml.child("TextureAtlas").children("SubTexture")) names.insert(sub.attribute("name").value());
    std::vector<std::string> wanted = {"card_bg_usual", "card_bg_coins", "card_bg_bare", "card_back", "card_glow"};
    for (const char* suit : {"hearts", "spades", "diamonds", "clubs"}) wanted.push_back(std::string("card_suit_") + suit);
    for (int v = 1; v <= 13; ++v) {
        wanted.push_back("card_value_black_" + std::to_string(v));
        wanted.push_back("card_value_red_" + std::to_string(v));
    }
    for (const std::string& name : wanted) EXPECT_TRUE(names.count(name)) << name;
}
