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
    return m_qualityPath ? m_qualityPath(path, isWeapon, female) : std::string(path);
}

std::optional<GunModelPaths> PlayerTables::GunModel(int gunID, int gunModelID, bool female,
                                                    bool engineer) const {
    const auto gun = config::TableGun::Get(gunID);
    const auto model = config::TableGunModel::Get(gunModelID);
    if (!gun || !model) {
        return std::nullopt;
    }
    auto set = config::TableAnimationCfg::Get(female ? gun->animationIDFemale : gun->animationID);
    if (!set) {
        set = config::TableAnimationCfg::Get(config::TableAnimationCfg::kFallbackID);
    }
    GunModelPaths paths;
    paths.modelID = model->id;
    paths.modelPath = Path(model->battleModelPath, true, female);
    if (set) {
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
    return row ? Path(row->battleModelPath3P, false, professionID == 2 || professionID == 6) : "null";
}

float PlayerTables::EffectKeepTime(int effectID) const {
    const auto row = presentation::TableEffectCfg::Get(effectID);
    return row ? row->keepTime : 0.0f;
}

int PlayerTables::PickWeaponBuffParticleID() const {
    return config::CommonConfig::pickWeaponBuffParticleID();
}

}  // namespace kestrow::battle
