/*
 * Picks one of three built-in background documents from the level number and keeps a single
 * provider for the current one in function-local static state. A request for the same document
 * gets that provider back; a request for another releases the old one, stores the new one and then
 * loads its resource. The typed readers fall back to a default when a key is missing or has the
 * wrong type.
 */
#include "game_management/module/totem/TotemGameBackgroundDataStorage.h"

#include "core/time/DayTime.h"

namespace game::totem {

double TotemGameBackgroundDataProvider::number(const char* key, double fallback) const {
    auto it = document_.find(key);
    return it != document_.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string TotemGameBackgroundDataProvider::text(const char* key) const {
    auto it = document_.find(key);
    return it != document_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> TotemGameBackgroundDataProvider::animations() const {
    std::vector<std::string> names;
    auto it = document_.find("animations");
    if (it == document_.end() || !it->is_array()) return names;
    for (const auto& name : *it)
        if (name.is_string()) names.push_back(name.get<std::string>());
    return names;
}

uint32_t TotemGameBackgroundDataProvider::framesCount() const {
    const double n = number("frames_count", 0);
    // The range test comes before the cast because converting a negative or too large double to
    // uint32_t is undefined; such values, and NaN, give 0, while 2.7 gives 2.
    return n > 0 && n < 1e6 ? uint32_t(n) : 0;
}

namespace {

// The packed documents, day, sunset, night.
const runtime::Json& documents() {
    static const runtime::Json docs = runtime::Json::array({
        {{"bad", "minigame_day"}, {"mc", "MiniGameDay"}, {"x", 0}, {"y", 0}, {"start_animation", "start_animation"}, {"frames_count", 1}},
        {{"bad", "minigame_sunset"}, {"mc", "MiniGameSunset"}, {"x", 0}, {"y", 0}, {"start_animation", "start_animation"}, {"frames_count", 1}},
        {{"bad", "minigame_night"}, {"mc", "MiniGameNight"}, {"x", 0}, {"y", 0}, {"start_animation", "start_animation"}, {"frames_count", 1}},
    });
    return docs;
}

// The index means something only while provider is set; 0 is also the day document.
struct Current {
    std::shared_ptr<TotemGameBackgroundDataProvider> provider;
    std::size_t index = 0;
};
Current& state() {
    static Current c;
    return c;
}

std::string resourceOf(const runtime::Json& doc) {
    // A "swf" name wins over "bad"; the three packed documents have only "bad", so the day
    // document gives "minigame_day".
    if (auto it = doc.find("swf"); it != doc.end() && it->is_string()) return it->get<std::string>();
    return doc.value("bad", std::string());
}

}  // namespace

std::size_t TotemGameBackgroundDataStorage::documentIndex(const LevelId& levelId) {
    // Level 4 gives 12 % 9 = 3 and index 1, level 9 gives 8 and index 2, and level 10 gives 0 and
    // starts again at index 0.
    const uint32_t n = (levelId.level() + 8) % 9;  // (level − 1) mod 9, level 0 counted as 9
    return n / 3;
}

const runtime::Json& TotemGameBackgroundDataStorage::document(std::size_t index) { return documents().at(index % 3); }

std::shared_ptr<TotemGameBackgroundDataProvider> TotemGameBackgroundDataStorage::prepareBgDataProvider(
    const LevelId& levelId, bool withMask, Ready ready, const Load& load, const Release& release) {
    const std::size_t index = documentIndex(levelId);
    Current& c = state();
    // The kept provider is returned as it is, with the day time and mask flag of the call that
    // created it.
    if (c.provider && c.index == index) {
        if (ready) ready(c.provider);
        return c.provider;
    }
    if (c.provider && release) release(*c.provider);
    auto provider =
        std::make_shared<TotemGameBackgroundDataProvider>(document(index), DayTime::getTimeByLevelId(levelId), withMask);
    // Stored before loading starts, so current() already returns this provider when ready runs.
    c.provider = provider;
    c.index = index;
    // Captures the provider by shared pointer, so it stays valid for a late load even if the state
    // has moved on. With no loader, done runs right away.
    auto done = [ready, provider] {
        if (ready) ready(provider);
    };
    if (load)
        load(provider->res(), done);
    else
        done();
    return provider;
}

std::string TotemGameBackgroundDataStorage::levelResName(const LevelId& levelId) {
    return resourceOf(document(documentIndex(levelId)));
}

bool TotemGameBackgroundDataStorage::isLevelFromBinary(const LevelId& levelId) {
    return !document(documentIndex(levelId)).contains("swf");
}

std::vector<std::string> TotemGameBackgroundDataStorage::resourcesList() {
    std::vector<std::string> names;
    for (const auto& doc : documents()) names.push_back(resourceOf(doc));
    return names;
}

// Drops only the shared reference: no release callback runs, and holders elsewhere keep their
// provider.
void TotemGameBackgroundDataStorage::destroyBgDataProvider() { state() = Current{}; }

std::shared_ptr<TotemGameBackgroundDataProvider> TotemGameBackgroundDataStorage::current() {
    return state().provider;
}

}  // namespace game::totem
