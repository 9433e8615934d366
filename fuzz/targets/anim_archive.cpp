// Animation archives (zip): their files, or a FormatError.
#include "anim/DescriptionParser.h"
#include "anim/ZipReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        anim::ZipReader zip(std::vector<uint8_t>(data, data + size));
        for (const std::string& name : zip.names()) (void)zip.read(name);
    } catch (const anim::FormatError&) {
    }
    return 0;
}
