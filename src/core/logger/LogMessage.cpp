/*
 * Holds one record and renders it, as a line of text for people or as a keyed object.
 */
#include "core/logger/LogMessage.h"

#include "core/logger/LogLevel.h"
#include "core/utils/JSONToString.h"

namespace game {

LogMessage::LogMessage(uint32_t level, uint64_t timestamp, std::string title, std::optional<std::string> text,
                       std::optional<runtime::Json> data)
    : level_(level), timestamp_(timestamp), title_(std::move(title)), text_(std::move(text)), data_(std::move(data)) {}

std::string LogMessage::toString() const {
    std::string line = std::to_string(timestamp_) + " " + LogLevel::levelName(level_) + ": " + title_ + " - ";
    // An empty text is left out here, though toObject keeps it as "". Timestamp 2410, level 8,
    // title "INFO" and text "ready" give "2410 INFO: INFO - ready ", with the trailing space.
    if (text_ && !text_->empty()) line += *text_ + " ";
    if (data_) line += JSONToString::convert(*data_, false, true);
    return line;
}

runtime::Json LogMessage::toObject() const {
    runtime::Json object{{"timestamp", timestamp_}, {"level", LogLevel::levelName(level_)}, {"title", title_}};
    if (text_) object["text"] = *text_;
    if (data_) object["data"] = *data_;
    return object;
}

}  // namespace game
