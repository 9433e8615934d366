// Level files: a level, or a LevelFileError naming the key.
#include "game_management/levels/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        game::LevelData level = game::LevelData::fromText(std::string(reinterpret_cast<const char*>(data), size));
        (void)level.clone().toObject().dump();
    } catch (const game::LevelFileError&) {
    }
    return 0;
}
