#pragma once
// What the player reads of the configuration tables, from the loaded tables: gun models with
// their animation sets, hero models and effect times. Paths go through the quality rule.

#include <functional>
#include <string>
#include <string_view>

#include "battle/player/IPlayerTables.h"

namespace kestrow::battle {

class PlayerTables final : public IPlayerTables {
public:
    // The quality rule of a path: (path, is a weapon, is female) to the path to load.
    using QualityPath = std::function<std::string(std::string_view path, bool isWeapon, bool isFemale)>;

    explicit PlayerTables(QualityPath qualityPath) : m_qualityPath(std::move(qualityPath)) {}

    std::optional<GunModelPaths> GunModel(int gunID, int promote, bool female, bool engineer) const override;
    std::string HeroModelPath(int professionID, int skinID) const override;
    float EffectKeepTime(int effectID) const override;
    int PickWeaponBuffParticleID() const override;
    std::optional<SkillLook> Skill(int skillID) const override;
    std::optional<SummonedRow> Summoned(int summonedID) const override;
    int WeaponType(int gunID) const override;
    int GunSummonedID(int gunID) const override;
    int ShellDecalParticle(int gunID) const override;
    std::vector<int> GunFireEffects(int gunID) const override;
    std::string NonWeaponPath(const std::string& path) const override { return Path(path, false, false); }

private:
    std::string Path(std::string_view path, bool isWeapon, bool female) const;

    QualityPath m_qualityPath;
};

}  // namespace kestrow::battle
