// Server answers and every other JSON text from outside, then what readers do
// with a document: copy it, print it, read it back as CBOR.
#include "runtime/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto doc = runtime::parseJson(text)) {
        const runtime::Json copy = *doc;
        (void)copy.dump(-1, ' ', false, runtime::Json::error_handler_t::replace);
    }
    if (auto doc = runtime::parseCbor(data, size)) (void)runtime::Json::to_cbor(*doc);
    return 0;
}
