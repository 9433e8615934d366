// Ciphered server answers and level files: a JSON document or a plain error
// (std::runtime_error); anything else escaping is a fault.
#include <stdexcept>
#include <string>

#include "backend/crypto/BackendDataCryptographer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Test keys of the right lengths; the real ones are settings, never in the tree.
    static const game::BackendDataCryptographer cipher("fuzz-password-16", "fuzz-sign-key");
    const std::string input(reinterpret_cast<const char*>(data), size);
    try {
        (void)cipher.decrypt(input);
    } catch (const std::runtime_error&) {
    }
    // The deciphering tolerance on its own, on the bytes as they came.
    try {
        (void)game::BackendDataCryptographer::parseDeciphered(input);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
