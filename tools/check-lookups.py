#!/usr/bin/env python3
"""Finds look-ups of the registry and of singletons through a process-wide accessor.

Code below the shell works with the context its registry gave it (framework/registry/Context.h)
or with the collaborators it was handed when it was made; only the shell (the composition root)
and the script bridge (scripts and hot patches need one global entry point) may reach the
current registry. Every look-up found is printed with its file and line; the check fails on any
not covered by tools/lookups-allowed.txt, on an allow-list entry outside the shell and the
script bridge, and on an entry that no look-up uses any more.

Allow-list lines: `<path> <accessor>[,<accessor>...] <reason>`; an accessor is written as found
(`GameFacade::instance`, `EventManager::instance`, `RegistryBase::Current`, `X::sharedInstance`)
or `*` for every accessor in that file. `#` starts a comment.

    tools/check-lookups.py [--root DIR] [--quiet]
"""
import argparse
import os
import re
import sys

# Folders scanned, from the repository's root. The engine has its own current engine (its
# facades), and tests, benchmarks and tools sit on top like the shell.
SCANNED = ("framework", "protocol", "config", "scripting", "net", "app", "data", "presentation", "ui",
           "battle", "hall", "tutorial", "diagnostics", "shell")
# The accessors' own definitions: the slot of the current registry and what serves it.
MECHANISM = {
    "framework/base/RegistryBase.h",
    "framework/base/Manager.h",
    "framework/util/Singleton.h",
    "framework/util/SingletonBehaviour.h",
    # A task owner never registered can have had tasks started only in the current registry.
    "framework/registry/ProxyBase.cpp",
    "framework/registry/ControllerBase.cpp",
    # An observer not yet bound to its registry's bus follows the current one.
    "framework/events/CommonEventObserver.h",
    # What reads the current registry on purpose, one named function each (ARCHITECTURE.md,
    # Ownership): the tables' static reads, the log's static entry points, the local-data store,
    # the report-once set of bad format texts, the texts and screen metrics every floor reads
    # through statics, the UI library's state for callers without a context, and the data
    # model's faces (its plain records have no context).
    "config/table/ServedTables.h",
    "framework/log/LogComponent.cpp",
    "framework/storage/LocalDataUtil.h",
    "framework/text/Format.cpp",
    "app/text/LT.cpp",
    "app/ui/UIConfig.cpp",
    "app/ui/UIHelperState.cpp",
    "app/base/FaceSlot.h",
    "data/base/MissingService.cpp",
}
# Where an allowed look-up may live.
ALLOWED_PLACES = ("shell/", "app/scripting/", "scripting/")

LOOKUP = re.compile(r"\b((?:[A-Za-z_]\w*::)*[A-Za-z_]\w*(?:<[^;(){}]*>)?)::(instance|sharedInstance|Current)\(\)")
# `T* T::instance() {` and `static T* instance()` are definitions, not look-ups.
DEFINITION = re.compile(r"^[A-Za-z_].*\s[*&]?\s*(?:\w+::)+(instance|sharedInstance|Current)\(\)\s*(const\s*)?(noexcept\s*)?\{")
COMMENT = re.compile(r"//.*$")


def accessor_name(qualified, member):
    # The last name before the member, template arguments dropped: `framework::Singleton<T>`
    # reads as `Singleton<T>`'s accessor of T.
    qualified = re.sub(r"<.*>", "", qualified)
    return qualified.split("::")[-1] + "::" + member


def find_lookups(root):
    found = []
    for top in SCANNED:
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for folder, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                if path in MECHANISM:
                    continue
                with open(os.path.join(folder, name), encoding="utf-8") as source:
                    for number, line in enumerate(source, 1):
                        code = COMMENT.sub("", line)
                        if DEFINITION.search(code):
                            continue
                        for match in LOOKUP.finditer(code):
                            qualified, member = match.group(1), match.group(2)
                            # Only the registry's Current; engines, tasks and routines have their own.
                            if member == "Current" and not qualified.endswith("RegistryBase"):
                                continue
                            found.append((path, number, accessor_name(qualified, member), line.strip()))
    return found


def read_allowed(path):
    allowed = {}
    problems = []
    if not os.path.exists(path):
        return allowed, problems
    with open(path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split(None, 2)
            if len(parts) < 3:
                problems.append(f"{path}:{number}: an entry needs a path, accessors and a reason")
                continue
            where, names, _reason = parts
            if not where.startswith(ALLOWED_PLACES):
                problems.append(f"{path}:{number}: {where} is outside the shell and the script bridge")
                continue
            allowed.setdefault(where, set()).update(names.split(","))
    return allowed, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(os.path.dirname(__file__), "..")))
    parser.add_argument("--quiet", action="store_true", help="print only what fails")
    args = parser.parse_args()

    allowed, problems = read_allowed(os.path.join(args.root, "tools", "lookups-allowed.txt"))
    found = find_lookups(args.root)
    failures = list(problems)
    allowed_count = 0
    used = set()
    for path, number, name, text in found:
        names = allowed.get(path, set())
        ok = "*" in names or name in names
        allowed_count += ok
        if ok:
            used.add((path, "*" if "*" in names else name))
        if not ok:
            failures.append(f"{path}:{number}: {name} outside the shell and the script bridge: {text}")
        elif not args.quiet:
            print(f"{path}:{number}: {name} (allowed)")
    # An entry nothing uses any more would let a look-up come back unseen.
    for path in sorted(allowed):
        for name in sorted(allowed[path] - {n for p, n in used if p == path}):
            failures.append(f"tools/lookups-allowed.txt: {path} {name} is allowed but no longer looked up")
    for failure in failures:
        print(failure)
    print(f"check-lookups: {len(found)} look-ups, {allowed_count} allowed, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
