/*
 * Splits a trace text at its separators and shortens each frame to the function and its source
 * path.
 */
#include "core/bug_tracker/StackTraceParser.h"

#include <vector>

namespace game {

std::optional<runtime::Json> StackTraceParser::parse(const std::string& text) {
    if (text.empty()) return std::nullopt;
    static const std::string SEPARATOR = "\tat ";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(SEPARATOR, start);
        // The last piece runs to the end of the text. Without a separator the whole text becomes
        // the title and "lines" is empty.
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + SEPARATOR.size();
    }
    runtime::Json lines = runtime::Json::array();
    for (std::size_t i = 1; i < pieces.size(); ++i) lines.push_back(parseLine(pieces[i]));
    return runtime::Json{{"title", pieces[0]}, {"lines", lines}};
}

std::string StackTraceParser::parseLine(const std::string& frame) {
    const std::size_t open = frame.find('[');
    if (open == std::string::npos) return frame;
    std::string out = frame.substr(0, open) + " in ";
    const std::size_t src = frame.find("src/");
    const std::size_t close = frame.find(']');
    // For "f()[/p/src/a/B.as:12]" src is 7 and close is 20, so 13 characters are kept:
    // "src/a/B.as:12". Without "src/" before the first ']' the result ends at " in ".
    if (src != std::string::npos && close != std::string::npos && close > src) out += frame.substr(src, close - src);
    return out;
}

}  // namespace game
