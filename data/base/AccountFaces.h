#pragma once

// What the data model reads and changes of the proxies that own their kin: the hall's own-account,
// item, gun, profession and friend proxies implement these and set themselves in the registry
// while they live. A read with no implementer answers the neutral value and is reported once.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class ItemData;
class LockFunctionData;
class MainPlayerBuildData;
class MainPlayerData;
class MainPlayerLevelData;

// The own-account proxy: the account, its battle build, its level list and function locks. The one
// face of the own account: every part of the data model reads the account through it.
class IOwnAccount {
public:
    virtual const MainPlayerData& data() const = 0;
    virtual const MainPlayerBuildData& build() const = 0;
    // One entry per level row, the highest level first.
    virtual std::span<const std::shared_ptr<MainPlayerLevelData>> levelList() const = 0;
    // The lock of a function unlock row id, or null.
    virtual const LockFunctionData* GetLockFunction(std::int32_t id) const = 0;

protected:
    ~IOwnAccount() = default;
};

// The item proxy's item objects, changed in place by the account's gains and costs.
class IItemHolder {
public:
    // The proxy's item of that id, or null.
    virtual ItemData* GetItemData(std::int32_t id) = 0;

protected:
    ~IItemHolder() = default;
};

// The gun proxy's side that the account's gains and costs change.
class IGunHolder {
public:
    virtual void AddGun(std::int64_t uid, std::int32_t outputID,
                        const std::vector<std::int32_t>& skillIDs) = 0;
    virtual void RemoveGun(std::int64_t uid) = 0;
    virtual void AddGunPart(std::int64_t uid, std::int32_t partID) = 0;

protected:
    ~IGunHolder() = default;
};

// The profession proxy's chips that the account's gains and costs change.
class IChipHolder {
public:
    virtual void AddAccessory(std::int64_t uid, std::int32_t tableID) = 0;
    virtual void RemoveAccessory(std::int64_t uid) = 0;

protected:
    ~IChipHolder() = default;
};

// The profession proxy's level exp that the account's gains and costs of profession exp change.
class IProfessionExpHolder {
public:
    virtual void AddProfessionExp(std::int32_t professionID, std::int64_t exp) = 0;
    virtual void RemoveProfessionExp(std::int32_t professionID, std::int64_t exp) = 0;

protected:
    ~IProfessionExpHolder() = default;
};

// The friend proxy's friend map.
class IFriendList {
public:
    virtual bool IsFriend(std::int64_t uid) const = 0;

protected:
    ~IFriendList() = default;
};

// The implementers, or null after reporting the missing service once.
const IOwnAccount* OwnAccount();
IItemHolder* ItemHolder();
IGunHolder* GunHolder();
IChipHolder* ChipHolder();
IProfessionExpHolder* ProfessionExpHolder();
const IFriendList* FriendList();

// The own account's uid, 0 without the account (defined with the account data, data/account).
std::int64_t OwnUID();
// The own account's mission stars, 0 without the account.
std::int64_t OwnMissionStar();

inline void SetOwnAccount(std::weak_ptr<const IOwnAccount> account) {
    app::SetFace<const IOwnAccount>(std::move(account));
}
inline void SetItemHolder(std::weak_ptr<IItemHolder> holder) {
    app::SetFace<IItemHolder>(std::move(holder));
}
inline void SetGunHolder(std::weak_ptr<IGunHolder> holder) {
    app::SetFace<IGunHolder>(std::move(holder));
}
inline void SetChipHolder(std::weak_ptr<IChipHolder> holder) {
    app::SetFace<IChipHolder>(std::move(holder));
}
inline void SetProfessionExpHolder(std::weak_ptr<IProfessionExpHolder> holder) {
    app::SetFace<IProfessionExpHolder>(std::move(holder));
}
inline void SetFriendList(std::weak_ptr<const IFriendList> friends) {
    app::SetFace<const IFriendList>(std::move(friends));
}

}  // namespace kestrow::data
