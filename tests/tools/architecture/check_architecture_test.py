#!/usr/bin/env python3
"""Plants missing paths in a small temporary tree and runs scripts/check-architecture on it."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = (sys.argv.pop(1) if len(sys.argv) > 1
         else os.path.join(os.path.dirname(__file__), "../../../scripts/check-architecture"))

FILES = {
    "README.md": "# Game\n\nThe map of the code: [ARCHITECTURE.md](ARCHITECTURE.md).\n",
    "src/core/notifications/NotificationCenter.h": "",
    "platform/runtime/Clock.h": "",
    "tools/round/main.cpp": "",
    "scripts/test": "",
    "build/dev/CMakeCache.txt": "",  # what the build made is never a path the document keeps
}

# A document whose every path exists, and every form the check must let pass.
CLEAN = """# Architecture
The hub is `src/core/notifications/NotificationCenter.h`, in `src/core/`; time is `runtime::Clock`
(`platform/runtime/Clock.h`); `scripts/test` runs it all; see [the design](../shared/design/ARCHITECTURE.md)
and `../shared/design/STACK.md`, the [README](README.md) and [a section](#floors).
Not paths: `build/dev/bin/velkaro-round`, `build/<preset>/bin/`, `tests/*Test.cpp`, `velkaro --seed N`,
`Log.h`, `a/b` (no such top-level folder), `https://example.org/x.h`.
Still to come: src/market/ (to come).

```
src/not/checked/in/a/fence.h
`src/nor/here.h`
```
"""

# (what is planted, the document's extra line, the text the report must hold)
FAULTS = [
    ("a missing header", "The round is `src/game_management/GameModel.h`.",
     "ARCHITECTURE.md:13: names `src/game_management/GameModel.h`, which does not exist"),
    ("a missing folder", "Shop: `src/market/`.", "names the folder `src/market/`"),
    ("a file named as a folder", "Tools: `tools/round/main.cpp/`.", "names the folder `tools/round/main.cpp/`"),
    ("a missing file written from ./", "Read `README.md` and `./tools/round/Main.cpp`.",
     "ARCHITECTURE.md:13: names `./tools/round/Main.cpp`"),
    ("a missing linked file", "See [the floors](scripts/check-floors).", "names `scripts/check-floors`"),
    ("a typo in a platform path", "`platform/runtime/Clok.h`", "`platform/runtime/Clok.h`, which does not exist"),
]


def run(document, files=None):
    with tempfile.TemporaryDirectory(prefix="check-architecture-") as root:
        tree = dict(FILES if files is None else files)
        if document is not None:
            tree["ARCHITECTURE.md"] = document
        for rel, text in tree.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stderr


class CheckArchitecture(unittest.TestCase):
    def test_a_document_naming_only_existing_paths_passes(self):
        self.assertEqual(run(CLEAN), (0, ""))

    def test_each_planted_missing_path_fails_the_check_and_names_its_line(self):
        for what, line, expected in FAULTS:
            with self.subTest(what):
                code, report = run(CLEAN + line + "\n")
                self.assertEqual(code, 1, report)
                self.assertIn(expected, report)
                self.assertEqual(len([l for l in report.splitlines() if "does not exist" in l]), 1, report)

    def test_a_missing_document_or_an_unlinked_one_fails(self):
        code, report = run(None)
        self.assertEqual(code, 1)
        self.assertIn("there is no ARCHITECTURE.md", report)
        code, report = run(CLEAN, {**FILES, "README.md": "# Game\n"})
        self.assertEqual(code, 1)
        self.assertIn("README.md does not link ARCHITECTURE.md", report)


if __name__ == "__main__":
    unittest.main(verbosity=2)
