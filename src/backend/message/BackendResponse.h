#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/message/BackendMessage.h"
#include "runtime/Json.h"

namespace game {

// One answer to a command: the server's deciphered answer document, or the
// object a local handler builds in its place. Members: `data` (any value),
// `error` (an object; a server error carries its text in `message`),
// `profile` (changed player fields) and `updates` (a list of texts).
class BackendResponse {
public:
    // An answer with no members.
    BackendResponse() = default;
    // Reads the members of `document`; anything but an object gives an answer
    // with no members. `updates` keeps the texts of the array, in order.
    explicit BackendResponse(const runtime::Json& document);

    // Whether the member is there (null counts as there).
    bool hasDataMember() const noexcept { return hasData_; }
    // The member, or null when it is missing.
    const runtime::Json& data() const noexcept { return data_; }
    const runtime::Json& error() const noexcept { return error_; }
    const runtime::Json& profile() const noexcept { return profile_; }
    const std::vector<std::string>& updates() const noexcept { return updates_; }

    // There and not null.
    bool hasData() const noexcept { return !data_.is_null(); }
    bool hasError() const noexcept { return !error_.is_null(); }
    bool hasProfile() const noexcept { return !profile_.is_null(); }
    // The error's `message` text, or the error written as JSON when it has none;
    // empty without an error.
    std::string errorMessage() const;

    // The command this answers; set by whoever hands the answer on.
    const std::optional<BackendMessage>& request() const noexcept { return request_; }
    void setRequest(BackendMessage request) { request_ = std::move(request); }

    // The log form: data, profile, updates and error (a missing member as null).
    runtime::Json toObject() const;

private:
    bool hasData_ = false;
    runtime::Json data_;
    runtime::Json error_;
    runtime::Json profile_;
    std::vector<std::string> updates_;
    std::optional<BackendMessage> request_;
};

}  // namespace game
