#pragma once

#include <cstddef>

#include "backend/mobile/save/BackendArrayProperty.h"

namespace game {

// A saved list stored compressed: the list written as JSON text and
// compressed with zlib, kept as one byte string under the key. A stored value
// that is a plain list (the older form) is read as it is and replaced by the
// compressed form at the next save. A stored value that does not decompress
// or parse gives an empty list and a warning; it is kept aside under the key
// followed by ".damaged" before anything replaces it.
class BackendByteArrayProperty : public BackendArrayProperty {
public:
    BackendByteArrayProperty(std::string property, ISaveManager& save);

    // The longest content accepted when reading, and the deepest nesting.
    static constexpr std::size_t MAX_CONTENT_BYTES = 64u << 20;
    static constexpr int MAX_DEPTH = 64;

    // Writes a list given as its JSON text, for an owner that keeps the text of
    // a long list itself (the send queue); the held value is left as it was
    // read or last set.
    void saveText(const std::string& listText);

    // The stored form of a list, and the list read back from a stored value
    // (nullopt when it is neither that form nor a plain list).
    static runtime::Json encode(const runtime::Json& list);
    static std::optional<runtime::Json> decode(const runtime::Json& stored);
};

}  // namespace game
