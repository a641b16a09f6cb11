#!/usr/bin/env python3
"""Finds look-ups of the registry, of singletons and of the current engine through a process-wide
accessor.

Code below the shell works with the context its registry gave it (framework/registry/Context.h)
or with the collaborators it was handed when it was made; only the shell (the composition root)
and the script bridge (scripts and hot patches need one global entry point) may reach the
current registry. What is looked up:
  - `X::instance()` and `X::sharedInstance()` of any class, `RegistryBase::Current()` and
    `RegistryBase::CurrentInstalledPatches()`;
  - `X::Instance()`, `X::CreateInstance()` and `X::Get()` of a registry-scoped class: one that
    derives from `Manager<X>`, `Singleton<X>` or `SingletonBehaviour<X>`, or whose accessor serves
    the registry's object (SERVED below); written unqualified inside that class's own members
    too;
  - `Engine::Current()` and `Engine::TryCurrent()`: the engine of a client.
Every look-up found is printed with its file and line; the check fails on any not covered by
tools/lookups-allowed.txt, on an allow-list entry for the registry outside the shell and the script
bridge, and on an entry that no look-up uses any more. An engine look-up may be allowed anywhere,
with the reason it has to stay.

Allow-list lines: `<path> <accessor>[,<accessor>...] <reason>`; an accessor is written as found
(`GameFacade::instance`, `EventManager::instance`, `RegistryBase::Current`, `GameTimer::Instance`,
`Engine::Current`) or `*` for every accessor in that file. `#` starts a comment.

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
    # through statics, the UI library's state for callers without a context, the data model's
    # faces (its plain records have no context), and the shared event payloads, whose forms fill
    # the payload of the registry that steps.
    "config/table/ServedTables.h",
    "framework/log/LogComponent.cpp",
    "framework/storage/LocalDataUtil.h",
    "framework/text/Format.cpp",
    "app/text/LT.cpp",
    "app/ui/UIConfig.cpp",
    "app/ui/UIHelperState.cpp",
    "app/base/FaceSlot.h",
    "data/base/MissingService.cpp",
    "app/events/SharedPayloads.h",
    "app/events/MessageBox.cpp",
    "app/events/Payloads.cpp",
    "app/events/GameState.cpp",
}
# Where an allowed look-up of the registry may live.
ALLOWED_PLACES = ("shell/", "app/scripting/", "scripting/")
# Registry-scoped classes the bases do not show: their accessor serves an object the registry
# holds.
SERVED = {
    "MessageBox": "the message box request, a payload of the registry's SharedPayloads",
}
# The client's engine: its look-ups may stay below the shell when the allow-list says why.
ENGINE_ACCESSORS = {"Engine::Current", "Engine::TryCurrent"}

# `class X ... : public framework::Manager<X>` (or Singleton, SingletonBehaviour).
SCOPED_CLASS = re.compile(
    r"\b(?:class|struct)\s+(\w+)\b[^;{]*?:[^;{]*?\b(?:Manager|Singleton|SingletonBehaviour)\s*<\s*(\w+)\s*>")
LOOKUP = re.compile(r"\b((?:[A-Za-z_]\w*::)*[A-Za-z_]\w*(?:<[^;(){}]*>)?)::"
                    r"(instance|sharedInstance|Current|CurrentInstalledPatches|TryCurrent|Instance|CreateInstance|Get)\(\)")
# The same accessors of a registry-scoped class inside its own members, where a call stands: at
# the start of a statement or after an operator, never after a type (a declaration).
UNQUALIFIED = re.compile(r"(?:^|[=(,!{;?:]|\breturn)\s*[&*]?\s*\b(Instance|CreateInstance|Get)\(\)")
# `T* T::instance() {` and `static T& Instance() { return *CreateInstance(); }` are the accessor's
# definition, not look-ups: its callers are.
DEFINITION = re.compile(r"^[A-Za-z_].*\s[*&]?\s*(?:\w+::)+(?:instance|sharedInstance|Current|TryCurrent|Instance|"
                        r"CreateInstance|Get)\(\)\s*(const\s*)?(noexcept\s*)?\{")
STATIC_ACCESSOR = re.compile(r"^\s*static\s.*\b(?:instance|sharedInstance|Instance|CreateInstance|Get)\(\)\s*"
                             r"(const\s*)?(noexcept\s*)?\{")
# Where the members of a class are: its body in a header, its out-of-class definitions.
CLASS_BODY = re.compile(r"^\s*(?:class|struct)\s+(\w+)\b[^;]*$")
MEMBER_DEFINITION = re.compile(r"^[A-Za-z_][^;]*?\b(\w+)::~?\w+\(")
COMMENT = re.compile(r"//.*$")
REGISTRY_ACCESSORS = ("instance", "sharedInstance")
SCOPED_ACCESSORS = ("Instance", "CreateInstance", "Get")


def accessor_name(qualified, member):
    # The last name before the member, template arguments dropped: `framework::Singleton<T>`
    # reads as `Singleton<T>`'s accessor of T.
    qualified = re.sub(r"<.*>", "", qualified)
    return qualified.split("::")[-1] + "::" + member


def sources(root):
    for top in SCANNED:
        base = os.path.join(root, top)
        if not os.path.isdir(base):
            continue
        for folder, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith((".h", ".cpp")):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def scoped_classes(root):
    scoped = set(SERVED)
    for _, full in sources(root):
        with open(full, encoding="utf-8") as source:
            for match in SCOPED_CLASS.finditer(source.read()):
                if match.group(1) == match.group(2):
                    scoped.add(match.group(1))
    return scoped


def is_lookup(name, member, scoped):
    owner = name.split("::")[0]
    if member in REGISTRY_ACCESSORS:
        return True
    if member in ("Current", "CurrentInstalledPatches", "TryCurrent"):
        # Only the registry's slot (and the patch table it names) and the engine; tasks and
        # routines have their own.
        return name in ("RegistryBase::Current", "RegistryBase::CurrentInstalledPatches", "Engine::Current",
                        "Engine::TryCurrent")
    return owner in scoped


def find_lookups(root):
    scoped = scoped_classes(root)
    found = []
    for path, full in sources(root):
        if path in MECHANISM:
            continue
        enclosing = None
        with open(full, encoding="utf-8") as source:
            for number, line in enumerate(source, 1):
                code = COMMENT.sub("", line)
                body = CLASS_BODY.match(code) if path.endswith(".h") else None
                member = MEMBER_DEFINITION.match(code)
                if body:
                    enclosing = body.group(1)
                elif member and path.endswith(".cpp"):
                    enclosing = member.group(1)
                if DEFINITION.search(code) or STATIC_ACCESSOR.search(code):
                    continue
                for match in LOOKUP.finditer(code):
                    name = accessor_name(match.group(1), match.group(2))
                    if is_lookup(name, match.group(2), scoped):
                        found.append((path, number, name, line.strip()))
                if enclosing in scoped:
                    for match in UNQUALIFIED.finditer(code):
                        start = match.start(1)
                        if start >= 2 and code[start - 2:start] == "::":
                            continue  # qualified: counted above
                        found.append((path, number, f"{enclosing}::{match.group(1)}", line.strip()))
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
            names = set(names.split(","))
            if not where.startswith(ALLOWED_PLACES) and not names <= ENGINE_ACCESSORS:
                problems.append(f"{path}:{number}: {where} is outside the shell and the script bridge")
                continue
            allowed.setdefault(where, set()).update(names)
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
            why = "not in the allow-list" if name in ENGINE_ACCESSORS else "outside the shell and the script bridge"
            failures.append(f"{path}:{number}: {name} {why}: {text}")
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
