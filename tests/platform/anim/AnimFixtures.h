/*
 * Builds the input for animation tests, from a bare JSON description up to a whole zip archive.
 * There are two ways to a timeline: `timelineFrom` runs only the description parser, while
 * `convertedTimeline` packs description, picture and region list into an archive and sends it
 * through the converter. The pieces are tied by names, such as the region "dot" and the atlas
 * entry names, so a name changed in one helper must change in the others.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "anim/Converter.h"
#include "anim/DescriptionParser.h"
#include "anim/Timeline.h"
#include "anim/ZipWriter.h"

namespace animtest {

using nlohmann::json;

// A timeline of `frames` frames with one image part per frame, sequences and
// per-frame actions given as {frame, action json}.
inline json simpleDescription(int frames, json sequences = json::array(), json actionsByFrame = json::object(),
                              double fps = 30) {
    json frameList = json::array();
    // Frames count from 1, and the fifth matrix value equals the frame number, so a test can tell
    // from a part's matrix which frame is shown.
    for (int f = 1; f <= frames; ++f) {
        json fr = {{"frame", f}, {"instances", json::array({{{"id", 1}, {"matrix", {1, 0, 0, 1, f, 0}}}})}};
        // Actions are looked up by the frame number as text, "3" for frame 3. Keys outside 1 to
        // `frames` are silently ignored.
        if (actionsByFrame.contains(std::to_string(f))) fr["actions"] = actionsByFrame[std::to_string(f)];
        frameList.push_back(fr);
    }
    return {{"version", 1},
            {"stage", {{"fps", fps}, {"width", 100}, {"height", 100}}},
            {"atlases", json::array({{{"id", "a"}, {"source", "no_atlas"}}})},
            {"timelines",
             json::array({{{"id", 0},
                           {"linkage", "clip"},
                           {"frameCount", frames},
                           {"objects", json::array({{{"instance", 1}, {"type", "texture"}, {"region", "dot"}}})},
                           {"frames", frameList},
                           {"sequences", sequences}}})}};
}

inline std::shared_ptr<anim::Timeline> timelineFrom(const json& description, std::size_t index = 0,
                                                    const std::string& assetId = "test") {
    // Every call makes a fresh asset state with only its parsed data set, so timelines from
    // separate calls share nothing through it.
    auto state = std::make_shared<anim::AssetState>();
    state->data = anim::parseDescription(description.dump(), assetId);
    return std::make_shared<anim::Timeline>(state, index);
}

// A 2 by 2 RGBA PNG (red, green, blue, white).
inline std::vector<uint8_t> tinyPng() {
    static const uint8_t png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00,
        0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x18, 0x00,
        0x00, 0x49, 0xc8, 0x09, 0xf7, 0xf9, 0xab, 0xb6, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae,
        0x42, 0x60, 0x82};
    // `sizeof` gives the byte count only because `png` is a true array here, not a pointer.
    return {png, png + sizeof png};
}

// Both regions must fit the 2 by 2 picture. "dot" is the region the simple description refers to;
// "bar" is the trimmed case, 2 wide inside a frame 4 wide.
inline std::string tinyRegionList() {
    return R"(<TextureAtlas imagePath="atlas.png">
  <SubTexture name="dot" x="0" y="0" width="1" height="1"/>
  <SubTexture name="bar" x="0" y="1" width="2" height="1" frameX="-1" frameY="0" frameWidth="4" frameHeight="1"/>
</TextureAtlas>)";
}

// An archive with a real atlas: `files` may drop or replace entries.
inline json atlasDescription() {
    json d = simpleDescription(4);
    // Replaces the whole atlas list, so "no_atlas" is gone. Both file names must match the entries
    // `archiveOf` adds.
    d["atlases"] = json::array({{{"id", "main"}, {"source", "atlas.png"}, {"xml", "atlas.xml"}}});
    return d;
}

inline std::vector<uint8_t> archiveOf(const json& description, const std::string& descriptionName = "anim_test.json",
                                      bool withAtlas = true) {
    anim::ZipWriter w;
    w.add(descriptionName, description.dump());
    if (withAtlas) {
        w.add("atlas.png", tinyPng());
        w.add("atlas.xml", tinyRegionList());
    }
    return w.finish();
}

// Converts an archive with a real atlas at once and answers timeline `index`.
inline std::shared_ptr<anim::Timeline> convertedTimeline(const json& description, std::size_t index = 0) {
    anim::Converter c;
    // Must come before `convert`, because the bundle is read straight after it.
    c.setParseAsync(false);
    c.convert(archiveOf(description));
    // Without this check a failed conversion would index an empty list; throwing puts the
    // converter's own message in the test report.
    if (c.bundle().assets.empty()) throw std::runtime_error(c.errorMessage());
    return c.bundle().assets[0].timelines.at(index);
}

}  // namespace animtest
