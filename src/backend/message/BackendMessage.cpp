/*
 * Creates commands and converts them to and from the JSON record they are saved as. fromObject
 * checks the members in turn and throws at the first bad one, so a caller gets a whole message or
 * none. The version, server and social id are not in the record, so a restored message has them
 * unset until their setters run.
 */
#include "backend/message/BackendMessage.h"

#include <cmath>
#include <stdexcept>

#include "runtime/Clock.h"

namespace game {

namespace {
std::string textMember(const runtime::Json& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        throw std::invalid_argument(std::string("saved message: '") + key + "' is not a non-empty text");
    return it->get<std::string>();
}
}  // namespace

BackendMessage::BackendMessage(std::string title, std::string event, runtime::Json data)
    : data_(std::move(data)),
      title_(std::move(title)),
      event_(std::move(event)),
      timestamp_(double(runtime::Clock::instance().epochMs())) {}

BackendMessage BackendMessage::fromObject(const runtime::Json& record) {
    if (!record.is_object()) throw std::invalid_argument("saved message: not an object");
    // The payload is the one member taken without a check: a missing one becomes null.
    auto dataIt = record.find("data");
    BackendMessage message(textMember(record, "title"), textMember(record, "event"),
                           dataIt == record.end() ? runtime::Json() : *dataIt);

    // A missing or null id leaves the message at 0, the value of an unnumbered command.
    if (auto it = record.find("id"); it != record.end() && !it->is_null()) {
        if (!it->is_number()) throw std::invalid_argument("saved message: 'id' is not a number");
        const double id = it->get<double>();
        // Written as a negated range so that NaN fails too. The test must precede the cast,
        // because converting an out-of-range double to uint32_t is undefined. 7.0 passes as 7; 7.5
        // and -1 are refused.
        if (!(id >= 0 && id <= 4294967295.0) || id != std::floor(id))
            throw std::invalid_argument("saved message: 'id' is not an unsigned 32-bit integer");
        message.id_ = uint32_t(id);
    }
    if (auto it = record.find("userId"); it != record.end() && !it->is_null()) {
        if (!it->is_string()) throw std::invalid_argument("saved message: 'userId' is neither a text nor null");
        message.userId_ = it->get<std::string>();
    }
    auto it = record.find("timestamp");
    if (it == record.end() || !it->is_number() || !std::isfinite(it->get<double>()))
        throw std::invalid_argument("saved message: 'timestamp' is not a finite number");
    // Replaces the time the constructor has just taken, so the command keeps its first timestamp
    // across a restart.
    message.timestamp_ = it->get<double>();
    return message;
}

runtime::Json BackendMessage::toObject() const {
    runtime::Json object = runtime::Json::object();
    object["data"] = data_;
    object["title"] = title_;
    object["event"] = event_;
    object["id"] = id_;
    object["userId"] = userId_ ? runtime::Json(*userId_) : runtime::Json();
    object["timestamp"] = timestamp_;
    return object;
}

}  // namespace game
