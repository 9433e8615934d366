#pragma once

#include <cstdint>

#include "backend/mobile/save/BackendProperty.h"

namespace game {

class ServerEmulatorConstantsData;

// The emulator's lives and their refill by time while offline. Times are Unix
// milliseconds of runtime::Clock; the refill period and the cap are the
// application-wide constants of the run.
class ServerEmulatorProfileLivesData {
public:
    ServerEmulatorProfileLivesData(ISaveManager& save, const ServerEmulatorConstantsData& constants);

    void reset();
    // Spends one stored life (the count before any refill); the lives form
    // when one was spent, else null.
    runtime::Json spendLife();
    // Gives one life for each whole period that has passed, up to the cap.
    void update();
    // All or nothing: nothing changes when the count would pass the cap.
    void addLives(uint32_t value);
    void parse(const runtime::Json& lives);
    // The lives form, after the refill by time.
    runtime::Json toObject();

    uint32_t count() const;
    double nextTime() const;

    static int64_t periodMs();
    static uint32_t cap();

private:
    const ServerEmulatorConstantsData& constants_;
    BackendProperty count_, nextTime_, refillFree_, infiniteTimeLeft_;
};

}  // namespace game
