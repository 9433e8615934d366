/*
 * Turns a comics document into typed page and bubble settings without rejecting bad fields: a
 * missing or wrongly typed value becomes an empty text, a default or not-a-number.
 * FrameConfigProvider::fromObject walks the pages, each page reads its overlay and bubbles, and
 * the small readers at the top do the type checks. Those readers accept data that is not an
 * object, so callers can pass on any entry of an array.
 */
#include "comics/ComicsData.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string textOf(const runtime::Json& data, const char* key) {
    if (!data.is_object()) return {};
    auto it = data.find(key);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Keeps an absent text apart from an empty one, which matters for the next page's id: only its
// absence makes a page final.
std::optional<std::string> optionalTextOf(const runtime::Json& data, const char* key) {
    if (!data.is_object()) return std::nullopt;
    auto it = data.find(key);
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

double numberOf(const runtime::Json& data, const char* key, double absent) {
    if (!data.is_object()) return absent;
    auto it = data.find(key);
    return it != data.end() && it->is_number() ? it->get<double>() : absent;
}

// Numbers count as flags too: 1 gives true and 0 false, while the text "true" gives false.
bool boolOf(const runtime::Json& data, const char* key) {
    if (!data.is_object()) return false;
    auto it = data.find(key);
    if (it == data.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    return false;
}

// A decimal with blanks around it; anything else is not a number.
double readNumber(const std::string& part) {
    const std::size_t first = part.find_first_not_of(" \t");
    // An empty or blank part ends here; substr would throw on a start of npos.
    if (first == std::string::npos) return NaN;
    const std::size_t last = part.find_last_not_of(" \t");
    const std::string trimmed = part.substr(first, last - first + 1);
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    // The whole part must have been consumed: "12px" stops at "p" and is refused, as is a value
    // too large for a double.
    if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) return NaN;
    return value;
}

}  // namespace

ComicsPoint parseComicsPoint(const std::string& text) {
    std::string s = text;
    if (auto blank = s.find(' '); blank != std::string::npos) s.erase(blank, 1);
    const std::size_t semicolon = s.find(';');
    ComicsPoint p;
    // Without a semicolon the count is npos, so the whole text is read as x.
    p.x = readNumber(s.substr(0, semicolon));
    if (semicolon == std::string::npos) {
        p.y = NaN;
    } else {
        const std::size_t next = s.find(';', semicolon + 1);
        // In "10;20;30" the semicolons are at 2 and 5, so two characters from 3 give 20, and the
        // third part is ignored.
        p.y = readNumber(s.substr(semicolon + 1, next == std::string::npos ? std::string::npos : next - semicolon - 1));
    }
    return p;
}

OverlayConfig OverlayConfig::fromObject(const runtime::Json& data) {
    OverlayConfig c;
    c.xTop = numberOf(data, "xTop", NaN);
    c.xBottom = numberOf(data, "xBottom", NaN);
    c.shiftPreviousFrame = numberOf(data, "shiftPrevious", 0);
    c.shiftPreviousFrameDelay = numberOf(data, "shiftPreviousDelay", 0);
    return c;
}

void BubbleConfig::fromObject(const runtime::Json& data) {
    id = textOf(data, "id");
    loc = textOf(data, "loc");
    flyTime = numberOf(data, "flyTime", NaN);
    const double expand = numberOf(data, "expand", 1);
    // The bound comes before the cast because converting a double that does not fit an int is
    // undefined: 2.7 becomes 2, and 1e12 falls back to 1.
    expandDirection = expand == -1 ? -1 : (std::isfinite(expand) && std::fabs(expand) < 1e9 ? int(expand) : 1);
    startPosition = parseComicsPoint(textOf(data, "startPosition"));
    showPosition = parseComicsPoint(textOf(data, "showPosition"));
    size = parseComicsPoint(textOf(data, "size"));
    const double tailValue = numberOf(data, "tail", 0);
    // Checked before the cast for the same reason; 5 or -1 means no tail.
    tail = tailValue >= 0 && tailValue <= 4 ? int(tailValue) : 0;
    tailReverse = boolOf(data, "tailReverse");
    tailOffset = numberOf(data, "tailOffset", 0);
    timing = numberOf(data, "timing", NaN);
}

void FrameConfig::fromObject(const runtime::Json& data) {
    id = optionalTextOf(data, "id");
    linkage = textOf(data, "linkage");
    res = textOf(data, "res");
    nextFrameId = optionalTextOf(data, "nextFrameId");
    isFinal = !nextFrameId.has_value();
    overlay.reset();
    // The key's presence alone makes the page an overlay; an empty object gives not-a-number for
    // both x values and no shift.
    if (data.is_object() && data.contains("overlay")) overlay = OverlayConfig::fromObject(data["overlay"]);
    isComplex = boolOf(data, "complex");
    bubbles.clear();
    if (data.is_object() && data.contains("bubbles") && data["bubbles"].is_array())
        for (const auto& bubble : data["bubbles"]) {
            // Counts the bubbles kept; an entry that is not an object still takes a place, filled
            // with defaults.
            if (bubbles.size() >= MAX_BUBBLES) break;
            BubbleConfig config;
            config.fromObject(bubble);
            bubbles.push_back(std::move(config));
        }
}

FrameConfigProvider FrameConfigProvider::fromObject(const runtime::Json& data) {
    FrameConfigProvider provider;
    if (!data.is_object() || !data.contains("frames") || !data["frames"].is_array()) return provider;
    std::size_t read = 0;
    for (const auto& page : data["frames"]) {
        // Counts entries read, not pages stored, so repeated ids use up the limit as well.
        if (read++ >= MAX_FRAMES) break;
        FrameConfig config;
        config.fromObject(page);
        if (!provider.firstFrameId_ && config.id) provider.firstFrameId_ = config.id;
        // The move is only a cast until the assignment runs, so config.id is still intact when it
        // picks the slot. Pages without an id share the empty key, where the last one stays.
        provider.frames_[config.id] = std::move(config);
    }
    return provider;
}

// The pointer leads into the map and holds only as long as the provider keeps that entry. An empty
// id is a valid key and finds a page stored without one.
const FrameConfig* FrameConfigProvider::getConfig(const std::optional<std::string>& frameId) const {
    auto it = frames_.find(frameId);
    return it == frames_.end() ? nullptr : &it->second;
}

}  // namespace game
