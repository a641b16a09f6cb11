#pragma once
// The end screen of a battle, as the battle's result packet opens it: the layer that draws it
// sets itself in the registry; with none the battle ends without a screen (reported once).

#include <cstdint>
#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::app {

class IBattleEndScreen {
public:
    // `winTeam`: the winning camp, 0 for a draw.
    virtual void Show(std::int32_t winTeam) = 0;

protected:
    ~IBattleEndScreen() = default;
};

inline IBattleEndScreen* BattleEndScreen(const framework::RegistryBase* registry) {
    return FindFace<IBattleEndScreen>(registry);
}
inline void SetBattleEndScreen(framework::RegistryBase* registry, std::weak_ptr<IBattleEndScreen> screen) {
    SetFace<IBattleEndScreen>(registry, std::move(screen));
}

}  // namespace kestrow::app
