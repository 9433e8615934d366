#pragma once

#include <string>

#include "runtime/Json.h"

namespace game {

// One command for the game server: the area (title), the command (event) and its data.
struct BackendMessage {
    std::string title;
    std::string event;
    runtime::Json data;
    BackendMessage() = default;
    BackendMessage(std::string title, std::string event, runtime::Json data = nullptr)
        : title(std::move(title)), event(std::move(event)), data(std::move(data)) {}
};

// The server's answer: data, an error object (null when none) and the player's profile changes.
struct BackendResponse {
    runtime::Json data;
    runtime::Json error;
    runtime::Json profile;
    bool hasError() const { return !error.is_null(); }
    bool hasData() const { return !data.is_null(); }
};

}  // namespace game
