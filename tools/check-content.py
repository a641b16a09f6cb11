#!/usr/bin/env python3
"""Fails when a name the sample content or the code uses is missing from the sample content.

Four kinds of names are followed to where they must exist:
  - text keys, in the text table of every sample language (TableLanguage's files): the keys of
    the tables' text columns, the keys templates give their texts (`textKey`), the texts the
    tutorial graphs show (a text child's `content`, an `isText` operation's `description`), and the keys the
    code names (`LTKey::NAME`, and every literal that is a key of content/text/TextKeys.txt);
  - constant ids, in TableConst: every constant of the facades in config/constants/ that code
    outside them reads (`CommonConfig::hallAudio()`);
  - sprite names, in the sprite index (Atlas/SpritePath): the tables' sprite columns, the sprites
    templates name, and the sprite names the code writes (patterns with "{0}" must match one);
  - templates, as files of the content folder: the module catalogue's views, the template
    paths the code names ("UI/Prefabs/..."), the effect rows' templates, the skills' clips (the
    hold and cast paths also with the suffixes the battle adds) and the low-quality variant
    ("_lowquality") of every battle model the quality rule may ask for;
  - effect ids, in TableEffectCfg: the effect constants of the code and the tables' effect columns;
  - sound ids, in TableAudio, each with its clip file: the sound constants of the code (a
    `...Base`/`...Max` pair names the ids between), the tables' sound columns and the templates'
    UI sounds.
Beyond names, the content must fit the code that reads it: every component type of a template is
one the code registers; every node a gun's clip animates is in the gun's battle model; every dan
a hero's skill group waits for is a season dan; a level's unlocks open at that level; a screen's template (the module catalogue's) sets
every object field its view registers and has a button whose event calls every click handler its
mediator registers as it starts.
Each missing name is one line saying what is missing, where it must be and who names it.
"""
import argparse
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CODE_DIRS = ("app", "battle", "config", "data", "diagnostics", "engine", "framework", "hall", "net",
             "presentation", "protocol", "scripting", "shell", "tutorial", "ui")

# Table columns that hold text keys or sprite names beyond the naming rule below (a string column
# whose name ends in "ID" or "Id" holds text keys; one named "icon" or "image", or ending in "Icon",
# "Image" or "Bg", holds sprite names), and the columns the rule would take wrongly.
TEXT_COLUMNS = {("TableShopGoods", "specialName"), ("TableShopGoods", "specialName_GoodsNumber"),
                ("TableShopGoods", "specialDescription"), ("TableProfessionPromote", "detailInfo"),
                ("TableDeathEliminationWar", "description"), ("TableBattleScore", "name")}
SPRITE_COLUMNS = {("TableBattleDrop", "battleHintImageId"), ("TableDailyMission", "iconBack"),
                  ("TableProfessionData", "imageSmall")}
NOT_NAMES = {("TableBattleDrop", "battleHintImageId"), ("TablePurchase", "ProductID")}
# Template fields that hold sprite names.
SPRITE_FIELDS = {"spriteName", "normalSpriteName", "pressedSpriteName", "selectedSpriteName"}
# Table columns that hold effect ids (TableEffectCfg), and sound ids (TableAudio), each with the
# value that means none (besides 0 and below, unless the column says otherwise).
EFFECT_COLUMNS = {("TableGun", "fireParticle"): "<=0", ("TableGun", "shellCaseParticle"): "-1",
                  ("TableGun", "shellDecalParticle"): "<=0", ("TableSkillBuff", "particles"): "<=0",
                  ("TableSkillBuff", "endParticles"): "<=0", ("TableMotion", "workEffect"): "<=0",
                  ("TableMotion", "deadEffect"): "<=0", ("TableMotion", "explosionEffect"): "<=0",
                  ("TableMotion", "holeEffect"): "<=0", ("TableMotion", "fireEffect"): "<=0"}
AUDIO_COLUMNS = {("TableSkill", "sound"), ("TableRoomRule", "audio"), ("TableMotion", "explosionSound"),
                 ("TableBattleDrop", "audioPath")}
# Tables all of whose int columns but the key are sound ids.
AUDIO_TABLES = {"TableRoleAudio", "TableGunAudio"}
AUDIO_FIELDS = {"audioID", "disableAudioID"}
# Battle model paths that go through the quality rule, which may ask for their "_lowquality" variant.
QUALITY_MODEL_COLUMNS = {("TableProfessionModel", "battleModelPath3P"), ("TableGunModel", "battleModelPath"),
                         ("TableMotion", "prefabPath"), ("TableSkill", "animationModelPath")}
# The skill clips the battle asks for: a path column and the suffix it adds, even to an empty path.
SKILL_CLIPS = [("preCastAnimation", ""), ("holdAnimation", ""), ("holdAnimation", "Move"), ("castAnimation", ""),
               ("castAnimation", "Low"), ("castAnimation", "High")]
# Sprites the code makes from a row's ids: (table, column, the sprite's name pattern).
DERIVED_SPRITES = [("TableSeasonRankBonus", "professionID", "profession_exp_icon_{0}")]
EFFECT_CONSTANT = re.compile(r"constexpr int (\w*(?:Effect|Particles?)\w*) = (\d+);")
AUDIO_CONSTANT = re.compile(r"constexpr int (k\w*(?:Audio|Sound)\w*) = (\d+);")
TYPE_REGISTRATION = re.compile(r"\bAdd<[^;()]*?>\(\s*\"(\w+)\"|\b\w+<[^;()]*?>\(\s*types\s*,\s*\"(\w+)\"", re.S)

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
SNAKE = re.compile(r"^[a-z][a-z0-9]*(?:_(?:[a-z0-9]+|\{\d*\}))+$|^[a-z]+\{\d*\}$")
SPRITE_WORD = re.compile(r"(?:^|_)(?:icon|bg|image|img|sprite|flag)(?:_|$)")
SPRITE_CONTEXT = re.compile(r"[Ss]prite|[Ii]con|[Ii]mage|Bg\b|[a-z]Bg|_bg")
TEMPLATE_LITERAL = re.compile(r"^UI/Prefabs/[A-Za-z0-9_/{}]+$")
PLACEHOLDER = re.compile(r"\{\d*\}")
LTKEY = re.compile(r"\bLTKey::([A-Z][A-Z0-9_]*)")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def table_rows(path):
    """The rows of a table asset as dicts, with the column kinds."""
    table = load_json(path)
    columns = [c.split(":", 1) for c in table.get("columns", [])]
    rows = []
    for row in table.get("rows", []):
        if isinstance(row, dict):
            rows.append(row)
        else:
            rows.append({name: value for (name, _), value in zip(columns, row)})
    return {name: kind for name, kind in columns}, rows


def values(cell):
    if isinstance(cell, list):
        return [v for v in cell if isinstance(v, str)]
    return [cell] if isinstance(cell, str) else []


def column_kind(table, name, kind):
    if (table, name) in NOT_NAMES or not kind.startswith("string"):
        return None
    if (table, name) in TEXT_COLUMNS:
        return "text"
    if (table, name) in SPRITE_COLUMNS:
        return "sprite"
    if name.endswith("ID") or name.endswith("Id"):
        return "text"
    if name in ("icon", "image") or name.endswith(("Icon", "Image", "Bg")):
        return "sprite"
    return None


class Needs:
    """What must exist, each with the first place that names it."""

    def __init__(self):
        self.text, self.constant, self.sprite, self.template = {}, {}, {}, {}
        self.effect, self.audio, self.component = {}, {}, {}

    @staticmethod
    def add(kind, name, where):
        if name not in (None, "") and name not in kind:
            kind[name] = where


def walk_template(node):
    yield node
    for child in node.get("children", []):
        yield from walk_template(child)


def template_names(content, needs):
    for folder in ("UI", "ui", "lua/UI", "Scenes", "Atlas", "Effect"):
        base = os.path.join(content, folder)
        for dirpath, _, files in os.walk(base):
            for file in files:
                if not file.endswith(".json"):
                    continue
                path = os.path.join(dirpath, file)
                rel = os.path.relpath(path, content)
                try:
                    doc = load_json(path)
                except ValueError as error:
                    print(f"check-content: {rel} is not JSON: {error}")
                    continue
                if not isinstance(doc, dict) or "root" not in doc:
                    continue
                for node in walk_template(doc["root"]):
                    for component in node.get("components", []):
                        fields = component.get("fields") or {}
                        where = f"{rel} ({node.get('name')}, {component.get('type')})"
                        for field, value in fields.items():
                            if field in AUDIO_FIELDS and isinstance(value, int) and value > 0:
                                needs.add(needs.audio, value, where)
                            elif field == "textKey":
                                for key in values(value):
                                    needs.add(needs.text, key, where)
                            elif field in SPRITE_FIELDS:
                                for sprite in values(value):
                                    needs.add(needs.sprite, sprite, where)
                            elif field == "textureSheetAnimation" and isinstance(value, dict):
                                # A sheet's sprites are taken from the atlas service by name.
                                for entry in value.get("sprites") or []:
                                    if isinstance(entry, dict) and entry.get("name"):
                                        needs.add(needs.sprite, entry["name"], where)


def component_names(content, needs):
    """The component types of every template of the content."""
    for dirpath, _, files in os.walk(content):
        for file in sorted(files):
            if not file.endswith(".json"):
                continue
            path = os.path.join(dirpath, file)
            try:
                doc = load_json(path)
            except ValueError:
                continue  # said by the template walk where it matters
            if not isinstance(doc, dict) or not isinstance(doc.get("root"), dict):
                continue
            rel = os.path.relpath(path, content)
            for node in walk_template(doc["root"]):
                for component in node.get("components", []):
                    needs.add(needs.component, component.get("type"), f"{rel} ({node.get('name')})")


def walk_graph(node):
    if isinstance(node, dict):
        yield node
        for value in node.values():
            yield from walk_graph(value)
    elif isinstance(node, list):
        for value in node:
            yield from walk_graph(value)


def graph_names(content, needs):
    for rel in ("Tutorial/newTutorial.json", "TutorialTip/TutorialTip.json"):
        path = os.path.join(content, rel)
        if not os.path.exists(path):
            continue
        for node in walk_graph(load_json(path)):
            where = f"{rel} ({node.get('class')})"
            if node.get("class") == "ChildSetting" and node.get("childType") == 2:
                needs.add(needs.text, node.get("content", "").strip(), where)
            elif node.get("isText") and node.get("description"):
                needs.add(needs.text, node["description"], where)


def row_names(content, needs):
    tables = os.path.join(content, "tables")
    for file in sorted(os.listdir(tables)):
        if not file.endswith(".json"):
            continue
        table = file[:-5]
        kinds, rows = table_rows(os.path.join(tables, file))
        for row in rows:
            where_row = f"tables/{file} row {row.get('id')}"
            for name, kind in kinds.items():
                cell = row.get(name)
                if (table, name) in EFFECT_COLUMNS and isinstance(cell, int):
                    none = EFFECT_COLUMNS[(table, name)]
                    if not (cell == -1 if none == "-1" else cell <= 0):
                        needs.add(needs.effect, cell, f"{where_row} {name}")
                if ((table, name) in AUDIO_COLUMNS or (table in AUDIO_TABLES and kind == "int" and name != "id")) \
                        and isinstance(cell, int) and cell > 0:
                    needs.add(needs.audio, cell, f"{where_row} {name}")
                if (table, name) in QUALITY_MODEL_COLUMNS and isinstance(cell, str) and cell not in ("", "null"):
                    needs.add(needs.template, cell + "_lowquality", f"{where_row} {name} (its low-quality variant)")
                for derived_table, column, pattern in DERIVED_SPRITES:
                    if (table, name) == (derived_table, column):
                        for pid in cell if isinstance(cell, list) else [cell]:
                            if isinstance(pid, int):
                                needs.add(needs.sprite, pattern.format(pid), f"{where_row} {name}")
                if table == "TableSkill":
                    for column, suffix in SKILL_CLIPS:
                        if column == name and (cell or suffix):
                            needs.add(needs.template, (cell or "") + suffix,
                                      f"{where_row} {name}" + (f' + "{suffix}"' if suffix else ""))
                what = column_kind(table, name, kind)
                if what is None:
                    continue
                where = f"tables/{file} row {row.get('id')} {name}"
                for value in values(row.get(name)):
                    if value in ("", "null", "None"):
                        continue
                    needs.add(needs.text if what == "text" else needs.sprite, value, where)
    catalogue = load_json(os.path.join(content, "lua", "Preload", "ModuleInfo.json"))
    for entry in catalogue.get("moduleInfoList", []):
        path = entry.get("path")
        if path:
            folder = "lua/UI/Prefabs" if entry.get("isLUA") else "UI/Prefabs"
            needs.add(needs.template, f"{folder}/{path}", f"lua/Preload/ModuleInfo.json {entry.get('eModule')}")


def code_files():
    for folder in CODE_DIRS:
        for dirpath, _, files in os.walk(os.path.join(ROOT, folder)):
            for file in files:
                if file.endswith((".cpp", ".h")):
                    path = os.path.join(dirpath, file)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        yield os.path.relpath(path, ROOT), f.read()


def constant_rows():
    """(facade, accessor, id) of every constant row in config/constants/."""
    folder = os.path.join(ROOT, "config", "constants")
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".h"):
            continue
        text = open(os.path.join(folder, file), encoding="utf-8").read()
        facade = re.search(r"^(?:class|struct) (\w+)", text, re.M)
        if facade:
            for name, cid in re.findall(r"X\(\s*\w+\s*,\s*(\w+)\s*,\s*(\d+)\s*\)", text):
                yield facade.group(1), name, int(cid)


def code_names(content, needs):
    catalogue = set()
    with open(os.path.join(content, "text", "TextKeys.txt"), encoding="utf-8") as f:
        catalogue = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    constants = list(constant_rows())
    reads = {}
    for facade, name, cid in constants:
        reads.setdefault(facade, {})[name] = cid
    read_pattern = re.compile(r"\b(" + "|".join(map(re.escape, reads)) + r")::(\w+)\s*\(") if reads else None
    for rel, text in code_files():
        code = COMMENT.sub("", text)
        for match in LTKEY.finditer(code):
            needs.add(needs.text, match.group(1), rel)
        for name, value in EFFECT_CONSTANT.findall(code):
            needs.add(needs.effect, int(value), f"{rel} ({name})")
        audio = dict(AUDIO_CONSTANT.findall(code))
        for name, value in audio.items():
            if name.endswith("Max") and name[:-3] + "Base" in audio:
                for sid in range(int(audio[name[:-3] + "Base"]), int(value) + 1):
                    needs.add(needs.audio, sid, f"{rel} ({name[:-3]}Base to {name})")
            elif not name.endswith("Base") and not name.startswith("k_max"):
                needs.add(needs.audio, int(value), f"{rel} ({name})")
        if read_pattern and not rel.startswith("config/constants/"):
            for facade, name in read_pattern.findall(code):
                cid = reads[facade].get(name)
                if cid is not None:
                    needs.add(needs.constant, cid, f"{rel} ({facade}::{name})")
        for line in code.splitlines():
            for match in LITERAL.finditer(line):
                literal = match.group(1)
                if literal in catalogue:
                    needs.add(needs.text, literal, rel)
                elif TEMPLATE_LITERAL.match(literal) and not literal.endswith("/"):
                    needs.add(needs.template, literal, rel)
                elif SNAKE.match(literal):
                    outside = line[:match.start()] + line[match.end():]
                    if SPRITE_WORD.search(literal) or SPRITE_CONTEXT.search(outside):
                        needs.add(needs.sprite, literal, rel)


def sprite_index(content):
    doc = load_json(os.path.join(content, "Atlas", "SpritePath.json"))
    names = set()
    for node in walk_template(doc["root"]):
        for component in node.get("components", []):
            for entry in (component.get("fields") or {}).get("files", []):
                parts = entry.split(".")
                if len(parts) >= 2:
                    names.add(parts[1])
    return names


def languages(content):
    """The key sets of the sample languages: TableLanguage's rows that have a text file."""
    _, rows = table_rows(os.path.join(content, "tables", "TableLanguage.json"))
    found = {}
    for row in rows:
        name = row.get("fileName")
        path = os.path.join(content, "text", "Languages", f"{name}.json")
        if os.path.exists(path):
            found[name] = {t.get("id") for t in table_rows(path)[1]}
    return found


def matches(pattern, names):
    regex = re.compile("^" + PLACEHOLDER.sub("[A-Za-z0-9_]+", re.escape(pattern).replace(r"\{", "{").replace(r"\}", "}")) + "$")
    return any(regex.match(n) for n in names)


def template_exists(content, path):
    if PLACEHOLDER.search(path):
        folder, pattern = os.path.split(path)
        base = os.path.join(content, folder)
        files = [f[:-5] for f in os.listdir(base) if f.endswith(".json")] if os.path.isdir(base) else []
        return matches(pattern, files)
    return os.path.exists(os.path.join(content, path + ".json"))


def registered_types():
    """The component type names the code registers for templates."""
    names = set()
    for _, text in code_files():
        for match in TYPE_REGISTRATION.finditer(text):
            names.add(match.group(1) or match.group(2))
    return names


def rows_by_id(content, table):
    path = os.path.join(content, "tables", f"{table}.json")
    if not os.path.exists(path):
        return {}
    return {row.get("id"): row for row in table_rows(path)[1]}


def node_paths(root):
    """Every node's path below a template's root, names joined by "/"."""
    paths = set()

    def walk(node, prefix):
        for child in node.get("children", []):
            path = prefix + child.get("name", "")
            paths.add(path)
            walk(child, path + "/")

    walk(root, "")
    return paths


def clip_paths(doc):
    """(clip name, bone path) of every clip of a template's animation components."""
    for node in walk_template(doc["root"]):
        for component in node.get("components", []):
            if component.get("type") == "Animation":
                for clip in (component.get("fields") or {}).get("clips", []):
                    for bone in clip.get("bones", []):
                        yield clip.get("name"), bone.get("path")


def gun_clip_problems(content):
    """The nodes a gun's clips animate that its battle model lacks: the clips of its animation set
    (TableAnimationCfg) and those of the model's own animation."""
    problems = []
    cfg = rows_by_id(content, "TableAnimationCfg")
    models = rows_by_id(content, "TableGunModel")
    seen = set()
    for gun in rows_by_id(content, "TableGun").values():
        clips = []
        for key in {gun.get("animationID"), gun.get("animationIDFemale")}:
            row = cfg.get(key) or cfg.get(1027)
            if row:
                clips += [(f"tables/TableAnimationCfg.json row {row.get('id')} {c}", row.get(c))
                          for c in ("weaponReload", "weaponFire", "weaponChambering") if row.get(c)]
        for model in models.values():
            path = model.get("battleModelPath")
            if model.get("gunID") != gun.get("id") or not path:
                continue
            file = os.path.join(content, path + ".json")
            if not os.path.exists(file):
                continue
            doc = load_json(file)
            nodes = node_paths(doc["root"])
            named = [(f"{path}.json", doc)]
            for where, clip_path in clips:
                clip_file = os.path.join(content, clip_path + ".json")
                if os.path.exists(clip_file):
                    named.append((where, load_json(clip_file)))
            for where, clip_doc in named:
                for clip, bone in clip_paths(clip_doc):
                    if bone not in nodes and (path, clip, bone) not in seen:
                        seen.add((path, clip, bone))
                        problems.append(f"clip {clip}: animates {bone}, which {path} lacks (named by {where})")
    return problems


def dan_problems(content):
    dans = rows_by_id(content, "TableSeasonLevel")
    problems = []
    for row in rows_by_id(content, "TableProfessionSkill").values():
        if row.get("needProfessionLevel", 0) < 1 and row.get("needDanId") not in dans:
            problems.append(f"season dan {row.get('needDanId')}: no row in tables/TableSeasonLevel.json "
                            f"(awaited by tables/TableProfessionSkill.json row {row.get('id')} needDanId)")
    return problems


def unlock_level_problems(content):
    """A level row lists the functions that open at its level, as the function table has them."""
    functions = rows_by_id(content, "TableFunctionUnlock")
    problems = []
    for row in rows_by_id(content, "TablePlayerLevel").values():
        for fid in row.get("functionUnlock") or []:
            function = functions.get(fid)
            if function is None:
                problems.append(f"function {fid}: no row in tables/TableFunctionUnlock.json "
                                f"(named by tables/TablePlayerLevel.json row {row.get('id')} functionUnlock)")
            elif function.get("conditionType") == 1 and function.get("conditionValue") != row.get("level"):
                problems.append(f"function {fid}: opens at level {function.get('conditionValue')}, not at "
                                f"level {row.get('level')} (tables/TablePlayerLevel.json row {row.get('id')} "
                                f"functionUnlock)")
    return problems


FIELD_CHAIN = re.compile(r"\bAdd<\s*([\w:]+)\s*>\(\s*\"(\w+)\"\s*\)((?:\s*\.(?:Field|Reference|template Property|Property)(?:<[^>]*>)?\(\s*\"\w+\"\s*,\s*&?[\w:]*[^;]*?\))*)", re.S)
FIELD_NAME = re.compile(r"\.(?:Field|Reference)\(\s*\"(\w+)\"\s*,\s*&([\w:]+)::(\w+)")
HANDLE_MEMBER = r"(?:engine::)?Handle<[^;]*?>\s+{0}\s*(?:;|\{{)"
# A look-ahead, so that "template <class T> class X {" yields X as well as T.
CLASS_HEAD = re.compile(r"(?=\b(?:class|struct) (\w+)\b[^;{]*\{)")
BUTTON_TYPES = {"GameButton", "ImageButton"}
UI_HANDLER = re.compile(r"RegisterUIHandler\(\s*\"(\w+)\"|\{\s*\"(On\w+)\"\s*,\s*&\w+::\w+\s*\}")


def view_reference_fields():
    """The reference fields (engine handles) each view type registers for templates, by type name."""
    files = dict(code_files())
    # The headers that define each class, found once: searching every header per field took seconds.
    defining = {}
    for rel, text in files.items():
        if rel.endswith(".h"):
            header = COMMENT.sub("", text)
            for name in set(CLASS_HEAD.findall(header)):
                defining.setdefault(name, []).append(header)
    fields = {}
    for rel, text in files.items():
        for match in FIELD_CHAIN.finditer(COMMENT.sub("", text)):
            type_name = match.group(2)
            if not type_name.endswith("View"):
                continue
            for field, owner, member in FIELD_NAME.findall(match.group(3)):
                pattern = re.compile(HANDLE_MEMBER.format(re.escape(member)))
                if any(pattern.search(header) for header in defining.get(owner.split("::")[-1], [])):
                    fields.setdefault(type_name, []).append(field)
    return fields


def module_handlers():
    """The click handlers each mediator registers as it is initialised, by its class name."""
    handlers = {}
    init = re.compile(r"^\S[^\n]*?\b(\w+)::OnInit\(\)[^\n]*\{\n(.*?)^\}", re.S | re.M)
    for rel, text in code_files():
        if rel.endswith(".cpp"):
            for cls, body in init.findall(COMMENT.sub("", text)):
                names = {a or b for a, b in UI_HANDLER.findall(body)}
                if names:
                    handlers.setdefault(cls, set()).update(n for n in names if n.startswith("OnClick"))
    return handlers


def screen_problems(content):
    """A screen template that leaves a reference field of its view unset, or that has no control for
    a click handler its mediator registers."""
    problems = []
    fields = view_reference_fields()
    handlers = module_handlers()
    catalogue = load_json(os.path.join(content, "lua", "Preload", "ModuleInfo.json"))
    for entry in catalogue.get("moduleInfoList", []):
        if entry.get("isLUA") or not entry.get("path"):
            continue
        rel = f"UI/Prefabs/{entry['path']}.json"
        path = os.path.join(content, rel)
        if not os.path.exists(path):
            continue  # said by the template check
        doc = load_json(path)
        events = set()
        for node in walk_template(doc["root"]):
            for component in node.get("components", []):
                given = component.get("fields") or {}
                if component.get("type") == entry.get("viewType"):
                    for field in fields.get(entry["viewType"], []):
                        if given.get(field) is None:
                            problems.append(f"field {entry['viewType']}.{field}: unset in {rel} ({node.get('name')})")
                if component.get("type") in BUTTON_TYPES and given.get("event"):
                    # A button calls its screen's handler by its event alone; one without an event
                    # only tells the tutorial it was pressed.
                    events.add("OnClick" + given["event"])
        for handler in sorted(handlers.get(entry.get("moduleType"), set()) - events):
            problems.append(f"handler {entry.get('moduleType')}.{handler}: no control of {rel} calls it")
    return problems


def check(content):
    needs = Needs()
    template_names(content, needs)
    component_names(content, needs)
    row_names(content, needs)
    graph_names(content, needs)
    code_names(content, needs)
    problems = []
    langs = languages(content)
    for key, where in sorted(needs.text.items()):
        missing = [name for name, keys in sorted(langs.items()) if key not in keys]
        if missing:
            problems.append(f"text key {key}: missing in {', '.join(missing)} (named by {where})")
    _, const_rows = table_rows(os.path.join(content, "tables", "TableConst.json"))
    ids = {row.get("id") for row in const_rows}
    for cid, where in sorted(needs.constant.items()):
        if cid not in ids:
            problems.append(f"constant {cid}: no row in tables/TableConst.json (read by {where})")
    sprites = sprite_index(content)
    for sprite, where in sorted(needs.sprite.items()):
        present = matches(sprite, sprites) if PLACEHOLDER.search(sprite) else sprite in sprites
        if not present:
            problems.append(f"sprite {sprite}: not in Atlas/SpritePath.json (named by {where})")
    effects = rows_by_id(content, "TableEffectCfg")
    for eid, where in sorted(needs.effect.items()):
        if eid not in effects:
            problems.append(f"effect {eid}: no row in tables/TableEffectCfg.json (named by {where})")
    for eid, row in sorted(effects.items()):
        if row.get("prefabPath"):
            needs.add(needs.template, row["prefabPath"], f"tables/TableEffectCfg.json row {eid} prefabPath")
    sounds = rows_by_id(content, "TableAudio")
    for sid, where in sorted(needs.audio.items()):
        if sid not in sounds:
            problems.append(f"sound {sid}: no row in tables/TableAudio.json (named by {where})")
    for sid, row in sorted(sounds.items()):
        if row.get("path") and not os.path.exists(os.path.join(content, row["path"] + ".clip")):
            problems.append(f"sound clip {row['path']}: no {row['path']}.clip in the content "
                            f"(named by tables/TableAudio.json row {sid} path)")
    known = registered_types()
    for kind, where in sorted(needs.component.items(), key=lambda item: str(item[0])):
        if kind not in known:
            problems.append(f"component type {kind}: registered by no code (named by {where})")
    problems += gun_clip_problems(content)
    problems += dan_problems(content)
    problems += unlock_level_problems(content)
    problems += screen_problems(content)
    for path, where in sorted(needs.template.items()):
        if not template_exists(content, path):
            problems.append(f"template {path}: no {path}.json in the content (named by {where})")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=os.path.join(ROOT, "content"), help="the content folder")
    args = parser.parse_args()
    problems = check(args.content)
    for line in problems:
        print(f"check-content: {line}")
    if problems:
        print(f"check-content: {len(problems)} missing; add them to the content or stop naming them")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
