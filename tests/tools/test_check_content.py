#!/usr/bin/env python3
"""The content check on copies of the sample content: the content as it is passes, and each
planted removal or misfit (a text of one language, a constant row, a sprite of the index, a screen's
template, an effect or sound row, a model's low-quality variant, a clip's node, a component type,
a season dan, a screen's view field or a click handler's control) fails naming what is missing,
where and who names it."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CHECKER = os.path.join(ROOT, "tools", "check-content.py")


def remove_table_row(path, key):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    table["rows"] = [r for r in table["rows"] if (r[0] if isinstance(r, list) else r.get("id")) != key]
    with open(path, "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False)


def drop_row_field(path, key, field):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    for row in table["rows"]:
        if isinstance(row, dict) and row.get("id") == key:
            row.pop(field, None)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False)


def remove_sprite(path, name):
    with open(path, encoding="utf-8") as f:
        index = json.load(f)
    fields = index["root"]["components"][0]["fields"]
    fields["files"] = [e for e in fields["files"] if e.split(".")[1] != name]
    with open(path, "w", encoding="utf-8") as f:
        json.dump(index, f)


def set_cell(path, key, column, value):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    names = [c.split(":", 1)[0] for c in table["columns"]]
    for row in table["rows"]:
        if isinstance(row, dict) and row.get("id") == key:
            row[column] = value
        elif isinstance(row, list) and row[0] == key:
            row[names.index(column)] = value
    with open(path, "w", encoding="utf-8") as f:
        json.dump(table, f, ensure_ascii=False)


def edit_json(path, change):
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    change(doc)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f)


def unset_view_field(doc, view, field):
    for component in doc["root"]["components"]:
        if component.get("type") == view:
            component["fields"][field] = None


def rename_button_events(doc, old, new):
    def walk(node):
        for component in node.get("components", []):
            if component.get("type") == "GameButton" and component.get("fields", {}).get("event") == old:
                component["fields"]["event"] = new
        for child in node.get("children", []):
            walk(child)
    walk(doc["root"])


def rename_clip_bone(doc, old, new):
    for bone in doc["root"]["components"][0]["fields"]["clips"][0]["bones"]:
        if bone["path"] == old:
            bone["path"] = new


def retype_first_component(doc, kind):
    doc["root"]["components"][0]["type"] = kind


# (what the case plants, how, the line the failure must print)
PLANTED = [
    ("a text the code names, in one language",
     lambda c: remove_table_row(os.path.join(c, "text", "Languages", "Text_FR.json"),
                                "MSGBOX_TITLE_STARTUP_FAILED"),
     "check-content: text key MSGBOX_TITLE_STARTUP_FAILED: missing in Text_FR (named by shell/Startup.cpp)"),
    ("a text a row names, in every language",
     lambda c: [remove_table_row(os.path.join(c, "text", "Languages", f"Text_{lang}.json"), "CHEST_MATERIAL")
                for lang in ("EN", "FR")],
     "check-content: text key CHEST_MATERIAL: missing in Text_EN, Text_FR "
     "(named by tables/TableChest.json row 501 nameID)"),
    ("a text the tutorial graph shows, in one language",
     lambda c: remove_table_row(os.path.join(c, "text", "Languages", "Text_FR.json"), "TUTORIAL_MISSION_REWARD_TIP"),
     "check-content: text key TUTORIAL_MISSION_REWARD_TIP: missing in Text_FR "
     "(named by Tutorial/newTutorial.json (ChildSetting))"),
    ("a constant the code reads",
     lambda c: remove_table_row(os.path.join(c, "tables", "TableConst.json"), 131),
     "check-content: constant 131: no row in tables/TableConst.json "
     "(read by shell/BattleStates.cpp (CommonConfig::hallAudio))"),
    ("a sprite a row names",
     lambda c: remove_sprite(os.path.join(c, "Atlas", "SpritePath.json"), "ad_diamond_pack"),
     "check-content: sprite ad_diamond_pack: not in Atlas/SpritePath.json "
     "(named by tables/TableShopGoodsState.json row 2 adImage)"),
    ("a screen of the module catalogue",
     lambda c: os.remove(os.path.join(c, "UI", "Prefabs", "Hall", "ShopView.json")),
     "check-content: template UI/Prefabs/Hall/ShopView: no UI/Prefabs/Hall/ShopView.json in the content "
     "(named by lua/Preload/ModuleInfo.json Shop)"),
    ("an effect the code names",
     lambda c: remove_table_row(os.path.join(c, "tables", "TableEffectCfg.json"), 34),
     "check-content: effect 34: no row in tables/TableEffectCfg.json "
     "(named by battle/player/LocalHitEffects.h (kHurtEffectID))"),
    # A gun's shell case of 0 is effect 0; none is -1.
    ("an effect a row names",
     lambda c: set_cell(os.path.join(c, "tables", "TableGun.json"), 201, "shellCaseParticle", 0),
     "check-content: effect 0: no row in tables/TableEffectCfg.json "
     "(named by tables/TableGun.json row 201 shellCaseParticle)"),
    ("a sound of a range the code names",
     lambda c: remove_table_row(os.path.join(c, "tables", "TableAudio.json"), 14003),
     "check-content: sound 14003: no row in tables/TableAudio.json "
     "(named by battle/hud/GameplayHintModule.cpp (kMultiKillAudioBase to kMultiKillAudioMax))"),
    ("a sound the code names",
     # the skill whose cast sound it is names it too; the code's name is the one left
     lambda c: (remove_table_row(os.path.join(c, "tables", "TableAudio.json"), 9),
                drop_row_field(os.path.join(c, "tables", "TableSkill.json"), 7315, "sound")),
     "check-content: sound 9: no row in tables/TableAudio.json "
     "(named by battle/actions/DisplayAnimationDrive.h (kSkillCastSound))"),
    ("a hero model's low-quality variant",
     lambda c: os.remove(os.path.join(c, "Battle", "Heroes", "hero2_lowquality.json")),
     "check-content: template Battle/Heroes/hero2_lowquality: no Battle/Heroes/hero2_lowquality.json in the "
     "content (named by tables/TableProfessionModel.json row 21 battleModelPath3P (its low-quality variant))"),
    ("a gun clip's node the gun lacks",
     lambda c: edit_json(os.path.join(c, "Animation", "Guns", "Pistol_Fire.json"),
                         lambda d: rename_clip_bone(d, "Weapon/Bone_Gun_Holder/Gunfire_fx_point",
                                                    "Weapon/Bone_Gun_Holder/Muzzle")),
     "check-content: clip Pistol_Fire: animates Weapon/Bone_Gun_Holder/Muzzle, which Battle/Guns/pistol lacks "
     "(named by tables/TableAnimationCfg.json row 1002 weaponFire)"),
    ("a component type no code registers",
     lambda c: edit_json(os.path.join(c, "Effect", "Fx_Hurt.json"), lambda d: retype_first_component(d, "Sparks")),
     "check-content: component type Sparks: registered by no code (named by Effect/Fx_Hurt.json (Fx_Hurt))"),
    ("a season dan a skill group waits for",
     lambda c: set_cell(os.path.join(c, "tables", "TableProfessionSkill.json"), 13, "needDanId", 9),
     "check-content: season dan 9: no row in tables/TableSeasonLevel.json "
     "(awaited by tables/TableProfessionSkill.json row 13 needDanId)"),
    # The battle asks for the hold path + "Move" even when the path is empty.
    ("a skill's hold clip",
     lambda c: set_cell(os.path.join(c, "tables", "TableSkill.json"), 7101, "holdAnimation", ""),
     "check-content: template Move: no Move.json in the content "
     "(named by tables/TableSkill.json row 7101 holdAnimation + \"Move\")"),
    ("a screen's view field left unset",
     lambda c: edit_json(os.path.join(c, "UI", "Prefabs", "Hall", "GunView.json"),
                         lambda d: unset_view_field(d, "GunView", "decomposeMessageBox")),
     "check-content: field GunView.decomposeMessageBox: unset in UI/Prefabs/Hall/GunView.json (GunView)"),
    ("a click handler no control of its screen calls",
     lambda c: edit_json(os.path.join(c, "UI", "Prefabs", "Hall", "ProfessionSkillView.json"),
                         lambda d: rename_button_events(d, "Unlock", "Unlocked")),
     "check-content: handler ProfessionSkillModule.OnClickUnlock: no control of "
     "UI/Prefabs/Hall/ProfessionSkillView.json calls it"),
    # A button without an event only tells the tutorial it was pressed, whatever its object's name.
    ("a click handler only a button's name matches",
     lambda c: edit_json(os.path.join(c, "UI", "Prefabs", "Hall", "RewardDialogView.json"),
                         lambda d: rename_button_events(d, "OK", "")),
     "check-content: handler RewardDialogModule.OnClickOK: no control of "
     "UI/Prefabs/Hall/RewardDialogView.json calls it"),
    ("a sprite the code makes from a row's ids",
     lambda c: remove_sprite(os.path.join(c, "Atlas", "SpritePath.json"), "profession_exp_icon_1"),
     "check-content: sprite profession_exp_icon_1: not in Atlas/SpritePath.json "
     "(named by tables/TableSeasonRankBonus.json row 4 professionID)"),
]


def copy(content):
    # The pictures are not read by the check; the sound clips are, as files.
    shutil.copytree(os.path.join(ROOT, "content"), content, ignore=shutil.ignore_patterns("*.png"))


def run(content):
    return subprocess.run([sys.executable, CHECKER, "--content", content], capture_output=True, text=True)


class CheckContentTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.content = os.path.join(self.folder, "content")
        copy(self.content)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_the_sample_content_passes(self):
        result = run(self.content)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_each_planted_removal_fails_naming_what_is_missing(self):
        for what, plant, line in PLANTED:
            with self.subTest(what):
                shutil.rmtree(self.content)
                copy(self.content)
                plant(self.content)
                result = run(self.content)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertEqual(result.stdout.splitlines(),
                                 [line, "check-content: 1 missing; add them to the content or stop naming them"])


if __name__ == "__main__":
    unittest.main()
