#pragma once
// Runs the local player's input records in batches: each record goes to the handler of its type,
// except the fire presses and releases, which are held back to the end of the batch and merged,
// so that a tap shorter than one physics step still fires once (and releases in the next batch).

#include <memory>
#include <vector>

#include "battle/player/InputHandlerFactory.h"
#include "battle/player/InputState.h"

namespace kestrow::battle {

class BattlePlayerProxy;
class IMainPlayerCtrl;
class IMainPlayerMovement;
class MainPlayerState;
class PlayerActionBehaviour;
class PlayerSightBehaviour;

class MainPlayerInputHandlerController {
public:
    // The local player's parts; the controller that owns them owns this one too.
    struct Parts {
        IMainPlayerCtrl* mainPlayer = nullptr;
        IMainPlayerMovement* moveBehaviour = nullptr;
        PlayerActionBehaviour* actionBehaviour = nullptr;
        PlayerSightBehaviour* sightBehaviour = nullptr;
        const MainPlayerState* playerState = nullptr;
        // Where the resource requests go; empty once the proxy is gone.
        std::weak_ptr<BattlePlayerProxy> senders;
    };

    // Throws ArgumentNullError without the state facade.
    explicit MainPlayerInputHandlerController(Parts parts);

    // One batch; none walks nothing but still turns by zero and settles the fire records.
    void Update(const std::vector<InputState>* inputs);
    void DoInput(const InputState& input);
    void DoInput(EInputType type);
    // The fire press or release at once, outside any batch.
    void DoFireButtonPress();
    void DoFireButtonRelease();

    bool isSubmitingResource() const;
    bool canDoAction() const;
    bool canEnterSight() const;
    // A fire press and a later release came in one batch: the release is owed to the next.
    bool releaseOwed() const { return m_isFireButtonFressThanReleaseInLastFrame; }

    IMainPlayerCtrl* mainPlayer() const { return m_parts.mainPlayer; }
    IMainPlayerMovement* moveBehaviour() const { return m_parts.moveBehaviour; }
    PlayerActionBehaviour* actionBehaviour() const { return m_parts.actionBehaviour; }
    PlayerSightBehaviour* sightBehaviour() const { return m_parts.sightBehaviour; }
    const MainPlayerState& playerState() const { return *m_parts.playerState; }
    BattlePlayerProxy* senders() const;
    InputHandlerFactory& factory() { return m_inputHandlerFactory; }

private:
    Parts m_parts;
    InputHandlerFactory m_inputHandlerFactory;
    bool m_isFireButtonFressThanReleaseInLastFrame = false;
};

}  // namespace kestrow::battle
