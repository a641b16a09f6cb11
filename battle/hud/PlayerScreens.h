#pragma once
// What the death and hero change screens share: the local player's battle data and the controls
// they hide while either is open.

namespace kestrow::data {
class PlayerData;
}  // namespace kestrow::data
namespace kestrow::framework {
class Context;
class GameFacade;
}  // namespace kestrow::framework

namespace kestrow::battle {

// Hides the joystick and the battle buttons.
void HideBattleControls(framework::GameFacade* registry);
// Shows them again, unless the death or the hero change screen is still open or on the stack.
void ShowBattleControlsUnlessScreens(framework::GameFacade* registry);

// The battle data of the local player, whatever entity shows it; null outside a battle.
data::PlayerData* ScreensMainPlayerData(const framework::Context& context);

}  // namespace kestrow::battle
