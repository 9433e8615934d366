#pragma once

#include <map>
#include <optional>
#include <string>

namespace game {

// What an inbox entry of one kind and type shows: its title ("user": the
// friend's name and photo), its text, its button's label and its avatar.
struct InboxSlotData {
    static constexpr const char* USER = "user";
    std::string title;
    std::string text;
    std::string buttonLabel;
    std::string avatar;
};

// The one table of inbox texts, one row per reward type and per request type.
// `update` builds it again from the current locale and reward amounts.
class InboxSlotDataProvider {
public:
    static InboxSlotDataProvider& inst();
    // A second instance throws "This class could not be instantiated".
    InboxSlotDataProvider();
    InboxSlotDataProvider(const InboxSlotDataProvider&) = delete;
    InboxSlotDataProvider& operator=(const InboxSlotDataProvider&) = delete;

    void update();
    // The row of a kind ("reward" or "request") and type, or none.
    std::optional<InboxSlotData> data(const std::string& kind, const std::string& type) const;

private:
    std::map<std::string, InboxSlotData> rewards_, requests_;
};

}  // namespace game
