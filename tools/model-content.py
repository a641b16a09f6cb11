#!/usr/bin/env python3
"""Writes the sample models of the battle and the showcase as templates under content/.

The heroes share one skeleton ("Bip003 ..." bones, the eight "Box_" hit boxes the battle code keeps
records of, the forearm and calf boxes that cover the rest of the limbs, all on the hit-box layer,
and the two attach nodes) and one base animation controller ("Animator/MalePlayerAniRunTimeCtrl"),
whose clips are named by the slot they fill. The ragdoll body has its own "Bip002" skeleton of
rigid bodies held by character joints. The guns carry the gun holder, muzzle, shell point,
cartridge bone and left-hand grips, and their reload and chambering clips move the cartridge bone.
Clip curves name their bone by its path from the animated object ("Bip003/Bip003 Pelvis/...").

The clip and controller forms are the template reader's (engine/templates/TemplateTypes.h); the
rigid bodies, joints and lights use "Rigidbody" {"mass", "drag", "angularDrag", "isKinematic",
"useGravity"}, "CharacterJoint" {"connectedBody": {"ref": rigid body id}, "lowTwistLimit",
"highTwistLimit", "swing1Limit", "swing2Limit"} (degrees) and "Light" {"intensity"}.

The output is committed; run this again after changing it (`--check` only compares and lists the
files that differ).
"""

import argparse
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

LAYER_HITBOX = 10
LAYER_RAGDOLL = 20


def euler(x, y, z):
    """The rotation of Euler angles in degrees, applied Z, then X, then Y, as [x, y, z, w]."""

    def axis(ax, deg):
        h = math.radians(deg) / 2
        s = math.sin(h)
        return (s * ax[0], s * ax[1], s * ax[2], math.cos(h))

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)

    q = mul(mul(axis((0, 1, 0), y), axis((1, 0, 0), x)), axis((0, 0, 1), z))
    return [round(v, 6) for v in q]


def node(name, pos=(0, 0, 0), rot=None, children=(), components=(), layer=None, active=True):
    n = {"name": name}
    if layer is not None:
        n["layer"] = layer
    if not active:
        n["active"] = False
    transform = {"localPosition": [round(v, 6) for v in pos]}
    if rot is not None:
        transform["localRotation"] = rot
    n["transform"] = transform
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def component(kind, **fields):
    return {"type": kind, "fields": fields}


def template(root):
    return {"template": 1, "root": root}


def material(name, shader):
    return {"name": name, "shader": shader}


# --- the hero skeleton --------------------------------------------------------------------------

# Hit boxes: the node is the bottom of the box, which runs along the node's forward axis for its
# depth (size z); the collider's centre sits half the depth ahead.
UP = euler(-90, 0, 0)
DOWN = euler(90, 0, 0)
LEFT = euler(0, -90, 0)
RIGHT = euler(0, 90, 0)


def hitbox(name, size, pos=(0, 0, 0), rot=UP):
    w, h, d = size
    collider = component("BoxCollider", center=[0, 0, round(d / 2, 6)], size=[w, h, d])
    return node(name, pos, rot, components=[collider], layer=LAYER_HITBOX)


def arm(side, sign, scale):
    s = "Bip003 %s " % side
    hand = [node(s + "Hand", (sign * 0.25 * scale, 0, 0))]
    if side == "R":
        # The muzzle and shell points of a player holding no gun model.
        hand[0]["children"] = [node("Gunfire_fx_point", (0.05, 0, 0.3)), node("Bullet_fx_point", (0.05, 0.05, 0.1))]
    side_name = "left" if side == "L" else "right"
    fore_box = hitbox("Box_Forearm_" + side_name, (0.1, 0.12, 0.26 * scale), rot=LEFT if side == "L" else RIGHT)
    forearm = node(s + "Forearm", (sign * 0.28 * scale, 0, 0), children=[fore_box] + hand)
    upper_box = hitbox("Box_UpperArm_%s" % ("left" if side == "L" else "right"), (0.12, 0.14, 0.3 * scale),
                       rot=LEFT if side == "L" else RIGHT)
    upper = node(s + "UpperArm", (sign * 0.12 * scale, 0, 0), children=[upper_box, forearm])
    return node(s + "Clavicle", (sign * 0.08 * scale, 0.22 * scale, 0), children=[upper])


def leg(side, sign, scale):
    s = "Bip003 %s " % side
    foot = node(s + "Foot", (0, -0.42 * scale, 0.02))
    calf_box = hitbox("Box_Calf_%s" % ("left" if side == "L" else "right"), (0.14, 0.16, 0.42 * scale), rot=DOWN)
    calf = node(s + "Calf", (0, -0.42 * scale, 0), children=[calf_box, foot])
    box = hitbox("Box_Thigh_%s" % ("left" if side == "L" else "right"), (0.17, 0.2, 0.42 * scale), rot=DOWN)
    return node(s + "Thigh", (sign * 0.1 * scale, -0.05 * scale, 0), children=[box, calf])


def hero_skeleton(scale):
    head = node("Bip003 Head", (0, 0.1 * scale, 0), children=[hitbox("Box_head", (0.26, 0.26, 0.28 * scale))])
    neck = node("Bip003 Neck", (0, 0.28 * scale, 0), children=[head])
    spine1 = node("Bip003 Spine1", (0, 0.2 * scale, 0), children=[
        neck, arm("L", -1, scale), arm("R", 1, scale),
        hitbox("Box_chest", (0.46, 0.3, 0.3 * scale)),
        node("WeaponAttach", (0, 0.12 * scale, -0.16), euler(0, 0, 45)),
    ])
    spine = node("Bip003 Spine", (0, 0.1 * scale, 0), children=[
        spine1, hitbox("Box_waist", (0.4, 0.28, 0.2 * scale))])
    pelvis = node("Bip003 Pelvis", children=[
        spine, leg("L", -1, scale), leg("R", 1, scale),
        hitbox("Box_breech", (0.4, 0.28, 0.1 * scale), pos=(0, -0.1 * scale, 0)),
        node("SecondWeaponAttach", (0.19 * scale, -0.05 * scale, 0), euler(90, 0, 0)),
    ])
    return node("Bip003", (0, 0.95 * scale, 0), children=[pelvis])


def bone_paths(root, prefix=""):
    """Path of every node below `root`, by name."""
    paths = {}
    for child in root.get("children", []):
        path = prefix + child["name"]
        paths[child["name"]] = path
        paths.update(bone_paths(child, path + "/"))
    return paths


def hero(name, scale, battle):
    skeleton = hero_skeleton(scale)
    mesh = node(name + "_body", components=[component("SkinnedMeshRenderer", sharedMaterials=[
        material(name + "_body", "Custom/Character")])])
    components = [component("Animator")]
    children = [skeleton, mesh]
    if battle:
        components.append(component("RagdollBehaviour"))
        children.append(ragdoll_body())
    else:
        # The showcase model is seen in the hall's light only; it has no hit boxes to shoot at.
        strip_hitboxes(skeleton)
    return template(node(name, components=components, children=children))


def strip_hitboxes(n):
    n["children"] = [c for c in n.get("children", []) if not c["name"].startswith("Box_")]
    for c in n["children"]:
        strip_hitboxes(c)
    if not n["children"]:
        del n["children"]


# --- the ragdoll body ---------------------------------------------------------------------------

def ragdoll_body():
    """A "Bip002" body of rigid bodies held by character joints, for the death fall: kinematic with
    its colliders off until the ragdoll behaviour lets it go."""
    ids = iter(range(100, 1000))
    bodies = {}

    def bone(name, pos, size, parent=None, children=(), mass=1.0, swing=40, twist=(-20, 30)):
        body_id = next(ids)
        bodies[name] = body_id
        comps = [
            {"type": "Rigidbody", "id": body_id,
             "fields": {"mass": mass, "drag": 0.3, "angularDrag": 1, "isKinematic": True, "useGravity": True}},
            {"type": "BoxCollider", "enabled": False, "fields": {"center": [0, 0, 0], "size": list(size)}},
        ]
        if parent is not None:
            comps.append(component("CharacterJoint", connectedBody={"ref": bodies[parent]},
                                   lowTwistLimit=twist[0], highTwistLimit=twist[1], swing1Limit=swing,
                                   swing2Limit=swing))
        return node(name, pos, children=children, components=comps, layer=LAYER_RAGDOLL)

    def built(spec):
        name, pos, size, parent, kids = spec[:5]
        extra = spec[5] if len(spec) > 5 else {}
        n = bone(name, pos, size, parent, **extra)
        n.setdefault("children", []).extend(built(k) for k in kids)
        if not n["children"]:
            del n["children"]
        return n

    b = "Bip002 "
    pelvis_spec = (b + "Pelvis", (0, 0.95, 0), (0.32, 0.2, 0.2), None, [
        (b + "L Thigh", (-0.1, -0.05, 0), (0.14, 0.42, 0.14), b + "Pelvis", [
            (b + "L Calf", (0, -0.42, 0), (0.12, 0.42, 0.12), b + "L Thigh", [])]),
        (b + "R Thigh", (0.1, -0.05, 0), (0.14, 0.42, 0.14), b + "Pelvis", [
            (b + "R Calf", (0, -0.42, 0), (0.12, 0.42, 0.12), b + "R Thigh", [])]),
        (b + "Neck", (0, 0.58, 0), (0.3, 0.4, 0.22), b + "Pelvis", [
            (b + "Head", (0, 0.12, 0), (0.24, 0.26, 0.24), b + "Neck", []),
            (b + "L UpperArm", (-0.2, 0, 0), (0.28, 0.1, 0.1), b + "Neck", [
                (b + "L Forearm", (-0.28, 0, 0), (0.26, 0.09, 0.09), b + "L UpperArm", [])]),
            (b + "R UpperArm", (0.2, 0, 0), (0.28, 0.1, 0.1), b + "Neck", [
                (b + "R Forearm", (0.28, 0, 0), (0.26, 0.09, 0.09), b + "R UpperArm", [])]),
        ], {"mass": 3.0}),
    ], {"mass": 3.0})
    # The pelvis is the root of the chain: it needs no joint of its own.
    return node("Bip002", children=[built(pelvis_spec)])


# --- clips --------------------------------------------------------------------------------------

def pos_curve(path, keys):
    return {"path": path, "position": [[t, *[round(v, 6) for v in p]] for t, p in keys]}


def rot_curve(path, keys):
    """Keys of local Euler angles in degrees."""
    return {"path": path, "rotation": [[t, *e] for t, e in keys]}


def float_curve(name, keys):
    return {"name": name, "keys": [[t, v] for t, v in keys]}


def clip(name, length, loop, curves, floats=()):
    bones = {}
    for curve in curves:
        bones.setdefault(curve["path"], {"path": curve["path"]}).update(curve)
    c = {"name": name, "length": length, "loop": loop, "bones": list(bones.values())}
    if floats:
        c["floats"] = list(floats)
    return c


HERO_PATHS = bone_paths({"children": [hero_skeleton(1.0)]})


def hero_clip(name, kind, length=None):
    """A clip of the hero skeleton that moves its bones: idle, run, aim, fire, reload or death."""
    p = HERO_PATHS
    pelvis_y = 0.95
    if kind == "idle":
        length = length or 2.0
        curves = [rot_curve(p["Bip003 Spine1"], [(0, (0, 0, 0)), (length / 2, (3, 0, 0)), (length, (0, 0, 0))])]
        return clip(name, length, True, curves, [float_curve("leftHandCurve", [(0, 1), (length, 1)])])
    if kind == "run":
        length = length or 0.8
        h = length / 2
        curves = [
            pos_curve(p["Bip003"], [(0, (0, pelvis_y, 0)), (h / 2, (0, pelvis_y + 0.06, 0)), (h, (0, pelvis_y, 0)),
                                    (h * 1.5, (0, pelvis_y + 0.06, 0)), (length, (0, pelvis_y, 0))]),
            rot_curve(p["Bip003 L Thigh"], [(0, (-35, 0, 0)), (h, (35, 0, 0)), (length, (-35, 0, 0))]),
            rot_curve(p["Bip003 R Thigh"], [(0, (35, 0, 0)), (h, (-35, 0, 0)), (length, (35, 0, 0))]),
            rot_curve(p["Bip003 Neck"], [(0, (0, 0, 0)), (h, (6, 0, 0)), (length, (0, 0, 0))]),
        ]
        return clip(name, length, True, curves, [float_curve("leftHandCurve", [(0, 1), (length, 1)])])
    if kind == "aim":
        length = length or 1.0
        curves = [
            rot_curve(p["Bip003 R UpperArm"], [(0, (0, -60, 0)), (length / 2, (-2, -60, 0)), (length, (0, -60, 0))]),
            rot_curve(p["Bip003 L UpperArm"], [(0, (0, 60, 0)), (length / 2, (-2, 60, 0)), (length, (0, 60, 0))]),
        ]
        return clip(name, length, True, curves, [float_curve("leftHandCurve", [(0, 1), (length, 1)])])
    if kind == "fire":
        length = length or 0.3
        curves = [rot_curve(p["Bip003 R UpperArm"], [(0, (0, -60, 0)), (0.05, (-8, -60, 0)), (length, (0, -60, 0))])]
        return clip(name, length, False, curves)
    if kind == "reload":
        length = length or 2.0
        curves = [
            rot_curve(p["Bip003 L Forearm"], [(0, (0, 0, 0)), (length / 2, (0, 0, -50)), (length, (0, 0, 0))]),
            rot_curve(p["Bip003 Head"], [(0, (0, 0, 0)), (length / 2, (15, 0, 0)), (length, (0, 0, 0))]),
        ]
        return clip(name, length, False, curves, [float_curve("leftHandCurve", [(0, 1), (0.2, 0),
                                                                                (length - 0.2, 0), (length, 1)])])
    if kind == "death":
        length = length or 1.2
        curves = [
            pos_curve(p["Bip003"], [(0, (0, pelvis_y, 0)), (length, (0, 0.15, -0.4))]),
            rot_curve(p["Bip003"], [(0, (0, 0, 0)), (length, (-85, 0, 0))]),
        ]
        return clip(name, length, False, curves)
    if kind == "roll":
        length = length or 0.8
        curves = [rot_curve(p["Bip003"], [(0, (0, 0, 0)), (length / 2, (180, 0, 0)), (length, (360, 0, 0))])]
        return clip(name, length, False, curves, [float_curve("rollSpeedFactor", [(0, 1), (length, 0)])])
    raise ValueError(kind)


# --- the base animation controller ---------------------------------------------------------------

WEAPON_SLOTS = [
    "AimCenterCenter", "AimCenterDown", "AimCenterUp", "AimReload", "ReloadBegin", "ReloadNormal", "ReloadEnd",
    "AimShooting", "NormalIdle", "NormalRun", "NormalRunBack", "NormalRunLeft", "NormalRunRight",
    "NormalRunBackLeft", "NormalRunBackRight", "Walk", "WalkBack", "WalkLeft", "WalkRight", "WalkBackLeft",
    "WalkBackRight", "Chambering", "AimWalkFrontDown", "AimWalkLeftDown", "AimWalkRightDown", "CrouchAimAddPose",
    "CrouchBack", "CrouchBackLeft", "CrouchBackRight", "CrouchForward", "CrouchForwardLeft", "CrouchForwardRight",
    "CrouchIdle", "CrouchLeft", "CrouchRight", "AimReloadRun", "ReloadBeginRun", "ReloadNormalRun", "ReloadEndRun",
    "ChamberingRun", "Sprint", "Roll", "NormalFirePoseCenter", "NormalFirePoseDown", "NormalFirePoseUp",
]
SKILL_SLOTS = ["TakeOutSkill", "HoldSkill", "HoldSkillMove", "FireSkill", "FireSkillLow", "FireSkillHigh"]
LEAN_SLOTS = ["WalkLeanLeft", "WalkLeanRight", "NormalRunLeanLeft", "NormalRunLeanRight"]
DEATH_STATES = ["Level1DeadB", "Level1DeadFront", "Level2DeadB", "Level2DeadFront", "HeadShot", "FrontKillFly",
                "BackKillFly", "ExplodeDie"]

FLOATS = ["moveDirectionX", "moveDirectionZ", "stopMoveDirectionX", "stopMoveDirectionZ", "moveSpeed",
          "runSpeedModify", "walkRunLerp", "AimPoseX", "fireGrenadeWeight", "fireAnimationSpeed",
          "reloadAnimationSpeed", "reloadRunAnimationSpeed", "chamberingSpeed", "takeOutSkillSpeed",
          "fireSkillSpeed", "weaponTakeSpeed", "crossOverSpeed", "shield", "shieldAim", "normalTurnAngleFactor",
          "normalTurnAngle", "normalIdleType", "rollDirX", "rollDirY", "landSpeed", "leftHandCurve",
          "rollSpeedFactor"]
INTS = ["weaponType", "professionType", "randomDie", "hitDirection", "crossOverType", "jumpLevel"]
BOOLS = ["putUpGun", "zoomIn", "crouch", "sprint", "alive", "stopMoving", "cancelSkill", "assault", "hook",
         "stagger", "jumpDown", "jumpBack"]
TRIGGERS = ["fire", "fireRocket", "reload", "reloadNormal", "reloadEnd", "chambering", "jump", "falling", "falling2",
            "land", "die", "hurt", "hurtShake", "rollRun", "Roll", "melee", "changeGun", "weaponTakeOut", "crossOver",
            "takeOutSkill", "holdSkill", "fireSkill", "hunt", "staggerAgain", "playBattleEndAni"]
# Speeds start at 1 so a state plays at its own pace until a play time sets them.
FLOAT_DEFAULTS = {"runSpeedModify": 1, "fireAnimationSpeed": 1, "reloadAnimationSpeed": 1,
                  "reloadRunAnimationSpeed": 1, "chamberingSpeed": 1, "takeOutSkillSpeed": 1, "fireSkillSpeed": 1,
                  "weaponTakeSpeed": 1, "crossOverSpeed": 1, "normalTurnAngleFactor": 1, "landSpeed": 1,
                  "leftHandCurve": 1, "rollSpeedFactor": 1}


def state(name, clip_name, tag="", speed=1.0, next_state=""):
    s = {"name": name, "clip": clip_name}
    if tag:
        s["tag"] = tag
    if speed != 1.0:
        s["speed"] = speed
    if next_state:
        s["next"] = next_state
        s["exitDuration"] = 0.1
    return s


def on(trigger, to, duration=0.1):
    """A transition from any state of the layer when the trigger is set."""
    return {"from": "", "to": to, "parameter": trigger, "duration": duration}


def layer(name, states, transitions=(), weight=1, ik=False):
    out = {"name": name, "weight": weight, "states": states}
    if ik:
        out["ikPass"] = True
    if transitions:
        out["transitions"] = list(transitions)
    return out


def controller_layers():
    """Layers 0 to 10: locomotion, upper body, reload and chambering, fire, skills, weapon take-out,
    hurt, leans, shield, death and the left hand's grip (the layer a shotgun's reload silences)."""
    return [
        layer("Base", [state("NormalMotion", "NormalRun"), state("Idle", "NormalIdle"), state("Walk", "Walk"),
                       state("Sprint", "Sprint"), state("Crouch", "CrouchIdle"),
                       state("Roll", "Roll", next_state="NormalMotion")], [on("Roll", "Roll"), on("rollRun", "Roll")]),
        layer("UpperBody", [state("Idle", "NormalIdle"), state("Aim", "AimCenterCenter"),
                            state("Fire", "AimShooting", speed=1.0, next_state="Idle"),
                            state("FirePose", "NormalFirePoseCenter")], [on("fire", "Fire", 0.05)], ik=True),
        layer("Reload", [state("Empty", "NormalIdle"), state("Reload", "AimReload", "Reload", next_state="Empty"),
                         state("ReloadRun", "AimReloadRun", "Reload", next_state="Empty"),
                         state("ReloadBegin", "ReloadBegin", "Reload", next_state="ReloadNormal"),
                         state("ReloadNormal", "ReloadNormal", "Reload", next_state="Empty"),
                         state("ReloadEnd", "ReloadEnd", "Reload", next_state="Empty"),
                         state("Chambering", "Chambering", "Chambering", next_state="Empty"),
                         state("ChamberingRun", "ChamberingRun", "Chambering", next_state="Empty")],
              [on("reload", "Reload"), on("reloadNormal", "ReloadNormal"), on("reloadEnd", "ReloadEnd"),
               on("chambering", "Chambering")]),
        layer("Fire", [state("Empty", "NormalIdle"), state("Fire", "AimShooting", next_state="Empty")],
              [on("fireRocket", "Fire", 0.05)]),
        layer("Skill", [state("Empty", "NormalIdle"), state("TakeOutSkill", "TakeOutSkill", next_state="HoldSkill"),
                        state("HoldSkill", "HoldSkill"), state("HoldSkillMove", "HoldSkillMove"),
                        state("FireSkill", "FireSkill", next_state="Empty"),
                        state("FireSkillLow", "FireSkillLow", next_state="Empty"),
                        state("FireSkillHigh", "FireSkillHigh", next_state="Empty")],
              [on("takeOutSkill", "TakeOutSkill"), on("holdSkill", "HoldSkill"), on("fireSkill", "FireSkill")]),
        layer("WeaponTake", [state("Empty", "NormalIdle"), state("TakeOut", "NormalIdle", next_state="Empty")],
              [on("weaponTakeOut", "TakeOut"), on("changeGun", "TakeOut")]),
        layer("Hurt", [state("Empty", "NormalIdle"), state("Hurt", "NormalIdle", next_state="Empty")],
              [on("hurt", "Hurt", 0.05)]),
        layer("Lean", [state("Empty", "NormalIdle"), state("WalkLeanLeft", "WalkLeanLeft"),
                       state("WalkLeanRight", "WalkLeanRight"), state("NormalRunLeanLeft", "NormalRunLeanLeft"),
                       state("NormalRunLeanRight", "NormalRunLeanRight")]),
        layer("Shield", [state("Empty", "NormalIdle")], weight=0),
        layer("Death", [state("Idle", "NormalIdle")] + [state(d, d) for d in DEATH_STATES], [on("die", "Level1DeadB")]),
        layer("LeftHand", [state("Grip", "AimCenterCenter")]),
    ]


def base_clips():
    kinds = {"NormalIdle": "idle", "NormalRun": "run", "Sprint": "run", "Roll": "roll", "AimShooting": "fire",
             "AimReload": "reload", "AimReloadRun": "reload", "ReloadBegin": "reload", "ReloadNormal": "reload",
             "ReloadEnd": "reload", "Chambering": "reload", "ChamberingRun": "reload", "TakeOutSkill": "aim",
             "HoldSkill": "aim", "HoldSkillMove": "aim", "FireSkill": "fire", "FireSkillLow": "fire",
             "FireSkillHigh": "fire"}
    lengths = {"ReloadBegin": 0.5, "ReloadNormal": 0.6, "ReloadEnd": 0.5, "Chambering": 0.7, "ChamberingRun": 0.7,
               "TakeOutSkill": 0.5, "FireSkill": 0.6}
    clips = []
    for slot in WEAPON_SLOTS + SKILL_SLOTS + LEAN_SLOTS:
        kind = kinds.get(slot)
        if kind is None:
            kind = "run" if ("Run" in slot or "Walk" in slot or "Crouch" in slot and slot != "CrouchIdle") else "aim"
        clips.append(hero_clip(slot, kind, lengths.get(slot)))
    clips.extend(hero_clip(d, "death") for d in DEATH_STATES)
    return clips


def controller():
    parameters = ([{"name": n, "type": "Float", "default": FLOAT_DEFAULTS.get(n, 0)} for n in FLOATS] +
                  [{"name": n, "type": "Int", "default": 0} for n in INTS] +
                  [{"name": n, "type": "Bool", "default": 1 if n == "alive" else 0} for n in BOOLS] +
                  [{"name": n, "type": "Trigger"} for n in TRIGGERS])
    arm = [HERO_PATHS["Bip003 L UpperArm"], HERO_PATHS["Bip003 L Forearm"], HERO_PATHS["Bip003 L Hand"]]
    body = {"name": "MalePlayerAniRunTimeCtrl", "parameters": parameters, "layers": controller_layers(),
            "ikChains": [{"goal": "LeftHand", "bones": arm}], "clips": base_clips()}
    return template(node("MalePlayerAniRunTimeCtrl", components=[
        component("Animator", controller=body)]))


# --- the weapon clip sets of the heroes (TablePlayerAnimation) -----------------------------------

# Per set: the slots it replaces, each with the kind and length of its clip.
PLAYER_SETS = {
    "Rifle": {"NormalIdle": ("idle", 2.0), "NormalRun": ("run", 0.7), "AimCenterCenter": ("aim", 1.0),
              "AimShooting": ("fire", 0.2), "AimReload": ("reload", 2.0), "AimReloadRun": ("reload", 2.0)},
    "Pistol": {"NormalIdle": ("idle", 1.6), "NormalRun": ("run", 0.6), "AimCenterCenter": ("aim", 1.0),
               "AimShooting": ("fire", 0.25), "AimReload": ("reload", 1.4), "AimReloadRun": ("reload", 1.4)},
    "Sniper": {"NormalIdle": ("idle", 2.2), "NormalRun": ("run", 0.8), "AimCenterCenter": ("aim", 1.0),
               "AimShooting": ("fire", 0.4), "AimReload": ("reload", 2.6), "Chambering": ("reload", 0.9)},
    "Shotgun": {"NormalIdle": ("idle", 2.0), "NormalRun": ("run", 0.75), "AimShooting": ("fire", 0.35),
                "ReloadBegin": ("reload", 0.5), "ReloadNormal": ("reload", 0.6), "ReloadEnd": ("reload", 0.5),
                "Chambering": ("reload", 0.7)},
}


# The skills' clips (TableSkill's pre-cast, hold and cast paths): the hold and cast paths are
# read with the suffixes "Move", "Low" and "High" too, so each of those has its file.
SKILL_CLIPS = {"TakeOut": ("aim", 0.3), "Hold": ("aim", 1.0), "HoldMove": ("run", 0.7), "Cast": ("fire", 0.4),
               "CastLow": ("fire", 0.4), "CastHigh": ("fire", 0.4)}


def skill_clip_path(name):
    return "Animation/Player/Skill/Skill_%s" % name


# The sound events of the heroes' clips (the model's sound receiver takes them by name), as
# fractions of the clip: a foot down on each half of a run, the magazine out and in on a reload, the
# bolt or pump on a chambering.
CLIP_EVENTS = {
    "run": [(0.25, "OnLeftStep"), (0.75, "OnRightStep")],
    "AimReload": [(0.3, "OnReloadMagazineOut"), (0.7, "OnReloadMagazineIn")],
    "AimReloadRun": [(0.3, "OnReloadMagazineOut"), (0.7, "OnReloadMagazineIn")],
    "ReloadBegin": [(0.5, "OnReloadMagazineOut")],
    "ReloadNormal": [(0.5, "OnReloadMagazineIn")],
    "Chambering": [(0.5, "OnReloadChambering")],
}


def with_events(c, *keys):
    for key in keys:
        if key in CLIP_EVENTS:
            c["events"] = [{"time": round(c["length"] * at, 4), "functionName": name, "floatParameter": 0}
                           for at, name in CLIP_EVENTS[key]]
            break
    return c


def player_clip_path(set_name, slot):
    return "Animation/Player/%s/%s_%s" % (set_name, set_name, slot)


def clip_asset(c):
    return template(node(c["name"], components=[component("Animation", playAutomatically=False, clips=[c])]))


# --- guns ---------------------------------------------------------------------------------------

GUNS = {
    # name: (length, holder offset, clips)
    "rifle": (0.75, (0.02, 0.03, 0.12), ["WeaponReload", "WeaponChambering"]),
    "pistol": (0.25, (0.0, 0.02, 0.05), ["WeaponReload", "WeaponReloadWithShield"]),
    "sniper": (1.1, (0.02, 0.03, 0.18), ["WeaponReload", "WeaponChambering"]),
    "shotgun": (0.9, (0.02, 0.03, 0.15), ["WeaponReload", "WeaponChambering"]),
    "launcher": (1.0, (0.02, 0.06, 0.1), ["WeaponReload"]),
}
GUN_CLIP_FILES = {"Rifle": "rifle", "Pistol": "pistol", "Sniper": "sniper", "Shotgun": "shotgun"}
GUN_CLIP_KIND = {"Reload": ("WeaponReload", 2.0), "Fire": ("WeaponFire", 0.1), "Chambering": ("WeaponChambering", 0.7)}
HOLDER = "Weapon/Bone_Gun_Holder"


def gun_clip(gun, name, length):
    size = GUNS[gun][0]
    cart = HOLDER + "/Bone_cartridge"
    muzzle = HOLDER + "/Gunfire_fx_point"
    if name == "WeaponFire":
        curves = [pos_curve(muzzle, [(0, (0, 0.05, size)), (length / 2, (0, 0.06, size - 0.02)),
                                     (length, (0, 0.05, size))])]
    else:
        # The magazine drops out and comes back; the muzzle dips with the gun.
        curves = [pos_curve(cart, [(0, (0, -0.05, size * 0.4)), (length / 2, (0, -0.3, size * 0.4)),
                                   (length, (0, -0.05, size * 0.4))]),
                  pos_curve(muzzle, [(0, (0, 0.05, size)), (length / 2, (0, -0.1, size)), (length, (0, 0.05, size))])]
    return clip(name, length, False, curves)


def gun(name, battle):
    size, offset, clips = GUNS[name]
    holder_children = [
        node(name + "_mesh", components=[component("SkinnedMeshRenderer", sharedMaterials=[
            material(name, "Custom/Weapon")])]),
        node("Gunfire_fx_point", (0, 0.05, size)),
        node("Bullet_fx_point", (0.03, 0.06, size * 0.3)),
        node("Bone_cartridge", (0, -0.05, size * 0.4)),
        node("femalSetingNode", (0.0, 0.0, -0.02), active=False),
        node("femalSetingNodeForHolder", offset, active=False),
    ]
    grips = [node("leftHandGrab", (0, -0.02, size * 0.55)), node("leftHandGrabForGirl", (0, -0.02, size * 0.5))]
    if battle and name == "sniper":
        # The laser sight rides under the barrel, pointing where the gun points.
        grips.append(node("LaserPoint", (0, 0.02, size * 0.9), components=[component("InfraredBehaviour", startOnLocalGun=True)]))
    holder = node("Bone_Gun_Holder", offset, children=holder_children + grips)
    components = []
    if battle:
        lengths = {"WeaponReload": 2.0, "WeaponChambering": 0.7, "WeaponReloadWithShield": 2.4}
        components.append(component("Animation", playAutomatically=False,
                                    clips=[gun_clip(name, c, lengths[c]) for c in clips]))
    return template(node(name, components=components, children=[node("Weapon", children=[holder])]))


# --- camera rig, effects, materials --------------------------------------------------------------

SHAKES = ["HurtLeftShake", "HurtRightShake", "HurtFrontShake", "HurtBackShake", "ExplodeShake", "ShootShakeNova",
          "ShootShakeM4", "ShootShakeRPG", "ShootShakeSniper"]


def camera_animation():
    bone = "CameraBone"
    rest = [(0, (0, 0, 0)), (1, (0, 0, 0))]
    clips = [clip("InitPose", 1.0, True, [rot_curve(bone, rest)])]
    kicks = {"HurtLeftShake": (0, 0, 6), "HurtRightShake": (0, 0, -6), "HurtFrontShake": (-5, 0, 0),
             "HurtBackShake": (5, 0, 0), "ExplodeShake": (-8, 3, 4), "ShootShakeNova": (-4, 0, 0),
             "ShootShakeM4": (-1.5, 0, 0), "ShootShakeRPG": (-6, 0, 0), "ShootShakeSniper": (-3, 0, 0)}
    for name in SHAKES:
        length = 0.5 if name.startswith("Hurt") or name == "ExplodeShake" else 0.2
        clips.append(clip(name, length, False, [rot_curve(bone, [(0, (0, 0, 0)), (length / 3, kicks[name]),
                                                                 (length, (0, 0, 0))])]))
    return template(node("CameraAnimation", components=[
        component("Animation", playAutomatically=False, clips=clips)], children=[node(bone)]))


def player_shadow():
    return template(node("PlayerShadow", rot=euler(90, 0, 0), components=[component("MeshRenderer", sharedMaterials=[
        material("PlayerShadow", "Custom/BlobShadow")])]))


def fire_light():
    clips = [clip("FireLightAnimation", 0.1, False, [])]
    fire = {"name": "FireLight", "parameters": [],
            "layers": [layer("Base", [state("FireLightAnimation", "FireLightAnimation")])],
            "clips": clips}
    return template(node("FireLight", components=[
        {"type": "Light", "enabled": False, "fields": {"intensity": 2}},
        component("Animator", controller=fire)]))


def laser():
    line = node("line", components=[component("LineRenderer", startWidth=0.01, endWidth=0.01, useWorldSpace=True,
                                              sharedMaterials=[material("laserLine", "Custom/Laser")])])
    dot = node("dot", components=[component("MeshRenderer", sharedMaterials=[material("laserDot", "Custom/Laser")])])
    return template(node("laserLiner", children=[line, dot]))


def material_asset(name, shader):
    return template(node(name, components=[component("MeshRenderer", sharedMaterials=[material(name, shader)])]))


# --- the animation tables ----------------------------------------------------------------------

# TablePlayerAnimation's path columns in file order, with the slot each fills (None: fills none).
PLAYER_ANIMATION_COLUMNS = [
    ("aimCenterDownPath", "AimCenterDown"), ("aimCenterCenterPath", "AimCenterCenter"),
    ("aimCenterUpPath", "AimCenterUp"), ("NormalFirePoseDownPath", "NormalFirePoseDown"),
    ("NormalFirePoseCenterPath", "NormalFirePoseCenter"), ("NormalFirePoseUpPath", "NormalFirePoseUp"),
    ("reloadBeginPath", "ReloadBegin"), ("reloadNormalPath", "ReloadNormal"), ("reloadEndPath", "ReloadEnd"),
    ("aimReloadPath", "AimReload"), ("reloadBeginRunPath", "ReloadBeginRun"),
    ("reloadNormalRunPath", "ReloadNormalRun"), ("reloadEndRunPath", "ReloadEndRun"),
    ("aimReloadRunPath", "AimReloadRun"), ("normalShootPath", "AimShooting"), ("normalIdle", "NormalIdle"),
    ("normalIdleSpecial", None), ("normalRun", "NormalRun"), ("normalRunBack", "NormalRunBack"),
    ("normalRunLeft", "NormalRunLeft"), ("normalRunRight", "NormalRunRight"),
    ("normalRunBackRight", "NormalRunBackRight"), ("normalRunBackLeft", "NormalRunBackLeft"), ("walk", "Walk"),
    ("walkBack", "WalkBack"), ("walkLeft", "WalkLeft"), ("walkRight", "WalkRight"),
    ("walkBackLeft", "WalkBackLeft"), ("walkBackRight", "WalkBackRight"), ("chambering", "Chambering"),
    ("chamberingRun", "ChamberingRun"), ("aimWalkFrontDown", "AimWalkFrontDown"),
    ("aimWalkLeftDown", "AimWalkLeftDown"), ("aimWalkRightDown", "AimWalkRightDown"), ("aimWalkBackDown", None),
    ("sprint", "Sprint"), ("CrouchAimAddPose", "CrouchAimAddPose"), ("CrouchIdle", "CrouchIdle"),
    ("CrouchLeft", "CrouchLeft"), ("CrouchRight", "CrouchRight"), ("CrouchForward", "CrouchForward"),
    ("CrouchBack", "CrouchBack"), ("CrouchBackLeft", "CrouchBackLeft"), ("CrouchBackRight", "CrouchBackRight"),
    ("CrouchForwardLeft", "CrouchForwardLeft"), ("CrouchForwardRight", "CrouchForwardRight"), ("Roll", "Roll"),
]
# Weapon styles: TableAnimationCfg id -> (name, hero clip set, gun clip files, attach name).
ANIMATION_STYLES = {
    1001: ("rifle", "Rifle", "Rifle", "RifleAttach"),
    1002: ("pistol", "Pistol", "Pistol", "HandGunAttach"),
    1003: ("sniper", "Sniper", "Sniper", "RifleAttach"),
    1004: ("shotgun", "Shotgun", "Shotgun", "RifleAttach"),
    1027: ("fallback", "Rifle", "Rifle", "RifleAttach"),
}


def table(columns, rows):
    return {"columns": columns, "rows": rows}


def animation_tables():
    cfg_rows, player_rows, female_rows = [], [], []
    for key, (name, clip_set, gun_clips, attach) in ANIMATION_STYLES.items():
        chambering = "Animation/Guns/%s_Chambering" % gun_clips if gun_clips != "Pistol" else ""
        cfg_rows.append({"id": key, "name": name, "attachPoint": attach, "attachPointEngineer": attach,
                         "playerAnimationID": key, "weaponIdle": "",
                         "weaponReload": "Animation/Guns/%s_Reload" % gun_clips,
                         "weaponFire": "Animation/Guns/%s_Fire" % gun_clips, "weaponChambering": chambering})
        row = {"id": key}
        for column, slot in PLAYER_ANIMATION_COLUMNS:
            row[column] = player_clip_path(clip_set, slot) if slot in PLAYER_SETS[clip_set] else ""
        player_rows.append(row)
        female_rows.append({"id": key, "name": name, "weaponAnimatonType": key % 1000, "attachPoint": attach,
                            "ikDirection": [0, 0, 1],
                            "aimCenterCenterPath": row["aimCenterCenterPath"], "aimReloadPath": row["aimReloadPath"],
                            "normalShootPath": row["normalShootPath"], "normalIdleUpperPath": row["normalIdle"],
                            "normalRunUpperPath": row["normalRun"], "chambering": row["chambering"]})
    cfg = table(["id:int", "name:string", "attachPoint:string", "attachPointEngineer:string",
                 "playerAnimationID:int", "weaponIdle:string", "weaponReload:string", "weaponFire:string",
                 "weaponChambering:string"], cfg_rows)
    player = table(["id:int"] + ["%s:string" % c for c, _ in PLAYER_ANIMATION_COLUMNS], player_rows)
    female = table(["id:int", "name:string", "weaponAnimatonType:int", "attachPoint:string",
                    "ikDirection:vector3", "aimCenterDownPath:string", "aimCenterCenterPath:string",
                    "aimCenterUpPath:string", "reloadBeginPath:string", "reloadNormalPath:string",
                    "reloadEndPath:string", "aimReloadPath:string", "normalShootPath:string",
                    "normalIdleUpperPath:string", "normalRunUpperPath:string", "hallIdle:string",
                    "walkUpper:string", "chambering:string"], female_rows)
    events = table(["id:int", "keys:string[]", "eventsName:string[]", "framesIndex:int[]"], [
        {"id": 1, "keys": ["Rifle_AimReload"], "eventsName": ["ReloadSound"], "framesIndex": [12]},
        {"id": 2, "keys": ["Sniper_Chambering"], "eventsName": ["ChamberingSound"], "framesIndex": [8]},
    ])
    return {"tables/TableAnimationCfg.json": cfg, "tables/TablePlayerAnimation.json": player,
            "tables/TableFemaleAnimationCfg.json": female, "tables/TableAnimationEvents.json": events}


# --- output -------------------------------------------------------------------------------------

def outputs():
    files = {}
    # The battle models' low-quality variants (the path the quality rule gives at low quality, and
    # for guns at middle quality too) are the models themselves: the samples have no cheaper ones.
    for name, scale in (("hero1", 1.0), ("hero2", 1.0)):
        files["Battle/Heroes/%s.json" % name] = hero(name, scale, True)
        files["Battle/Heroes/%s_lowquality.json" % name] = hero(name, scale, True)
        files["Hall/Heroes/%s.json" % name] = hero(name, scale, False)
    files["Animator/MalePlayerAniRunTimeCtrl.json"] = controller()
    for set_name, slots in PLAYER_SETS.items():
        for slot, (kind, length) in slots.items():
            c = with_events(hero_clip("%s_%s" % (set_name, slot), kind, length), slot, kind)
            files[player_clip_path(set_name, slot) + ".json"] = clip_asset(c)
    for name, (kind, length) in SKILL_CLIPS.items():
        files[skill_clip_path(name) + ".json"] = clip_asset(hero_clip("Skill_%s" % name, kind, length))
    for name in GUNS:
        files["Battle/Guns/%s.json" % name] = gun(name, True)
        files["Battle/Guns/%s_lowquality.json" % name] = gun(name, True)
        files["Hall/Guns/%s.json" % name] = gun(name, False)
    for file_name, gun_name in GUN_CLIP_FILES.items():
        for suffix, (clip_name, length) in GUN_CLIP_KIND.items():
            if suffix == "Chambering" and gun_name == "pistol":
                continue
            c = gun_clip(gun_name, clip_name, length)
            c["name"] = "%s_%s" % (file_name, suffix)
            files["Animation/Guns/%s_%s.json" % (file_name, suffix)] = clip_asset(c)
    files["Prefabs/CameraAnimation.json"] = camera_animation()
    files["Prefabs/Effect/PlayerShadow.json"] = player_shadow()
    files["Prefabs/Effect/FireLight/FireLight.json"] = fire_light()
    files["Prefabs/Effect/laserLiner.json"] = laser()
    files["Material/Rebel.json"] = material_asset("Rebel", "Custom/Rebel")
    files["Material/Vfx_TacticalCamouflage_self.json"] = material_asset("Vfx_TacticalCamouflage_self",
                                                                        "Custom/TacticalCamouflage")
    text = {path: json.dumps(doc, indent=1) + "\n" for path, doc in files.items()}
    for path, doc in animation_tables().items():
        # Tables keep a row to a line, as the hand-written ones do.
        rows = ",\n".join("    " + json.dumps(r) for r in doc["rows"])
        text[path] = '{\n  "columns": %s,\n  "rows": [\n%s\n  ]\n}\n' % (json.dumps(doc["columns"]), rows)
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files only")
    parser.add_argument("--out", type=pathlib.Path, default=CONTENT, help="the content folder")
    args = parser.parse_args()
    differ = []
    for path, text in sorted(outputs().items()):
        target = args.out / path
        if args.check:
            if not target.exists() or target.read_text(encoding="utf-8") != text:
                differ.append(path)
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        if not target.exists() or target.read_text(encoding="utf-8") != text:
            target.write_text(text, encoding="utf-8")
    for path in differ:
        print("model-content: content/%s differs from what tools/model-content.py writes" % path)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
