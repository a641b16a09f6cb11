#!/usr/bin/env python3
"""The sample models: the committed files are what tools/model-content.py writes, and they hold
what the battle code looks for by name (the skeleton's nodes, the hit boxes, the controller's
layers, states, tags, parameters and slots, the guns' nodes and clips), with every clip curve
naming a node its model has and every clip path of the tables naming a file."""
import importlib.util
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GENERATOR = os.path.join(ROOT, "tools", "model-content.py")
CONTENT = os.path.join(ROOT, "content")

HERO_NODES = ["Bip003", "Bip003 Pelvis", "Bip003 Spine", "Bip003 Spine1", "Bip003 Neck", "Bip003 Head",
              "Bip003 R Hand", "Bip003 L Hand", "Box_chest", "WeaponAttach", "SecondWeaponAttach"]
HIT_BOXES = ["Box_Thigh_left", "Box_Thigh_right", "Box_head", "Box_UpperArm_left", "Box_UpperArm_right",
             "Box_chest", "Box_waist", "Box_breech"]
# The rest of the limbs answer shots too, as arm and leg hits.
LIMB_BOXES = ["Box_Forearm_left", "Box_Forearm_right", "Box_Calf_left", "Box_Calf_right"]
RAGDOLL_BONES = ["Bip002 Head", "Bip002 Neck", "Bip002 Pelvis", "Bip002 L Thigh", "Bip002 R Thigh",
                 "Bip002 R Calf", "Bip002 L Calf", "Bip002 L UpperArm", "Bip002 R UpperArm", "Bip002 L Forearm",
                 "Bip002 R Forearm"]
GUN_NODES = ["Weapon", "Bone_Gun_Holder", "Gunfire_fx_point", "Bullet_fx_point", "Bone_cartridge", "leftHandGrab",
             "leftHandGrabForGirl", "femalSetingNode", "femalSetingNodeForHolder"]


def load(path):
    with open(os.path.join(CONTENT, path), encoding="utf-8") as f:
        return json.load(f)


def walk(n, prefix=""):
    """(path from the root, node) for every node below `n`."""
    for child in n.get("children", []):
        path = prefix + child["name"]
        yield path, child
        yield from walk(child, path + "/")


def components(n, kind):
    return [c for c in n.get("components", []) if c["type"] == kind]


def generator():
    spec = importlib.util.spec_from_file_location("model_content", GENERATOR)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class CommittedOutputTest(unittest.TestCase):
    def test_committed_files_are_what_the_generator_writes(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, GENERATOR, "--out", out], check=True)
            for path in generator().outputs():
                with open(os.path.join(out, path), encoding="utf-8") as f:
                    written = f.read()
                with open(os.path.join(CONTENT, path), encoding="utf-8") as f:
                    self.assertEqual(f.read(), written, "content/%s is stale: run tools/model-content.py" % path)

    def test_check_names_a_changed_file_and_fails(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, GENERATOR, "--out", out], check=True)
            with open(os.path.join(out, "Battle", "Guns", "rifle.json"), "a", encoding="utf-8") as f:
                f.write(" ")
            run = subprocess.run([sys.executable, GENERATOR, "--check", "--out", out], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertEqual(run.stdout.strip().splitlines(),
                             ["model-content: content/Battle/Guns/rifle.json differs from what "
                              "tools/model-content.py writes"])


class HeroTest(unittest.TestCase):
    def test_every_hero_has_the_named_nodes_and_hit_boxes(self):
        for hero in ("hero1", "hero2"):
            with self.subTest(hero=hero):
                nodes = {n["name"]: n for _, n in walk(load("Battle/Heroes/%s.json" % hero)["root"])}
                for name in HERO_NODES + HIT_BOXES:
                    self.assertIn(name, nodes)
                boxes = [name for name in nodes if name.startswith("Box")]
                self.assertEqual(sorted(boxes), sorted(HIT_BOXES + LIMB_BOXES))
                for name in HIT_BOXES + LIMB_BOXES:
                    self.assertEqual(nodes[name].get("layer"), 10, name)
                    (collider,) = components(nodes[name], "BoxCollider")
                    size = collider["fields"]["size"]
                    # The box runs forward from its node for its depth: the collider sits half
                    # of it ahead.
                    self.assertEqual(collider["fields"]["center"], [0, 0, round(size[2] / 2, 6)], name)

    def test_the_head_box_hangs_from_the_head_bone(self):
        paths = dict((n["name"], p) for p, n in walk(load("Battle/Heroes/hero1.json")["root"]))
        self.assertTrue(paths["Box_head"].startswith(paths["Bip003 Head"] + "/"))

    def test_showcase_heroes_have_the_skeleton_but_no_hit_boxes(self):
        for hero in ("hero1", "hero2"):
            names = [n["name"] for _, n in walk(load("Hall/Heroes/%s.json" % hero)["root"])]
            self.assertIn("Bip003 R Hand", names)
            self.assertFalse([n for n in names if n.startswith("Box")])

    def test_ragdoll_bones_carry_bodies_held_by_joints_to_their_parent(self):
        root = load("Battle/Heroes/hero1.json")["root"]
        self.assertEqual([c["type"] for c in root["components"]], ["Animator", "RagdollBehaviour"])
        nodes = dict(walk(root))
        by_name = {n["name"]: (p, n) for p, n in nodes.items()}
        ids = {}
        for name in RAGDOLL_BONES:
            (body,) = components(by_name[name][1], "Rigidbody")
            ids[body["id"]] = name
            self.assertTrue(body["fields"]["isKinematic"], name)
            self.assertEqual(by_name[name][1]["layer"], 20)
            # Off until the body falls: the ragdoll's boxes never stop a shot at the hit boxes.
            (collider,) = components(by_name[name][1], "BoxCollider")
            self.assertFalse(collider["enabled"], name)
        for name in RAGDOLL_BONES:
            path, n = by_name[name]
            joints = components(n, "CharacterJoint")
            if name == "Bip002 Pelvis":
                self.assertEqual(joints, [])
                continue
            (joint,) = joints
            parent = ids[joint["fields"]["connectedBody"]["ref"]]
            self.assertEqual(path.rsplit("/", 2)[-2], parent, name)


class ControllerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        root = load("Animator/MalePlayerAniRunTimeCtrl.json")["root"]
        cls.controller = components(root, "Animator")[0]["fields"]["controller"]
        cls.gen = generator()

    def test_layers_states_and_tags_the_animation_code_names(self):
        layers = self.controller["layers"]
        self.assertEqual(len(layers), 11)

        def states(i):
            return {s["name"]: s.get("tag", "") for s in layers[i]["states"]}

        self.assertIn("NormalMotion", states(0))
        self.assertIn("Idle", states(1))
        self.assertIn("Reload", states(2).values())
        self.assertIn("Chambering", states(2).values())
        self.assertIn("Idle", states(9))
        for i, lay in enumerate(layers):
            clips = {c["name"] for c in self.controller["clips"]}
            for s in lay["states"]:
                self.assertIn(s["clip"], clips, "layer %d state %s" % (i, s["name"]))
                if "next" in s:
                    self.assertIn(s["next"], states(i))
            for t in lay.get("transitions", []):
                self.assertIn(t["to"], states(i))

    def test_every_parameter_with_its_type(self):
        types = {p["name"]: p["type"] for p in self.controller["parameters"]}
        g = self.gen
        expected = ([(n, "Float") for n in g.FLOATS] + [(n, "Int") for n in g.INTS] +
                    [(n, "Bool") for n in g.BOOLS] + [(n, "Trigger") for n in g.TRIGGERS])
        self.assertEqual(len(types), len(expected), "a parameter is listed twice")
        for name, kind in expected:
            self.assertEqual(types.get(name), kind, name)
        for name in ("leftHandCurve", "rollSpeedFactor", "reloadNormal", "randomDie", "putUpGun"):
            self.assertIn(name, types)
        transitions = [t for lay in self.controller["layers"] for t in lay.get("transitions", [])]
        for t in transitions:
            self.assertEqual(types.get(t["parameter"]), "Trigger", t)

    def test_every_slot_has_a_base_clip_and_the_step_reload_begins_through_reload_normal(self):
        clips = [c["name"] for c in self.controller["clips"]]
        self.assertEqual(len(clips), len(set(clips)))
        g = self.gen
        for slot in g.WEAPON_SLOTS + g.SKILL_SLOTS + g.LEAN_SLOTS:
            self.assertIn(slot, clips)
        reload_layer = self.controller["layers"][2]
        begins = [t["to"] for t in reload_layer["transitions"] if t["parameter"] == "reloadNormal"]
        self.assertEqual(begins, ["ReloadNormal"])


class ClipTest(unittest.TestCase):
    def clips_of(self, path):
        root = load(path)["root"]
        for c in root.get("components", []):
            if c["type"] == "Animation":
                yield from c["fields"]["clips"]
            if c["type"] == "Animator":
                yield from c["fields"]["controller"]["clips"]

    def assert_clip_fits(self, c, model_paths, where):
        self.assertGreater(c["length"], 0, where)
        moved = False
        for bone in c["bones"]:
            self.assertIn(bone["path"], model_paths, "%s: %s" % (where, c["name"]))
            for key in ("position", "rotation"):
                keys = bone.get(key, [])
                times = [k[0] for k in keys]
                self.assertEqual(times, sorted(set(times)), "%s: %s keys not rising" % (where, c["name"]))
                self.assertTrue(all(len(k) == 4 for k in keys))
                moved = moved or any(k[1:] != keys[0][1:] for k in keys)
        return moved

    def test_clips_name_nodes_of_their_model_and_move_them(self):
        hero = set(p for p, _ in walk(load("Battle/Heroes/hero1.json")["root"]))
        for c in self.clips_of("Animator/MalePlayerAniRunTimeCtrl.json"):
            self.assertTrue(self.assert_clip_fits(c, hero, "controller"), c["name"])
        for table_row in load("tables/TablePlayerAnimation.json")["rows"]:
            for column, path in table_row.items():
                if column != "id" and path:
                    with self.subTest(row=table_row["id"], column=column):
                        (c,) = list(self.clips_of(path + ".json"))
                        self.assertTrue(self.assert_clip_fits(c, hero, path))

    def test_gun_clips_move_the_nodes_of_their_gun(self):
        cfg = load("tables/TableAnimationCfg.json")["rows"]
        guns = {1001: "rifle", 1002: "pistol", 1003: "sniper", 1004: "shotgun", 1027: "rifle"}
        for row in cfg:
            gun = set(p for p, _ in walk(load("Battle/Guns/%s.json" % guns[row["id"]])["root"]))
            for column in ("weaponReload", "weaponFire", "weaponChambering"):
                if row[column]:
                    (c,) = list(self.clips_of(row[column] + ".json"))
                    self.assertTrue(self.assert_clip_fits(c, gun, row[column]))
        fallback = [r for r in cfg if r["id"] == 1027]
        self.assertEqual(len(fallback), 1)
        ids = {r["id"] for r in load("tables/TablePlayerAnimation.json")["rows"]}
        for row in cfg:
            self.assertIn(row["playerAnimationID"], ids)


class GunTest(unittest.TestCase):
    def test_guns_have_the_holder_nodes_and_their_clips(self):
        for gun in ("rifle", "pistol", "sniper", "shotgun"):
            for folder in ("Battle/Guns", "Hall/Guns"):
                with self.subTest(gun=gun, folder=folder):
                    root = load("%s/%s.json" % (folder, gun))["root"]
                    paths = dict((n["name"], p) for p, n in walk(root))
                    for name in GUN_NODES:
                        self.assertIn(name, paths)
                    for name in GUN_NODES[2:]:
                        self.assertTrue(paths[name].startswith(paths["Bone_Gun_Holder"] + "/"), name)
            clips = [c["name"] for c in components(load("Battle/Guns/%s.json" % gun)["root"], "Animation")[0]
                     ["fields"]["clips"]]
            self.assertIn("WeaponReload", clips)
        sniper = dict((n["name"], n) for _, n in walk(load("Battle/Guns/sniper.json")["root"]))
        self.assertEqual([c["type"] for c in sniper["LaserPoint"]["components"]], ["InfraredBehaviour"])

    def test_camera_rig_holds_the_rest_pose_and_nine_shakes(self):
        root = load("Prefabs/CameraAnimation.json")["root"]
        names = [c["name"] for c in components(root, "Animation")[0]["fields"]["clips"]]
        self.assertEqual(names, ["InitPose", "HurtLeftShake", "HurtRightShake", "HurtFrontShake", "HurtBackShake",
                                 "ExplodeShake", "ShootShakeNova", "ShootShakeM4", "ShootShakeRPG",
                                 "ShootShakeSniper"])
        self.assertEqual(root["children"][0]["name"], "CameraBone")

    def test_effects_hold_the_named_parts(self):
        laser = [c["name"] for c in load("Prefabs/Effect/laserLiner.json")["root"]["children"]]
        self.assertEqual(laser, ["line", "dot"])
        light = load("Prefabs/Effect/FireLight/FireLight.json")["root"]
        (animator,) = components(light, "Animator")
        states = [s["name"] for s in animator["fields"]["controller"]["layers"][0]["states"]]
        self.assertEqual(states, ["FireLightAnimation"])
        for path in ("Material/Rebel.json", "Material/Vfx_TacticalCamouflage_self.json",
                     "Prefabs/Effect/PlayerShadow.json"):
            (renderer,) = components(load(path)["root"], "MeshRenderer")
            self.assertEqual(len(renderer["fields"]["sharedMaterials"]), 1)


if __name__ == "__main__":
    unittest.main()
