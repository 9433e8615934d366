// Compiled animation descriptions: an asset, or a FormatError saying what is wrong.
#include <vector>

#include "anim/CompiledForm.h"
#include "anim/DescriptionParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)anim::readCompiledDescription(std::vector<uint8_t>(data, data + size), "fuzz");
    } catch (const anim::FormatError&) {
    }
    return 0;
}
