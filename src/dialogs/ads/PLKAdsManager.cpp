/*
 * Decides when ads may be offered and runs each request from show() to its closing event. show()
 * numbers the request and starts or fetches the ad; the controller's events come back through
 * onControllerEvent, which updates the spinner, music, daily count and lock before the manager's
 * own listeners hear them. The count, the boundary and the lock belong to one ads day, and
 * checkDayBoundary resets them together. init must run before the first show(), and onBackendLogin
 * once the client values can be read.
 */
#include "dialogs/ads/PLKAdsManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/localization/Localization.h"
#include "core/logger/Log.h"
#include "core/network/INetworkManager.h"
#include "core/save/ClientValuesStorage.h"
#include "dialogs/alert/AlertDialog.h"
#include "model/analytics/Analytics.h"
#include "screen/audio/AudioEngine.h"
#include "screen/layers/LayerManager.h"

namespace game {

namespace {
constexpr int64_t HOUR_MS = 3600LL * 1000;
constexpr int64_t DAY_MS = 24 * HOUR_MS;

// Days since 1970-01-01 of a proleptic Gregorian date (month 1–12; the day may run past the month).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so the leap day comes last and month lengths follow one
    // formula. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
    // 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
// The inverse of daysFromCivil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which
// is day 1 of month 1; January and February then add the year back, giving 1970.
LocalCalendar::Date civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    LocalCalendar::Date d;
    d.day = int(doy - (153 * mp + 2) / 5 + 1);
    d.month = int(mp < 10 ? mp + 3 : mp - 9);
    d.year = int(yoe + era * 400 + (d.month <= 2));
    return d;
}
// Rounds down for a positive b, where plain division rounds towards zero: one millisecond before
// 1970 falls on day -1, not day 0.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : (a - b + 1) / b; }
}  // namespace

LocalCalendar LocalCalendar::fixedOffset(int64_t offsetMs) {
    LocalCalendar c;
    c.toLocal = [offsetMs](int64_t epochMs) {
        const int64_t local = epochMs + offsetMs;
        Date d = civilFromDays(floorDiv(local, DAY_MS));
        d.hour = int(floorDiv(local - floorDiv(local, DAY_MS) * DAY_MS, HOUR_MS));
        return d;
    };
    c.fromLocal = [offsetMs](int year, int month, int day, int hour) {
        return daysFromCivil(year, month, 1) * DAY_MS + int64_t(day - 1) * DAY_MS + hour * HOUR_MS - offsetMs;
    };
    return c;
}

LocalCalendar LocalCalendar::system() {
    LocalCalendar c;
    c.toLocal = [](int64_t epochMs) {
        const std::time_t t = std::time_t(floorDiv(epochMs, 1000));
        std::tm tm{};
        localtime_r(&t, &tm);
        return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour};
    };
    c.fromLocal = [](int year, int month, int day, int hour) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_isdst = -1;
        return int64_t(std::mktime(&tm)) * 1000;
    };
    return c;
}

PLKAdsManager::PLKAdsManager(std::shared_ptr<IAdsController> controller, Env env)
    : AdsManager(std::move(controller)), env_(std::move(env)) {}

PLKAdsManager::~PLKAdsManager() {
    *alive_ = false;
    for (auto id : controllerListeners_) controller().removeEventListener(id);
    if (env_.layers)
        for (uint32_t type : {TYPE_INTERSTITIAL, TYPE_REWARDED_VIDEO, TYPE_BANNER})
            if (auto* p = getProvider(type)) env_.layers->loadingOverlay().removeLoadingProcess(p);
}

int64_t PLKAdsManager::now() const { return (env_.clock ? *env_.clock : runtime::Clock::instance()).epochMs(); }

void PLKAdsManager::init(const std::string& appId) {
    AdsManager::init(appId);
    for (const auto& key : AdsEvents::all()) {
        const std::string type = key.name();
        controllerListeners_.push_back(controller().addEventListener(type, [this, type](runtime::Event& e) {
            onControllerEvent(type, e.payload(runtime::EventKey<AdEvent>(type.c_str())));
        }));
    }
}

runtime::ListenerId PLKAdsManager::addEventListener(const std::string& type, runtime::EventDispatcher::Listener listener) {
    return listeners_.addEventListener(type, std::move(listener));
}

bool PLKAdsManager::removeEventListener(runtime::ListenerId id) { return listeners_.removeEventListener(id); }

void PLKAdsManager::onControllerEvent(const std::string& type, const AdEvent& received) {
    AdEvent event = received;
    // The controller leaves the number at 0, so the request in progress is filled in here.
    event.request = currentRequest_;
    IAdsProvider* provider = getProvider(event.adType);
    LoadingOverlayController* overlay = env_.layers ? &env_.layers->loadingOverlay() : nullptr;
    const bool failed = type == AdsEvents::ERROR.name() || type == AdsEvents::UNAVAILABLE.name();
    // Finishes a show() that found nothing loaded and had to fetch.
    if (type == AdsEvents::LOADED.name() && provider) provider->show();
    if (type == AdsEvents::REQUEST.name() && provider && overlay) overlay->addLoadingProcess(provider);
    if ((type == AdsEvents::HIDDEN.name() || failed) && provider && overlay) overlay->removeLoadingProcess(provider);
    if (failed && env_.layers)
        env_.layers->showDialog(std::make_shared<AlertDialog>(loc("ads_error_title"), loc("ads_error_desc")));
    // The lock covers every ad type and holds until checkDayBoundary starts a new day.
    if (type == AdsEvents::UNAVAILABLE.name() && !locked_) {
        locked_ = true;
        changed();
    }
    if (type == AdsEvents::SHOWN.name() && env_.audio) {
        // Off while the ad plays, but not as the player's setting: a run that
        // ends before the ad is hidden starts the next one with the music as it was.
        musicBefore_ = env_.audio->isBGEnabled();
        env_.audio->setBGEnabled(false, false);
    }
    if (type == AdsEvents::HIDDEN.name() && env_.audio && musicBefore_) {
        env_.audio->setBGEnabled(*musicBefore_, false);
        musicBefore_.reset();
    }
    if (type == AdsEvents::SUCCESS.name()) {
        // Rolls the day over first; otherwise a success just after the boundary would be added to
        // the old count and then wiped by the next check.
        checkDayBoundary();
        ++adsShown_;
        store(ADS_SHOWN_KEY, adsShown_);
        changed();
    }
    // profile_ dates from the start of the request, so the first ad of a day is recorded with
    // dailyIndex 0 even after adsShown_ has become 1.
    if (type != AdsEvents::HIDDEN.name())
        Analytics::instance().onAdsEvent(profile_.id, profile_.dailyIndex, type, profile_.meta);
    runtime::Event passed(runtime::EventKey<AdEvent>(type.c_str()), event);
    listeners_.dispatchEvent(passed);
}

bool PLKAdsManager::isAvailable(uint32_t adType) {
    checkDayBoundary();
    if (!AdsManager::isAvailable(adType)) return false;
    const AdsConfig config = env_.config ? env_.config() : AdsConfig();
    if (!config.enabled) return false;
    if (env_.currentLevelOrdinal && config.minLevel > env_.currentLevelOrdinal()) return false;
    if (env_.learningPassed && !env_.learningPassed()) return false;
    // With a dayLimit of 5, the fifth success makes this true; a limit of 0 refuses all ads.
    if (uint32_t(std::max(0, adsShown_)) >= config.dayLimit) return false;
    return !locked_;
}

uint64_t PLKAdsManager::show(uint32_t adType, const std::string& meta) {
    IAdsProvider* provider = getProvider(adType);
    if (!provider) return 0;
    // Taken only once a provider is known, so a call for a missing type uses up no number and
    // nextRequestNumber() still holds.
    const uint64_t request = ++lastRequest_;
    if (provider->isLoaded()) {
        startRequest(request, meta);
        provider->show();
        return request;
    }
    // The closure may outlive this manager, so it checks the weak flag before touching this.
    std::weak_ptr<bool> alive = alive_;
    auto fetch = [this, alive, request, meta, adType] {
        if (auto a = alive.lock(); !a || !*a) return;
        startRequest(request, meta);
        if (auto* p = getProvider(adType)) p->load();
    };
    if (env_.network)
        env_.network->alertNoInternet(fetch);
    else
        fetch();
    return request;
}

void PLKAdsManager::startRequest(uint64_t request, const std::string& meta) {
    // Must be set before the provider is called: BaseAdsProvider::load sends "request" at once,
    // and that event is stamped with currentRequest_.
    currentRequest_ = request;
    profile_ = Profile{double(now()), adsShown_, meta};
}

void PLKAdsManager::onBackendLogin() {
    adsShown_ = 0;
    nextDay_.reset();
    if (ClientValuesStorage::isInitialized()) {
        if (auto v = ClientValuesStorage::getValue(ADS_SHOWN_KEY); v && v->is_number())
            adsShown_ = int32_t(std::clamp(v->get<double>(), 0.0, 2147483647.0));
        // A NaN or positive infinity would never compare below the current time, and the day would
        // never end.
        if (auto v = ClientValuesStorage::getValue(NEXT_DAY_KEY); v && v->is_number() && std::isfinite(v->get<double>()))
            nextDay_ = v->get<double>();
    }
    checkDayBoundary();
}

void PLKAdsManager::checkDayBoundary() {
    const int64_t t = now();
    // Without a stored boundary the day counts as over, and the count just read is dropped. The
    // exact boundary moment still belongs to the old day.
    if (nextDay_ && !(*nextDay_ < double(t))) return;
    adsShown_ = 0;
    const AdsConfig config = env_.config ? env_.config() : AdsConfig();
    // With dayEndHour 5, a rollover on 31 March at 14:00 asks for day 32 at 05:00, which is 1
    // April.
    const LocalCalendar::Date today = env_.calendar.toLocal(t);
    // Always the next calendar day's boundary, even for a rollover made before today's.
    nextDay_ = double(env_.calendar.fromLocal(today.year, today.month, today.day + 1, config.dayEndHour));
    store(ADS_SHOWN_KEY, 0);
    store(NEXT_DAY_KEY, *nextDay_);
    locked_ = false;
    // Sent last: nextDay_ is already ahead, so a listener that calls isAvailable() does not start
    // the rollover again.
    changed();
}

void PLKAdsManager::store(const char* key, runtime::Json value) {
    if (!ClientValuesStorage::isInitialized()) return;
    try {
        ClientValuesStorage::setValue(key, std::move(value));
    } catch (const std::exception& e) {
        Log::w("PLKAdsManager", std::string("could not keep ") + key + ": " + e.what());
    }
}

void PLKAdsManager::changed() { listeners_.dispatchEventWith(EVENT_STATUS_CHANGE); }

}  // namespace game
