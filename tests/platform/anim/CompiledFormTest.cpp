// The compiled description: what the writer saves reads back as the very
// structures the JSON conversion gives, archives holding it convert as the
// JSON ones do, and a cut or damaged form fails with the archive's name.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/CompiledForm.h"
#include "anim/Converter.h"
#include "anim/DescriptionParser.h"
#include "AnimFixtures.h"
#include "runtime/Random.h"

using animtest::json;

namespace {

// A description that uses every field: stage, scales, atlases and elements,
// nested timelines, masks, filters (shared by repeated frames), text fields,
// names, actions with parameters, sequences and frames left out.
json richDescription() {
    json d = animtest::atlasDescription();
    d["scale"] = 2;
    d["contentScaleFactor"] = 1.5;
    // This second atlas has the source "no_atlas", so it has no region list to parse and
    // `parsedWithRegions` passes over it. It also answers for regions that no other atlas holds,
    // which is why the missing texture case further down has to take it out first.
    d["atlases"].push_back({{"id", "app"}, {"source", "no_atlas"}});
    // The second element gives nothing but its region, so an absent pivot and an absent grid have
    // to survive the round trip as well as present ones. The grid of the first leaves out two of
    // its four fields for the same reason.
    d["elements"] = {{{"region", "bar"}, {"pivot", {1, 0, 0, 1, -3, -4}}, {"scale9Grid", {{"x", 1}, {"width", 2}}}},
                     {{"region", "dot"}}};
    json& t = d["timelines"][0];
    t["bounds"] = {{"x", -5}, {"y", 0}, {"width", 40}, {"height", 30.5}};
    // Eight frames are declared but just 1, 3, 6 and 7 are listed below, and a frame left out
    // holds the instances of the one before it: 2 repeats 1, 4 and 5 repeat 3, and 8 repeats 7.
    // Those repeats are what gives the filter lists something to share.
    t["frameCount"] = 8;
    // Timeline 7 is added at the end of this function, after the object that nests it, so the
    // reference points forward. The reader can settle such a reference only once it knows the
    // whole list of timelines.
    t["objects"].push_back({{"instance", 2}, {"type", "timeline"}, {"timeline", 7}, {"maxSize", {{"width", 9}}}});
    // Instance 3 is a mask, and instance 2 names it in frame 1. The frame must place instance 3 as
    // well, or the description is refused; it stands first in that frame, which the "a mask not
    // drawn" edit relies on when it erases the first instance.
    t["objects"].push_back({{"instance", 3}, {"type", "texture"}, {"region", "bar"}, {"mask", true}});
    t["objects"].push_back({{"instance", 4}, {"type", "textField"}, {"textField", 2}});
    t["names"] = {{"1", "dot"}, {"2", "masked_inner"}, {"4", "tf_title"}};
    // The Cyrillic text has 6 letters but takes 12 bytes in UTF-8, so a form that mixed up a count
    // of letters with a count of bytes would not read back the same.
    t["textFields"] = {{{"id", 2}, {"width", 120}, {"text", "Играть"}, {"restrict", "a-z"}, {"maxChars", 5},
                        {"editable", true}, {"wordWrap", true}, {"pivot", {{"x", 3}, {"y", 4}}},
                        {"format", {{"font", "Corvella_Bold"}, {"size", 20}, {"color", 0xFFCC00}, {"bold", true},
                                    {"align", "center"}, {"leading", 2}, {"url", "u"}}}}};
    json glow = {{"type", "glow"}, {"color", 0xFF0000}, {"blurX", 3}, {"strength", 2}, {"inner", true}};
    json matrix = {{"type", "colorMatrix"}, {"matrix", std::vector<double>(20, 0.25)}};
    json shadow = {{"type", "dropShadow"}, {"angle", 90}, {"distance", 2}, {"hideObject", true}};
    // The indexes used by the edits further down count filled frames from 0, so `frames[1]` is
    // frame 2, a repeat of frame 1, and `frames[2]` is frame 3 with its "idle" action. The
    // parameters in frame 1 mix a text, a flag, a whole number and a fraction, so each kind has to
    // keep its type. Frame 6 lists no instances, which clears the stage instead of holding frame
    // 5.
    t["frames"] = json::array({
        {{"frame", 1},
         {"instances", json::array({{{"id", 3}},
                                    {{"id", 2}, {"mask", 3}, {"matrix", {1, 0.5, 0, 1, 2, 3}}},
                                    {{"id", 1}, {"alpha", 0.25}, {"filters", {glow, matrix}}}})},
         {"actions", json::array({{{"type", 4}, {"params", {"ping", true, 3, 1.5}}}})}},
        {{"frame", 3},
         {"instances", json::array({{{"id", 4}, {"filters", {shadow}}}, {{"id", 1}, {"alpha", -1}}})},
         {"actions", json::array({{{"type", 3}, {"params", {"idle"}}}})}},
        {{"frame", 6}, {"instances", json::array()}, {"actions", json::array({{{"type", 0}}})}},
        {{"frame", 7}, {"instances", json::array({{{"id", 1}, {"matrix", {1, 0, 0, 1, 7, 0}}}})}},
    });
    // The two sequences cover frames 1 to 5 and 6 to 8 with both ends included. The last end
    // equals the frame count, so an end of 9 is the first value that falls outside.
    t["sequences"] = {{{"id", "idle"}, {"start", 1}, {"end", 5}}, {{"id", "hide"}, {"start", 6}, {"end", 8}}};
    // Timeline 7 lists frame 2 alone, so its first frame has no earlier frame to hold, unlike the
    // gaps in the timeline above.
    d["timelines"].push_back({{"id", 7},
                              {"linkage", "Inner"},
                              {"frameCount", 2},
                              {"objects", json::array({{{"instance", 1}, {"type", "texture"}, {"region", "bar"}}})},
                              {"frames", json::array({{{"frame", 2}, {"instances", json::array({{{"id", 1}}})}}})}});
    return d;
}

// The JSON only names its atlases, and their regions come from a separate list, so the regions are
// filled in here before anything is written. The compiled form carries them itself, and a form
// written without this step would lack the regions that the timelines name.
anim::AssetData parsedWithRegions(const json& description, const std::string& assetId = "anim_test") {
    anim::AssetData a = anim::parseDescription(description.dump(), assetId);
    for (auto& atlas : a.atlases)
        if (!atlas.isNoAtlas()) anim::parseRegionList(animtest::tinyRegionList(), atlas);
    return a;
}

// Compares what the lists hold and not their addresses, because the two assets own separate lists.
// The first check lets both be null or both be set, and returns from this helper on a mismatch, so
// `*b` is not reached through a null pointer.
void expectSameFilters(const anim::FilterSettings& a, const anim::FilterSettings& b, const std::string& where) {
    ASSERT_EQ(!a, !b) << where;
    if (a) {
        EXPECT_EQ(*a, *b) << where;
    }
}

// Field by field, and frames that share one filter list share one in both.
void expectSameAsset(const anim::AssetData& a, const anim::AssetData& b) {
    // Numbers are compared exactly, with no tolerance, since the form has to give back the very
    // values it was given. Each size is asserted before the loop that indexes both sides, so a
    // shorter `b` ends the comparison instead of being read past its end. The atlas images are not
    // compared here.
    EXPECT_EQ(a.assetId, b.assetId);
    EXPECT_EQ(a.version, b.version);
    ASSERT_EQ(a.stage.has_value(), b.stage.has_value());
    if (a.stage) {
        EXPECT_EQ(a.stage->fps, b.stage->fps);
        EXPECT_EQ(a.stage->width, b.stage->width);
        EXPECT_EQ(a.stage->height, b.stage->height);
    }
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.contentScaleFactor, b.contentScaleFactor);
    ASSERT_EQ(a.atlases.size(), b.atlases.size());
    for (std::size_t i = 0; i < a.atlases.size(); ++i) {
        const auto &x = a.atlases[i], &y = b.atlases[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.source, y.source);
        EXPECT_EQ(x.xml, y.xml);
        ASSERT_EQ(x.regions.size(), y.regions.size()) << x.id;
        // Looking up the names of `x` in `y` is enough: with equal sizes and no repeated keys, a
        // name found just in `y` would mean that one from `x` is missing there. The elements below
        // are compared on the same ground.
        for (const auto& [name, r] : x.regions) {
            ASSERT_TRUE(y.regions.count(name)) << name;
            const anim::AtlasRegion& s = y.regions.at(name);
            EXPECT_EQ(r.name, s.name);
            EXPECT_EQ(r.region, s.region) << name;
            EXPECT_EQ(r.frame, s.frame) << name;
            EXPECT_EQ(r.rotated, s.rotated) << name;
        }
    }
    ASSERT_EQ(a.elements.size(), b.elements.size());
    for (const auto& [region, e] : a.elements) {
        ASSERT_TRUE(b.elements.count(region)) << region;
        EXPECT_EQ(e.region, b.elements.at(region).region);
        EXPECT_EQ(e.pivot, b.elements.at(region).pivot) << region;
        EXPECT_EQ(e.scale9Grid, b.elements.at(region).scale9Grid) << region;
    }
    ASSERT_EQ(a.timelines.size(), b.timelines.size());
    for (std::size_t i = 0; i < a.timelines.size(); ++i) {
        const anim::TimelineConfig &x = a.timelines[i], &y = b.timelines[i];
        const std::string where = "timeline " + std::to_string(x.id);
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.linkage, y.linkage);
        EXPECT_EQ(x.frameCount, y.frameCount);
        EXPECT_EQ(x.bounds, y.bounds) << where;
        EXPECT_EQ(x.names, y.names) << where;
        EXPECT_EQ(x.sequences, y.sequences) << where;
        ASSERT_EQ(x.objects.size(), y.objects.size()) << where;
        for (std::size_t k = 0; k < x.objects.size(); ++k) {
            const auto &o = x.objects[k], &p = y.objects[k];
            EXPECT_EQ(o.instanceId, p.instanceId);
            EXPECT_EQ(o.type, p.type);
            EXPECT_EQ(o.region, p.region);
            EXPECT_EQ(o.textFieldId, p.textFieldId);
            EXPECT_EQ(o.timelineId, p.timelineId);
            EXPECT_EQ(o.mask, p.mask);
            EXPECT_EQ(o.maxSize, p.maxSize);
        }
        ASSERT_EQ(x.textFields.size(), y.textFields.size()) << where;
        for (std::size_t k = 0; k < x.textFields.size(); ++k) {
            const auto &t = x.textFields[k], &u = y.textFields[k];
            EXPECT_EQ(t.id, u.id);
            EXPECT_EQ(t.width, u.width);
            EXPECT_EQ(t.height, u.height);
            EXPECT_EQ(t.text, u.text);
            EXPECT_EQ(t.restrict, u.restrict);
            EXPECT_EQ(t.maxChars, u.maxChars);
            // The flags are compared as one list in a fixed order. A new flag has to go into both
            // lists at the same place, or it is either left unchecked or compared with a different
            // one.
            EXPECT_EQ(std::vector<bool>({t.editable, t.selectable, t.displayAsPassword, t.wordWrap, t.multiline,
                                         t.embedFonts}),
                      std::vector<bool>({u.editable, u.selectable, u.displayAsPassword, u.wordWrap, u.multiline,
                                         u.embedFonts}));
            EXPECT_EQ(t.pivotX, u.pivotX);
            EXPECT_EQ(t.pivotY, u.pivotY);
            const auto &f = t.format, &g = u.format;
            EXPECT_EQ(f.font, g.font);
            EXPECT_EQ(f.size, g.size);
            EXPECT_EQ(f.color, g.color);
            EXPECT_EQ(std::vector<bool>({f.bold, f.italic, f.underline}), std::vector<bool>({g.bold, g.italic, g.underline}));
            EXPECT_EQ(f.url, g.url);
            EXPECT_EQ(f.target, g.target);
            EXPECT_EQ(f.align, g.align);
            EXPECT_EQ(std::vector<double>({f.leftMargin, f.rightMargin, f.indent, f.leading}),
                      std::vector<double>({g.leftMargin, g.rightMargin, g.indent, g.leading}));
        }
        ASSERT_EQ(x.frames.size(), y.frames.size()) << where;
        // Which filter list of `a` stands for which of `b`: one to one.
        std::map<const void*, const void*> lists;
        for (std::size_t f = 0; f < x.frames.size(); ++f) {
            const std::string frame = where + " frame " + std::to_string(f + 1);
            ASSERT_EQ(x.frames[f].instances.size(), y.frames[f].instances.size()) << frame;
            for (std::size_t k = 0; k < x.frames[f].instances.size(); ++k) {
                const auto &m = x.frames[f].instances[k], &n = y.frames[f].instances[k];
                EXPECT_EQ(m.id, n.id) << frame;
                EXPECT_EQ(m.alpha, n.alpha) << frame;
                EXPECT_EQ(m.matrix, n.matrix) << frame;
                EXPECT_EQ(m.maskId, n.maskId) << frame;
                expectSameFilters(m.filters, n.filters, frame);
                if (m.filters) {
                    // `emplace` keeps the first pairing and hands it back on later meetings. If
                    // frames 1 and 2 share list A, and frame 1 paired it with B, frame 2 must lead
                    // to B again; a reader that made a copy for frame 2 would pass the comparison
                    // of contents above and fail here.
                    auto it = lists.emplace(m.filters.get(), n.filters.get()).first;
                    EXPECT_EQ(it->second, n.filters.get()) << frame << ": a shared filter list is no longer shared";
                }
            }
            ASSERT_EQ(x.frames[f].actions.size(), y.frames[f].actions.size()) << frame;
            for (std::size_t k = 0; k < x.frames[f].actions.size(); ++k) {
                EXPECT_EQ(x.frames[f].actions[k].type, y.frames[f].actions[k].type) << frame;
                EXPECT_EQ(x.frames[f].actions[k].params, y.frames[f].actions[k].params) << frame;
            }
        }
    }
}

// Leaves out the region list that a JSON archive needs beside its image, since the compiled
// description already holds the regions. The image is still a separate entry, because the form
// holds none of its pixels.
std::vector<uint8_t> compiledArchiveOf(const std::vector<uint8_t>& compiledDescription,
                                       const std::string& name = "anim_test.anim") {
    anim::ZipWriter w;
    w.add(name, compiledDescription);
    w.add("atlas.png", animtest::tinyPng());
    return w.finish();
}

struct Converted {
    std::string error;
    anim::Bundle bundle;
};

// With asynchronous parsing off, the conversion is over when `convert` returns, so the message and
// the bundle can be read at once. Both are copied out because the converter ends with this
// function. An empty error means success.
Converted convert(const std::vector<uint8_t>& archive, const std::string& name) {
    anim::Converter c;
    c.setParseAsync(false);
    c.convert(archive, name);
    return {c.errorMessage(), c.bundle()};
}

}  // namespace

TEST(CompiledDescription, ReadsBackWhatTheParserGave) {
    // The reader is given the same asset id that `parsedWithRegions` uses by default, since
    // `expectSameAsset` compares the ids too.
    for (const json& description : {richDescription(), animtest::simpleDescription(3), animtest::atlasDescription()}) {
        anim::AssetData parsed = parsedWithRegions(description);
        anim::AssetData read = anim::readCompiledDescription(anim::writeCompiledDescription(parsed), "anim_test");
        expectSameAsset(parsed, read);
    }
}

TEST(CompiledDescription, AnArchiveHoldingItConvertsAsItsJsonArchiveDoes) {
    const json description = richDescription();
    Converted fromJson = convert(animtest::archiveOf(description), "old.zip");
    // Both errors are asserted empty before the bundles are indexed, since a failed conversion
    // leaves no asset to look at.
    ASSERT_EQ(fromJson.error, "");
    Converted fromCompiled =
        convert(compiledArchiveOf(anim::writeCompiledDescription(parsedWithRegions(description))), "new.zip");
    ASSERT_EQ(fromCompiled.error, "");
    ASSERT_EQ(fromCompiled.bundle.assets.size(), 1u);
    const anim::Asset& asset = fromCompiled.bundle.assets[0];
    EXPECT_EQ(asset.id, fromJson.bundle.assets[0].id);
    ASSERT_EQ(asset.timelines.size(), 2u);
    EXPECT_EQ(asset.timelines[1]->linkage(), "Inner");
    const anim::AssetData& got = asset.timelines[0]->asset();
    expectSameAsset(fromJson.bundle.assets[0].timelines[0]->asset(), got);
    // The atlas image is the archive's.
    ASSERT_EQ(got.atlases.size(), 2u);
    // `expectSameAsset` passes over the images, so the bytes are checked here on their own. The
    // second atlas is the "no_atlas" one and has none to check.
    EXPECT_EQ(got.atlases[0].image, animtest::tinyPng());

    // Both forms in one archive are two descriptions.
    anim::ZipWriter both;
    // The two entries describe the same animation, and the archive is still refused: neither form
    // is preferred over the other, even when they agree.
    both.add("anim_test.json", description.dump());
    both.add("anim_test.anim", anim::writeCompiledDescription(parsedWithRegions(description)));
    both.add("atlas.png", animtest::tinyPng());
    both.add("atlas.xml", animtest::tinyRegionList());
    EXPECT_NE(convert(both.finish(), "both.zip").error.find("more than one description"), std::string::npos);
}

TEST(CompiledDescription, BadFormsFailWithTheArchiveAndTheFault) {
    const anim::AssetData good = parsedWithRegions(richDescription());
    const std::vector<uint8_t> bytes = anim::writeCompiledDescription(good);
    // Overwrites bytes in place and keeps the length, so a patched form fails for the value put
    // there and not for being cut. The patch must fit inside the form, as nothing here checks its
    // end.
    auto patched = [&](std::size_t at, std::vector<uint8_t> with) {
        std::vector<uint8_t> b = bytes;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // Works on a fresh copy each time, so `good` stays intact and the faults of one edit do not
    // pile up on the next.
    auto edited = [&](const std::function<void(anim::AssetData&)>& edit) {
        anim::AssetData a = good;
        edit(a);
        return a;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> form;
        const char* expected;
    };
    // The first case has a correct version after its wrong opening bytes, so only the opening can
    // be at fault. The version is four bytes from offset 4, lowest first, and a cut to 6 bytes
    // falls inside it. The atlas count lies at 8 + 4 + 1 + 24 + 16 = 53 for this description, and
    // a change to what is written before it moves that offset. The count 65535 passes the limit
    // and then runs out of bytes, while 4294967295 is stopped by the limit itself.
    const std::vector<Case> cases = {
        {"not the form", std::vector<uint8_t>{'{', '}', ' ', ' ', 1, 0, 0, 0}, "not a compiled description"},
        {"a later version", patched(4, {2, 0, 0, 0}), "of version 2, this player reads 1"},
        {"cut in the header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), "cut short"},
        {"cut in the middle", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2), "cut short"},
        {"cut by one byte", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), "cut short"},
        {"bytes after the end",
         [&] {
             auto b = bytes;
             b.push_back(0);
             return b;
         }(),
         "bytes after the end"},
        {"an atlas count beyond the bytes", patched(8 + 4 + 1 + 24 + 16, {0xff, 0xff, 0, 0}), "cut short"},
        {"an atlas count beyond the limit", patched(8 + 4 + 1 + 24 + 16, {0xff, 0xff, 0xff, 0xff}), "too many atlases"},
    };
    // Only `FormatError` is caught, so a different exception, such as a failed allocation for a
    // huge count, fails the test instead of passing as a refusal.
    for (const Case& c : cases) {
        try {
            (void)anim::readCompiledDescription(c.form, "anim_test");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const anim::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Faults the description parser refuses, refused on reading (the writer
    // reads back what it wrote, so it refuses them as well).
    struct Edit {
        const char* what;
        std::function<void(anim::AssetData&)> edit;
        const char* expected;
    };
    // Each edit breaks one rule in a structure that was sound, and the indexes follow the order in
    // `richDescription`: object 1 is the nested timeline, object 3 the text field. Giving the
    // second timeline the id 0 also leaves instance 2 without its timeline 7, yet the repeated id
    // is the fault expected, so ids have to be checked before references.
    const std::vector<Edit> edits = {
        {"an unknown instance", [](anim::AssetData& a) { a.timelines[0].frames[1].instances[0].id = 9; },
         "no object has instance 9"},
        {"a missing nested timeline", [](anim::AssetData& a) { a.timelines[0].objects[1].timelineId = 3; },
         "nests the missing timeline 3"},
        {"a timeline inside itself",
         [](anim::AssetData& a) {
             a.timelines[1].objects[0].type = anim::ObjectType::Timeline;
             a.timelines[1].objects[0].timelineId = 7;
         },
         "timeline 7 contains itself"},
        {"a mask not drawn",
         [](anim::AssetData& a) { a.timelines[0].frames[0].instances.erase(a.timelines[0].frames[0].instances.begin()); },
         "uses mask 3 without an instance"},
        {"a sequence past the end", [](anim::AssetData& a) { a.timelines[0].sequences[0].endFrame = 9; },
         "outside its frames"},
        {"a goto without a target", [](anim::AssetData& a) { a.timelines[0].frames[2].actions[0].params.clear(); },
         "without its first parameter"},
        {"a repeated timeline id", [](anim::AssetData& a) { a.timelines[1].id = 0; }, "repeated timeline id"},
        {"no timelines", [](anim::AssetData& a) { a.timelines.clear(); }, "no timeline"},
        {"a missing text field", [](anim::AssetData& a) { a.timelines[0].objects[3].textFieldId = 5; },
         "no text field 5"},
    };
    for (const Edit& e : edits) {
        try {
            (void)anim::writeCompiledDescription(edited(e.edit));
            ADD_FAILURE() << e.what << ": written";
        } catch (const anim::FormatError& error) {
            EXPECT_NE(std::string(error.what()).find(e.expected), std::string::npos) << e.what << ": " << error.what();
        }
    }

    // Through the converter the message names the archive, then the entry.
    Converted cut = convert(compiledArchiveOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40)), "LoadingLayer.zip");
    // `rfind` with position 0 looks at the start alone, so a result of 0 means the message begins
    // with this text. That pins the order of the names, which a plain `find` would not. The 40
    // bytes kept go past the header but end before the atlas count at 53.
    EXPECT_EQ(cut.error.rfind("LoadingLayer.zip: anim_test.anim: the compiled description is cut short", 0), 0u) << cut.error;
    EXPECT_TRUE(cut.bundle.assets.empty());
    // A texture no atlas holds is refused as the JSON one is.
    anim::AssetData missing = good;
    missing.atlases.erase(missing.atlases.begin() + 1);  // the app's atlas, which would answer for it
    missing.timelines[1].objects[0].region = "nowhere";
    // The writer accepts this description, so a region that no atlas holds is not among the faults
    // it refuses. The check belongs to the converter, which matches the timelines against the
    // atlases.
    Converted noRegion = convert(compiledArchiveOf(anim::writeCompiledDescription(missing)), "x.zip");
    EXPECT_NE(noRegion.error.find("names the missing texture \"nowhere\""), std::string::npos) << noRegion.error;
    // An atlas image missing from the archive.
    anim::ZipWriter noImage;
    noImage.add("anim_test.anim", bytes);
    EXPECT_NE(convert(noImage.finish(), "x.zip").error.find("image \"atlas.png\" is missing"), std::string::npos);
}

TEST(CompiledDescription, NestingIsBoundedWithoutRecursion) {
    // A chain of timelines each holding the next: fine up to the limit, refused beyond.
    auto chain = [](int depth) {
        anim::AssetData a;
        a.assetId = "chain";
        // For a depth of 3, timeline 0 holds 1, timeline 1 holds 2, and timeline 2 holds nothing.
        // The last one gets no object, as it would otherwise nest a missing timeline and be
        // refused for that reason. No frame places an instance, so the depth has to be counted
        // from the objects alone.
        for (int i = 0; i < depth; ++i) {
            anim::TimelineConfig t;
            t.id = i;
            t.frames.resize(1);
            if (i + 1 < depth) {
                anim::AnimationObject o;
                o.instanceId = 1;
                o.type = anim::ObjectType::Timeline;
                o.timelineId = i + 1;
                t.objects.push_back(o);
            }
            a.timelines.push_back(std::move(t));
        }
        return a;
    };
    // The limit is inclusive: a chain of exactly `MAX_NESTING` timelines is written, and one more
    // is refused.
    EXPECT_NO_THROW(anim::writeCompiledDescription(chain(anim::compiled::MAX_NESTING)));
    try {
        anim::writeCompiledDescription(chain(anim::compiled::MAX_NESTING + 1));
        ADD_FAILURE() << "a chain past the limit was written";
    } catch (const anim::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("deeper than"), std::string::npos) << e.what();
    }
}

TEST(CompiledDescription, DamagedFormsNeverCrashAndAnswerOnce) {
    // The seed is fixed, so a round that fails does so again on the next run.
    runtime::SeededRandom random(11);
    const std::vector<uint8_t> good = anim::writeCompiledDescription(parsedWithRegions(richDescription()));
    // Every cut, then byte flips.
    for (std::size_t length = 0; length < good.size(); ++length) {
        try {
            (void)anim::readCompiledDescription(std::vector<uint8_t>(good.begin(), good.begin() + length), "x");
            ADD_FAILURE() << "a form cut to " << length << " bytes was read";
        } catch (const anim::FormatError&) {
        }
    }
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        // Rounds make 1 to 4 flips in turn. The value mixed in runs from 1 to 255 and is not 0, so
        // a flip does change its byte, although two flips on the same byte can cancel out.
        for (int flips = 0; flips < 1 + round % 4; ++flips)
            bytes[random.below(static_cast<uint32_t>(bytes.size()))] ^= static_cast<uint8_t>(1 + random.below(255));
        try {
            // A flip may land where any value is acceptable, such as inside a text, so a
            // successful read is no failure. It then has to survive another round of writing and
            // reading.
            anim::AssetData a = anim::readCompiledDescription(bytes, "x");
            // What is read is sound: written again it reads back the same.
            expectSameAsset(a, anim::readCompiledDescription(anim::writeCompiledDescription(a), "x"));
        } catch (const anim::FormatError&) {
        }
    }
}
