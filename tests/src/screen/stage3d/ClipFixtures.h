/*
 * Builds clip descriptions as JSON in memory and turns them into stopped movie clips, so tests
 * need no asset files. Each builder starts from the shared atlas description and fills in its
 * timelines: id 0 is the clip itself, id 1 an optional nested clip. Within a timeline, the
 * instance numbers tie the parts together: the object list defines them, the names map labels them
 * and the frames place them. clipOf is the last step and takes any such description.
 */
#pragma once

#include <memory>
#include <string>

#include "anim/MovieClip.h"
#include "platform/anim/AnimFixtures.h"

namespace cliptest {

using animtest::json;

inline json image(int instance) { return {{"instance", instance}, {"type", "texture"}, {"region", "dot"}}; }
inline json nested(int instance, int timeline) {
    return {{"instance", instance}, {"type", "timeline"}, {"timeline", timeline}};
}
// Places an instance with an identity scale and an offset of (x, y). The id has to be an instance
// number from the same timeline's object list.
inline json at(int id, double x = 0, double y = 0) { return {{"id", id}, {"alpha", 1}, {"matrix", {1, 0, 0, 1, x, y}}}; }

// A root clip of `frames` frames showing an image in every frame and, when
// `childFrames` is above 0, a nested clip "child" of that many frames.
inline json rootDescription(int frames, int childFrames = 0, json sequences = json::array()) {
    json d = animtest::atlasDescription();
    json objects = json::array({image(1)});
    json names = json::object();
    if (childFrames > 0) {
        objects.push_back(nested(2, 1));
        // Names are keyed by the instance number written as a string, so "2" labels the object
        // made by nested(2, 1).
        names["2"] = "child";
    }
    json frameList = json::array();
    for (int f = 1; f <= frames; ++f) {
        // The image's x equals the frame number, so frame 7 shows it at x = 7 and no two frames
        // look alike.
        json instances = json::array({at(1, f)});
        if (childFrames > 0) instances.push_back(at(2));
        frameList.push_back({{"frame", f}, {"instances", instances}});
    }
    json timelines = json::array({{{"id", 0},
                                   {"linkage", "root"},
                                   {"frameCount", frames},
                                   {"objects", objects},
                                   {"names", names},
                                   {"frames", frameList},
                                   {"sequences", sequences}}});
    if (childFrames > 0) {
        json childList = json::array();
        for (int f = 1; f <= childFrames; ++f) childList.push_back({{"frame", f}, {"instances", json::array({at(1, f)})}});
        // Instance numbers are counted per timeline, so the image can be number 1 here as well as
        // in the root.
        timelines.push_back({{"id", 1}, {"frameCount", childFrames}, {"objects", json::array({image(1)})}, {"frames", childList}});
    }
    d["timelines"] = timelines;
    return d;
}

inline std::shared_ptr<anim::MovieClip> clipOf(const json& description) {
    auto clip = std::make_shared<anim::MovieClip>(animtest::convertedTimeline(description), -1, false);
    // The clip is handed out standing still, so the frame a test reads comes from the playback
    // that the test started.
    clip->stop(true);
    return clip;
}

}  // namespace cliptest

namespace cliptest {

inline json textFieldObject(int instance, int id) {
    return {{"instance", instance}, {"type", "textField"}, {"textField", id}};
}
inline json textFieldSettings(int id, const std::string& text) {
    return {{"id", id}, {"width", 80}, {"height", 20}, {"text", text}, {"format", {{"font", "none"}}}};
}

// A button clip of `frames` frames: a 100 x 40 plate and, with `content`, a
// nested one-frame clip "content" at (0, 10) holding a text field `fieldName`.
inline json buttonDescription(int frames, bool content = true, const std::string& fieldName = "tf__play") {
    json d = animtest::atlasDescription();
    json objects = json::array({image(1)});
    json names = json::object();
    if (content) {
        objects.push_back(nested(2, 1));
        names["2"] = "content";
    }
    json frameList = json::array();
    for (int f = 1; f <= frames; ++f) {
        // The matrix scales the image by 100 across and 40 down without moving it.
        json instances = json::array({{{"id", 1}, {"alpha", 1}, {"matrix", {100, 0, 0, 40, 0, 0}}}});
        if (content) instances.push_back(at(2, 0, 10));
        frameList.push_back({{"frame", f}, {"instances", instances}});
    }
    json timelines = json::array(
        {{{"id", 0}, {"linkage", "button"}, {"frameCount", frames}, {"objects", objects}, {"names", names}, {"frames", frameList}}});
    // Timeline 1 is added under the same condition as the object that refers to it, so no
    // reference is left open. Its text field object points to the settings with id 0.
    if (content)
        timelines.push_back({{"id", 1},
                             {"frameCount", 1},
                             {"objects", json::array({textFieldObject(1, 0)})},
                             {"names", {{"1", fieldName}}},
                             {"textFields", json::array({textFieldSettings(0, "Play")})},
                             {"frames", json::array({{{"frame", 1}, {"instances", json::array({at(1)})}}})}});
    d["timelines"] = timelines;
    return d;
}

}  // namespace cliptest
