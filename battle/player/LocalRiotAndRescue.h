#pragma once
// The local player's riot shield, rescue and execution: what the server's riot packets, the
// rescue and execution presses and a broken shield ask of the action machine.

#include <cstdint>
#include <memory>

namespace kestrow::data {
class PlayerData;
}  // namespace kestrow::data

namespace kestrow::battle {

class IPlayerTables;
class PlayerActionBehaviour;

// What the riot and rescue part reads of the player it serves.
class ILocalRiotHost {
public:
    virtual ~ILocalRiotHost() = default;
    virtual data::PlayerData* ownData() const = 0;
    // None until the player is made.
    virtual PlayerActionBehaviour* actionMachine() const = 0;
};

class LocalRiotAndRescue final {
public:
    // `host` outlives the part (the controller owns it and holds the host).
    LocalRiotAndRescue(ILocalRiotHost& host, std::shared_ptr<const IPlayerTables> tables);

    // Holds the shield of the slot whose skill summons one.
    void ChangeToHoldRiot(int currentHoldRiotUID);
    void ChangeToRiotIdle();
    void TryCancleHoldRiot();
    void TryPlaySaving(std::int32_t playerID);
    void TryExecute(std::int32_t playerID);

private:
    ILocalRiotHost& m_host;
    std::shared_ptr<const IPlayerTables> m_tables;
};

}  // namespace kestrow::battle
