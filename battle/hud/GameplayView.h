#pragma once
// The view base of most battle screens: the battle's main player as the local controller, and its
// battle data, both read anew from the world on each use (none outside a battle or before the main
// player exists).

#include "app/modules/View.h"
#include "scripting/PatchSlot.h"

namespace kestrow::data {
class PlayerData;
}  // namespace kestrow::data

namespace kestrow::battle {

class ILocalPlayer;

class GameplayView : public app::View {
public:
    ILocalPlayer* m_mainPlayer() const;
    data::PlayerData* m_playerData() const;

protected:
    GameplayView() = default;
};

}  // namespace kestrow::battle
