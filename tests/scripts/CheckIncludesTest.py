"""The layering check on a tiny source tree: each rule caught where it is broken,
with file, line and rule, and left quiet where an include keeps to the layers."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).resolve().parents[2] / "scripts" / "check-includes"

# The tree: file -> its lines. Each include that breaks a rule names it after "//!".
TREE = {
    "src/engine/scene/Node.h": ['#include <string>', '#include "engine/math/Vec2.h"'],
    "src/engine/math/Vec2.h": [],
    "src/engine/draw/Drawer.cpp": ['#include "engine/sdl/SdlRenderer.h"  //! engine-sdl',
                                   '#include "json/JToken.h"  //! engine'],
    "src/engine/sdl/SdlRenderer.h": ['#include <SDL.h>', '#include "engine/scene/Node.h"'],
    # The engine's rooms: upwards, sideways on one level, and a room not in the order.
    "src/engine/time/Clock.cpp": ['#include "engine/time/Clock.h"', '#include "engine/math/Vec2.h"',
                                  '#include "engine/scene/Node.h"  //! engine-order'],
    "src/engine/time/Clock.h": ['#include "Clock.h"'],
    "src/engine/store/Store.cpp": ['#include "engine/base/Log.h"',
                                   '#include "engine/net/Http.h"  //! engine-order'],
    "src/engine/net/Http.h": ['#include "engine/scene/Node.h"'],
    "src/engine/ui/Button.cpp": ['#include "engine/draw/Drawer.h"', '#include "engine/store/Store.h"',
                                 '#include "engine/loop/Runner.h"  //! engine-order'],
    "src/engine/extra/Thing.cpp": ['#include "engine/math/Vec2.h"  //! engine-order'],
    "tests/engine/time/ClockTest.cpp": ['#include "engine/ui/Button.h"', '#include "engine/Fixture.h"'],
    "src/json/JToken.h": ['#include "engine/base/Log.h"  //! json'],
    "src/data/Table.cpp": ['#include "core/Grids.h"  //! data', '#include "json/JToken.h"',
                           '#include "localization/Text.h"'],
    "src/localization/Text.h": ['#include "ui/Widget.h"  //! data'],
    "src/core/Grids.h": ['#include "app/Options.h"  //! app', '#include "data/Table.h"'],
    "src/core/Game.h": [],
    "src/ui/Effect.cpp": ['#include "core/Game.h"  //! effects', '#include "core/Grids.h"',
                          '#include <SDL_mixer.h>  //! sdl'],
    "src/ui/scenes/Round.cpp": ['#include "core/Game.h"', '#include "ui/Effect.h"'],
    "src/ui/scenes/Round.h": [],
    "src/platform/Overlay.cpp": ['#include "ui/scenes/Round.h"  //! scenes', '#include "ui/Effect.h"'],
    "src/app/Options.h": [],
    "src/app/main.cpp": ['#include <SDL.h>  //! sdl', '#include "app/Options.h"'],
    "tests/engine/Fixture.h": ['#include "engine/scene/Node.h"'],
    "tests/engine/scene/NodeTest.cpp": ['#include "engine/Fixture.h"', '#include "Local.h"',
                                        '#include "core/Game.h"  //! engine'],
    "tests/engine/scene/Local.h": [],
    "tests/engine/sdl/ShotTest.cpp": ['#include <SDL_image.h>', '#include "core/Game.h"'],
    "tests/json/ReaderTest.cpp": ['#include "engine/scene/Node.h"  //! json'],
    "tests/ui/RoundTest.cpp": ['#include "core/Game.h"', '#include "ui/scenes/Round.h"', '#include <SDL.h>  //! sdl'],
    "bench/turn_bench.cpp": ['#include "app/Options.h"', '#include "engine/sdl/SdlRenderer.h"',
                             '#include "ui/scenes/Round.h"'],
    "tools/tool/Shot.cpp": ['#include "ui/scenes/Round.h"  //! scenes'],
    "tools/tool/main.cpp": ['  #  include "json/JToken.h"'],
}


def expected():
    found = set()
    for file, lines in TREE.items():
        for number, line in enumerate(lines, 1):
            if "//!" in line:
                found.add((file, number, line.split("//!")[1].strip()))
    return found


class CheckIncludesTest(unittest.TestCase):
    def run_checker(self, tree):
        with tempfile.TemporaryDirectory() as root:
            for file, lines in tree.items():
                path = Path(root) / file
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text("".join(line + "\n" for line in lines), encoding="utf-8")
            return subprocess.run([sys.executable, str(CHECKER), "--root", root],
                                  capture_output=True, text=True)

    def test_names_file_line_and_rule_of_every_broken_include_and_nothing_else(self):
        result = self.run_checker(TREE)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        reported = set()
        for line in result.stdout.splitlines():
            place, rule = line.split(" breaks rule ")
            file, number, _ = place.split(":", 2)
            reported.add((file, int(number), rule.split(":")[0]))
        self.assertEqual(reported, expected())
        self.assertIn(f"{len(expected())} include(s) break the layering", result.stderr)

    def test_the_message_says_what_the_rule_asks(self):
        result = self.run_checker({"src/ui/Effect.cpp": ['#include "core/Game.h"'],
                                   "src/core/Game.h": []})
        self.assertEqual(result.stdout.strip(),
                         'src/ui/Effect.cpp:1: "core/Game.h" breaks rule effects: a ui effect '
                         'is given what it uses (a sound source, a callback), not the Game')

    def test_an_engine_room_is_told_which_rooms_it_may_include(self):
        result = self.run_checker({"src/engine/time/Clock.cpp": ['#include "engine/scene/Node.h"'],
                                   "src/engine/scene/Node.h": [],
                                   "src/engine/extra/Thing.cpp": ['#include "engine/base/Log.h"']})
        self.assertEqual(result.stdout.splitlines(), [
            'src/engine/extra/Thing.cpp:1: "engine/base/Log.h" breaks rule engine-order: '
            "engine/extra/ has no place in the engine's order: give it one in ENGINE_ORDER",
            'src/engine/time/Clock.cpp:1: "engine/scene/Node.h" breaks rule engine-order: '
            "engine/time/ includes only the rooms below it in the engine's order: "
            "engine/math/, engine/base/"])

    def test_a_tree_that_keeps_to_the_layers_passes_quietly(self):
        clean = {file: [line for line in lines if "//!" not in line]
                 for file, lines in TREE.items()}
        result = self.run_checker(clean)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))


if __name__ == "__main__":
    unittest.main()
