// Animation descriptions: an asset, or a FormatError saying where.
#include "anim/DescriptionParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)anim::parseDescription(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const anim::FormatError&) {
    }
    return 0;
}
