#include "dialogs/inbox/InboxSlot.h"

#include <sstream>
#include <vector>

#include "configuration/PricesStorage.h"
#include "core/localization/Localization.h"
#include "dialogs/inbox/InboxSlotDataProvider.h"
#include "dialogs/inbox/InboxSlotView.h"
#include "dialogs/rewards/RewardsService.h"
#include "social/UIF.h"

namespace game {

namespace {

runtime::Json member(const runtime::Json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? runtime::Json() : *it;
}

std::string textOf(const runtime::Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    return {};
}

// The UTF-8 characters of a text, each as its bytes.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > text.size()) n = text.size() - i;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

std::string InboxSlot::cut(const std::string& text, std::size_t maxChars) {
    const auto chars = characters(text);
    if (chars.size() <= maxChars || maxChars == 0) return text;
    std::string out;
    for (std::size_t i = 0; i + 1 < maxChars; ++i) out += chars[i];
    return out + "\xE2\x80\xA6";
}

std::string InboxSlot::shortName(const std::string& name) {
    std::istringstream words(name);
    std::string first, second;
    words >> first >> second;
    std::string shown = first;
    if (!second.empty()) {
        const auto chars = characters(second);
        shown += " " + chars.front();
        if (chars.size() > 1) shown += ".";
    }
    return cut(shown, MAX_TITLE_CHARS);
}

int InboxSlot::iconFrameFor(const std::string& kind, const std::string& type) {
    using R = RewardsService;
    if (kind == R::REWARD) {
        if (type == R::COINS_SMALL_REQUEST) return 1;
        if (type == R::COINS_BIG_REQUEST) return 2;
        if (type == R::COINS_FOR_INVITE) return 3;
        if (type == R::LIFE_REWARD || type == R::ONE_LIFE_TOTEM_REWARD) return 4;
    } else if (kind == R::REQUEST) {
        if (type == R::COINS_BIG_REQUEST || type == R::COINS_SMALL_REQUEST) return 5;
        if (type == R::ASK_LIFE) return 6;
    }
    return 0;
}

std::shared_ptr<InboxSlot> InboxSlot::make(const runtime::Json& record, const std::string& kind, Handler handler) {
    if (!record.is_object() || RewardsService::isTaken(record)) return nullptr;
    const std::string type = textOf(member(record, "type"));
    if (type == RewardsService::CONVERSION_REWARD) return nullptr;
    auto slot = std::make_shared<InboxSlot>();
    slot->data_ = record;
    slot->kind_ = kind;
    slot->contentType_ = type;
    slot->handler = std::move(handler);
    const runtime::Json time = member(record, "timestamp");
    slot->timestamp = time.is_number_unsigned() ? time.get<uint64_t>()
                      : time.is_number() && time.get<double>() > 0 ? uint64_t(time.get<double>())
                                                                   : 0;
    if (kind == RewardsService::REWARD && member(record, "is_custom") == runtime::Json(true)) {
        slot->title = cut(textOf(member(record, "title")), 64);
        slot->text = cut(textOf(member(record, "text")), 400);
        slot->avatar = textOf(member(record, "photo_url"));
        slot->buttonLabel = loc("inbox_accept_label");
        const runtime::Json coins = member(record, "coins_count");
        const double count = coins.is_number() ? coins.get<double>() : 0;
        slot->iconFrame = count >= PricesStorage::REWARD_FOR_INVITE_AMOUNT() ? 3
                          : count >= PricesStorage::REWARD_BIG_AMOUNT()      ? 2
                                                                             : 1;
        return slot;
    }
    const auto row = InboxSlotDataProvider::inst().data(kind, type);
    if (!row) return nullptr;
    slot->text = row->text;
    slot->buttonLabel = row->buttonLabel;
    if (row->title == InboxSlotData::USER) {
        slot->userId = textOf(member(record, "from_user"));
    } else {
        slot->title = row->title;
        slot->avatar = row->avatar;
    }
    slot->iconFrame = iconFrameFor(kind, type);
    return slot;
}

void InboxSlot::setFriend(const runtime::Json& record) {
    if (!record.is_object() || textOf(member(record, UIF::uid)) != userId) return;
    title = shortName(textOf(member(record, UIF::name)));
    avatar = textOf(member(record, UIF::photoURL));
    if (renderer) renderer->show(*this);
}

void InboxSlot::accept() {
    if (locked) return;
    locked = true;
    if (renderer) renderer->show(*this);
    if (handler) handler(data_);
}

bool InboxSlot::matches(const runtime::Json& record) const {
    return member(record, "type") == member(data_, "type") && member(record, "from_user") == member(data_, "from_user") &&
           member(record, "timestamp") == member(data_, "timestamp");
}

void InboxSlot::destroy() {
    handler = nullptr;
    renderer = nullptr;
}

}  // namespace game
