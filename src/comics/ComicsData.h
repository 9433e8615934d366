#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace game {

// A point or a size of two reals, as a comics document writes them ("1880; 230").
struct ComicsPoint {
    double x = 0;
    double y = 0;
};

// Reads a position or size text: the first blank is dropped, the rest split at
// ";" and the first two parts read as decimals; a missing or unreadable part is
// not a number.
ComicsPoint parseComicsPoint(const std::string& text);

// How an overlay page slides in over the pages before it (page units).
struct OverlayConfig {
    double xTop = 0;
    double xBottom = 0;
    double shiftPreviousFrame = 0;
    double shiftPreviousFrameDelay = 0;

    static OverlayConfig fromObject(const runtime::Json& data);
};

// One speech bubble of a page; positions and sizes in art units, times in
// seconds, the timing in frames of the page's timeline.
struct BubbleConfig {
    std::string id;
    std::string loc;
    double flyTime = 0;
    int expandDirection = 1;  // -1 grows to the left, anything else to the right
    ComicsPoint startPosition;
    ComicsPoint showPosition;
    ComicsPoint size;
    int tail = 0;  // 0 none; 1 top right, 2 top left, 3 bottom left, 4 bottom right
    bool tailReverse = false;
    double tailOffset = 0;
    double timing = 0;  // not a number when absent: the bubble waits for a tap

    void fromObject(const runtime::Json& data);
    bool expandsLeft() const { return expandDirection == -1; }
};

// One page: its timeline, its art's resource, the page after it, its bubbles.
struct FrameConfig {
    std::optional<std::string> id;
    std::string linkage;
    std::string res;
    std::optional<std::string> nextFrameId;
    bool isFinal = true;
    std::optional<OverlayConfig> overlay;
    bool isComplex = false;
    std::vector<BubbleConfig> bubbles;

    // Bounds of a document from outside: pages and bubbles past them are not read.
    static constexpr std::size_t MAX_BUBBLES = 32;

    void fromObject(const runtime::Json& data);
};

// The pages of a comics by id.
class IFrameConfigProvider {
public:
    virtual ~IFrameConfigProvider() = default;
    // The page of that id, or null.
    virtual const FrameConfig* getConfig(const std::optional<std::string>& frameId) const = 0;
    virtual std::optional<std::string> getFirstFrameId() const = 0;
};

class FrameConfigProvider : public IFrameConfigProvider {
public:
    static constexpr std::size_t MAX_FRAMES = 64;

    // Every page of "frames" in order, stored under its id (a later page of the
    // same id replaces an earlier one); the first page is the first entry of
    // "frames", whatever its id.
    static FrameConfigProvider fromObject(const runtime::Json& data);

    const FrameConfig* getConfig(const std::optional<std::string>& frameId) const override;
    std::optional<std::string> getFirstFrameId() const override { return firstFrameId_; }
    std::size_t size() const { return frames_.size(); }

private:
    std::map<std::optional<std::string>, FrameConfig> frames_;
    std::optional<std::string> firstFrameId_;
};

// A story comics: its document, kept as read, and the resource to load before
// it is shown and to release after it.
struct ComicsData {
    ComicsData() = default;
    ComicsData(runtime::Json json, std::string resource) : config(std::move(json)), resource(std::move(resource)) {}

    runtime::Json config;
    std::string resource;
};

}  // namespace game
