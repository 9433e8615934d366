#pragma once

// Untyped data (server answers, level files, JSON payloads) is nlohmann::json.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace runtime {
using Json = nlohmann::json;

// Bounds for documents that come from outside the program (files, answers,
// saves). The nesting bound is checked while the document is read, without
// recursion, so a deep document is refused before anything copies, prints or
// walks it recursively.
struct JsonLimits {
    static constexpr std::size_t DEFAULT_MAX_DEPTH = 64;
    std::size_t maxDepth = DEFAULT_MAX_DEPTH;
};

// Why a document was refused: the library's or the bound's message, and the
// offset of the byte where reading stopped (0 where no place is known).
struct JsonError {
    std::string message;
    std::size_t offset = 0;
};

// Reads a JSON text from outside. Every failure is a bad input, never a
// throw: syntax errors, numbers no double holds ("1e999"), nesting beyond
// `limits.maxDepth`, invalid UTF-8. On failure `error` (when given) says what
// and where, and the result is empty.
std::optional<Json> parseJson(std::string_view text, JsonError* error = nullptr, const JsonLimits& limits = {});

// The same for a CBOR document: counts that the input cannot hold are
// refused before anything is reserved for them, and so are counts beyond the
// machine's size type, alike on 32-bit (the browser) and 64-bit machines.
// The nesting bound covers every kind of nesting (arrays, maps, tags and
// indefinite-length strings and their chunks) and is checked before the
// library reads anything.
std::optional<Json> parseCbor(const std::uint8_t* data, std::size_t size, JsonError* error = nullptr,
                              const JsonLimits& limits = {});

}  // namespace runtime
