#include "app/Config.h"

#include <cerrno>
#include <cstdlib>

namespace game {

namespace {

struct Derived {
    std::optional<std::vector<ResourceInfo>> resources;
    std::optional<std::vector<std::string>> fonts;
    std::map<std::string, double> textureScales;
    std::optional<std::map<std::string, double>> levelTimestamps;
    std::string embedded, embeddedIOS, embeddedAndroid;
};

Derived& derived() {
    static Derived d;
    return d;
}

std::optional<long long> parseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

// No `hd` attribute, or `hd` is "true" exactly when the device wants HD art.
bool hdCompliant(const runtime::XmlElement& e, bool hd) {
    if (!e.hasAttribute("hd")) return true;
    return (e.attribute("hd") == "true") == hd;
}

double textureScale(const runtime::XmlElement& e) {
    double scale = e.attribute("hd") == "true" ? 2 : 1;
    if (e.hasAttribute("originalHD")) scale /= 2;
    return scale;
}

}  // namespace

bool Config::isLivesGame() { return read("params", "game_type") == "lives"; }
bool Config::isCoinsGame() { return !isLivesGame(); }
std::string Config::loadingTrackerHost() { return read("loading_tracker", "host"); }
std::string Config::googlePlayKey() { return read("googleplay", "key"); }
std::string Config::storeType() { return read("store", "type"); }
bool Config::usesSimulatedStore() { return storeType() == "simulated" && isLocalServer(); }
std::string Config::appsFlyerDevID() { return read("appsflyer", "dev_id"); }
std::string Config::storeAppID() { return read("application", "store_id"); }
std::string Config::fyberAppId() { return read("fyber", "app_id"); }
std::string Config::fyberAccessToken() { return read("fyber", "token"); }
bool Config::expansionFile() { return read("obb", "enabled") == "true"; }
std::optional<long long> Config::expansionFileVersion() { return parseInteger(read("obb", "version")); }
std::optional<long long> Config::expansionFileSize() { return parseInteger(read("obb", "size")); }

std::optional<std::string> Config::applicationStoreUrl() {
    if (OS() == OS_ANDROID) return std::string("https://play.google.com/store/apps/details?id=com.velkaro.game");
    if (OS() == OS_IOS) return "itms-apps://itunes.apple.com/app/id" + storeAppID();
    return std::nullopt;
}

const std::map<std::string, double>& Config::getMaxLevelTimestampMap() {
    auto& d = derived();
    if (!d.levelTimestamps) {
        d.levelTimestamps.emplace();
        for (const auto& series : CONFIG_XML().child("level_timestamps").children("series"))
            (*d.levelTimestamps)[series.attribute("id")] = std::strtod(series.attribute("timestamp").c_str(), nullptr);
    }
    return *d.levelTimestamps;
}

namespace {
std::string keptAttribute(std::string& kept, const runtime::XmlElement& root, const char* attribute) {
    if (kept.empty()) kept = root.child("embedded_directory").attribute(attribute);
    return kept;
}
}  // namespace

std::string Config::getEmbeddedDirectory() { return keptAttribute(derived().embedded, CONFIG_XML(), "path"); }
std::string Config::getEmbeddedDirectoryIOS() { return keptAttribute(derived().embeddedIOS, CONFIG_XML(), "ios"); }
std::string Config::getEmbeddedDirectoryAndroid() {
    return keptAttribute(derived().embeddedAndroid, CONFIG_XML(), "android");
}

const std::vector<ResourceInfo>& Config::getResources(const HdPredicate& hdPredicate) {
    auto& d = derived();
    if (d.resources) return *d.resources;
    const bool fillFonts = !d.fonts;
    if (fillFonts) d.fonts.emplace();
    d.resources.emplace();
    const std::string osVariant = OS() == OS_ANDROID ? "android" : "ios";
    for (const auto& res : CONFIG_XML().child("resources").children("res")) {
        const std::string name = res.attribute("name");
        const bool hd = hdPredicate ? hdPredicate(name) : false;
        if (fillFonts && res.attribute("font") == "true") d.fonts->push_back(name);
        const auto paths = res.children("path");
        if (paths.empty()) {
            if (!hdCompliant(res, hd)) continue;
            const std::string path = res.attribute("path");
            d.textureScales[path] = textureScale(res);
            d.resources->emplace_back(name, path);
            continue;
        }
        std::vector<std::string> kept;
        for (const auto& p : paths) {
            if (!hdCompliant(p, hd)) continue;
            if (p.hasAttribute("os") && p.attribute("os") != osVariant) continue;
            const std::string path = p.attribute("path");
            d.textureScales[path] = textureScale(p);
            kept.push_back(path);
        }
        if (!kept.empty()) d.resources->emplace_back(name, std::move(kept));
    }
    return *d.resources;
}

const std::vector<std::string>& Config::getFontsResources() {
    auto& d = derived();
    if (!d.fonts) {
        d.fonts.emplace();
        for (const auto& res : CONFIG_XML().child("resources").children("res"))
            if (res.attribute("font") == "true") d.fonts->push_back(res.attribute("name"));
    }
    return *d.fonts;
}

std::optional<double> Config::getTextureScale(const std::string& path) {
    auto& scales = derived().textureScales;
    auto it = scales.find(path);
    if (it == scales.end()) return std::nullopt;
    return it->second;
}

void Config::reset() { derived() = Derived{}; }

}  // namespace game
