#pragma once

#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

// Turns a stack-trace text ("<title>\tat <frame>\tat <frame>...") into
// {"title": ..., "lines": [...]}. A frame "f()[/any/where/src/a/B.as:12]"
// becomes "f() in src/a/B.as:12"; a frame without "[" stays whole.
class StackTraceParser {
public:
    // Nullopt for the empty text.
    static std::optional<runtime::Json> parse(const std::string& text);
    static std::string parseLine(const std::string& frame);
};

}  // namespace game
