#!/usr/bin/env python3
"""Plants faults in a small temporary tree and runs scripts/check-floors on it."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../../scripts/check-floors")

# A tree that keeps every rule: one file a floor, each including the floor below.
CLEAN = {
    "src/core/CMakeLists.txt": "velkaro_library(game_core LIBS platform_runtime)\n",
    "src/core/logger/Log.h": '#include "runtime/Clock.h"\n#include <vector>\n',
    "src/screen/CMakeLists.txt": "velkaro_library(game_screen LIBS game_core platform_display)\n",
    "src/screen/utils/TextFieldUtils.h": '#include "core/logger/Log.h"\n',
    "src/screen/utils/TextFieldUtils.cpp": '#include "vector/TextField.h"\n',
    "src/screen/layers/Layer.h": '#include "display/Sprite.h"\n#include "screen/utils/TextFieldUtils.h"\n',
    "src/model/LevelId.h": '#include "core/logger/Log.h"\n',
    "src/model/CMakeLists.txt": "velkaro_library(game_model LIBS game_core)\n",
    "src/player/Player.h": '#include "model/LevelId.h"\n// #include "app/App.h" in a comment is no include\n',
    "src/game_management/game/Engine.h": '#include "player/Player.h"\n',
    "src/game_management/module/Facade.h": '#include "game_management/game/Engine.h"\n',
    "src/game_management/CMakeLists.txt": "velkaro_library(game_game_management LIBS game_player game_model)\n",
    "src/dialogs/Dialog.h": '#include "screen/layers/Layer.h"\n',
    "src/game_view/Field.h": '#include "dialogs/Dialog.h"\n',
    "src/map/Map.h": '#include "dialogs/Dialog.h"\n',
    "src/app/App.h": '#include "map/Map.h"\n#include "game_view/Field.h"\n',
    "src/app/App.cpp": '#include "app/App.h"\n#include "app/AppShop.h"\n',
    "src/app/AppShop.h": '#include "map/Map.h"\n',
    # An event key, named again only in a comment and reached through the key; a
    # key of one plain word may be spelt as any other string.
    "src/model/Events.h": 'struct MapEvents {\n'
                          '    static constexpr runtime::EventKey<void> OPENED{"MapEvents_OPENED"};\n'
                          '    static constexpr runtime::EventKey<void> SHOWN{"shown"};\n'
                          '    static constexpr const char* CLOSED = "MapEventCLOSED";\n};\n',
    "src/map/Map.cpp": '// listens to "MapEvents_OPENED"\nlisten(MapEvents::OPENED);\nlog("shown");\n',
}

# (what is planted, files added or replaced, a text the report must hold)
FAULTS = [
    ("a library including a floor above it",
     {"src/player/Player.h": '#include "game_management/game/Engine.h"\n'},
     'src/player/Player.h:1: game_player includes "game_management/game/Engine.h"'),
    ("the engine including its round module",
     {"src/game_management/game/Engine.h": '#include "game_management/module/Facade.h"\n'},
     "game_game_management (engine) includes"),
    ("the core including the screen half",
     {"src/core/logger/Log.h": '#include "screen/layers/Layer.h"\n'},
     "game_core includes \"screen/layers/Layer.h\" of game_screen"),
    ("the game view and the map using each other",
     {"src/map/Map.h": '#include "game_view/Field.h"\n'},
     "on the same floor"),
    ("a part of the hub including the hub",
     {"src/app/AppShop.cpp": '#include "app/AppShop.h"\n#include "app/App.h"\n'},
     'src/app/AppShop.cpp:2: a part of the hub includes "app/App.h"'),
    ("a helper of a part, in a folder of src/app, including the hub",
     {"src/app/selector/Rows.h": '#include "app/App.h"\n'},
     'src/app/selector/Rows.h:1: a part of the hub includes "app/App.h"'),
    ("src/ including SDL",
     {"src/app/App.h": "#include <SDL2/SDL.h>\n"}, "<SDL2/SDL.h>"),
    ("src/ including GL", {"src/dialogs/Dialog.h": "#include <GLES2/gl2.h>\n"}, "<GLES2/gl2.h>"),
    ("src/ including libcurl", {"src/model/Net.h": '#include "curl/curl.h"\n'}, "<curl/curl.h>"),
    ("src/ including OpenSSL", {"src/model/Sha.h": "#include <openssl/sha.h>\n"}, "<openssl/sha.h>"),
    ("src/ including FreeType", {"src/map/Font.h": "#include <ft2build.h>\n"}, "<ft2build.h>"),
    ("src/ including libzip", {"src/map/Zip.h": "#include <zip.h>\n"}, "<zip.h>"),
    ("src/ including libpng", {"src/map/Png.h": "#include <png.h>\n"}, "<png.h>"),
    ("the engine including the display list",
     {"src/game_management/game/Engine.h": '#include "display/Sprite.h"\n'}, "below the screen floor"),
    ("the engine including sound output",
     {"src/game_management/game/Engine.h": '#include "runtime/Audio.h"\n'}, "below the screen floor"),
    ("a folder on no floor",
     {"src/shop/Shop.h": '#include "model/LevelId.h"\n'}, "src/shop is on no floor: add it to FLOORS"),
    ("a library linking a floor above it",
     {"src/model/CMakeLists.txt": "velkaro_library(game_model LIBS game_core game_player)\n"},
     "game_model links game_player"),
    ("a library below the screen linking the display",
     {"src/game_management/CMakeLists.txt":
      "velkaro_library(game_game_management\n  LIBS game_player\n  PRIVATE_LIBS platform_display)\n"},
     "links platform_display"),
    ("a link hidden by TARGET_NAME_IF_EXISTS",
     {"src/model/CMakeLists.txt": "velkaro_library(game_model LIBS $<TARGET_NAME_IF_EXISTS:game_core>)\n"},
     "TARGET_NAME_IF_EXISTS"),
    ("an event key's name spelt as a string",
     {"src/map/Map.cpp": 'listen("MapEvents_OPENED");\n'},
     'src/map/Map.cpp:1: spells the event name "MapEvents_OPENED"; use the key declared in src/model/Events.h'),
    ("an event class's name constant spelt as a string",
     {"src/app/Hub.cpp": 'post(std::string("MapEventCLOSED"));\n'}, 'spells the event name "MapEventCLOSED"'),
    ("an event name declared as a second key",
     {"src/map/MapKeys.h": 'static constexpr runtime::EventKey<int> OPENED{"MapEvents_OPENED"};\n'},
     'the event name "MapEvents_OPENED" is declared in src/map/MapKeys.h and in src/model/Events.h; declare it once'),
]


def run(files):
    with tempfile.TemporaryDirectory(prefix="check-floors-") as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stderr


class CheckFloors(unittest.TestCase):
    def test_a_tree_that_keeps_the_floors_passes(self):
        code, report = run(CLEAN)
        self.assertEqual((code, report), (0, ""))

    def test_each_planted_fault_fails_the_check_and_is_named(self):
        for what, planted, expected in FAULTS:
            with self.subTest(what):
                code, report = run({**CLEAN, **planted})
                self.assertEqual(code, 1, report)
                self.assertIn(expected, report)


if __name__ == "__main__":
    unittest.main(verbosity=2)
