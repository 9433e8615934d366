#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/destroyer/IDestroyable.h"
#include "runtime/Json.h"

namespace game {

class InboxSlotView;

// One entry of the inbox: the record it shows, its texts, icon and avatar, and
// whether its accept waits for the server.
class InboxSlot : public IDestroyable {
public:
    // Names longer than this many characters end in "…".
    static constexpr std::size_t MAX_TITLE_CHARS = 16;
    using Handler = std::function<void(const runtime::Json& record)>;

    // None when the record is taken, or has no row in the text table and is not a custom reward.
    static std::shared_ptr<InboxSlot> make(const runtime::Json& record, const std::string& kind, Handler handler);

    // "Anna Maria Smith" gives "Anna M.", "Jo B Smith" "Jo B", one word stays whole;
    // then cut with "…" past `MAX_TITLE_CHARS`.
    static std::string shortName(const std::string& name);
    static std::string cut(const std::string& text, std::size_t maxChars);
    // The icon's frame for a kind and type.
    static int iconFrameFor(const std::string& kind, const std::string& type);

    const runtime::Json& data() const { return data_; }
    const std::string& kind() const { return kind_; }
    const std::string& contentType() const { return contentType_; }
    std::string title, text, buttonLabel, avatar;
    int iconFrame = 0;
    // The friend whose name and photo the entry shows; empty for none.
    std::string userId;
    uint64_t timestamp = 0;
    bool locked = false;
    Handler handler;
    InboxSlotView* renderer = nullptr;

    // A friend's record arrived: the title and avatar follow it.
    void setFriend(const runtime::Json& record);
    // The accept: locks the entry and calls the handler with the record.
    void accept();
    // Whether `record` is this entry's (the same type, friend and time).
    bool matches(const runtime::Json& record) const;
    void destroy() override;

private:
    runtime::Json data_;
    std::string kind_, contentType_;
};

}  // namespace game
