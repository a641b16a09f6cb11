#!/usr/bin/env python3
"""Fails when a patchable class has a public member without a patch slot, or when a class that
must run its own bodies carries one.

Patchable (CONTRIBUTING.md, "Hot-patch slots"): every public class of a header whose name ends in
"Proxy", "Module" or "View"; every public class of the UI kit (headers under ui/ and app/ui/)
except its `Text`, and the hall's cells and panels (its classes deriving from EventHandleItem);
`data::ProfessionData`; the account classes. Classes are found by name wherever
they live; only engine/ and framework/ (never patchable) and the folders outside the layers
(tests, tools, build output) are named. A class is not public when it is
declared in a source file, in an anonymous or `detail` namespace, or under a comment holding
"unpatchable:" (with the reason); the same comment before public members exempts them up to the
next blank line (members that other threads call, for instance).

A member has its slot when its body, inline or in any source file, opens with the prologue of
scripting/PatchSlot.h naming the class and the member (constructors: the closing call). Deleted,
destructors, copies, pure, constexpr and template members carry none. A public override whose
nearest declaring base gives it a body also has a base-call companion in its class
(KESTROW_BASE_CALL(Base, Member)), so a patch that replaces it can still run the base's.
Usage: check-patch-slots.py [root].
"""
import os
import re
import sys

# Folders not read at all, and the engine and framework layers, whose classes are never patchable.
SKIPPED = ("build", "tests", "bench", "tools", "content", "cmake", ".git")
NOT_GAME = ("engine", "framework")
UI_KIT = ("ui", "app/ui")
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
HEADER = re.compile(r"\.(h|hpp)$")
SUFFIXES = ("Proxy", "Module", "View")
ACCOUNTS = ("AnonymousAccount", "FacebookAccount", "GooglePlayAccount")
NEVER = ("LuaMediator", "SceneObjectHelper", "SceneObjectPool", "CommonHelper")
# The hall's list cells and panels (its classes deriving from EventHandleItem) are UI kit classes.
HALL, CELL_BASE = "hall", "EventHandleItem"
UNPATCHABLE, BLANK = "\x01", "\x02"


def clean(text):
    """Comments and literals out; an "unpatchable:" comment becomes UNPATCHABLE, a blank line
    BLANK, a preprocessor line nothing. Offsets are not kept."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start:
            j = i
            while j < n and text[j] in " \t":
                j += 1
            if j < n and text[j] == "#":  # directive, with its continuation lines
                while j < n and text[j] != "\n":
                    j = j + 2 if text[j] == "\\" else j + 1
                i = j
                continue
            if j < n and text[j] == "\n":
                out.append(BLANK)
        line_start = False
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            if "unpatchable:" in text[i:end]:
                out.append(UNPATCHABLE)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            if "unpatchable:" in text[i:end]:
                out.append(UNPATCHABLE)
            out.append(" ")
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i)
            delim = text[i + 2:open_paren]
            end = text.find(")" + delim + '"', open_paren)
            i = n if end < 0 else end + len(delim) + 2
            out.append('""')
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator
                out.append(" ")
                i += 1
                continue
            out.append(c + c)
            i = j + 1
        else:
            if c == "\n":
                line_start = True
            out.append(c)
            i += 1
    return "".join(out)


CLASS_HEAD = re.compile(r"\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?(?::(?!:)[^;{}()]*(?:\([^;{}]*\)[^;{}]*)*)?$")
NAMESPACE_HEAD = re.compile(r"\bnamespace\s*([\w:]*)\s*$")
FUNCTION_END = re.compile(r"\)\s*(?:const|override|final|noexcept|&|&&|\s)*$|->\s*[\w:<>,\s*&]+$")
INIT_LIST_END = re.compile(r"\)\s*:(?!:).*\}\s*$", re.S)
ACCESS = re.compile(r"^\s*(public|private|protected)\s*:(?!:)")
MACRO_LINE = re.compile(r"^(\s*[A-Z][A-Z0-9_]*\s*\([^;{}]*\))\s*$", re.M)


class Class:
    def __init__(self, name, namespaces, path, public):
        self.name = name
        self.qualified = "::".join(namespaces + [name])
        self.path = path
        self.public = public
        self.members = []  # (name, kind, exempt, body, overrides)
        self.bases = []  # simple names of the classes it derives from
        self.declared = {}  # member name -> pure, for every member function it declares
        self.companions = set()  # members with a base-call companion


def scan(path, text, on_class, on_slot):
    """Walks one file; reports every class definition with its members and every slot site with
    the namespaces around it."""
    text = MACRO_LINE.sub(r"\1;", clean(text))
    header = bool(HEADER.search(path))
    stack = []  # ("namespace", name) | ("class", Class, state) | ("other",)
    preamble = []

    def namespaces():
        names = []
        for entry in stack:
            if entry[0] == "namespace":
                names.extend(entry[1].split("::") if entry[1] else ["(anonymous)"])
            elif entry[0] == "class":
                names.append(entry[1].name)
        return names

    def in_other():
        return any(entry[0] == "other" for entry in stack)

    def member(state, statement, body):
        cls = state["class"]
        for mark in statement:
            if mark == UNPATCHABLE:
                state["exempt"] = True
            elif mark == BLANK:
                state["exempt"] = False
        statement = statement.replace(UNPATCHABLE, " ").replace(BLANK, " ")
        while True:
            access = ACCESS.match(statement)
            if not access:
                break
            state["access"] = access.group(1)
            state["exempt"] = False
            statement = statement[access.end():]
        decl = " ".join(statement.split())
        cls.companions.update(BASE_CALL.findall(decl))  # consecutive macro lines come as one
        declared(cls, decl)
        if not decl or state["access"] != "public":
            return
        if re.match(r"(using|typedef|friend|enum|static_assert|template|class|struct|union)\b", decl):
            return
        if re.search(r"\b(constexpr|consteval)\b", decl.split("(")[0]):
            return  # a constant to the compiler: a slot would make it a run-time call
        if re.match(r"[A-Z][A-Z0-9_]*\s*\(", decl):  # a macro: companions, declarations it writes
            return
        while True:  # template arguments out: std::function<void(int)> is a data member
            shorter = re.sub(r"<[^<>]*>", "", decl)
            if shorter == decl:
                break
            decl = shorter
        paren = decl.find("(")
        if paren < 0 or "=" in decl[:paren].replace("operator=", ""):
            return  # a data member
        name = re.search(r"(~?\w+|operator\W+)\s*$", decl[:paren])
        if not name:
            return
        name = name.group(1).strip()
        tail = decl[decl.rfind(")"):]
        if name.startswith("~") or re.search(r"=\s*(delete|0)\s*$", tail):
            return
        kind = "constructor" if name == cls.name else "method"
        if kind == "constructor" and re.match(r"\(\s*(const\s+)?" + cls.name + r"\s*&{1,2}\s*\w*\s*\)", decl[paren:]):
            return  # copies are the engine's clones, not constructions
        overrides = kind == "method" and re.search(r"\b(override|final)\b", tail) is not None
        cls.members.append((name, kind, state["exempt"], body, overrides))

    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "{":
            head = "".join(preamble)
            plain = head.replace(UNPATCHABLE, " ").replace(BLANK, " ").strip()
            top = stack[-1] if stack else None
            class_match = CLASS_HEAD.search(plain) if not in_other() else None
            ns_match = NAMESPACE_HEAD.search(plain) if not in_other() and not (top and top[0] == "class") else None
            if ns_match:
                stack.append(("namespace", ns_match.group(1)))
                preamble = []
            elif class_match and not re.search(r"\benum\s+(class|struct)\s+\w+", plain):
                names = namespaces()
                marks = [m for m in head if m in (UNPATCHABLE, BLANK)]
                marked = bool(marks) and marks[-1] == UNPATCHABLE
                hidden = "(anonymous)" in names or "detail" in names
                parent_public = all(e[2]["class"].public and e[2]["access"] == "public"
                                    for e in stack if e[0] == "class")
                cls = Class(class_match.group(2), names, path,
                            header and not marked and not hidden and parent_public)
                cls.bases = base_names(plain[class_match.end(2):])
                state = {"class": cls, "access": "public" if class_match.group(1) == "struct" else "private",
                         "exempt": False}
                stack.append(("class", cls, state))
                preamble = []
            else:
                # A body or a brace initialiser: find its end.
                depth, j = 1, i + 1
                while j < n and depth:
                    if text[j] == "{":
                        depth += 1
                    elif text[j] == "}":
                        depth -= 1
                    j += 1
                body = text[i + 1 : j - 1]
                find_slots(body, namespaces(), on_slot)
                if top and top[0] == "class" and (FUNCTION_END.search(plain) or INIT_LIST_END.search(plain)):
                    member(top[2], head, body)
                    preamble = []
                else:
                    preamble.append("{" + body + "}")
                i = j
                continue
            i += 1
            continue
        if c == "}":
            if stack:
                entry = stack.pop()
                if entry[0] == "class":
                    rest = "".join(preamble)
                    if rest.strip(" \t\n" + UNPATCHABLE + BLANK):
                        member(entry[2], rest, None)
                    on_class(entry[1])
            preamble = []
            i += 1
            continue
        if c == ";":
            top = stack[-1] if stack else None
            head = "".join(preamble)
            if top and top[0] == "class":
                member(top[2], head, None)
            else:
                find_slots(head, namespaces(), on_slot)
            preamble = []
            i += 1
            continue
        preamble.append(c)
        i += 1


BASE_CALL = re.compile(r"\bKESTROW_BASE_CALL\s*\([^()]*,\s*(\w+)\s*\)")


def declared(cls, decl):
    """Notes a member function `decl` declares, and whether it is pure."""
    while True:
        shorter = re.sub(r"<[^<>]*>", "", decl)
        if shorter == decl:
            break
        decl = shorter
    paren = decl.find("(")
    if paren < 0 or re.match(r"[A-Z][A-Z0-9_]*\s*\(", decl) or "=" in decl[:paren].replace("operator=", ""):
        return
    name = re.search(r"(~?\w+)\s*$", decl[:paren])
    if name:
        pure = re.search(r"=\s*0\s*$", decl[decl.rfind(")"):]) is not None
        cls.declared[name.group(1)] = cls.declared.get(name.group(1), False) or pure


def base_names(head):
    """The simple names of the bases in a class head's base clause; the engine's copy helper
    Cloneable<Derived, Base> stands for its Base (Component without one)."""
    plain = head.replace("::", "  ")
    if ":" not in plain:
        return []
    clause = head[plain.index(":") + 1:]
    parts, depth, current = [], 0, ""
    for c in clause:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        if c == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += c
    parts.append(current)
    names = []
    for part in parts:
        part = re.sub(r"\b(public|protected|private|virtual)\b", " ", part).strip()
        if not part:
            continue
        template = re.match(r"([\w:]+)\s*<(.*)>\s*$", part, re.S)
        if template and template.group(1).split("::")[-1] == "Cloneable":
            arguments = [a.strip() for a in template.group(2).split(",")]
            part = arguments[1] if len(arguments) > 1 else "Component"
        names.append(re.sub(r"<.*", "", part, flags=re.S).strip())
    return names


def base_classes(cls, by_name):
    """The classes `cls` derives from directly: by name, the one whose namespaces the spelling
    names when several share it, never the class itself."""
    found = []
    for spelled in cls.bases:
        candidates = [c for c in by_name.get(spelled.split("::")[-1], []) if c is not cls]
        exact = [c for c in candidates if ("::" + c.qualified).endswith("::" + spelled.lstrip(":"))]
        found.extend(exact or candidates)
    return found


def needs_companion(cls, member, by_name, seen=None):
    """Whether the nearest base that declares `member` gives it a body a companion can call."""
    seen = seen if seen is not None else {id(cls)}
    for candidate in base_classes(cls, by_name):
        if id(candidate) in seen:
            continue
        seen.add(id(candidate))
        if member in candidate.declared:
            if not candidate.declared[member]:
                return True
            continue
        if needs_companion(candidate, member, by_name, seen):
            return True
    return False


SLOT = re.compile(r"\bKESTROW_PATCHABLE(_STATIC_OVERLOAD|_STATIC|_OVERLOAD|_CONSTRUCTOR|_CONSTRUCTOR_NAMED)?\s*\(\s*([\w:]+)\s*(?:,\s*([^,)]*))?")


def find_slots(body, names, on_slot):
    for match in SLOT.finditer(body):
        variant, cls, second = match.group(1) or "", match.group(2), (match.group(3) or "").strip()
        if variant.startswith("_CONSTRUCTOR"):
            member = cls.split("::")[-1]
        elif variant.endswith("_OVERLOAD"):
            pointer = re.search(r"&\s*[\w:]*::(\w+)", body[match.start():match.start() + 400])
            member = pointer.group(1) if pointer else second
        else:
            member = second
        on_slot(cls, member, list(names))


def walk(root):
    for folder, dirs, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root).replace(os.sep, "/")
        if rel_folder == ".":
            dirs[:] = [d for d in dirs if d not in SKIPPED]
            rel_folder = ""
        dirs.sort()
        for file in sorted(files):
            if SOURCE.search(file):
                rel = (rel_folder + "/" + file).lstrip("/")
                with open(os.path.join(folder, file), encoding="utf-8") as source:
                    yield rel, source.read()


def derives(cls, base, by_name, seen=None):
    """Whether `cls` derives from a class named `base`, directly or not."""
    seen = seen if seen is not None else {id(cls)}
    for candidate in base_classes(cls, by_name):
        if candidate.name == base:
            return True
        if id(candidate) not in seen:
            seen.add(id(candidate))
            if derives(candidate, base, by_name, seen):
                return True
    return False


def patchable(cls, by_name):
    if not cls.public or cls.name in NEVER or cls.path.split("/")[0] in NOT_GAME:
        return False
    if cls.name.endswith(SUFFIXES) or cls.name in ACCOUNTS:
        return True
    if cls.path.startswith(HALL + "/") and derives(cls, CELL_BASE, by_name):
        return True  # the hall's cells and panels belong to the UI kit
    if cls.qualified == "data::ProfessionData" or cls.qualified.endswith("::data::ProfessionData"):
        return True
    in_kit = any(cls.path.startswith(folder + "/") for folder in UI_KIT)
    return in_kit and cls.name != "Text"


def resolve(name, names, classes):
    """The class a slot site names, looked up from the innermost namespace outwards."""
    scope = [part for part in names]
    while True:
        candidate = "::".join(scope + [name])
        if candidate in classes:
            return classes[candidate]
        if not scope:
            return None
        scope.pop()


def main():
    args = [arg for arg in sys.argv[1:] if not arg.startswith("--")]
    root = os.path.abspath(args[0]) if args else \
        os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    classes, sites = {}, []
    for rel, text in walk(root):
        scan(rel, text, lambda cls: classes.setdefault(cls.qualified, cls),
             lambda cls, member, names, rel=rel: sites.append((rel, cls, member, names)))
    by_name = {}
    for cls in classes.values():
        by_name.setdefault(cls.name, []).append(cls)

    slots = {}
    failures = []
    for rel, name, member, names in sites:
        cls = resolve(name, names, classes)
        if cls is None:
            failures.append(f"{rel}: a patch slot names {name}, which no source file defines")
            continue
        if not patchable(cls, by_name):
            failures.append(f"{rel}: {cls.qualified} must run its own bodies, yet {member} has a patch slot")
            continue
        slots[(cls.qualified, member)] = slots.get((cls.qualified, member), 0) + 1

    patchables = sorted((cls for cls in classes.values() if patchable(cls, by_name)), key=lambda c: c.qualified)
    for cls in patchables:
        wanted = {}
        for member, kind, exempt, _, overrides in cls.members:
            if not exempt:
                wanted[member] = wanted.get(member, 0) + 1
            if (not exempt and overrides and member not in cls.companions
                    and needs_companion(cls, member, by_name)):
                failures.append(f"{cls.path}: {cls.qualified}: override {member} has no base-call companion "
                                f"(KESTROW_BASE_CALL)")
        for member, count in sorted(wanted.items()):
            have = slots.get((cls.qualified, member), 0)
            if have < count:
                what = "constructor" if member == cls.name else f"public member {member}"
                failures.append(f"{cls.path}: {cls.qualified}: {what} has no patch slot"
                                + (f" ({have} of {count} overloads have one)" if count > 1 else ""))

    if "--list" in sys.argv:
        for cls in patchables:
            print(f"{cls.qualified} ({cls.path})")
    for failure in failures:
        print(failure)
    if failures:
        print(f"check-patch-slots: {len(failures)} problem(s) in {len(patchables)} patchable class(es)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
