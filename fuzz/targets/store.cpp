// Store files: any bytes decode to a keyed object or to nothing.
#include "runtime/SharedObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const runtime::Bytes bytes(data, data + size);
    std::string why;
    if (auto decoded = runtime::SharedObject::decode(bytes, &why)) (void)runtime::SharedObject::encode(*decoded);
    return 0;
}
