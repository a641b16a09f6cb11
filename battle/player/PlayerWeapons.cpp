/*
 * Keeps a player's guns and skill items in step with its data: the carried guns in the player
 * data, the handling objects in m_weapons and the models in the display object.
 * InstantiateAllWeapon builds the starting set from resources already loaded, while AddGun,
 * UpdateSlot and InstantiateSkillModel change the data or read it first and build when their load
 * ends. Those callbacks test m_alive and then read the data again, since the player, gun or skill
 * may have changed meanwhile. ReconcileGuns brings the carried guns in line with a given list
 * through DelGun and AddGun.
 */
#include <algorithm>

#include "battle/player/PlayerCtrlBase.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

std::unique_ptr<WeaponBehaviour> PlayerCtrlBase::MakeWeapon() const {
    return std::make_unique<NetWeapon>();
}

// Null without player data, and also while the gun in use has no handling object yet, as during
// the load started by AddGun. The pointer belongs to m_weapons and ends when that entry is erased
// or replaced.
WeaponBehaviour* PlayerCtrlBase::currentWeapon() const {
    const auto* own = playerData();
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

void PlayerCtrlBase::InstantiateAllWeapon(int showIndex, const PlayerResources& allRes) {
    m_weapons.clear();
    const auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    const auto& guns = own->carriedGunDatas();
    for (std::size_t i = 0; i < guns.size(); ++i) {
        // The empty entry is added before anything can fail, so index i in m_weapons matches index
        // i of the carried guns. If the second of three guns fails, the entries are gun, null,
        // gun.
        m_weapons.emplace_back();
        if (!guns[i]) {
            continue;
        }
        const int slot = static_cast<int>(i);
        const int gunID = guns[i]->weaponID();
        // One gun that cannot be built is left out; the player is still made with the others.
        if (InstantiateGun(gunID, guns[i]->tableGunModelID, slot, slot, allRes) && m_playerDisplayObject) {
            m_playerDisplayObject->ChangeAnimation(gunID, -1, false, false);
        }
    }
    for (const auto& slot : own->slotsData()) {
        if (slot && slot->info().state() != message::CustomEnum::slot_state_null) {
            BuildSkillItem(*slot, allRes);
        }
    }
    // A negative or too large index shows no gun. The sign is tested first, because the cast would
    // turn -1 into a huge value.
    if (showIndex >= 0 && static_cast<std::size_t>(showIndex) < guns.size() && m_playerDisplayObject) {
        m_playerDisplayObject->TakeOutWeapon(showIndex);
        m_playerDisplayObject->SetAllowPlayerChangeWeapon(false);
        if (const auto& shown = guns[static_cast<std::size_t>(showIndex)]) {
            m_playerDisplayObject->ChangeAnimation(shown->weaponID(), -1, true, true);
        }
    }
}

// Builds one gun from loaded resources and returns true once its handling object is in place. The
// weapon slot is the index in m_weapons; the model slot is the one the display uses. The two can
// differ for guns added later.
bool PlayerCtrlBase::InstantiateGun(int weaponID, int weaponModelID, int weaponSlot, int weaponModelSlot,
                                    const PlayerResources& allRes) {
    const auto* own = playerData();
    if (own == nullptr) {
        return false;
    }
    // A player built without a visible model still carries its guns: their handling, no model.
    // One whose model is gone (taken down) gets nothing.
    if (!m_playerDisplayObject) {
        if (m_services->makeDisplay) {
            return false;
        }
        // With no display object the weapon's Init receives a null display.
        PlaceWeapon(weaponID, weaponSlot, weaponModelSlot);
        return true;
    }
    if (!m_services->tables) {
        return false;
    }
    const auto paths =
        m_services->tables->GunModel(weaponID, weaponModelID, own->isUsingFemaleModel(), own->isEngineer());
    if (!paths) {
        return false;
    }
    auto found = allRes.find(paths->modelPath);
    // A model absent from the resources is passed over quietly; one that is present but has an
    // empty prefab is logged below.
    if (found == allRes.end()) {
        return false;
    }
    if (!found->second.prefab) {
        framework::LogComponent::LogException(nullptr, kNoWeaponMessage, paths->modelPath, paths->modelID,
                                              IsMainPlayer(), own->isUsingFemaleModel());
        return false;
    }
    engine::GameObject& instance = engine::Object::Instantiate(*found->second.prefab);
    if (auto* animation = instance.GetComponent<engine::animation::Animation>()) {
        animation->clip = nullptr;
        // Clips are optional: one with an empty path, or absent from the resources, is skipped and
        // the gun is still built. The fixed names are the same for every gun, whichever animation
        // set the paths come from.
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
    // The local transform is reset so that the holder sits exactly on the gun instance.
    holder.transform().SetLocalPosition(engine::Vector3::zero());
    holder.transform().SetLocalRotation(engine::Quaternion::identity());
    holder.transform().SetLocalScale(engine::Vector3::one());
    // The display gets the model before PlaceWeapon passes that display to the weapon's Init.
    m_playerDisplayObject->SetWeapon(instance, weaponModelSlot, weaponID, paths->modelID, false);
    PlaceWeapon(weaponID, weaponSlot, weaponModelSlot);
    return true;
}

// Puts a new handling object at the given index, which must not be negative. A list of 2 entries
// asked for index 4 grows to 5 and leaves 2 and 3 null, which is why loops over m_weapons test
// each entry.
void PlayerCtrlBase::PlaceWeapon(int weaponID, int weaponSlot, int weaponModelSlot) {
    if (m_weapons.size() <= static_cast<std::size_t>(weaponSlot)) {
        m_weapons.resize(static_cast<std::size_t>(weaponSlot) + 1);
    }
    auto weapon = MakeWeapon();
    // This is the display's slot, not the index in m_weapons; DelGun finds the entry by it.
    weapon->slotIndex = weaponModelSlot;
    weapon->Init(weaponID, m_playerDisplayObject.get());
    m_weapons[static_cast<std::size_t>(weaponSlot)] = std::move(weapon);
}

void PlayerCtrlBase::AddGun(const TGunInfo& gunInfo, std::function<void()> changeGunHandler) {
    auto* own = playerData();
    // The tests run left to right, so the gun's data is added even when there are no tables or
    // resources to build its model from.
    if (own == nullptr || !own->AddGunData(gunInfo) || !m_services->tables || !m_services->resources) {
        return;
    }
    PreloadGunFireEffect(gunInfo.gunID);
    const auto paths = m_services->tables->GunModel(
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
    // The resources may arrive much later, so the callback carries the gun's id and looks the gun
    // up again instead of holding a pointer to it.
    m_services->resources->LoadGroup(
        std::move(group),
        [this, alive, gunID, handler = std::move(changeGunHandler)](PlayerResources resources) {
            // Expiry is tested first, because playerData() already needs a living player.
            auto* data = alive.expired() ? nullptr : playerData();
            const auto* gun = data != nullptr ? data->GetWeaponData(gunID) : nullptr;
            // The gun went while its model loaded.
            if (gun == nullptr) {
                return;
            }
            // The handling object is appended at the end, while the model goes to the gun's own
            // slot. With 2 entries and a gun of slot 4, the index is 2 and slotIndex is 4.
            if (!InstantiateGun(gunID, gun->tableGunModelID, static_cast<int>(m_weapons.size()),
                                gun->weaponSlot, resources)) {
                return;
            }
            if (m_playerDisplayObject) {
                m_playerDisplayObject->AddCacheWeaponMaterials(gun->weaponSlot);
            }
            // A given handler takes over what happens next; without one the gun is taken out only
            // if it is the gun in use.
            if (handler) {
                handler();
            } else if (data->currentUseGunID == gunID) {
                if (WeaponBehaviour* weapon = currentWeapon()) {
                    weapon->TakeOut();
                }
                if (IsMainPlayer() && m_playerDisplayObject) {
                    m_playerDisplayObject->ChangeAnimation(gunID, 0, true, true);
                }
            }
            looks().HighlightReinitMaterials();
        });
}

void PlayerCtrlBase::PreloadGunFireEffect(int gunID) {
    // An id below 1 means there is no gun to preload for.
    if (gunID < 1 || !m_services->tables || !m_services->effects) {
        return;
    }
    for (int effectID : m_services->tables->GunFireEffects(gunID)) {
        if (effectID > 0) {
            m_services->effects->Preload(effectID);
        }
    }
}

// Tells listeners first if the gun is the one in use, then removes its data, then its handling
// object. A gun whose model is still loading has no handling object yet; the load callback later
// finds its data gone and stops.
void PlayerCtrlBase::DelGun(int weaponKey) {
    if (const WeaponBehaviour* weapon = currentWeapon(); weapon != nullptr && weapon->gunID == weaponKey) {
        SendEntityEventT<framework::Body>(MessageDefine::usedGunDelete, framework::Body(weaponKey));
    }
    auto* own = playerData();
    const auto* gun = own != nullptr ? own->GetWeaponData(weaponKey) : nullptr;
    if (gun == nullptr) {
        return;
    }
    // Read before DelGunData, which may end the object that the pointer refers to.
    const int slot = gun->weaponSlot;
    own->DelGunData(weaponKey);
    auto it = std::find_if(m_weapons.begin(), m_weapons.end(),
                           [slot](const auto& weapon) { return weapon && weapon->slotIndex == slot; });
    if (it != m_weapons.end()) {
        (*it)->Destroy();
        // Later entries move down by one, so after a deletion an index in m_weapons need not match
        // the carried list. Find weapons by gunID or slotIndex instead.
        m_weapons.erase(it);
    }
}

void PlayerCtrlBase::DelGun(int weaponKey, int changeToWeaponKey) {
    DelGun(weaponKey);
    ChangeGun(changeToWeaponKey);
}

// Only announces the change, and only when the gun differs from the one in use; currentUseGunID is
// not written here.
void PlayerCtrlBase::ChangeGun(int weaponKey) {
    if (const auto* own = playerData(); own != nullptr && weaponKey != own->currentUseGunID) {
        SendEntityEvent(MessageDefine::gunChangeToGun);
    }
}

void PlayerCtrlBase::OnGunUpdate(const framework::Body& e) {
    if (const auto* evt = PlayerInternal::From(e)) {
        // Copied: the body belongs to the send.
        ReconcileGuns(std::vector<TGunInfo>(evt->gunInfos), evt->currentGun);
    }
}

void PlayerCtrlBase::UpdateGun(const std::vector<TGunInfo>& guns, int useWeaponId) {
    ReconcileGuns(guns, useWeaponId);
}

// Drops carried guns that are not listed, adds listed ones that are not carried, then refreshes
// the counts. With 11 and 12 carried and 12 and 13 listed, 11 is deleted, 13 is added and 12 is
// kept. An empty list drops every gun.
void PlayerCtrlBase::ReconcileGuns(const std::vector<TGunInfo>& gunInfos, int currentGun) {
    auto* own = playerData();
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
        // Looked up again, because AddGun may have refused the gun. A new gun gets its counts here
        // at once, even while its model is still loading.
        if (auto* gun = own->GetWeaponData(info.gunID)) {
            // Starts from the gun's present values, so only the two bullet counts and the
            // promotion are overwritten and the rest stays.
            TGunInfo values = gun->info();
            values.bulletNumInMagazine = info.bulletNumInMagazine;
            values.bulletNumInBag = info.bulletNumInBag;
            values.promote = info.promote;
            gun->SetGunData(values);
        }
    }
    // Comes after the list is settled, so the change is announced with the new guns already in the
    // data.
    ChangeGun(currentGun);
}

// --- skill items ---

void PlayerCtrlBase::BuildSkillItem(const data::battle::SlotData& slot, const PlayerResources& allRes) {
    // The tables, the skill row, a model path other than "null" and a display object are all
    // needed; without one of them the slot simply shows no item.
    const auto skill = m_services->tables ? m_services->tables->Skill(slot.currentSkillID()) : std::nullopt;
    if (!skill || skill->modelPath == "null" || !m_playerDisplayObject) {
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
    // A skill item has no separate model id, so the skill id is passed for both.
    m_playerDisplayObject->SetWeapon(instance, slot.modelSlot(), slot.currentSkillID(), slot.currentSkillID(),
                                     true);
    // The item is put back right after it is set, so building it does not leave it in use.
    m_playerDisplayObject->TakeBackWeapon(slot.modelSlot());
}

void PlayerCtrlBase::UpdateSlot(const ::message::SlotInfo& slotInfo, float serverTime) {
    auto* own = playerData();
    if (own == nullptr) {
        return;
    }
    const data::battle::SlotData* before = own->GetSlotInfo(slotInfo.slotid());
    // Worked out before SetSlotInfo overwrites the old skill. A model is needed only for a slot in
    // use whose skill is new: an update from skill 5 to skill 5 changes the data and loads
    // nothing.
    const bool needModel = slotInfo.state() != message::CustomEnum::slot_state_null &&
                           (before == nullptr || before->currentSkillID() != slotInfo.skillid());
    own->SetSlotInfo(slotInfo, serverTime);
    if (!needModel || !m_services->tables || !m_services->resources) {
        return;
    }
    // Fetched afresh, since the earlier pointer was taken before the update.
    const data::battle::SlotData* slot = own->GetSlotInfo(slotInfo.slotid());
    const auto skill = slot != nullptr ? m_services->tables->Skill(slot->currentSkillID()) : std::nullopt;
    if (!skill || skill->modelPath == "null") {
        return;
    }
    const int slotID = slotInfo.slotid();
    const int skillID = skill->id;
    std::weak_ptr<bool> alive = m_alive;
    m_services->resources->LoadGroup({skill->modelPath}, [this, alive, slotID, skillID](PlayerResources res) {
        auto* data = alive.expired() ? nullptr : playerData();
        const data::battle::SlotData* now = data != nullptr ? data->GetSlotInfo(slotID) : nullptr;
        // The slot changed its skill while the model loaded.
        if (now == nullptr || now->currentSkillID() != skillID) {
            return;
        }
        BuildSkillItem(*now, res);
    });
}

// Leaves out empty slots and skills without a model. The paths are the same strings BuildSkillItem
// later uses as keys into the loaded resources.
std::vector<std::string> PlayerCtrlBase::SkillModelPaths(
    const std::vector<std::unique_ptr<data::battle::SlotData>>& slots) const {
    std::vector<std::string> paths;
    if (!m_services->tables) {
        return paths;
    }
    for (const auto& slot : slots) {
        if (!slot || slot->info().state() == message::CustomEnum::slot_state_null) {
            continue;
        }
        if (const auto skill = m_services->tables->Skill(slot->currentSkillID());
            skill && skill->modelPath != "null") {
            paths.push_back(skill->modelPath);
        }
    }
    return paths;
}

void PlayerCtrlBase::InstantiateSkillAnim(const std::vector<std::unique_ptr<data::battle::SlotData>>& slots) {
    if (!m_playerDisplayObject) {
        return;
    }
    for (const auto& slot : slots) {
        // A null slot gets a placeholder type only so that the value can be read; the test below
        // still rejects it.
        const auto type = slot ? slot->info().type() : message::CustomEnum::slot_type_skill;
        if (slot && (type == message::CustomEnum::slot_type_skill ||
                     type == message::CustomEnum::slot_type_skill_2)) {
            m_playerDisplayObject->LoadSkilAnimation(slot->currentSkillID());
        }
    }
}

void PlayerCtrlBase::InstantiateSkillModel(
    const std::vector<std::unique_ptr<data::battle::SlotData>>& slots) {
    if (!m_services->tables || !m_services->resources) {
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_services->resources->LoadGroup(SkillModelPaths(slots), [this, alive](PlayerResources res) {
        const auto* own = alive.expired() ? nullptr : playerData();
        if (own == nullptr) {
            return;
        }
        // Goes through the player's slots as they are now, not the list passed in, which may be
        // gone. A slot that changed to a skill outside the loaded group is logged and left out by
        // BuildSkillItem.
        for (const auto& slot : own->slotsData()) {
            if (slot && slot->info().state() != message::CustomEnum::slot_state_null) {
                BuildSkillItem(*slot, res);
            }
        }
    });
}

}  // namespace kestrow::battle
