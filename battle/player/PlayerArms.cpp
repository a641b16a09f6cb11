/*
 * Keeps three things in step for one player: the gun and slot data, the weapon objects in
 * m_weapons, and the models in the display's slots. At creation everything is built at once from
 * resources already loaded; later additions change the data first, request the model, and build it
 * in a callback. Because the data can change or the player can go during a load, the callbacks
 * carry ids and look everything up again. Adds can be held back during a hero change and are then
 * replayed in order.
 */
#include "battle/player/PlayerArms.h"

#include <algorithm>

#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/player/PlayerLooks.h"
#include "battle/player/PlayerPartFaces.h"
#include "battle/player/WeaponBehaviour.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

// Body, steps and looks are kept as references and must outlive this object. The pointers in
// `sources` may be null; each use checks the ones it needs.
PlayerArms::PlayerArms(const IPlayerBody& body, IPlayerWeaponSteps& steps, Sources sources,
                       PlayerLooks& looks)
    : m_body(body), m_steps(steps), m_sources(std::move(sources)), m_looks(looks) {}

PlayerArms::~PlayerArms() {
    *m_alive = false;
}

// The match is by gun id, not by index, so it holds however m_weapons is ordered. The pointer
// stays owned by m_weapons and dies when that gun is deleted, dropped or rebuilt.
WeaponBehaviour* PlayerArms::current() const {
    const auto* own = m_body.ownData();
    if (own == nullptr) {
        return nullptr;
    }
    for (const auto& weapon : m_weapons) {
        if (weapon && weapon->gunID == own->currentUseGunID) {
            return weapon.get();
        }
    }
    return nullptr;
}

void PlayerArms::InstantiateAllWeapon(int showIndex, const PlayerResources& allRes) {
    m_weapons.clear();
    const auto* own = m_body.ownData();
    if (own == nullptr) {
        return;
    }
    const auto& guns = own->carriedGunDatas();
    for (std::size_t i = 0; i < guns.size(); ++i) {
        // The empty entry goes in before the gun is checked, so that index i here stays index i in
        // the carried list even when a gun is null or cannot be built. Code that walks m_weapons
        // must therefore test for null.
        m_weapons.emplace_back();
        if (!guns[i]) {
            continue;
        }
        const int slot = static_cast<int>(i);
        const int gunID = guns[i]->weaponID();
        // One gun that cannot be built is left out; the player is still made with the others.
        if (InstantiateGun(gunID, guns[i]->tableGunModelID, slot, slot, allRes) && m_body.display()) {
            m_body.display()->slots().ChangeAnimation(gunID, -1, false, false);
        }
    }
    for (const auto& slot : own->slotsData()) {
        if (slot && slot->info().state() != message::CustomEnum::slot_state_null) {
            BuildSkillItem(*slot, allRes);
        }
    }
    IPlayerDisplayObject* display = m_body.display();
    // A negative or too large index takes nothing out. If the index is valid but its gun is null,
    // the slot is still taken out and only the animation change is skipped.
    if (showIndex >= 0 && static_cast<std::size_t>(showIndex) < guns.size() && display != nullptr) {
        display->slots().TakeOutWeapon(showIndex);
        display->slots().SetAllowPlayerChangeWeapon(false);
        if (const auto& shown = guns[static_cast<std::size_t>(showIndex)]) {
            display->slots().ChangeAnimation(shown->weaponID(), -1, true, true);
        }
    }
}

// `weaponSlot` is the index in m_weapons, `weaponModelSlot` the display slot, which also becomes
// the weapon's slotIndex. They are equal when all guns are built together but can differ for a gun
// added later: with three guns, deleting the one in slot 1 leaves two entries, and a new gun given
// slot 1 lands at index 2 with slotIndex 1.
bool PlayerArms::InstantiateGun(int weaponID, int weaponModelID, int weaponSlot, int weaponModelSlot,
                                const PlayerResources& allRes) {
    const auto* own = m_body.ownData();
    if (own == nullptr) {
        return false;
    }
    // A player built without a visible model still carries its guns: their handling, no model.
    // One whose model is gone (taken down) gets nothing.
    IPlayerDisplayObject* display = m_body.display();
    if (display == nullptr) {
        if (m_sources.displays) {
            return false;
        }
        PlaceWeapon(weaponID, weaponSlot, weaponModelSlot);
        return true;
    }
    if (!m_sources.tables) {
        return false;
    }
    const auto paths =
        m_sources.tables->GunModel(weaponID, weaponModelID, own->isUsingFemaleModel(), own->isEngineer());
    if (!paths) {
        return false;
    }
    auto found = allRes.find(paths->modelPath);
    // A path absent from the resources fails quietly; only an entry that is there but has no
    // prefab is logged below.
    if (found == allRes.end()) {
        return false;
    }
    if (!found->second.prefab) {
        framework::LogComponent::LogException(nullptr, kNoWeaponMessage, paths->modelPath, paths->modelID,
                                              m_body.isMain(), own->isUsingFemaleModel());
        return false;
    }
    engine::GameObject& instance = engine::Object::Instantiate(*found->second.prefab);
    // Clips are registered under fixed names, whatever their paths. One with an empty path or
    // missing from the resources is skipped, and the gun is still built without it.
    if (auto* animation = instance.GetComponent<engine::animation::Animation>()) {
        animation->clip = nullptr;
        const auto addClip = [&](const std::string& path, const char* name) {
            if (path.empty()) {
                return;
            }
            if (auto clip = allRes.find(path); clip != allRes.end() && clip->second.clip) {
                animation->AddClip(clip->second.clip, name);
            }
        };
        addClip(paths->weaponReload, "WeaponReload");
        addClip(paths->weaponFire, "WeaponFire");
        addClip(paths->weaponChambering, "WeaponChambering");
    }
    engine::GameObject& holder = engine::GameObject::Create("Weapon", &instance.transform());
    holder.transform().SetLocalPosition(engine::Vector3::zero());
    holder.transform().SetLocalRotation(engine::Quaternion::identity());
    holder.transform().SetLocalScale(engine::Vector3::one());
    display->slots().SetWeapon(instance, weaponModelSlot, weaponID, paths->modelID, false);
    PlaceWeapon(weaponID, weaponSlot, weaponModelSlot);
    return true;
}

void PlayerArms::PlaceWeapon(int weaponID, int weaponSlot, int weaponModelSlot) {
    // Grows the list with empty entries up to the slot, and a weapon already there is destroyed by
    // the assignment below. The slot must not be negative, since the cast would turn it into a
    // huge index.
    if (m_weapons.size() <= static_cast<std::size_t>(weaponSlot)) {
        m_weapons.resize(static_cast<std::size_t>(weaponSlot) + 1);
    }
    auto weapon = m_steps.MakeWeapon();
    weapon->slotIndex = weaponModelSlot;
    weapon->Init(weaponID, m_body.display());
    m_weapons[static_cast<std::size_t>(weaponSlot)] = std::move(weapon);
}

void PlayerArms::HoldAdds() {
    m_holdAdds = true;
}

void PlayerArms::ReleaseAdds(bool apply) {
    // The flag must drop before the replay, or AddGun would queue each gun again. The list is
    // moved out first, so an add held anew during the loop goes into m_heldAdds and not into the
    // list being walked.
    m_holdAdds = false;
    auto held = std::move(m_heldAdds);
    m_heldAdds.clear();
    if (!apply) {
        return;
    }
    for (auto& [gunInfo, handler] : held) {
        AddGun(gunInfo, std::move(handler));
    }
}

void PlayerArms::AddGun(const TGunInfo& gunInfo, std::function<void()> changeGunHandler) {
    if (m_holdAdds) {
        m_heldAdds.emplace_back(gunInfo, std::move(changeGunHandler));
        return;
    }
    auto* own = m_body.ownData();
    // AddGunData runs before the sources are checked, so the data gets the gun even where no model
    // can be loaded. On an early return here `changeGunHandler` is not called; it runs only once
    // the gun has been built.
    if (own == nullptr || !own->AddGunData(gunInfo) || !m_sources.tables || !m_sources.resources) {
        return;
    }
    PreloadGunFireEffect(gunInfo.gunID);
    const auto paths = m_sources.tables->GunModel(
        gunInfo.gunID, data::battle::GunData::GetGunModelID(gunInfo.gunID, gunInfo.promote),
        own->isUsingFemaleModel(), own->isEngineer());
    if (!paths) {
        return;
    }
    std::vector<std::string> group{paths->modelPath, paths->weaponReload, paths->weaponFire};
    if (!paths->weaponChambering.empty()) {
        group.push_back(paths->weaponChambering);
    }
    std::weak_ptr<bool> alive = m_alive;
    const int gunID = gunInfo.gunID;
    m_sources.resources->LoadGroup(
        std::move(group),
        [this, alive, gunID, handler = std::move(changeGunHandler)](PlayerResources resources) {
            // The expiry test has to come first: once this object is gone, even reading m_body
            // through `this` would be invalid.
            auto* data = alive.expired() ? nullptr : m_body.ownData();
            const auto* gun = data != nullptr ? data->GetWeaponData(gunID) : nullptr;
            // The gun went while its model loaded.
            if (gun == nullptr) {
                return;
            }
            // The current size as index appends the weapon, while the display slot comes from the
            // data as it is now, not as it was when the load began.
            if (!InstantiateGun(gunID, gun->tableGunModelID, static_cast<int>(m_weapons.size()),
                                gun->weaponSlot, resources)) {
                return;
            }
            if (IPlayerDisplayObject* display = m_body.display()) {
                display->looks().AddCacheWeaponMaterials(gun->weaponSlot);
            }
            // A handler takes over the switch to the new gun. Without one, the gun is taken out
            // only if it became the one in use while its model was loading.
            if (handler) {
                handler();
            } else if (data->currentUseGunID == gunID) {
                if (WeaponBehaviour* weapon = current()) {
                    weapon->TakeOut();
                }
                if (m_body.isMain() && m_body.display() != nullptr) {
                    m_body.display()->slots().ChangeAnimation(gunID, 0, true, true);
                }
            }
            m_looks.HighlightReinitMaterials();
        });
}

void PlayerArms::PreloadGunFireEffect(int gunID) {
    if (gunID < 1 || !m_sources.tables || !m_sources.effects) {
        return;
    }
    for (int effectID : m_sources.tables->GunFireEffects(gunID)) {
        if (effectID > 0) {
            m_sources.effects->Preload(effectID);
        }
    }
}

void PlayerArms::DelGun(int weaponKey) {
    // Runs before the data and the weapon are removed, because current() needs both to tell that
    // the deleted gun is the one in hand.
    if (const WeaponBehaviour* weapon = current(); weapon != nullptr && weapon->gunID == weaponKey) {
        m_steps.HeldGunDeleted(weaponKey);
    }
    auto* own = m_body.ownData();
    const auto* gun = own != nullptr ? own->GetWeaponData(weaponKey) : nullptr;
    if (gun == nullptr) {
        return;
    }
    // Copied out because DelGunData removes the record `gun` points to. The weapon is then found
    // by slotIndex, as its position in m_weapons may differ from its slot.
    const int slot = gun->weaponSlot;
    own->DelGunData(weaponKey);
    auto it = std::find_if(m_weapons.begin(), m_weapons.end(),
                           [slot](const auto& weapon) { return weapon && weapon->slotIndex == slot; });
    if (it != m_weapons.end()) {
        (*it)->Destroy();
        m_weapons.erase(it);
    }
}

void PlayerArms::DropAll() {
    m_weapons.clear();
}

void PlayerArms::ReconcileGuns(const std::vector<TGunInfo>& gunInfos, int currentGun) {
    auto* own = m_body.ownData();
    if (own == nullptr) {
        return;
    }
    // Collected first: deleting a gun changes the carried list.
    std::vector<int> dropped;
    for (const auto& gun : own->carriedGunDatas()) {
        const bool listed = gun && std::any_of(gunInfos.begin(), gunInfos.end(), [&](const TGunInfo& info) {
                                return info.gunID == gun->weaponID();
                            });
        if (gun && !listed) {
            dropped.push_back(gun->weaponID());
        }
    }
    for (int id : dropped) {
        DelGun(id);
    }
    for (const auto& info : gunInfos) {
        if (own->GetWeaponData(info.gunID) == nullptr) {
            AddGun(info, nullptr);
        }
        // Looked up again because AddGun may just have put the gun into the data. It is still null
        // while adds are held; the queued copy of `info` then brings the counts later.
        if (auto* gun = own->GetWeaponData(info.gunID)) {
            // Starts from the stored values so that only the two bullet counts and the promotion
            // change; every other field keeps what the data had.
            TGunInfo values = gun->info();
            values.bulletNumInMagazine = info.bulletNumInMagazine;
            values.bulletNumInBag = info.bulletNumInBag;
            values.promote = info.promote;
            gun->SetGunData(values);
        }
    }
    // Comes last so that a gun added above is already in the data, unless adds are held. Its model
    // may still be loading; the callback in AddGun takes it out if it is in use by then.
    m_steps.ChangeGun(currentGun);
}

// --- skill items ---

void PlayerArms::OnBattleStart(bool yes_no) {
    const auto* own = m_body.ownData();
    if (!yes_no || own == nullptr) {
        return;
    }
    InstantiateSkillAnim(own->slotsData());
    InstantiateSkillModel(own->slotsData());
}

void PlayerArms::BuildSkillItem(const data::battle::SlotData& slot, const PlayerResources& allRes) {
    const auto skill = m_sources.tables ? m_sources.tables->Skill(slot.currentSkillID()) : std::nullopt;
    IPlayerDisplayObject* display = m_body.display();
    // A model path of "null" is the table's way of saying the skill has no item, so it is left out
    // without a log entry, unlike a model that should be there and is not.
    if (!skill || skill->modelPath == "null" || display == nullptr) {
        return;
    }
    auto found = allRes.find(skill->modelPath);
    if (found == allRes.end()) {
        framework::LogComponent::LogException(nullptr, kNoSkillModelMessage, skill->modelPath);
        return;
    }
    // An empty asset leaves this item out; the player is still made.
    if (!found->second.prefab) {
        framework::LogComponent::LogException(nullptr, "Skill model {0} is empty", skill->modelPath);
        return;
    }
    engine::GameObject& instance = engine::Object::Instantiate(*found->second.prefab);
    engine::GameObject::Create("Weapon", &instance.transform());
    // The skill id serves as both the weapon id and the model id, which are separate values for a
    // gun, and the last argument is true where guns pass false.
    display->slots().SetWeapon(instance, slot.modelSlot(), slot.currentSkillID(), slot.currentSkillID(),
                               true);
    display->slots().TakeBackWeapon(slot.modelSlot());
}

void PlayerArms::UpdateSlot(const ::message::SlotInfo& slotInfo, float serverTime) {
    auto* own = m_body.ownData();
    if (own == nullptr) {
        return;
    }
    const data::battle::SlotData* before = own->GetSlotInfo(slotInfo.slotid());
    // Must be worked out before SetSlotInfo, which overwrites the skill id compared here. A slot
    // holding skill 101 that receives 102 needs a model; one that receives 101 again only has its
    // info and time updated.
    const bool needModel = slotInfo.state() != message::CustomEnum::slot_state_null &&
                           (before == nullptr || before->currentSkillID() != slotInfo.skillid());
    own->SetSlotInfo(slotInfo, serverTime);
    if (!needModel || !m_sources.tables || !m_sources.resources) {
        return;
    }
    const data::battle::SlotData* slot = own->GetSlotInfo(slotInfo.slotid());
    const auto skill = slot != nullptr ? m_sources.tables->Skill(slot->currentSkillID()) : std::nullopt;
    if (!skill || skill->modelPath == "null") {
        return;
    }
    const int slotID = slotInfo.slotid();
    const int skillID = skill->id;
    std::weak_ptr<bool> alive = m_alive;
    // Only ids are captured. If the slot goes from 101 to 102 and on to 103 before the first
    // answer arrives, the answer for 102 no longer matches and builds nothing.
    m_sources.resources->LoadGroup({skill->modelPath}, [this, alive, slotID, skillID](PlayerResources res) {
        auto* data = alive.expired() ? nullptr : m_body.ownData();
        const data::battle::SlotData* now = data != nullptr ? data->GetSlotInfo(slotID) : nullptr;
        // The slot changed its skill while the model loaded.
        if (now == nullptr || now->currentSkillID() != skillID) {
            return;
        }
        BuildSkillItem(*now, res);
    });
}

// Uses the same slot filter as the callback in InstantiateSkillModel, so each item built there has
// had its path requested. Two slots sharing a model list the path twice.
std::vector<std::string> PlayerArms::SkillModelPaths(const Slots& slots) const {
    std::vector<std::string> paths;
    if (!m_sources.tables) {
        return paths;
    }
    for (const auto& slot : slots) {
        if (!slot || slot->info().state() == message::CustomEnum::slot_state_null) {
            continue;
        }
        if (const auto skill = m_sources.tables->Skill(slot->currentSkillID());
            skill && skill->modelPath != "null") {
            paths.push_back(skill->modelPath);
        }
    }
    return paths;
}

void PlayerArms::InstantiateSkillAnim(const Slots& slots) {
    IPlayerDisplayObject* display = m_body.display();
    if (display == nullptr) {
        return;
    }
    for (const auto& slot : slots) {
        // The type given to a null slot is only a filler; the slot test in the condition below
        // keeps it from being used. Slot state is not checked here, so inactive skill slots load
        // their animations too.
        const auto type = slot ? slot->info().type() : message::CustomEnum::slot_type_skill;
        if (slot && (type == message::CustomEnum::slot_type_skill ||
                     type == message::CustomEnum::slot_type_skill_2)) {
            display->drive().LoadSkilAnimation(slot->currentSkillID());
        }
    }
}

void PlayerArms::InstantiateSkillModel(const Slots& slots) {
    if (!m_sources.tables || !m_sources.resources) {
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_sources.resources->LoadGroup(SkillModelPaths(slots), [this, alive](PlayerResources res) {
        const auto* own = alive.expired() ? nullptr : m_body.ownData();
        if (own == nullptr) {
            return;
        }
        // Walks the slots as they are when the load ends. A slot whose skill changed meanwhile may
        // have no model in `res`; BuildSkillItem logs that and leaves the item out.
        for (const auto& slot : own->slotsData()) {
            if (slot && slot->info().state() != message::CustomEnum::slot_state_null) {
                BuildSkillItem(*slot, res);
            }
        }
    });
}

}  // namespace kestrow::battle
