/*
 * Answers the player's questions about the configuration by looking rows up by id and copying the
 * needed fields into small result structs. Model paths pass through Path, which applies the
 * quality rule and uses the text "null" for no model, a value the callers compare against. An
 * unknown id gives an empty optional, an empty list, 0 or "null", depending on the return type.
 */
#include "battle/player/PlayerTables.h"

#include "config/constants/CommonConfig.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "presentation/PresentationTables.h"

namespace kestrow::battle {

std::string PlayerTables::Path(std::string_view path, bool isWeapon, bool female) const {
    if (path.empty() || path == "null") {
        return "null";
    }
    // Without a rule the path is used unchanged.
    return m_qualityPath ? m_qualityPath(path, isWeapon, female) : std::string(path);
}

std::optional<GunModelPaths> PlayerTables::GunModel(int gunID, int gunModelID, bool female,
                                                    bool engineer) const {
    const auto gun = config::TableGun::Get(gunID);
    const auto model = config::TableGunModel::Get(gunModelID);
    if (!gun || !model) {
        return std::nullopt;
    }
    // The animation set is optional, unlike the gun and model rows: a missing one is replaced by
    // the fallback set, and if that is missing too the clip paths and attach point keep their
    // defaults.
    auto set = config::TableAnimationCfg::Get(female ? gun->animationIDFemale : gun->animationID);
    if (!set) {
        set = config::TableAnimationCfg::Get(config::TableAnimationCfg::kFallbackID);
    }
    GunModelPaths paths;
    paths.modelID = model->id;
    paths.modelPath = Path(model->battleModelPath, true, female);
    if (set) {
        // The clip paths are taken as they stand; only the model path goes through the quality
        // rule.
        paths.weaponReload = set->weaponReload;
        paths.weaponFire = set->weaponFire;
        paths.weaponChambering = set->weaponChambering;
        paths.attachPoint = engineer ? set->attachPointEngineer : set->attachPoint;
    }
    return paths;
}

std::string PlayerTables::HeroModelPath(int professionID, int skinID) const {
    const auto row = config::TableProfessionModel::Get([&](const config::TableProfessionModel& r) {
        return r.professionID == professionID && r.skinID == skinID;
    });
    // The female flag for the quality rule comes from the profession here: 2 and 6 count as
    // female.
    return row ? Path(row->battleModelPath3P, false, professionID == 2 || professionID == 6) : "null";
}

float PlayerTables::EffectKeepTime(int effectID) const {
    const auto row = presentation::TableEffectCfg::Get(effectID);
    return row ? row->keepTime : 0.0f;
}

int PlayerTables::PickWeaponBuffParticleID() const {
    return config::CommonConfig::pickWeaponBuffParticleID();
}

std::optional<SkillLook> PlayerTables::Skill(int skillID) const {
    const auto row = config::TableSkill::Get(skillID);
    if (!row) {
        return std::nullopt;
    }
    SkillLook look;
    look.id = row->id;
    look.modelPath = Path(row->animationModelPath, false, false);
    // Tested on the table's own path, before the quality rule.
    look.hasItem = !row->animationModelPath.empty() && row->animationModelPath != "null";
    look.precondition = row->precondition;
    // The rows hold milliseconds.
    look.preCastAnimationTime = row->preCastAnimationTime / 1000.0f;
    // Dividing by a float keeps the fraction: 1250 becomes 1.25 s.
    look.castAnimationTime = row->castAnimationTime / 1000.0f;
    look.buttonType = row->buttonType;
    look.summonedId = row->summonedId;
    look.castAnimationTimeEvent = row->castAnimationTimeEvent / 1000.0f;
    look.castEffect = row->castEffect;
    look.sound = row->sound;
    return look;
}

std::optional<SummonedRow> PlayerTables::Summoned(int summonedID) const {
    auto summoned = config::TableSummoned::Get(summonedID);
    auto motion = summoned ? config::TableMotion::Get(summoned->motionId) : nullptr;
    // Both rows are required. SummonedRow::From would otherwise return a default row, which a
    // caller could not tell from a real one by the optional.
    if (!summoned || !motion) {
        return std::nullopt;
    }
    return SummonedRow::From(std::move(summoned), std::move(motion));
}

int PlayerTables::WeaponType(int gunID) const {
    const auto row = config::TableGunData::Get(gunID);
    return row ? row->gunTypeID : 0;
}

int PlayerTables::GunSummonedID(int gunID) const {
    const auto row = config::TableGunData::Get(gunID);
    return row ? row->summonedId : 0;
}

std::vector<int> PlayerTables::GunFireEffects(int gunID) const {
    const auto row = config::TableGun::Get(gunID);
    if (!row) {
        return {};
    }
    // The ids are returned unfiltered, so entries of 0 or less can be among them;
    // PreloadGunFireEffect skips those.
    return {row->fireParticle, row->shellCaseParticle, row->shellDecalParticle};
}

int PlayerTables::ShellDecalParticle(int gunID) const {
    const auto row = config::TableGun::Get(gunID);
    return row ? row->shellDecalParticle : 0;
}

}  // namespace kestrow::battle
