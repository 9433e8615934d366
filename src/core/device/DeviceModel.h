#pragma once

namespace game {

// The model names the device service answers.
struct DeviceModel {
    static constexpr const char* UNKNOWN = "Unknown Device";
    static constexpr const char* IPHONE_6S_PLUS = "iPhone 6s +";
    static constexpr const char* IPHONE_6_PLUS = "iPhone 6 +";
    static constexpr const char* IPHONE_6 = "iPhone 6";
    static constexpr const char* IPHONE_5S = "iPhone 5s";
    static constexpr const char* IPAD_AIR = "iPad Air";
};

}  // namespace game
