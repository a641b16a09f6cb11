#pragma once
// One built gun of a player: its weapon id and the display slot that holds its model. The local
// player's weapon adds fire handling; remote players' guns are NetWeapons.

namespace kestrow::battle {

class IPlayerDisplayObject;

class WeaponBehaviour {
public:
    virtual ~WeaponBehaviour() = default;

    // The display object outlives the weapon: both belong to the same player entity.
    virtual void Init(int gunID, IPlayerDisplayObject* playerDisplayObject);
    virtual void FireOneShot(float audioPlayBackTime);
    // The take-out animation of the gun over `time` seconds.
    virtual void TakeOut(float time);
    virtual void Reset() {}

    // Shows this weapon's slot and puts every other slot away.
    void TakeOut();
    void ShowWeaponRender(bool show);
    // Destroys the model in this weapon's slot.
    void Destroy();

    int gunID = 0;
    int slotIndex = 0;

protected:
    IPlayerDisplayObject* m_playerDisplayObject = nullptr;
};

class NetWeapon final : public WeaponBehaviour {
public:
    void FireOneShot(float audioPlayBackTime) override { WeaponBehaviour::FireOneShot(audioPlayBackTime); }
};

}  // namespace kestrow::battle
