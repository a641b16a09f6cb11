#!/usr/bin/env python3
"""Runs tools/check-layers.py on small planted trees under the repository's layer map.

Each case is a tree of a few sources with one include; the check must pass or fail as the case
says, and a failure must name the file that broke the map.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))

# (what the case shows, the file that includes, the header it includes, passes)
CASES = [
    ("a layer uses one below it", "app/login/Flow.cpp", "app/base/Face.h", True),
    ("the shell uses every area", "shell/Top.cpp", "diagnostics/Log.h", True),
    ("the shell uses the hall", "shell/Top.cpp", "hall/shop/Shop.h", True),
    ("ui uses presentation", "ui/Widget.cpp", "presentation/Camera.h", True),
    ("an upward include", "app/base/Face.h", "shell/Top.h", False),
    ("the service floor includes diagnostics", "app/assets/Loader.cpp", "diagnostics/Log.h", False),
    ("the hall includes diagnostics", "hall/shop/Shop.cpp", "diagnostics/Log.h", False),
    ("presentation includes ui", "presentation/Camera.cpp", "ui/Widget.h", False),
    ("battle includes the hall", "battle/hud/Hud.cpp", "hall/shell/Home.h", False),
    # The data model's floors: the faces at the bottom, goods below the kinds that are goods.
    ("a kind uses the goods", "data/profession/Skill.cpp", "data/goods/Goods.h", True),
    ("goods include a kind above them", "data/goods/Goods.h", "data/profession/Skill.h", False),
    ("the account uses the seasons", "data/account/Avatar.h", "data/season/Level.h", True),
    ("the seasons include the account", "data/season/Ranking.cpp", "data/account/Player.h", False),
    ("missions include the account", "data/mission/Mission.cpp", "data/account/Player.h", False),
    ("guns include the professions", "data/gun/Gun.cpp", "data/profession/Profession.h", False),
    ("the faces include a kind", "data/base/Faces.h", "data/goods/Goods.h", False),
    ("the ui uses every floor of the data model", "ui/Widget.cpp", "data/social/Chat.h", True),
]


def run_case(source, header):
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, "tools"))
        shutil.copy(os.path.join(HERE, "check-layers.py"), os.path.join(tree, "tools"))
        shutil.copy(os.path.join(ROOT, "ARCHITECTURE.md"), tree)
        for path, text in ((header, "#pragma once\n"), (source, f'#include "{header}"\n')):
            full = os.path.join(tree, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "a", encoding="utf-8") as out:
                out.write(text)
        result = subprocess.run([sys.executable, os.path.join(tree, "tools", "check-layers.py")],
                                capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


def main():
    failures = 0
    for what, source, header, passes in CASES:
        code, output = run_case(source, header)
        ok = code == 0 if passes else code != 0 and f"{source}:1: includes \"{header}\"" in output
        if not ok:
            failures += 1
            print(f"FAIL {what}: {source} -> {header} exited {code}\n{output}")
    passed = len(CASES) - failures
    print(f"check-layers: {passed} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
