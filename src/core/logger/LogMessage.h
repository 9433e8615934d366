#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Json.h"

namespace game {

// One log record.
class LogMessage {
public:
    LogMessage(uint32_t level, uint64_t timestamp, std::string title, std::optional<std::string> text = std::nullopt,
               std::optional<runtime::Json> data = std::nullopt);

    uint32_t level() const noexcept { return level_; }
    uint64_t timestamp() const noexcept { return timestamp_; }
    const std::string& title() const noexcept { return title_; }
    const std::optional<std::string>& text() const noexcept { return text_; }
    const std::optional<runtime::Json>& data() const noexcept { return data_; }

    // "<timestamp> <LEVEL>: <title> - " then "<text> " when there is a text, then
    // the data in the readable multi-line dump when there is data.
    std::string toString() const;
    // The record as a keyed object: timestamp, level name, title, and text and data when set.
    runtime::Json toObject() const;

private:
    uint32_t level_;
    uint64_t timestamp_;
    std::string title_;
    std::optional<std::string> text_;
    std::optional<runtime::Json> data_;
};

}  // namespace game
