#!/usr/bin/env python3
"""scripts/check-includes on small trees with one planted include each: it must fail and name the
file and line, and pass the same tree without the plant."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
CHECKER = Path(__file__).resolve().parents[2] / "scripts" / "check-includes"

# A build shaped like the real one: an engine, a port layer, a game layer above it, two backends.
CMAKE = """
offroad_layer(engine engine glm::glm)
offroad_layer(platform platform engine)
offroad_layer(level level engine platform)
offroad_layer(backend_sqlite backends/sqlite engine SQLite::SQLite3)
# offroad_layer(commented_out nowhere engine)
offroad_layer(backend_sdl_gl backends/sdl_gl engine PkgConfig::SDL2
              OpenGL::GL)
"""
CLEAN = {
    # The engine in its order: core and reflect see each other, each later folder what lies before.
    "engine/core/world.h": ('#pragma once\n#include <vector>\n#include <glm/glm.hpp>\n'
                            '#include "engine/reflect/registry.h"\n#include "engine/core/scene.h"\n'),
    "engine/core/scene.h": "#pragma once\n",
    "engine/core/world.cpp": '#include "engine/core/world.h"\n',
    "engine/reflect/registry.h": '#pragma once\n#include "engine/core/scene.h"\n',
    "engine/render/renderer.h": '#pragma once\n#include "engine/core/world.h"\n',
    "engine/render/mesh.h": "#pragma once\n",
    "engine/ui/font.h": '#pragma once\n#include "engine/render/mesh.h"\n',
    "engine/scene/asset_registry.cpp": '#include "engine/ui/font.h"\n#include "engine/render/mesh.h"\n',
    "engine/runtime/services.h": '#pragma once\n#include "engine/render/renderer.h"\n',
    "engine/script/script.cpp": '#include "engine/runtime/services.h"\n',
    "platform/ad_sdk.h": '#pragma once\n#include "engine/core/world.h"\n',
    "level/mission.cpp": '#include "platform/ad_sdk.h"\n#include "engine/ui/font.h"\n',
    "backends/sqlite/store.cpp": '#include <sqlite3.h>\n#include "engine/core/world.h"\n',
    # The backends and the wiring see the engine's inside.
    "backends/sdl_gl/window.cpp": ('#include <SDL2/SDL.h>\n#include <GL/glcorearb.h>\n'
                                   '#include "engine/render/renderer.h"\n'),
    "app/main.cpp": ('#include "level/mission.cpp"\n#include "backends/sqlite/store.cpp"\n'
                     '#include "engine/runtime/services.h"\n'),
}
# Each plant: the file, the line added at its end, and what the report must say about it.
PLANTS = [
    ("engine/core/world.cpp", "#include <sqlite3.h>", "SQLite header in layer 'engine'"),
    ("engine/core/world.cpp", "#  include <SDL2/SDL_mixer.h>", "SDL header in layer 'engine'"),
    ("level/mission.cpp", "#include <btBulletDynamicsCommon.h>", "Bullet header in layer 'level'"),
    ("level/mission.cpp", "#include <stb_truetype.h>", "stb header in layer 'level'"),
    ("backends/sqlite/store.cpp", "#include <GL/glcorearb.h>", "GL header in layer 'backend_sqlite'"),
    ("app/main.cpp", "#include <SDL2/SDL.h>", "SDL header in src/app"),
    ("engine/core/world.h", '#include "platform/ad_sdk.h"', "layer 'platform' is not below layer 'engine'"),
    ("level/mission.cpp", '#include "backends/sqlite/store.cpp"',
     "layer 'backend_sqlite' is not below layer 'level'"),
    ("backends/sdl_gl/window.cpp", '#include "backends/sqlite/store.cpp"',
     "layer 'backend_sqlite' is not below layer 'backend_sdl_gl'"),
    ("platform/ad_sdk.h", '#include "app/main.cpp"', "src/app is above layer 'platform'"),
    # Upward in the engine's order: from the bottom, between neighbours, and from a header.
    ("engine/core/world.cpp", '#include "engine/runtime/services.h"',
     "engine/runtime comes after engine/core in the engine's order"),
    ("engine/reflect/registry.h", '#include "engine/ui/font.h"',
     "engine/ui comes after engine/reflect in the engine's order"),
    ("engine/ui/font.h", '#include "engine/scene/asset_registry.cpp"',
     "engine/scene comes after engine/ui in the engine's order"),
    ("engine/runtime/services.h", '#include "engine/script/script.cpp"',
     "engine/script comes after engine/runtime in the engine's order"),
    # The game sees the engine's face, not its inside.
    ("level/mission.cpp", '#include "engine/render/renderer.h"', "inside the engine, which layer 'level'"),
    ("platform/ad_sdk.h", '#include "engine/runtime/services.h"', "inside the engine, which layer 'platform'"),
]


def run(root):
    """The checker's exit status and output on a tree."""
    done = subprocess.run([sys.executable, str(CHECKER), "--root", str(root)], capture_output=True, text=True)
    return done.returncode, done.stdout


def write_tree(root, files):
    """A CMakeLists.txt and a src/ of the given files under root."""
    (root / "CMakeLists.txt").write_text(CMAKE)
    for rel, text in files.items():
        path = root / "src" / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


class CheckIncludesTest(unittest.TestCase):
    def test_the_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            write_tree(Path(tmp), CLEAN)
            status, out = run(Path(tmp))
            self.assertEqual(status, 0, out)

    def test_a_planted_include_fails_naming_file_and_line(self):
        for rel, line, why in PLANTS:
            with self.subTest(file=rel, include=line), tempfile.TemporaryDirectory() as tmp:
                files = dict(CLEAN)
                files[rel] += line + "\n"
                write_tree(Path(tmp), files)
                status, out = run(Path(tmp))
                self.assertEqual(status, 1, out)
                number = files[rel].count("\n")
                self.assertIn(f"src/{rel}:{number}: #include {line.split('include', 1)[1].strip()}: ", out)
                self.assertIn(why, out)
                self.assertEqual(len(out.strip().splitlines()), 2, out)  # the fault and the count

    def test_a_file_outside_every_layer_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            write_tree(Path(tmp), dict(CLEAN, **{"nowhere/stray.cpp": "\n"}))
            status, out = run(Path(tmp))
            self.assertEqual(status, 1, out)
            self.assertIn("src/nowhere/stray.cpp:1: belongs to no layer", out)

    def test_an_engine_folder_outside_the_order_fails(self):
        with tempfile.TemporaryDirectory() as tmp:
            write_tree(Path(tmp), dict(CLEAN, **{"engine/tools/probe.cpp": '#include "engine/core/world.h"\n'}))
            status, out = run(Path(tmp))
            self.assertEqual(status, 1, out)
            self.assertIn("src/engine/tools/probe.cpp:1: lies in no level of the engine's order", out)


if __name__ == "__main__":
    unittest.main()
