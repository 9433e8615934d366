#include "backend/message/BoundedJson.h"

namespace game {

namespace {
struct TooDeep {};
}  // namespace

std::optional<runtime::Json> parseBoundedJson(std::string_view text, int maxDepth) {
    try {
        runtime::Json parsed = runtime::Json::parse(
            text.begin(), text.end(),
            [maxDepth](int depth, runtime::Json::parse_event_t event, runtime::Json&) {
                if (depth > maxDepth) throw TooDeep{};
                return true;
            },
            /*allow_exceptions=*/false);
        if (parsed.is_discarded()) return std::nullopt;
        return parsed;
    } catch (const TooDeep&) {
        return std::nullopt;
    }
}

}  // namespace game
