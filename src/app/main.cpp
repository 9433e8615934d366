// The game program. For now it starts, says so and exits.
#include <cstdio>

#include "common/logger/Log.h"
#include "common/time/TimeManager.h"

int main(int argc, char** argv) {
    game::TimeManager::init();
    game::Log::app("velkaro", "started");
    std::printf("velkaro: started\n");
    return 0;
}
