#pragma once
// The battle player's data and the registry of every player's data as the battle world reads
// them; the players' own data classes derive from these.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "data/battle/EntityData.h"

namespace kestrow::data {

class PlayerDataFace : public LiveEntityData {
public:
    explicit PlayerDataFace(framework::Context context = {})
        : LiveEntityData(kEntityTypePlayer, std::move(context)) {}
    virtual bool isMain() const = 0;
    virtual bool isRobot() const = 0;
    virtual void SetIsRobot(bool value) = 0;
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string value) = 0;
};

// Every player's battle data by room-local id; what it hands out is for use within the call.
class IPlayerDataRegistry {
public:
    virtual ~IPlayerDataRegistry() = default;
    virtual PlayerDataFace* GetPlayerData(int id) const = 0;
    // The same data for a holder to keep past the call (an entity, while it lives); empty without it.
    virtual std::shared_ptr<PlayerDataFace> SharePlayerData(int id) const = 0;
    // The local player's data, once the room join made it.
    virtual PlayerDataFace* mainPlayerData() const = 0;
    virtual void RemovePlayerData(int id) = 0;
    // Drops every player's data but keeps the local player's.
    virtual void ClearAllButMain() = 0;
};

}  // namespace kestrow::data
