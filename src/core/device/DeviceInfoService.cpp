#include "core/device/DeviceInfoService.h"

#include <regex>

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
}  // namespace

DeviceInfoService::DeviceInfoService(const std::string& osText) {
    static const std::regex hardware("(iPad|iPhone)[0-9]+,[0-9]+");
    std::smatch m;
    if (std::regex_search(osText, m, hardware)) id_ = m.str(0);
    model_ = id_ ? modelOf(*id_) : DeviceModel::UNKNOWN;
}

const DeviceInfoService& DeviceInfoService::instance() {
    static const DeviceInfoService service(runtime::PlatformInfo::current().osText);
    return service;
}

DeviceInfoService DeviceInfoService::fromOsText(const std::string& osText) { return DeviceInfoService(osText); }

bool DeviceInfoService::isIPhone() const { return id_ && id_->rfind("iPhone", 0) == 0; }
bool DeviceInfoService::isIPad() const { return id_ && id_->rfind("iPad", 0) == 0; }

}  // namespace game
