#include "game_view/background/GameBackgroundDataStorage.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "core/logger/Log.h"
#include "screen/resources/ResourceManager.h"
#include "screen/resources/ResourceProcessor.h"
#include "screen/resources/ResourcesLoadingQueue.h"
#include "runtime/Crypto.h"
#include "runtime/Files.h"
#include "runtime/Json.h"

namespace game {

namespace {

constexpr const char* LOG_SOURCE = "GameBackgroundDataStorage";

struct State {
    std::shared_ptr<GameBackgroundDataProvider> current;
    std::shared_ptr<ISceneryResources> resources;
    std::optional<std::string> document;
};

State& state() {
    static State s;
    return s;
}

const std::string& documentText() {
    auto& s = state();
    if (!s.document) {
        const auto file = runtime::Files::installFolder() / GameBackgroundDataStorage::PACKED_PATH;
        const auto bytes = runtime::Files::readFile(file);
        if (!bytes) Log::e(LOG_SOURCE, "scenery table " + file.string() + " cannot be read");
        s.document = bytes ? runtime::toString(*bytes) : std::string();
    }
    return *s.document;
}

// Parsed anew on each lookup; the packed text stays in memory.
std::optional<runtime::Json> parseDocument() {
    const auto& text = documentText();
    if (text.empty()) return std::nullopt;
    runtime::JsonError error;
    auto doc = runtime::parseJson(text, &error);
    if (!doc || !doc->is_object()) {
        Log::e(LOG_SOURCE, "scenery table is not a JSON object: " + error.message);
        return std::nullopt;
    }
    return doc;
}

bool readInt(const runtime::Json& o, const char* key, int& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_number_integer()) return false;
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = int(v);
    return true;
}

std::optional<SceneryDescriptor> parseDescriptor(const runtime::Json& o) {
    if (!o.is_object()) return std::nullopt;
    SceneryDescriptor d;
    auto bad = o.find("bad");
    auto mc = o.find("mc");
    if (bad == o.end() || !bad->is_string() || mc == o.end() || !mc->is_string()) return std::nullopt;
    d.res = bad->get<std::string>();
    d.mc = mc->get<std::string>();
    if (d.res.empty() || d.mc.empty()) return std::nullopt;
    if (!readInt(o, "x", d.x) || !readInt(o, "y", d.y)) return std::nullopt;
    if (auto sa = o.find("start_animation"); sa != o.end()) {
        if (!sa->is_string()) return std::nullopt;
        d.startAnimation = sa->get<std::string>();
    }
    if (auto fc = o.find("frames_count"); fc != o.end()) {
        if (!fc->is_number_unsigned() || fc->get<uint64_t>() > 100000) return std::nullopt;
        d.framesCount = uint32_t(fc->get<uint64_t>());
    }
    return d;
}

std::optional<SceneryDescriptor> lookup(const runtime::Json& doc, const std::string& name) {
    auto all = doc.find("descriptors");
    if (all == doc.end() || !all->is_object()) return std::nullopt;
    auto it = all->find(name);
    if (it == all->end()) return std::nullopt;
    auto d = parseDescriptor(*it);
    if (!d) Log::e(LOG_SOURCE, "scenery descriptor " + name + " is malformed");
    return d;
}

// The scenery name the island table gives a level, when it holds one: the
// entry with the greatest first-level key not above the level number.
std::optional<std::string> tableName(const runtime::Json& doc, const LevelId& levelId) {
    if (levelId.expert()) {
        auto e = doc.find("expert");
        return e != doc.end() && e->is_string() ? e->get<std::string>() : std::string(GameBackgroundDataStorage::FALLBACK_RES);
    }
    auto islands = doc.find("islands");
    if (islands == doc.end() || !islands->is_object()) return std::nullopt;
    auto island = islands->find(std::to_string(levelId.island()));
    if (island == islands->end() || !island->is_object()) return std::nullopt;
    std::optional<std::string> chosen;
    uint32_t best = 0;
    for (auto it = island->begin(); it != island->end(); ++it) {
        uint32_t key = 0;
        try {
            std::size_t used = 0;
            const auto k = std::stoul(it.key(), &used);
            if (used != it.key().size() || k == 0) continue;
            key = uint32_t(k);
        } catch (...) {
            continue;
        }
        if (key <= levelId.level() && key > best && it->is_string()) {
            best = key;
            chosen = it->get<std::string>();
        }
    }
    return chosen;
}

std::string levelName(const LevelId& id) {
    return std::to_string(id.island()) + "-" + std::to_string(id.level()) + (id.expert() ? " (expert)" : "");
}

SceneryDescriptor builtInFallback() {
    return SceneryDescriptor{GameBackgroundDataStorage::FALLBACK_RES, "VolcanoDayAnimation", -12, -30, "start_animation", 55};
}

}  // namespace

void ResourceManagerSceneryResources::load(const std::string& name, std::function<void()> ready) {
    // A scenery that fails to load (a damaged archive, a lost download) must not
    // hold its round back: the round starts on the plain stand-in scenery.
    auto shared = std::make_shared<std::function<void()>>(std::move(ready));
    std::vector<std::string> names{name};
    for (const std::string& art : roundArt_)
        if (art != name && manager_.hasResourceInfo(art) && !manager_.isResLoaded(art)) names.push_back(art);
    auto queue = std::make_shared<ResourcesLoadingQueue>(&manager_, names,
                                                         [shared, name, decodeAhead = decodeAhead_](const ResourceContent&) {
                                                             if (decodeAhead) decodeAhead(name);
                                                             if (auto f = std::exchange(*shared, nullptr)) f();
                                                         });
    queue->startLoading({}, [shared, name](const OptionalLoadingError& error) {
        Log::w(LOG_SOURCE, "scenery " + name + " or the round's art did not load" +
                               (error ? " (" + error->message + ")" : std::string()) + "; the round starts without it");
        if (auto f = std::exchange(*shared, nullptr)) f();
    });
}

void ResourceManagerSceneryResources::dispose(const std::string& name) { processor_.disposeResource(name); }

SceneryDescriptor GameBackgroundDataStorage::descriptorFor(const LevelId& levelId) {
    const auto doc = parseDocument();
    if (!doc) return builtInFallback();
    if (auto name = tableName(*doc, levelId)) {
        if (auto d = lookup(*doc, *name)) return *d;
        Log::w(LOG_SOURCE, "level " + levelName(levelId) + " names the unknown scenery " + *name);
    } else {
        Log::w(LOG_SOURCE, "no scenery for level " + levelName(levelId) + "; the volcano at day stands in");
    }
    if (auto d = lookup(*doc, FALLBACK_RES)) return *d;
    return builtInFallback();
}

std::optional<SceneryDescriptor> GameBackgroundDataStorage::descriptorByName(const std::string& name) {
    const auto doc = parseDocument();
    if (!doc) return std::nullopt;
    return lookup(*doc, name);
}

std::shared_ptr<GameBackgroundDataProvider> GameBackgroundDataStorage::prepareBgDataProvider(const LevelId& levelId,
                                                                                            bool /*withMask*/,
                                                                                            Ready callback) {
    auto provider = std::make_shared<GameBackgroundDataProvider>();
    provider->levelId = levelId;
    provider->descriptor = descriptorFor(levelId);
    state().current = provider;
    auto done = [callback = std::move(callback)] {
        if (callback) callback(state().current);
    };
    if (auto resources = state().resources) {
        resources->load(provider->res(), std::move(done));
    } else {
        done();
    }
    return provider;
}

std::string GameBackgroundDataStorage::levelResName(const LevelId& levelId) { return descriptorFor(levelId).res; }

std::vector<std::string> GameBackgroundDataStorage::resourcesList() {
    std::vector<std::string> names;
    const auto doc = parseDocument();
    if (!doc) return names;
    auto islands = doc->find("islands");
    if (islands == doc->end() || !islands->is_object()) return names;
    std::set<std::string> seen;
    for (const auto& island : *islands) {
        if (!island.is_object()) continue;
        for (const auto& entry : island) {
            if (!entry.is_string()) continue;
            auto d = lookup(*doc, entry.get<std::string>());
            if (d && seen.insert(d->res).second) names.push_back(d->res);
        }
    }
    return names;
}

std::vector<std::string> GameBackgroundDataStorage::sceneryResources() {
    std::vector<std::string> names;
    const auto doc = parseDocument();
    if (!doc) return names;
    auto all = doc->find("descriptors");
    if (all == doc->end() || !all->is_object()) return names;
    std::set<std::string> seen;
    for (auto it = all->begin(); it != all->end(); ++it) {
        auto d = parseDescriptor(*it);
        if (d && seen.insert(d->res).second) names.push_back(d->res);
    }
    return names;
}

void GameBackgroundDataStorage::destroyBgDataProvider() {
    auto& s = state();
    if (!s.current) return;
    auto provider = std::move(s.current);
    s.current.reset();
    if (s.resources) s.resources->dispose(provider->res());
}

std::shared_ptr<GameBackgroundDataProvider> GameBackgroundDataStorage::current() { return state().current; }

void GameBackgroundDataStorage::setResources(std::shared_ptr<ISceneryResources> resources) {
    state().resources = std::move(resources);
}

void GameBackgroundDataStorage::setDocument(std::string text) {
    if (text.empty())
        state().document.reset();
    else
        state().document = std::move(text);
}

}  // namespace game
