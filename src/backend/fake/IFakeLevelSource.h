#pragma once

#include <functional>
#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

// Where the dormant fake server reads its level catalogue ("/get_structure")
// and level files ("/get_level?island=I&level=L.1"): the level-storage
// service, or a folder in tests. Each fetch answers once, with the parsed
// document or with none and the reason.
class IFakeLevelSource {
public:
    using Answer = std::function<void(std::optional<runtime::Json> document, const std::string& error)>;
    virtual ~IFakeLevelSource() = default;
    // `request`: the path and query after the service's address.
    virtual void fetch(const std::string& request, Answer answer) = 0;
    // The service's address, which level addresses begin with.
    virtual std::string address() const = 0;
};

}  // namespace game
