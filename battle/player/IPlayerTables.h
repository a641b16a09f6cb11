#pragma once
// What the player reads of the configuration tables: gun models, hero models, effect times,
// skills and summoned rows. `PlayerTables` reads the loaded tables; a test hands rows of its own.

#include <optional>
#include <string>
#include <vector>

#include "battle/player/PlayerSummoned.h"

namespace kestrow::battle {

// The model paths of one gun: its model and the clips of its animation set.
struct GunModelPaths {
    int modelID = 0;
    std::string modelPath;
    std::string weaponReload;
    std::string weaponFire;
    std::string weaponChambering;
    std::string attachPoint;
};

// A skill as the player shows it; times in seconds.
struct SkillLook {
    int id = 0;
    // Through the quality rule; "null" when the skill shows no item.
    std::string modelPath;
    // The row names an item model of its own (neither empty nor "null").
    bool hasItem = false;
    std::string precondition;
    float preCastAnimationTime = 0;
    float castAnimationTime = 0;
    int buttonType = 0;
    int summonedId = 0;
    // Seconds into the cast at which the item acts (a dropped riot shield's wait); the cast's
    // effect and sound ids (0: none).
    float castAnimationTimeEvent = 0;
    int castEffect = 0;
    int sound = 0;
};

// What the player reads of the configuration tables.
class IPlayerTables {
public:
    virtual ~IPlayerTables() = default;
    // Empty without the gun or its model row; paths already through the quality rule.
    virtual std::optional<GunModelPaths> GunModel(int gunID, int gunModelID, bool female,
                                                  bool engineer) const = 0;
    // The hero's battle model, or "null".
    virtual std::string HeroModelPath(int professionID, int skinID) const = 0;
    // The keep time of an effect row, seconds.
    virtual float EffectKeepTime(int effectID) const = 0;
    // The buff effect of the pick-weapon mode's kill hint.
    virtual int PickWeaponBuffParticleID() const = 0;
    // Empty without the skill's row.
    virtual std::optional<SkillLook> Skill(int /*skillID*/) const { return std::nullopt; }
    // Empty without the summoned row or its motion row.
    virtual std::optional<SummonedRow> Summoned(int /*summonedID*/) const { return std::nullopt; }
    // The gun's weapon type and the summoned row its shots make (rockets); 0 without a row.
    virtual int WeaponType(int /*gunID*/) const { return 0; }
    virtual int GunSummonedID(int /*gunID*/) const { return 0; }
    // The gun's impact effect; 0 without a row.
    virtual int ShellDecalParticle(int /*gunID*/) const { return 0; }
    // The gun's fire, shell-case and shell-decal effects; empty without its row.
    virtual std::vector<int> GunFireEffects(int /*gunID*/) const { return {}; }
    // A model path that is not a weapon's through the quality rule ("null" stays "null").
    virtual std::string NonWeaponPath(const std::string& path) const { return path; }
};

}  // namespace kestrow::battle
