#pragma once
// What the shell's services read of the own-account proxy: where the player is and the function
// locks it owns. The proxy sets itself in the live registry while it lives; with none, the player
// is neither in the hall nor in battle and there is no lock.

#include <cstdint>
#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {
class LockFunctionData;
}

namespace kestrow::hall {

class IShellAccount {
public:
    // The game state is the hall state.
    virtual bool isInHall() const = 0;
    // The battle state (or one derived from it) is the current state.
    virtual bool isInBattle() const = 0;
    // The account's lock of that function id, which the unlock pop-up resets; null without one.
    virtual data::LockFunctionData* GetLockFunction(std::int32_t id) = 0;

protected:
    ~IShellAccount() = default;
};

inline IShellAccount* ShellAccount() {
    return app::FindFace<IShellAccount>();
}
inline void SetShellAccount(std::weak_ptr<IShellAccount> account) {
    app::SetFace<IShellAccount>(std::move(account));
}

// Whether the level-up screen has a level to show: the last level shown is below the account's.
// The own-account proxy implements it while it lives; with none, nothing is pending.
class ILevelUpNotice {
public:
    virtual bool isLevelUpPending() const = 0;

protected:
    ~ILevelUpNotice() = default;
};

inline const ILevelUpNotice* LevelUpNotice() {
    return app::FindFace<const ILevelUpNotice>();
}
inline void SetLevelUpNotice(std::weak_ptr<const ILevelUpNotice> notice) {
    app::SetFace<const ILevelUpNotice>(std::move(notice));
}

}  // namespace kestrow::hall
