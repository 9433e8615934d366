/*
 * Reads an answer leniently, ignoring members of the wrong shape rather than throwing, and renders
 * it for errors and logs.
 */
#include "backend/message/BackendResponse.h"

namespace game {

BackendResponse::BackendResponse(const runtime::Json& document) {
    if (!document.is_object()) return;
    // Presence is recorded apart from the value: {"data": null} makes hasDataMember true but
    // hasData false.
    if (auto it = document.find("data"); it != document.end()) {
        hasData_ = true;
        data_ = *it;
    }
    if (auto it = document.find("error"); it != document.end()) error_ = *it;
    if (auto it = document.find("profile"); it != document.end()) profile_ = *it;
    // Entries that are not texts are dropped, so ["a", 3, "b"] gives a, b.
    if (auto it = document.find("updates"); it != document.end() && it->is_array())
        for (const auto& entry : *it)
            if (entry.is_string()) updates_.push_back(entry.get<std::string>());
}

std::string BackendResponse::errorMessage() const {
    if (!hasError()) return {};
    if (error_.is_object()) {
        auto it = error_.find("message");
        if (it != error_.end() && it->is_string()) return it->get<std::string>();
    }
    if (error_.is_string()) return error_.get<std::string>();
    // The replace handler matters: by default dump throws on invalid UTF-8.
    return error_.dump(-1, ' ', false, runtime::Json::error_handler_t::replace);
}

runtime::Json BackendResponse::toObject() const {
    runtime::Json updates = runtime::Json::array();
    for (const auto& text : updates_) updates.push_back(text);
    // The request is left out.
    return {{"data", data_}, {"profile", profile_}, {"updates", std::move(updates)}, {"error", error_}};
}

}  // namespace game
