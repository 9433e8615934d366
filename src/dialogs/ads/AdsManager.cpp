/*
 * Joins providers, controller and manager: a provider's event is wrapped in an AdEvent with its
 * type and sent again by the controller, and the manager picks the provider to act on by the same
 * type. AdsManager keeps no ad state of its own; it asks the provider whether an ad is loaded. A
 * provider's events are passed on only once it has been added, and the console commands exist only
 * after init.
 */
#include "dialogs/ads/AdsManager.h"

#include "console/Console.h"

namespace game {

const std::vector<runtime::EventKey<AdEvent>>& AdsEvents::all() {
    static const std::vector<runtime::EventKey<AdEvent>> events{REQUEST, LOADED,  SHOWN, SUCCESS,
                                                                SKIPPED, HIDDEN, ERROR, UNAVAILABLE};
    return events;
}

BaseAdsController::~BaseAdsController() {
    // The listeners capture this controller, while the providers are shared and may outlive it.
    // The body runs before providers_ lets go of them.
    for (auto& [provider, id] : listeners_) provider->removeEventListener(id);
}

IAdsProvider* BaseAdsController::getProvider(uint32_t type) const {
    auto it = providers_.find(type);
    return it == providers_.end() ? nullptr : it->second.get();
}

void BaseAdsController::addProvider(uint32_t type, std::shared_ptr<IAdsProvider> provider) {
    if (!provider) return;
    IAdsProvider* raw = provider.get();
    providers_[type] = std::move(provider);
    for (const auto& key : AdsEvents::all()) {
        const runtime::EventKey<AdEvent> event = key;
        listeners_.emplace_back(raw, raw->addEventListener(event.name(), [this, type, event](runtime::Event& e) {
            AdEvent record;
            record.adType = type;
            // The pointer form of any_cast gives null for an event without Json data, so details
            // then stays default and nothing is thrown.
            if (const auto* details = std::any_cast<runtime::Json>(&e.data())) record.details = *details;
            runtime::Event passed(event, record);
            dispatchEvent(passed);
        }));
    }
}

AdsManager::AdsManager(std::shared_ptr<IAdsController> controller) : controller_(std::move(controller)) {}

AdsManager::~AdsManager() {
    // Both commands capture this, so they are taken back, but only if init registered them.
    if (!consoleCommands_) return;
    if (auto* console = console::Console::instance()) {
        console->unregisterCommand("ad");
        console->unregisterCommand("adsInfo");
    }
}

void AdsManager::init(const std::string& appId) {
    controller_->init("", appId);
    // The console exists in debug builds only.
    auto* console = console::Console::instance();
    if (!console) return;
    consoleCommands_ = true;
    console->registerCommand("ad", "shows an ad: ad <type> (1 interstitial, 2 rewarded video, 4 banner)",
                             [this](const std::vector<std::string>& args) {
                                 uint32_t type = 0;
                                 try {
                                     // stoul throws on text that is not a number or is too large,
                                     // and type then stays 0. DummyAdsController has no provider
                                     // under 0, so "ad x" answers "no ads of type x".
                                     type = args.empty() ? 0 : uint32_t(std::stoul(args[0]));
                                 } catch (const std::exception&) {
                                 }
                                 if (!getProvider(type)) return std::string("no ads of type ") + (args.empty() ? "" : args[0]);
                                 show(type, "testing");
                                 return "ad " + std::to_string(type);
                             });
    console->registerCommand("adsInfo", "opens the ads service's test screen", [this](const std::vector<std::string>&) {
        controller_->showInfo();
        return std::string("ads info");
    });
}

uint64_t AdsManager::show(uint32_t adType, const std::string&) {
    IAdsProvider* provider = getProvider(adType);
    if (!provider) return 0;
    if (provider->isLoaded())
        provider->show();
    else
        provider->load();
    // This layer numbers no requests, so 0 comes back even when an ad was shown or asked for.
    return 0;
}

bool AdsManager::isAvailable(uint32_t adType) {
    IAdsProvider* provider = getProvider(adType);
    return provider && provider->isAvailable();
}

}  // namespace game
