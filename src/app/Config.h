#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/configuration/CommonConfig.h"
#include "screen/resources/ResourceInfo.h"

namespace game {

// The game's own keys of the build configuration, on top of the common ones.
// All members are static; derived lists are built on first use and kept for
// the run (`reset()` forgets them, for tests that load another document).
class Config : public CommonConfig {
public:
    using HdPredicate = std::function<bool(const std::string& resourceName)>;

    static bool isLivesGame();
    static bool isCoinsGame();
    static std::string loadingTrackerHost();
    static std::string googlePlayKey();
    // The app store the build buys through: `<store type="simulated"/>` is the
    // simulated store, which only the build's own local server confirms;
    // anything else names no store this build can reach.
    static std::string storeType();
    static bool usesSimulatedStore();
    static std::string appsFlyerDevID();
    static std::string storeAppID();
    static std::string fyberAppId();
    static std::string fyberAccessToken();
    static bool expansionFile();
    // Integers from the text; none when missing or not a number.
    static std::optional<long long> expansionFileVersion();
    static std::optional<long long> expansionFileSize();
    // The store page of this application, by operating system; none elsewhere.
    static std::optional<std::string> applicationStoreUrl();

    // Series id -> the newest level timestamp of that series.
    static const std::map<std::string, double>& getMaxLevelTimestampMap();
    static std::string getEmbeddedDirectory();
    static std::string getEmbeddedDirectoryIOS();
    static std::string getEmbeddedDirectoryAndroid();

    // The resource list, with the variant of each path chosen for this device
    // (HD or not, this operating system). Built on the first call and kept:
    // later calls answer the same list whatever predicate they pass.
    static const std::vector<ResourceInfo>& getResources(const HdPredicate& hdPredicate);
    // Names of the font resources.
    static const std::vector<std::string>& getFontsResources();
    // The texture scale recorded for a kept path; none for an unknown path.
    static std::optional<double> getTextureScale(const std::string& path);

    // Forgets the derived lists.
    static void reset();
};

}  // namespace game
