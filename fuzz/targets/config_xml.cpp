// The build configuration: read, or refused with a logged error.
#include "core/configuration/CommonConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (game::CommonConfig::load(std::string_view(reinterpret_cast<const char*>(data), size), "build.xml")) {
        (void)game::CommonConfig::isDebug();
        (void)game::CommonConfig::appName();
    }
    return 0;
}
