#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

// One command for the game server: its area (title), its event within the
// area, and its payload. The title and event make the request path
// ("title/event") and pick the command's local handler.
class BackendMessage {
public:
    // The timestamp is the wall-clock time of construction (runtime::Clock's
    // epoch time, in milliseconds); `id` is 0 and the four texts are unset.
    BackendMessage(std::string title, std::string event, runtime::Json data = nullptr);

    // Rebuilds a message from its saved form (`toObject`): title, event and data,
    // then the saved id, user id and timestamp. Throws std::invalid_argument,
    // naming the member, when the record is not a saved message: title or event
    // missing, empty or not a text, an id outside 0..2^32-1, a user id that is
    // neither a text nor null, a timestamp that is not a finite number.
    static BackendMessage fromObject(const runtime::Json& record);
    // The saved form: exactly data, title, event, id, userId and timestamp.
    runtime::Json toObject() const;

    const runtime::Json& data() const noexcept { return data_; }
    const std::string& title() const noexcept { return title_; }
    const std::string& event() const noexcept { return event_; }
    // Milliseconds since the Unix epoch.
    double timestamp() const noexcept { return timestamp_; }

    // The message's sequence number within the run; 0 until the send loop gives
    // it one. Only log records show it: it is never sent.
    uint32_t id() const noexcept { return id_; }
    void setId(uint32_t id) noexcept { id_ = id; }
    const std::optional<std::string>& userId() const noexcept { return userId_; }
    void setUserId(std::optional<std::string> userId) { userId_ = std::move(userId); }
    const std::optional<std::string>& version() const noexcept { return version_; }
    void setVersion(std::optional<std::string> version) { version_ = std::move(version); }
    const std::optional<std::string>& server() const noexcept { return server_; }
    void setServer(std::optional<std::string> server) { server_ = std::move(server); }
    const std::optional<std::string>& socialId() const noexcept { return socialId_; }
    void setSocialId(std::optional<std::string> socialId) { socialId_ = std::move(socialId); }

    // "title/event", the request path below the server address.
    std::string path() const { return title_ + "/" + event_; }

private:
    runtime::Json data_;
    std::string title_;
    std::string event_;
    uint32_t id_ = 0;
    std::optional<std::string> userId_;
    double timestamp_ = 0;
    std::optional<std::string> version_;
    std::optional<std::string> server_;
    std::optional<std::string> socialId_;
};

}  // namespace game
