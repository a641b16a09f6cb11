#!/usr/bin/env python3
"""Groups the run coverage of the client (tools/run-coverage.sh) into its report.

Reads the client's coverage as `llvm-cov export` writes it, the loopback servers' id lines from
the runs' logs ("loopback ... server: ids in 5x120 ...; out 10x120"), the client's events line
from the same logs ('kestrow: events "NAME" S/H/L/R, ...': sends, sends some handler heard,
handler registrations, handler calls), the runs' exit codes (each against the one it is to end
with, 0 but for a tour that expects another) and the table of what no build reaches
by design, and writes run-coverage.md and run-coverage.json: functions and lines executed per
folder, the functions no run executed per file, the message ids the client has a receiver for but
never received, or can send but never sent, and the events some run sent that no run's handler
heard, and those with handlers registered that no run's event reached (summed over all runs, less
the table's events), naming each run whose log has no readable events line.

A function is its source: the instantiations of a template and the copies of an inline function
count once, executed when any of them ran. Only the client's own sources count (the folders
below), never generated or system code.
"""

import argparse
import collections
import json
import re
import subprocess
import sys
from pathlib import Path

# The report's folders, as the layer map names them; a file counts in the longest that holds it.
FOLDERS = [
    "framework", "engine", "net", "protocol", "config", "scripting", "app", "data", "presentation",
    "ui", "hall/shell", "hall/social", "hall/arsenal", "hall/missions", "hall/shop",
    "battle/actions", "battle/combat", "battle/hud", "battle/player", "battle/session", "tutorial",
    "diagnostics", "shell",
]
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".inl")

# Which way a message id travels, by its name: the client's requests and its battle packets go
# out; replies, pushes and everything else come in. The two names that say neither are requests.
CLIENT_SENDS = re.compile(r"^CSP_|(Request|Req|Reqeust|Requeset)$|^(PlayerJoinBattle|PlayerExitBattle)$")

ID_LINE = re.compile(r"^loopback (?:battle|hall) server: ids in (.*); out (.*)$")
ID_REFERENCE = re.compile(r"\bids::(\w+)")

# The client's last line: an event's name in quotes (it may hold spaces and commas, never a
# quote), then its sends, the sends some handler heard, its registrations and its handler calls.
EVENTS_LINE = re.compile(r"^kestrow: events(?: (.*))?$")
EVENT_ITEM = r'"([^"]*)" (\d+)/(\d+)/(\d+)/(\d+)'
EVENT_LIST = re.compile(r"(?:%s(?:, %s)*)?" % (EVENT_ITEM, EVENT_ITEM))
# A by-design event: the name quoted as the events line quotes it, so that a trailing space shows.
BY_DESIGN_EVENT = re.compile(r'^event "([^"]*)"\s+"(.+)"$')
BY_DESIGN_ID = re.compile(r'^id (\w+)\s+"(.+)"$')
# A file's or a function's reason quotes the design's own words.
BY_DESIGN_QUOTE = re.compile(r'"[^"]+"')


def folder_of(path):
    best = None
    for folder in FOLDERS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def relative(filename, root):
    try:
        path = Path(filename).resolve().relative_to(root)
    except ValueError:
        return None
    text = path.as_posix()
    if text.startswith("build/") or not text.endswith(SOURCE_SUFFIXES):
        return None
    return text if folder_of(text) else None


def unprefixed(name):
    """A function of internal linkage is named after its file first: "unity_0_cxx.cxx:_ZN..."."""
    prefix, colon, rest = name.partition(":")
    return rest if colon and rest.startswith("_Z") else name


def demangle(names):
    """The demangled forms of mangled names, in order (llvm-cxxfilt, one per line)."""
    if not names:
        return []
    result = subprocess.run(["llvm-cxxfilt"], input="\n".join(names) + "\n", capture_output=True,
                            text=True, check=True)
    lines = result.stdout.split("\n")
    return lines[: len(names)]


OPERATOR = re.compile(r"operator(\(\)|\[\]|<=>|<<=|>>=|<<|>>|->\*|->|<=|>=|==|!=|&&|\|\||\+\+|--|"
                      r"[-+*/%^&|~!=<>,]=?| new\[\]| delete\[\]| new| delete|\"\" \w+| [\w:<>*& ]+?(?=\())")


def split_top(text, separator):
    """Splits at `separator` outside (), <>, [] and {}."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(text):
        c = text[i]
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        elif depth == 0 and text.startswith(separator, i):
            parts.append(text[start:i])
            i += len(separator)
            start = i
            continue
        i += 1
    parts.append(text[start:])
    return parts


def strip_brackets(text, open_char, close_char):
    out, depth = [], 0
    for c in text:
        if c == open_char:
            depth += 1
        elif c == close_char:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def readable(demangled):
    """`Class::Method` as a reader finds it: no namespaces, template arguments, parameters or
    return type; a lambda is named after the function it is written in."""
    name = re.sub(r"\[abi:[^\]]*\]", "", demangled)
    # A lambda inside a const member: "Class::Method() const::'lambda'()::operator()() const".
    name = re.sub(r"\)((\s*(const|volatile|&&|&|noexcept))+)::", ")::", name)
    # Operators hold brackets of their own: set them aside while the brackets go.
    operators = []

    def keep(match):
        operators.append(match.group(0))
        return "@OP%d@" % (len(operators) - 1)

    name = OPERATOR.sub(keep, name)
    name = name.replace("(anonymous namespace)", "@ANON@")
    lambda_marks = ("'lambda", "{lambda", "$_")
    is_lambda = any(mark in name for mark in lambda_marks)
    name = strip_brackets(name, "<", ">")
    # The return type of a template instantiation comes first, before a space at the top level.
    words = split_top(name, " ")
    qualifiers = {"const", "volatile", "&", "&&", "noexcept", ""}
    while len(words) > 1 and words[-1] in qualifiers:
        words.pop()
    name = words[-1] if words else name
    scopes = [strip_brackets(scope, "(", ")") for scope in split_top(name, "::")]
    kept = []
    after_lambda = False
    for scope in scopes:
        if scope.startswith(("'lambda", "{lambda", "$_")):
            after_lambda = True
            continue
        if scope in ("@ANON@", "") or scope.startswith("'unnamed") or (after_lambda and scope.startswith("@OP")):
            after_lambda = False
            continue
        after_lambda = False
        kept.append(scope)
    # Namespaces are lower-case in this code: the name starts at its first class or function.
    while len(kept) > 1 and re.fullmatch(r"[a-z_][a-z0-9_]*", kept[0]) and not kept[0].startswith("@"):
        kept.pop(0)
    name = "::".join(kept) or demangled
    name = re.sub(r"@OP(\d+)@", lambda m: operators[int(m.group(1))].strip(), name)
    return name + (" (lambda)" if is_lambda else "")


def read_by_design(path):
    """The table's entries: a path (a whole file) or a function, and why no build reaches it; and
    its events ({name: why}), which no run sends or hears by design; and its message ids ({name: why}),
    which no run sends or receives by design."""
    entries, events, ids = [], {}, {}
    if path and Path(path).exists():
        for number, raw in enumerate(Path(path).read_text().splitlines(), 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("event "):
                match = BY_DESIGN_EVENT.match(line)
                if not match:
                    sys.exit('%s:%d: an event entry is `event "NAME"`, a tab and its reason in double quotes'
                             % (path, number))
                events[match.group(1)] = match.group(2)
                continue
            if line.startswith("id "):
                match = BY_DESIGN_ID.match(line)
                if not match:
                    sys.exit('%s:%d: an id entry is `id NAME`, a tab and its reason in double quotes' % (path, number))
                ids[match.group(1)] = match.group(2)
                continue
            target, _, reason = line.partition("\t")
            if not reason.strip():
                target, _, reason = line.partition("  ")
            if not reason.strip():
                sys.exit("%s:%d: an entry is a file or a function, a tab and its reason" % (path, number))
            if not BY_DESIGN_QUOTE.search(reason):
                sys.exit("%s:%d: an entry's reason quotes, in double quotes, the design's words that nothing "
                         "reaches it" % (path, number))
            entries.append((target.strip(), reason.strip()))
    return entries, events, ids


def by_design_reason(entries, path, name):
    for target, reason in entries:
        if target == path or target == name or target == "%s:%s" % (path, name):
            return reason
    return None


def read_functions(export, root):
    """Source functions per file: {path: {(line, column): [executed, mangled names]}}."""
    functions = collections.defaultdict(dict)
    for data in export["data"]:
        for function in data["functions"]:
            regions = function.get("regions") or []
            filenames = function.get("filenames") or []
            if not regions or not filenames:
                continue
            first = regions[0]
            path = relative(filenames[first[5]], root)
            if path is None:
                continue
            key = (first[0], first[1])
            entry = functions[path].setdefault(key, [False, [], first[2] - first[0] + 1])
            entry[0] = entry[0] or function["count"] > 0
            entry[1].append(function["name"])
    return functions


def read_lines(export, root):
    lines = {}
    for data in export["data"]:
        for file in data["files"]:
            path = relative(file["filename"], root)
            if path is not None:
                summary = file["summary"]["lines"]
                if path in lines:
                    # Its lines split between two names: the figure keeps the larger share.
                    print("run-coverage-report: %s is seen under two names" % path, file=sys.stderr)
                    if lines[path][0] >= summary["count"]:
                        continue
                lines[path] = (summary["count"], summary["covered"])
    return lines


def parse_counts(text):
    counts = {}
    for item in text.split():
        if item == "-":
            continue
        id_text, _, count = item.partition("x")
        counts[int(id_text)] = counts.get(int(id_text), 0) + int(count)
    return counts


def read_id_lines(logs):
    """What the loopback servers saw over every run: ids the client sent, ids it was sent."""
    sent, received = set(), set()
    for log in logs:
        for line in Path(log).read_text(errors="replace").splitlines():
            match = ID_LINE.match(line.strip())
            if match:
                sent.update(parse_counts(match.group(1)))
                received.update(parse_counts(match.group(2)))
    return sent, received


def parse_events(line):
    """An events line's counts, {name: [sends, heard, registrations, calls]}; None for a line that
    is not one, False for one the report cannot read."""
    match = EVENTS_LINE.match(line)
    if not match:
        return None
    text = match.group(1) or ""
    if not EVENT_LIST.fullmatch(text):
        return False
    counts = {}
    for item in re.finditer(EVENT_ITEM, text):
        total = counts.setdefault(item.group(1), [0, 0, 0, 0])
        for i in range(4):
            total[i] += int(item.group(i + 2))
    return counts


def read_events(logs, run_names):
    """The events' counts summed over every run's log (RUN.log), and the runs with no readable
    events line, in the order of `run_names` (the runs' table), then any other log's."""
    totals = {}
    seen = set()
    for log in logs:
        run = Path(log).stem
        for line in Path(log).read_text(errors="replace").splitlines():
            counts = parse_events(line.strip())
            if counts is False:
                print("run-coverage-report: %s: unreadable events line: %s" % (log, line.strip()), file=sys.stderr)
            if counts is None or counts is False:
                continue
            seen.add(run)
            for name, values in counts.items():
                total = totals.setdefault(name, [0, 0, 0, 0])
                for i in range(4):
                    total[i] += values[i]
    runs = list(run_names) + [Path(log).stem for log in logs if Path(log).stem not in run_names]
    return totals, [run for run in runs if run not in seen]


def event_lists(totals, by_design):
    """Sent but heard by no handler, and registered but reached by no event, less the table's
    events; and the table's events these left out, with why."""
    never_heard = sorted(n for n, (s, h, _, _) in totals.items() if s and not h and n not in by_design)
    never_reached = sorted(n for n, (_, _, l, r) in totals.items() if l and not r and n not in by_design)
    left_out = [{"event": n, "reason": by_design[n]} for n in sorted(totals)
                if n in by_design and ((totals[n][0] and not totals[n][1]) or (totals[n][2] and not totals[n][3]))]
    return never_heard, never_reached, left_out


def read_ids(proto):
    ids = {}
    for match in re.finditer(r"^\s*(\w+)\s*=\s*(\d+)\s*;", Path(proto).read_text(), re.M):
        ids[match.group(1)] = int(match.group(2))
    return ids


def client_ids(root, ids):
    """The ids the client's code names, as (it receives, it sends)."""
    receives, sends = set(), set()
    for folder in FOLDERS:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or folder_of(path.relative_to(root).as_posix()) != folder:
                continue
            for name in ID_REFERENCE.findall(path.read_text(errors="replace")):
                if name in ids and ids[name] != 0:
                    (sends if CLIENT_SENDS.search(name) else receives).add(ids[name])
    return receives, sends


def percent(part, whole):
    return "%.1f%%" % (100.0 * part / whole) if whole else "-"


def build_report(args):
    root = Path(args.root).resolve()
    export = json.loads(Path(args.export).read_text())
    functions = read_functions(export, root)
    lines = read_lines(export, root)
    design, design_events, design_ids = read_by_design(args.by_design)

    names = {}
    mangled = sorted({name for per_file in functions.values() for entry in per_file.values() for name in entry[1]})
    for name, shown in zip(mangled, demangle([unprefixed(n) for n in mangled])):
        names[name] = readable(shown)

    folders = {folder: {"functions": 0, "executed": 0, "lines": 0, "lines_executed": 0,
                        "functions_by_design": 0, "lines_by_design": 0} for folder in FOLDERS}
    files = {}
    for path in sorted(set(functions) | set(lines)):
        folder = folders[folder_of(path)]
        per_file = functions.get(path, {})
        line_count, line_covered = lines.get(path, (0, 0))
        unreached, marked = [], []
        executed = 0
        design_functions = design_lines = 0
        for key in sorted(per_file):
            ran, mangled_names, span = per_file[key]
            shown = names[mangled_names[0]]
            reason = by_design_reason(design, path, shown)
            # A name the table gives an overload that some run reached counts only where it did not.
            if reason is not None and not ran:
                design_functions += 1
                design_lines += span
            if ran:
                executed += 1
            elif reason is not None:
                marked.append({"function": shown, "reason": reason})
            else:
                unreached.append(shown)
        folder["functions"] += len(per_file)
        folder["executed"] += executed
        folder["lines"] += line_count
        folder["lines_executed"] += line_covered
        folder["functions_by_design"] += design_functions
        folder["lines_by_design"] += min(design_lines, line_count)
        files[path] = {"functions": len(per_file), "executed": executed, "unreached": unreached}
        if marked:
            files[path]["by_design"] = marked

    logs = args.logs or []
    server_sent, server_received = read_id_lines(logs)
    id_names = read_ids(args.ids)
    receives, sends = client_ids(root, id_names)
    left_out = {id_names[name] for name in design_ids if name in id_names}
    never_received = sorted(receives - server_received - left_out)
    never_sent = sorted(sends - server_sent - left_out)
    ids_by_design = [{"id": id_names[name], "name": name, "reason": why}
                     for name, why in sorted(design_ids.items(), key=lambda item: id_names.get(item[0], 0))
                     if name in id_names and id_names[name] in (receives | sends) - server_received - server_sent]

    runs, expected_exits = {}, {}
    for line in Path(args.runs).read_text().splitlines() if args.runs else []:
        parts = line.split("\t")
        if len(parts) >= 2:
            runs[parts[0]] = int(parts[1])
        # A tour that is to end with another exit code than 0 (a kick-out, a refused join).
        if len(parts) >= 5 and parts[4]:
            expected_exits[parts[0]] = int(parts[4])

    event_totals, no_events_line = read_events(logs, runs)
    never_heard, never_reached, events_by_design = event_lists(event_totals, design_events)

    report = {
        "folders": {name: {key: value[key] for key in ("functions", "executed", "lines", "lines_executed")}
                    for name, value in folders.items()},
        "files": files,
        "ids": {"never_received": never_received, "never_sent": never_sent, "by_design": ids_by_design},
        "events": {"never_heard": never_heard, "never_reached": never_reached, "by_design": events_by_design,
                   "no_events_line": no_events_line},
        "runs": runs,
    }
    if expected_exits:
        report["expected_exits"] = expected_exits
    by_design = {name: {"functions": value["functions"] - value["functions_by_design"],
                        "lines": value["lines"] - value["lines_by_design"]}
                 for name, value in folders.items() if value["functions_by_design"]}
    if by_design:
        report["without_by_design"] = by_design
    return report, folders, id_names, event_totals


def write_markdown(report, folders, id_names, event_totals, path, run_times):
    names_by_id = {value: name for name, value in id_names.items()}
    out = ["# Run coverage", "",
           "What the client's runs (tools/run-coverage.sh) executed of its own code; tests never count.", ""]
    out += ["## Runs", "", "| run | exit code | seconds | |", "|---|---|---|---|"]
    expected = report.get("expected_exits", {})

    def shown(name, code):
        if code != expected.get(name, 0):
            return "**%d**" % code
        return "%d (as expected)" % code if code else "0"

    for name, code in report["runs"].items():
        seconds, note = run_times.get(name, ("", ""))
        out.append("| %s | %s | %s | %s |" % (name, shown(name, code), seconds, note))
    failed = ["%s (exit %d%s)" % (name, code, ", %d expected" % expected[name] if name in expected else "")
              for name, code in report["runs"].items() if code != expected.get(name, 0)]
    out += ["", "Failed runs: %s." % (", ".join(failed) if failed else "none"), ""]

    total = collections.Counter()
    out += ["## Per folder", "",
            "| folder | functions | lines | functions without by-design | lines without by-design |",
            "|---|---|---|---|---|"]
    for name, value in folders.items():
        if not value["functions"] and not value["lines"]:
            continue
        for key, number in value.items():
            total[key] += number
        out.append(row(name, value))
    out.append(row("**all**", total))

    out += ["", "## Functions no run executed, per file", "",
            "Files listed by folder; `(by design: ...)` marks what no build reaches, from "
            "tools/run-coverage-by-design.txt.", ""]
    for file, value in report["files"].items():
        marked = value.get("by_design", [])
        if not value["unreached"] and not marked:
            continue
        header = "- `%s`: %d of %d executed" % (file, value["executed"], value["functions"])
        if value["executed"] == 0:
            header += " (none)"
        out.append(header)
        # A lambda of a function that never ran says nothing more than the function.
        unreached = collections.Counter(value["unreached"])
        for name, count in unreached.items():
            if name.endswith(" (lambda)") and name[: -len(" (lambda)")] in unreached:
                continue
            out.append("  - `%s`%s" % (name, " ×%d" % count if count > 1 else ""))
        for item in marked:
            out.append("  - `%s` (by design: %s)" % (item["function"], item["reason"]))

    def id_list(ids):
        return "\n".join("- %d `%s`" % (i, names_by_id.get(i, "?")) for i in ids) or "- none"

    out += ["", "## Message ids", "",
            "Received by the client in no run (it has a receiver):", "", id_list(report["ids"]["never_received"]),
            "", "Sent by the client in no run (it can send them):", "", id_list(report["ids"]["never_sent"]), ""]
    if report["ids"]["by_design"]:
        out += ["Left out by design (tools/run-coverage-by-design.txt):", ""]
        out += ["- %d `%s` (by design: %s)" % (item["id"], item["name"], item["reason"])
                for item in report["ids"]["by_design"]]
        out.append("")

    # The name in quotes, as the events line gives it: a trailing space is the fault it may show.
    def event_list(names, index, what):
        return "\n".join('- `"%s"` (%s ×%d)' % (n, what, event_totals[n][index]) for n in names) or "- none"

    events = report["events"]
    missing = events["no_events_line"]
    out += ["## Events", "",
            "Summed over the runs' events lines; the table's events are left out.", "",
            "Runs whose log has no readable events line: %s." % (", ".join(missing) if missing else "none"), "",
            "Sent in some run, heard by no handler in any run:", "",
            event_list(events["never_heard"], 0, "sent"), "",
            "With handlers registered in some run, reached by no run's event:", "",
            event_list(events["never_reached"], 2, "registered"), ""]
    if events["by_design"]:
        out += ["Left out by design (tools/run-coverage-by-design.txt):", ""]
        out += ['- `"%s"` (by design: %s)' % (item["event"], item["reason"]) for item in events["by_design"]]
        out.append("")
    Path(path).write_text("\n".join(out))


def row(name, value):
    functions = "%s (%d of %d)" % (percent(value["executed"], value["functions"]), value["executed"],
                                   value["functions"])
    lines = "%s (%d of %d)" % (percent(value["lines_executed"], value["lines"]), value["lines_executed"],
                               value["lines"])
    without_f = value["functions"] - value["functions_by_design"]
    without_l = value["lines"] - value["lines_by_design"]
    if not value["functions_by_design"]:
        return "| %s | %s | %s | = | = |" % (name, functions, lines)
    return "| %s | %s | %s | %s | %s |" % (name, functions, lines, percent(value["executed"], without_f),
                                          percent(value["lines_executed"], without_l))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--export", required=True, help="llvm-cov export JSON of the client")
    parser.add_argument("--root", default=".", help="the repository's root")
    parser.add_argument("--ids", default="protocol/ids/MsgTypeEnumProto.proto")
    parser.add_argument("--by-design", default="tools/run-coverage-by-design.txt")
    parser.add_argument("--runs", help="one line a run: name, exit code and seconds, then its note and "
                        "the exit code it is to end with where that is not 0, tab-separated")
    parser.add_argument("--out", required=True, help="the folder of run-coverage.md and .json")
    parser.add_argument("logs", nargs="*", help="the runs' logs (RUN.log), with the servers' id lines and the "
                        "client's events line")
    args = parser.parse_args()
    report, folders, id_names, event_totals = build_report(args)
    run_times = {}
    for line in Path(args.runs).read_text().splitlines() if args.runs else []:
        parts = line.split("\t")
        if len(parts) >= 3:
            run_times[parts[0]] = (parts[2], parts[3] if len(parts) > 3 else "")
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    (out / "run-coverage.json").write_text(json.dumps(report, indent=1) + "\n")
    write_markdown(report, folders, id_names, event_totals, out / "run-coverage.md", run_times)


if __name__ == "__main__":
    main()
