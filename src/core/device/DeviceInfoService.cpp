/*
 * Finds an Apple hardware id in operating-system text and maps it to a model name. The constructor
 * does both once, and the accessors read the stored results. An id that is found but not in the
 * table is still kept, so isIPhone or isIPad can be true while the model is unknown.
 */
#include "core/device/DeviceInfoService.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "core/device/DeviceModel.h"
#include "runtime/PlatformInfo.h"

namespace game {
namespace {
const char* modelOf(const std::string& id) {
    struct Row {
        const char* id;
        const char* model;
    };
    static const Row rows[] = {
        {"iPhone8,2", DeviceModel::IPHONE_6S_PLUS}, {"iPhone7,1", DeviceModel::IPHONE_6_PLUS},
        {"iPhone7,2", DeviceModel::IPHONE_6},       {"iPhone6,1", DeviceModel::IPHONE_5S},
        {"iPhone6,2", DeviceModel::IPHONE_5S},      {"iPad4,1", DeviceModel::IPAD_AIR},
        {"iPad4,2", DeviceModel::IPAD_AIR},         {"iPad4,3", DeviceModel::IPAD_AIR},
    };
    for (const Row& r : rows)
        if (id == r.id) return r.model;
    return DeviceModel::UNKNOWN;
}
// Counts consecutive digits from the given position. It gives 0 at the end of the text, so an id
// cut off after its comma is rejected without a separate bounds check.
std::size_t digitsAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    return end - at;
}

// The first "iPad" or "iPhone" followed by <digits>,<digits> in the text (a
// plain scan: a regular expression costs more to build than the whole search).
std::optional<std::string> hardwareIdIn(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        for (std::string_view family : {std::string_view("iPad"), std::string_view("iPhone")}) {
            // Near the end of the text compare sees only the characters left, so a shorter
            // remainder is simply a mismatch.
            if (text.compare(at, family.size(), family) != 0) continue;
            std::size_t end = at + family.size();
            const std::size_t major = digitsAt(text, end);
            if (major == 0) continue;
            end += major;
            if (end >= text.size() || text[end] != ',') continue;
            const std::size_t minor = digitsAt(text, end + 1);
            if (minor == 0) continue;
            // In "OS iPhone8,2" at is 3, end has reached the comma at 10 and minor is 1, so the
            // length is 10 + 1 + 1 - 3 = 9.
            return std::string(text.substr(at, end + 1 + minor - at));
        }
    }
    return std::nullopt;
}
}  // namespace

DeviceInfoService::DeviceInfoService(const std::string& osText) {
    id_ = hardwareIdIn(osText);
    model_ = id_ ? modelOf(*id_) : DeviceModel::UNKNOWN;
}

const DeviceInfoService& DeviceInfoService::instance() {
    // A function-local static is initialised once, even with concurrent first calls, so the
    // platform text is read a single time.
    static const DeviceInfoService service(runtime::PlatformInfo::current().osText);
    return service;
}

DeviceInfoService DeviceInfoService::fromOsText(const std::string& osText) { return DeviceInfoService(osText); }

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
bool DeviceInfoService::isIPhone() const { return id_ && id_->rfind("iPhone", 0) == 0; }
bool DeviceInfoService::isIPad() const { return id_ && id_->rfind("iPad", 0) == 0; }

}  // namespace game
