#pragma once

#include <exception>
#include <optional>
#include <string>

namespace game {

// An error as the bug tracker reports it. Without a stack-trace text one is
// made from the name, the message and the origin, so the report's trace then
// has the name as its title and the message (and origin) as its lines.
class BugTrackerError {
public:
    BugTrackerError(std::string id, std::string name, std::string message,
                    std::optional<std::string> stackTrace = std::nullopt,
                    std::optional<std::string> from = std::nullopt);

    // A caught exception: id "0", its class name, its message.
    static BugTrackerError fromError(const std::exception& error);

    const std::string& id() const noexcept { return id_; }
    const std::string& name() const noexcept { return name_; }
    const std::string& message() const noexcept { return message_; }
    // The parsed trace as compact JSON text: {"title": ..., "lines": [...]}.
    const std::string& stackTrace() const noexcept { return stackTrace_; }

private:
    std::string id_, name_, message_, stackTrace_;
};

}  // namespace game
