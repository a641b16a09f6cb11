#!/usr/bin/env python3
"""The run coverage report on a planted profile: a small program in the client's folders, built
with clang's source-based coverage, run once and exported as tools/run-coverage.sh does; the
report groups its functions by folder, names the unreached ones as Class::Method (a template
once, a lambda of a function that ran on its own line), marks what the by-design table names,
tells the ids no run received or sent from planted server lines, and keeps the runs' exit codes."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPORT = os.path.join(HERE, "..", "..", "tools", "run-coverage-report.py")

SOURCES = {
    "battle/hud/Sight.h": """#pragma once
namespace kestrow::battle {
class Sight {
public:
    int Aim(int x);
    int Zoom(int x);  // no run zooms
};
template <class T> T Twice(T value) { return value + value; }
}  // namespace kestrow::battle
""",
    "battle/hud/Sight.cpp": """#include "battle/hud/Sight.h"
namespace kestrow::battle {
// A receiver of ids::SCP_Hit and a sender of ids::CSP_Fire and ids::CSP_Reload.
int Sight::Aim(int x) {
    auto late = [](int y) { return y * 3; };
    return x > 100 ? late(x) : x + 1;
}
int Sight::Zoom(int x) { return Twice(x) + Twice(1.0) > 0 ? 1 : 0; }
}  // namespace kestrow::battle
""",
    "hall/shop/Shop.cpp": """namespace kestrow::hall {
namespace {
int Refund(int cents) { return -cents; }
}  // namespace
// Replies ShopBuyReply (ids::ShopBuyReply) to ids::ShopBuyRequest.
struct Shop {
    static int Open(int cents) { return cents > 0 ? cents : Refund(cents); }
};
int OpenShop(int cents) { return Shop::Open(cents); }
}  // namespace kestrow::hall
""",
    "diagnostics/EditorTools.cpp": """namespace kestrow::diagnostics {
int WriteScreenshot() { return 7; }
}  // namespace kestrow::diagnostics
""",
    "shell/main.cpp": """#include "battle/hud/Sight.h"
namespace kestrow::hall { int OpenShop(int cents); }
int main() {
    kestrow::battle::Sight sight;
    return sight.Aim(1) + kestrow::battle::Twice(2) + kestrow::hall::OpenShop(5) == 0;
}
""",
}

IDS = """enum MsgTypeEnumProto {
  SCP_Status = 0;
  CSP_Fire = 3;
  CSP_Reload = 70;
  SCP_Hit = 8;
  ShopBuyRequest = 500;
  ShopBuyReply = 501;
}
"""

LOGS = {
    "battle.log": "loopback battle server: 5 packets in\nloopback battle server: ids in 3x12; out 40x2\n",
    "hall.log": "loopback hall server: ids in 500x1; out 501x1 9x4\n",
}

BY_DESIGN = """# planted
diagnostics/EditorTools.cpp\tonly editor tooling writes screenshots
Shop::Open\tplanted: a name whose function a run reached, as an overload's may be
"""

RUNS = "quick\t0\t12\nbattle-1\t1\t80\n"


class RunCoverageReportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="run-coverage-")
        for path, text in SOURCES.items():
            full = os.path.join(cls.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        work = os.path.join(cls.root, "build")
        os.makedirs(work)
        files = {"ids.proto": IDS, "by-design.txt": BY_DESIGN, "runs.tsv": RUNS, **LOGS}
        for name, text in files.items():
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
        program = os.path.join(work, "planted")
        flags = ["-fprofile-instr-generate", "-fcoverage-mapping", "-O1", "-I", cls.root]
        subprocess.run(["clang++", "-std=c++20", *flags, "-o", program] +
                       [os.path.join(cls.root, p) for p in SOURCES if p.endswith(".cpp")], check=True)
        profile = os.path.join(work, "planted-%p.profraw")
        subprocess.run([program], check=True, env={**os.environ, "LLVM_PROFILE_FILE": profile})
        raws = [os.path.join(work, f) for f in os.listdir(work) if f.endswith(".profraw")]
        merged = os.path.join(work, "planted.profdata")
        subprocess.run(["llvm-profdata", "merge", "-sparse", *raws, "-o", merged], check=True)
        export = os.path.join(work, "planted.json")
        with open(export, "w") as f:
            subprocess.run(["llvm-cov", "export", program, "-instr-profile=" + merged, "-skip-expansions"],
                           check=True, stdout=f)
        cls.out = os.path.join(work, "report")
        subprocess.run([REPORT, "--export", export, "--root", cls.root, "--ids", os.path.join(work, "ids.proto"),
                        "--by-design", os.path.join(work, "by-design.txt"), "--runs",
                        os.path.join(work, "runs.tsv"), "--out", cls.out,
                        os.path.join(work, "battle.log"), os.path.join(work, "hall.log")], check=True)
        with open(os.path.join(cls.out, "run-coverage.json")) as f:
            cls.report = json.load(f)
        with open(os.path.join(cls.out, "run-coverage.md")) as f:
            cls.markdown = f.read()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)

    def test_functions_are_grouped_by_folder_and_a_template_counts_once(self):
        folders = self.report["folders"]
        # Aim, its lambda, Zoom and Twice (two instantiations, one source); Open, Refund, OpenShop;
        # main; WriteScreenshot.
        cases = [
            ("battle/hud", 4, 2),
            ("hall/shop", 3, 2),
            ("shell", 1, 1),
            ("diagnostics", 1, 0),
        ]
        for folder, functions, executed in cases:
            with self.subTest(folder=folder):
                self.assertEqual(folders[folder]["functions"], functions)
                self.assertEqual(folders[folder]["executed"], executed)
                if executed < functions:
                    self.assertGreater(folders[folder]["lines"], folders[folder]["lines_executed"])
        self.assertEqual(folders["engine"]["functions"], 0, "a folder with no file is there, empty")

    def test_unreached_functions_are_named_as_a_reader_finds_them(self):
        files = self.report["files"]
        self.assertEqual(sorted(files["battle/hud/Sight.cpp"]["unreached"]), ["Sight::Aim (lambda)", "Sight::Zoom"])
        self.assertEqual(files["hall/shop/Shop.cpp"]["unreached"], ["Refund"])
        self.assertEqual(files["battle/hud/Sight.h"]["unreached"], [])
        self.assertNotIn("shell/main.cpp", [f for f, v in files.items() if v["unreached"]])
        self.assertIn("`Sight::Zoom`", self.markdown)

    def test_the_by_design_table_marks_without_hiding(self):
        editor = self.report["files"]["diagnostics/EditorTools.cpp"]
        self.assertEqual(editor["unreached"], [])
        self.assertEqual(editor["by_design"], [{"function": "WriteScreenshot",
                                                "reason": "only editor tooling writes screenshots"}])
        self.assertEqual(self.report["without_by_design"]["diagnostics"]["functions"], 0)
        self.assertIn("`WriteScreenshot` (by design: only editor tooling writes screenshots)", self.markdown)
        # A function the table names that ran stays in the figures without the table.
        self.assertNotIn("by_design", self.report["files"]["hall/shop/Shop.cpp"])
        self.assertNotIn("hall/shop", self.report["without_by_design"])

    def test_ids_never_received_or_sent_come_from_the_servers_lines(self):
        # The client names 3, 70 and 500 as its sends and 8 and 501 as its receives; the servers
        # took 3 and 500 and sent 501 (and 40 and 9, which the client has no receiver for).
        self.assertEqual(self.report["ids"], {"never_received": [8], "never_sent": [70]})
        self.assertIn("- 70 `CSP_Reload`", self.markdown)

    def test_the_runs_keep_their_exit_codes_and_a_failed_one_is_named(self):
        self.assertEqual(self.report["runs"], {"quick": 0, "battle-1": 1})
        self.assertIn("Failed runs: battle-1 (exit 1).", self.markdown)


if __name__ == "__main__":
    unittest.main()
