#!/usr/bin/env python3
"""The run coverage report on a planted profile: a small program in the client's folders, built
with clang's source-based coverage, run once and exported as tools/run-coverage.sh does; the
report groups its functions by folder, names the unreached ones as Class::Method (a template
once, a lambda of a function that ran on its own line), marks what the by-design table names,
tells the ids no run received or sent from planted server lines, and keeps the runs' exit codes.
The events section sums the client's events lines over planted logs (no coverage needed there)."""
import importlib.util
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
// A receiver of ids::SCP_Hit and a sender of ids::CSP_Fire, ids::CSP_Reload and ids::CSP_Cheat.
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
  CSP_Cheat = 90;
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
diagnostics/EditorTools.cpp\tthe editor's: "only editor tooling writes screenshots"
Shop::Open\tplanted: "a name whose function a run reached", as an overload's may be
id CSP_Cheat\t"Only a developer's build sends it."
"""

# A tour that is to end with exit 1 passes with it, and fails with 0.
RUNS = ("quick\t0\t12\nbattle-1\t1\t80\ntour-kicked\t1\t30\t2 of 2 presses\t1\n"
        "tour-refused\t0\t30\t1 of 1 presses\t1\n")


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
                                                "reason": 'the editor\'s: "only editor tooling writes screenshots"'}])
        self.assertEqual(self.report["without_by_design"]["diagnostics"]["functions"], 0)
        self.assertIn('`WriteScreenshot` (by design: the editor\'s: "only editor tooling writes screenshots")', self.markdown)
        # A function the table names that ran stays in the figures without the table.
        self.assertNotIn("by_design", self.report["files"]["hall/shop/Shop.cpp"])
        self.assertNotIn("hall/shop", self.report["without_by_design"])

    def test_ids_never_received_or_sent_come_from_the_servers_lines(self):
        # The client names 3, 70 and 500 as its sends and 8 and 501 as its receives; the servers
        # took 3 and 500 and sent 501 (and 40 and 9, which the client has no receiver for).
        # 90 too, which the table leaves out and names with its reason.
        self.assertEqual(self.report["ids"], {"never_received": [8], "never_sent": [70], "by_design": [
            {"id": 90, "name": "CSP_Cheat", "reason": "Only a developer's build sends it."}]})
        self.assertIn("- 70 `CSP_Reload`", self.markdown)
        self.assertIn("- 90 `CSP_Cheat` (by design: Only a developer's build sends it.)", self.markdown)

    def test_the_runs_keep_their_exit_codes_and_a_failed_one_is_named(self):
        self.assertEqual(self.report["runs"], {"quick": 0, "battle-1": 1, "tour-kicked": 1, "tour-refused": 0})
        self.assertEqual(self.report["expected_exits"], {"tour-kicked": 1, "tour-refused": 1})
        self.assertIn("Failed runs: battle-1 (exit 1), tour-refused (exit 0, 1 expected).", self.markdown)
        self.assertIn("| tour-kicked | 1 (as expected) | 30 | 2 of 2 presses |", self.markdown)


def load_report_module():
    spec = importlib.util.spec_from_file_location("run_coverage_report", REPORT)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class EventsLineTest(unittest.TestCase):
    def test_an_events_line_is_read_by_its_quotes(self):
        parse = load_report_module().parse_events
        cases = [
            ('kestrow: events "Event.System.Start" 1/1/2/2, "playerExit" 3/0/0/0, "becomeInvisible " 0/0/1/0',
             {"Event.System.Start": [1, 1, 2, 2], "playerExit": [3, 0, 0, 0], "becomeInvisible ": [0, 0, 1, 0]}),
            # A comma and a space inside a name do not split it.
            ('kestrow: events "Shop, Open Tab" 12/0/0/0', {"Shop, Open Tab": [12, 0, 0, 0]}),
            ("kestrow: events", {}),
            # A client cut off mid-line: the readable start must not count.
            ('kestrow: events "Late.Event" 1/0/0/0, "Event.Hu', False),
            ('kestrow: events "a" 1/2/3', False),
            ("kestrow: eventsystem up", None),
            ("kestrow: run: pressed TopPanelView/Pause", None),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(parse(line), expected)


EVENT_LOGS = {
    "battle-1": "kestrow: run: pressed TopPanelView/Pause\n"
                "loopback battle server: ids in 3x12; out 40x2\n"
                'kestrow: events "Event.System.Start" 1/1/2/2, "playerExit" 3/0/0/0, "becomeInvisible " 0/0/1/0, '
                '"Event.Hud.Ammo" 2/0/1/0, "Event.BattleTutorial.SetArrow" 0/0/3/0\n',
    "hall": 'kestrow: events "Event.System.Start" 1/1/2/2, "Event.Hud.Ammo" 4/4/1/4, '
            '"Event.Shop.Open Tab" 2/0/0/0, "becomeInvisible" 2/0/0/0, "playerExit" 1/0/0/0, '
            '"Event.System.Pause" 1/0/0/0\n',
    "tour-stuck": "kestrow: run: pressed HallView/Shop\nrun-coverage: tour-stuck stopped after 900 s\n",
    "cut": 'kestrow: events "Late.Event" 1/0/0/0, "Event.Hu',
}

EVENT_BY_DESIGN = """# planted
Sight::Zoom\t"no run zooms"
event "Event.BattleTutorial.SetArrow"\t"Listened for only: nothing builds its "ArrowParameter"."
event "Event.System.Pause"\t"Sent for scripts, which no run loads."
"""


def run_report(work, by_design, logs):
    """The report over an empty coverage export: exit code, stderr, and its JSON and markdown."""
    paths = {"export.json": json.dumps({"data": [{"functions": [], "files": []}]}), "ids.proto": "enum X {\n}\n",
             "by-design.txt": by_design, "runs.tsv": "".join("%s\t0\t10\n" % run for run in logs)}
    paths.update({"logs/%s.log" % run: text for run, text in logs.items()})
    for name, text in paths.items():
        os.makedirs(os.path.dirname(os.path.join(work, name)), exist_ok=True)
        with open(os.path.join(work, name), "w") as f:
            f.write(text)
    out = os.path.join(work, "report")
    result = subprocess.run([REPORT, "--export", os.path.join(work, "export.json"), "--root", work,
                             "--ids", os.path.join(work, "ids.proto"), "--by-design",
                             os.path.join(work, "by-design.txt"), "--runs", os.path.join(work, "runs.tsv"),
                             "--out", out] + [os.path.join(work, "logs", run + ".log") for run in logs],
                            capture_output=True, text=True)
    if result.returncode != 0:
        return result.returncode, result.stderr, None, None
    with open(os.path.join(out, "run-coverage.json")) as f:
        report = json.load(f)
    with open(os.path.join(out, "run-coverage.md")) as f:
        return 0, result.stderr, report, f.read()


class EventsSectionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="run-coverage-events-")
        code, stderr, cls.report, cls.markdown = run_report(cls.work, EVENT_BY_DESIGN, EVENT_LOGS)
        assert code == 0, stderr
        cls.stderr = stderr

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def test_events_are_summed_over_the_runs_less_the_by_design_ones(self):
        events = self.report["events"]
        # name, listed as sent but never heard, listed as registered but never reached
        cases = [
            ("Event.System.Start", False, False),
            # Neither heard nor reached in battle-1, both in hall: over all runs, both.
            ("Event.Hud.Ammo", False, False),
            ("playerExit", True, False),
            ("Event.Shop.Open Tab", True, False),
            # A trailing space makes another name: the handler waits for one the sender never sends.
            ("becomeInvisible", True, False),
            ("becomeInvisible ", False, True),
            ("Event.BattleTutorial.SetArrow", False, False),
            ("Event.System.Pause", False, False),
            ("Late.Event", False, False),
        ]
        for name, never_heard, never_reached in cases:
            with self.subTest(name=name):
                self.assertEqual(name in events["never_heard"], never_heard)
                self.assertEqual(name in events["never_reached"], never_reached)
        self.assertEqual(events["by_design"], [
            {"event": "Event.BattleTutorial.SetArrow",
             "reason": 'Listened for only: nothing builds its "ArrowParameter".'},
            {"event": "Event.System.Pause", "reason": "Sent for scripts, which no run loads."}])
        self.assertIn('- `"becomeInvisible "` (registered ×1)', self.markdown)
        self.assertIn('- `"playerExit"` (sent ×4)', self.markdown)

    def test_a_run_without_a_readable_events_line_is_named(self):
        self.assertEqual(self.report["events"]["no_events_line"], ["tour-stuck", "cut"])
        self.assertIn("Runs whose log has no readable events line: tour-stuck, cut.", self.markdown)
        self.assertIn("unreadable events line", self.stderr)
        section = self.markdown[self.markdown.index("## Events"):]
        self.assertLess(section.index("tour-stuck"), section.index("Sent in some run"))

    def test_a_by_design_entry_needs_its_name_and_reason_quoted(self):
        # The reason unquoted, the name unquoted, no reason; an id's reason unquoted, no reason; a
        # function's or a file's reason in our own words only, or with an empty quote.
        lines = [('event "playerExit"\tsent on leaving', "an event entry"),
                 ('event playerExit\t"sent on leaving"', "an event entry"), ('event "playerExit"', "an event entry"),
                 ("id CheatRequest\tdevelopers only", "an id entry"), ("id CheatRequest", "an id entry"),
                 ("Sight::Zoom\tno run zooms", "an entry's reason quotes"),
                 ('battle/hud/Sight.cpp\tno run zooms ""', "an entry's reason quotes")]
        for line, error in lines:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as work:
                code, stderr, _, _ = run_report(work, line + "\n", {"hall": EVENT_LOGS["hall"]})
                self.assertNotEqual(code, 0)
                self.assertIn("by-design.txt:1: " + error, stderr)


if __name__ == "__main__":
    unittest.main()
