#pragma once

#include <optional>
#include <string>

namespace game {

// Names the Apple device the program runs on from the hardware id in the
// operating-system text ("iPhone8,2" is "iPhone 6s +"); every other device is
// "Unknown Device".
class DeviceInfoService {
public:
    // The service for this machine, made on first use.
    static const DeviceInfoService& instance();
    // The service for an operating-system text (tools and tests).
    static DeviceInfoService fromOsText(const std::string& osText);

    const std::string& deviceModel() const noexcept { return model_; }
    const std::optional<std::string>& hardwareId() const noexcept { return id_; }
    bool isIPhone() const;
    bool isIPad() const;

private:
    explicit DeviceInfoService(const std::string& osText);
    std::optional<std::string> id_;
    std::string model_;
};

}  // namespace game
