#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "dialogs/narrative/NarrativeMessage.h"
#include "model/LevelId.h"

namespace game {

class NarrativeDialogController;
class LayerManager;

// The story after a level passed for the first time: a conversation of the
// girl and her grandfather in a dialog over the map, or a story comic on a
// screen of its own. The conversations come from the dialogs document:
//
//     {"islands": {"<island>": {"<level>": {"chat": [
//         {"char": "girl_happy", "from": "right", "text": "<key>"}, ...]}}}}
//
// "from" is optional (only "right" puts the speaker on the right); "text" is
// optional, its default key "story_dialogs_<island>_<level>", with "_<n>" (n
// from 1) added when the conversation has more than one message. An entry is
// stored under the level's ordinal, (island - 1) x 18 + level, so a level key
// past 18 lands on a later island's level. Level 1-18 always plays the island
// 1 ending comic.
class NarrativeManager {
public:
    static constexpr const char* ISLAND_1_ENDING = "island_1_ending";
    static constexpr uint32_t ISLAND_1_ENDING_ORDINAL = 18;
    // Bounds of the document: a longer one is broken.
    static constexpr std::size_t MAX_DOCUMENT_BYTES = 1 << 20;
    static constexpr std::size_t MAX_ENTRIES = 1000;
    static constexpr std::size_t MAX_MESSAGES = 50;
    static constexpr std::size_t MAX_KEY_LENGTH = 200;

    using Conversation = std::vector<NarrativeMessage>;
    struct Comics {
        std::string resource;
    };
    using Entry = std::variant<Conversation, Comics>;
    // Plays a story comic from its resource and calls `done` once it is over
    // (or could not be shown): the comics screens are hooked in here.
    using ComicsPlayer = std::function<void(const std::string& resource, std::function<void()> done)>;

    // Reads the document; a malformed one throws std::runtime_error naming the
    // island, the level and the message (counted from 0).
    NarrativeManager(const std::string& dialogsDocument, LayerManager* layers, ComicsPlayer comics = {});
    ~NarrativeManager();

    // Plays the level's story entry, then calls `callback`; at once when it has none.
    void onLevelPassed(const LevelId& levelId, std::function<void()> callback);
    // The resources of the story comics, which the start-up load leaves out.
    static std::vector<std::string> resources() { return {ISLAND_1_ENDING}; }

    bool dialogsEnabled = true;
    const std::map<uint32_t, Entry>& entries() const { return entries_; }
    NarrativeDialogController& controller() { return *controller_; }
    // The packed document's place under the install folder.
    static constexpr const char* PACKED_PATH = "content/story/dialogs.json";

private:
    void readConfig(const std::string& document);

    std::map<uint32_t, Entry> entries_;
    std::unique_ptr<NarrativeDialogController> controller_;
    ComicsPlayer comics_;
    bool consoleCommand_ = false;
};

}  // namespace game
