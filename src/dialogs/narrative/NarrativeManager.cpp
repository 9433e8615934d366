#include "dialogs/narrative/NarrativeManager.h"

#include <optional>
#include <stdexcept>

#include "configuration/IslandsStorage.h"
#include "console/Console.h"
#include "dialogs/narrative/NarrativeDialogController.h"
#include "runtime/Json.h"

namespace game {

namespace {

// A key written as a whole number of at most four digits, else none.
std::optional<uint32_t> number(const std::string& key) {
    if (key.empty() || key.size() > 4) return std::nullopt;
    uint32_t n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + uint32_t(c - '0');
    }
    return n;
}

}  // namespace

NarrativeManager::NarrativeManager(const std::string& dialogsDocument, LayerManager* layers, ComicsPlayer comics)
    : controller_(std::make_unique<NarrativeDialogController>(layers)), comics_(std::move(comics)) {
    readConfig(dialogsDocument);
    if (auto* console = console::Console::instance()) {
        consoleCommand_ = true;
        console->registerCommand("narrative", "plays the story of a level: narrative <island> <level>",
                                 [this](const std::vector<std::string>& args) {
                                     const auto island = args.size() > 0 ? number(args[0]) : std::nullopt;
                                     const auto level = args.size() > 1 ? number(args[1]) : std::nullopt;
                                     if (!island || !level) return std::string("narrative <island> <level>");
                                     onLevelPassed(LevelId(*island, *level), nullptr);
                                     return "narrative " + args[0] + " " + args[1];
                                 });
    }
}

NarrativeManager::~NarrativeManager() {
    if (consoleCommand_)
        if (auto* console = console::Console::instance()) console->unregisterCommand("narrative");
}

void NarrativeManager::readConfig(const std::string& document) {
    if (document.size() > MAX_DOCUMENT_BYTES) throw std::runtime_error("invalid narrative data: the document is too long");
    auto parsed = runtime::parseJson(document);
    if (!parsed || !parsed->is_object() || !parsed->contains("islands") || !(*parsed)["islands"].is_object())
        throw std::runtime_error("invalid narrative data: no \"islands\" object");
    std::size_t count = 0;
    for (auto& [island, levels] : (*parsed)["islands"].items()) {
        if (!levels.is_object()) throw std::runtime_error("invalid narrative data " + island + ": " + levels.dump());
        for (auto& [level, conversation] : levels.items()) {
            if (++count > MAX_ENTRIES) throw std::runtime_error("invalid narrative data: more than 1000 conversations");
            const auto islandNumber = number(island), levelNumber = number(level);
            if (!conversation.is_object() || !conversation.contains("chat") || !conversation["chat"].is_array() ||
                !islandNumber || !levelNumber || *islandNumber == 0 || *levelNumber == 0 ||
                conversation["chat"].size() > MAX_MESSAGES)
                throw std::runtime_error("invalid narrative data " + island + ", " + level + ": " + conversation.dump());
            runtime::Json& chat = conversation["chat"];
            Conversation messages;
            for (std::size_t i = 0; i < chat.size(); ++i) {
                runtime::Json& message = chat[i];
                const std::string where = island + ", " + level + " message-" + std::to_string(i);
                if (message.is_null() || !message.is_object())
                    throw std::runtime_error("invalid narrative data " + where + " = null");
                const bool hasText = message.contains("text") && message["text"].is_string() &&
                                     !message["text"].get<std::string>().empty();
                if (!hasText) {
                    std::string key = "story_dialogs_" + island + "_" + level;
                    if (chat.size() > 1) key += "_" + std::to_string(i + 1);
                    message["text"] = key;
                }
                const std::string character =
                    message.contains("char") && message["char"].is_string() ? message["char"].get<std::string>()
                                                                             : (message.contains("char") ? message["char"].dump() : "null");
                if (!NarrativeMessage::isCharacter(character))
                    throw std::runtime_error("invalid narrative character name " + where + " char = " + character);
                const std::string text = message["text"].get<std::string>();
                if (text.size() > MAX_KEY_LENGTH) throw std::runtime_error("invalid narrative data " + where + ": text key too long");
                const bool right = message.contains("from") && message["from"].is_string() &&
                                   message["from"].get<std::string>() == "right";
                messages.emplace_back(character, text, !right);
            }
            entries_[IslandsStorage::getLevelOrdinal(*islandNumber, *levelNumber, false)] = std::move(messages);
        }
    }
    entries_[ISLAND_1_ENDING_ORDINAL] = Comics{ISLAND_1_ENDING};
}

void NarrativeManager::onLevelPassed(const LevelId& levelId, std::function<void()> callback) {
    auto done = [callback] {
        if (callback) callback();
    };
    if (levelId.expert()) return done();
    const auto it = entries_.find(IslandsStorage::getLevelOrdinalLevelId(levelId));
    if (it == entries_.end()) return done();
    if (const auto* conversation = std::get_if<Conversation>(&it->second)) {
        if (!dialogsEnabled) return done();
        controller_->start(*conversation, done);
        return;
    }
    const auto& comics = std::get<Comics>(it->second);
    if (!comics_) return done();
    comics_(comics.resource, done);
}

}  // namespace game
