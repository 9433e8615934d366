// String tables: read, or refused with a logged error.
#include "core/localization/BaseLocProvider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::LocProvider provider(std::string(reinterpret_cast<const char*>(data), size), "strings.json");
    return 0;
}
