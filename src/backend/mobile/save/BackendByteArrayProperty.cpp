/*
 * Converts a list to and from its compressed stored form. BackendProperty calls encode when it
 * writes and decode when it loads, so the held value is a plain list.
 */
#include "backend/mobile/save/BackendByteArrayProperty.h"

#include "backend/message/BoundedJson.h"
#include "runtime/Zlib.h"

namespace game {

BackendByteArrayProperty::BackendByteArrayProperty(std::string property, ISaveManager& save)
    : BackendArrayProperty(std::move(property), save, Form::CompressedArray) {}

namespace {
// zlib's fastest level: the queue is rewritten on every command.
constexpr int LEVEL = 1;
}  // namespace

runtime::Json BackendByteArrayProperty::encode(const runtime::Json& list) {
    // Invalid UTF-8 is replaced, where dump's default would throw and stop the save.
    const std::string text = list.dump(-1, ' ', false, runtime::Json::error_handler_t::replace);
    return runtime::Json::binary(runtime::Zlib::compress(runtime::toBytes(text), LEVEL));
}

void BackendByteArrayProperty::saveText(const std::string& listText) {
    // Must match encode's format for decode to read it. A later save() or addItem works from the
    // held list and would overwrite this text.
    writeStored(runtime::Json::binary(runtime::Zlib::compress(runtime::toBytes(listText), LEVEL)));
}

std::optional<runtime::Json> BackendByteArrayProperty::decode(const runtime::Json& stored) {
    if (stored.is_array()) return stored;
    if (!stored.is_binary()) return std::nullopt;
    const auto content = runtime::Zlib::decompress(stored.get_binary(), MAX_CONTENT_BYTES);
    if (!content) return std::nullopt;
    auto list = parseBoundedJson(runtime::toString(*content), MAX_DEPTH);
    // Valid JSON that is not a list, such as {"a":1}, is refused too.
    if (!list || !list->is_array()) return std::nullopt;
    return list;
}

}  // namespace game
