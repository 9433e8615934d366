/*
 * Stores a life count and the moment the next life is due, and turns elapsed time into lives when
 * asked instead of running a timer. toObject() calls update() first, whereas count() and
 * nextTime() return what is stored, without any refill. A next time of -1 means that no wait is
 * running: spendLife() starts one and update() ends it at the cap.
 */
#include "backend/mobile/emulator/data/ServerEmulatorProfileLivesData.h"

#include <algorithm>
#include <cmath>

#include "backend/mobile/emulator/data/JsonFields.h"
#include "backend/mobile/emulator/data/ServerEmulatorConstantsData.h"
#include "configuration/Constants.h"
#include "runtime/Clock.h"

namespace game {

namespace {
double now() { return double(runtime::Clock::instance().epochMs()); }
}  // namespace

ServerEmulatorProfileLivesData::ServerEmulatorProfileLivesData(ISaveManager& save,
                                                               const ServerEmulatorConstantsData& constants)
    : constants_(constants),
      count_("lives_count", save, constants.maxLivesCount()),
      nextTime_("lives_nextTime", save, -1),
      refillFree_("lives_refillFree", save, false),
      infiniteTimeLeft_("lives_infiniteTimeLeft", save, nullptr) {}

int64_t ServerEmulatorProfileLivesData::periodMs() { return int64_t(Constants::REFILL_LIVES_TIMEOUT_MM()) * 60 * 1000; }
uint32_t ServerEmulatorProfileLivesData::cap() { return Constants::MAX_LIVES_COUNT(); }

uint32_t ServerEmulatorProfileLivesData::count() const { return json::unsignedOr(count_.getValue(), 0); }

double ServerEmulatorProfileLivesData::nextTime() const {
    const auto& v = nextTime_.getValue();
    return v.is_number() ? v.get<double>() : -1;
}

void ServerEmulatorProfileLivesData::reset() {
    count_.setValue(constants_.maxLivesCount());
    nextTime_.setValue(-1);
    refillFree_.setValue(false);
    infiniteTimeLeft_.setValue(nullptr);
}

void ServerEmulatorProfileLivesData::update() {
    double t = nextTime();
    uint32_t n = count();
    const uint32_t c = cap();
    // At least 1 ms, so the division below is never by zero.
    const double p = double(std::max<int64_t>(periodMs(), 1));
    const double at = now();
    // With t = 1000, p = 500 and at = 2100, floor(1100 / 500) + 1 = 3 lives are due and the next
    // one falls at 2500. A count below the cap with no wait running is filled up at once.
    if (n < c && at >= t) {
        // Whole periods since the old next time, each one life, up to the cap.
        const double periods = t < 0 ? double(c - n) : std::floor((at - t) / p) + 1;
        // Limited while still a double: after a very long absence the number of periods might not
        // fit in 32 bits.
        const uint32_t gained = uint32_t(std::min<double>(periods, double(c - n)));
        n += gained;
        t = t < 0 ? t : t + gained * p;
    }
    if (n == c) t = -1;
    // Written only on a difference, so that merely reading the form does not store the same values
    // again.
    if (n != count()) count_.setValue(n);
    if (t != nextTime()) nextTime_.setValue(t);
}

runtime::Json ServerEmulatorProfileLivesData::spendLife() {
    const uint32_t n = count();
    if (n == 0) return nullptr;
    count_.setValue(n - 1);
    // A wait already running keeps its time, so spending a second life does not delay the first
    // one's return.
    if (nextTime() < 0) nextTime_.setValue(now() + double(periodMs()));
    return toObject();
}

void ServerEmulatorProfileLivesData::addLives(uint32_t value) {
    // Added in 64 bits, so a huge value cannot wrap round and pass the check.
    const uint64_t sum = uint64_t(count()) + value;
    if (sum <= cap()) count_.setValue(uint32_t(sum));
}

void ServerEmulatorProfileLivesData::parse(const runtime::Json& lives) {
    if (!lives.is_object()) return;
    count_.setValue(json::unsignedOr(json::member(lives, "count"), 0));
    const auto next = json::member(lives, "nextLifeTS");
    nextTime_.setValue(next.is_number() ? next : runtime::Json(-1));
    refillFree_.setValue(json::isTrue(json::member(lives, "refillFree")));
    infiniteTimeLeft_.setValue(json::member(lives, "infiniteTimeLeft"));
}

runtime::Json ServerEmulatorProfileLivesData::toObject() {
    update();
    runtime::Json o{{"count", count()},
                    {"refillFree", refillFree_.getValue()},
                    {"infiniteTimeLeft", infiniteTimeLeft_.getValue()}};
    const double t = nextTime();
    if (t > 0) {
        // The same moment in two forms: milliseconds left, never below 0, and the absolute time,
        // which is the one parse() reads back.
        o["nextTime"] = std::max(0.0, t - now());
        o["nextLifeTS"] = t;
    }
    return o;
}

}  // namespace game
