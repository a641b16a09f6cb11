#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "BattleServerMessageInfos.pb.h"
#include "CustomEnum.pb.h"
#include "SCP_FireSummoned.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_SpoutFlames.pb.h"
#include "app/events/EventNames.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/base/Callback.h"
#include "framework/events/Dispatchable.h"
#include "net/connection/EConnectionError.h"
#include "net/manager/EConnection.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::engine {
class GameObject;
}
namespace kestrow::engine::ui {
class RectTransform;
}

namespace kestrow::app::event {

// A connection status change, made new for each send.
class Network : public names::Network {
public:
    explicit Network(net::EConnection type, net::EConnectionError error = net::EConnectionError::None,
                     bool forceFail = false)
        : connectionType(type), error(error), forceFail(forceFail) {}

    net::EConnection connectionType;
    net::EConnectionError error;
    bool forceFail;  // give up at once instead of reconnecting
};

namespace Battle {

// Hit points of one battle entity, sent keyed (entity type, entity id). The one shared
// instance is refilled by each change.
class HPChanged : public framework::Dispatchable, public names::Battle::HPChanged {
public:
    HPChanged() : Dispatchable(CURRENT, 0, 0) {}
    std::string GetName() const override { return std::string(CURRENT); }

    float hp = 0;
    float maxHP = 0;

    static HPChanged& changed();
    static HPChanged& Changed(std::int32_t type, std::int32_t id, float hp, float maxHP);
};

// A battle entity's event that carries its own address: key = the entity's hit type (the entity
// types share those numbers), sub-key = its id, name = the event.
class Sync : public framework::Dispatchable {
public:
    using HitType = message::CustomEnum::HitTypeEnum;
    Sync(std::string_view eventName, HitType hitType, std::int32_t id)
        : Dispatchable(eventName, static_cast<std::int32_t>(hitType), id) {}
    std::string GetName() const override { return "Event.Battle.Sync"; }
};

// A shot the server confirmed, addressed to its shooter (a player or a summoned object). The
// packet is lent for the send: a receiver copies what it keeps.
class FireSync : public Sync, public names::Battle::FireSync {
public:
    FireSync(HitType hitType, std::int32_t id, const message::SCP_FireSync& message)
        : Sync(FIRE, hitType, id), fireSync(&message) {}

    const message::SCP_FireSync* fireSync;
};

// A turret's flame jet started or stopped, addressed to the turret. The packet is lent for the send.
class SpoutFlamesSync : public Sync, public names::Battle::SpoutFlamesSync {
public:
    SpoutFlamesSync(HitType hitType, std::int32_t id, const message::SCP_SpoutFlames& message)
        : Sync(SpoutFlames, hitType, id), spoutFlames(&message) {}

    const message::SCP_SpoutFlames* spoutFlames;
};

// A summoned object launched by a turret, addressed to the turret. The packet is lent for the send.
class FireSummonedSync : public Sync, public names::Battle::FireSummonedSync {
public:
    FireSummonedSync(HitType hitType, std::int32_t id, const message::SCP_FireSummoned& message)
        : Sync(FireSummoned, hitType, id), fireSummoned(&message) {}

    const message::SCP_FireSummoned* fireSummoned;
};

// The hits of one shot on one object, in the shot's order, sent keyed (hit type, hit id). The
// sender refills one instance per object and recycles the list after the send: a receiver copies
// what it keeps.
class HitInfo : public names::Battle::HitInfo {
public:
    using HitType = message::CustomEnum::HitTypeEnum;
    HitInfo() = default;
    HitInfo(const engine::Vector3& firePos, std::int32_t hurtId, HitType hurtObjType, std::int32_t hurtFromId,
            HitType hurtFromObjType)
        : hurtId(hurtId),
          hurtObjType(hurtObjType),
          hurtFromId(hurtFromId),
          hurtFromObjType(hurtFromObjType),
          firePos(firePos) {}

    std::int32_t hurtId = 0;
    HitType hurtObjType = message::CustomEnum::hitNone;
    std::int32_t hurtFromId = 0;
    HitType hurtFromObjType = message::CustomEnum::hitNone;
    engine::Vector3 firePos;
    std::span<const message::HitInfo* const> hitMsg;
};

class Team : public names::Battle::Team {
public:
    Team(std::int32_t aKill, std::int32_t bKill) : teamAKill(aKill), teamBKill(bKill) {}
    std::int32_t teamAKill;
    std::int32_t teamBKill;
};

}  // namespace Battle

// Data of a generic upgrade dialog. Its lists are never emptied by this class.
class UpgradeDialog {
public:
    struct RequireItem {
        std::string title;
        std::int64_t own = 0;
        std::int64_t cost = 0;
        bool isShowOwn = true;
        std::string iconName;
    };

    std::string title;
    std::string subTitle1, subTitle2, subTitle3;
    std::string detailInfo;
    std::string btnText;
    std::string icon;
    std::string typeIcon;
    std::int32_t promote = 0;
    framework::Callback<> closeCallback;
    framework::Callback<> upgradeCallback;
    framework::Callback<> cantUpgradeCallback;
    bool isGun = false;
    bool isLocked = false;
    std::vector<RequireItem> requires_;  // "requires" is a keyword
    std::vector<std::int32_t> approaches;

    static UpgradeDialog& Data();

    void AddRequrie(std::string_view title, std::int64_t own, std::int64_t cost, std::string_view iconName,
                    bool isShowOwn = true);
    void AddApproach(std::int32_t apID) { approaches.push_back(apID); }
    void AddApproach(std::span<const std::int32_t> apIDs) {
        approaches.insert(approaches.end(), apIDs.begin(), apIDs.end());
    }
    // Every cost is covered (true without costs).
    bool canUpgrade() const noexcept;
    void Close() const;
    void Upgrade() const;
    void CantUpgrade() const;
};

enum class ArrowDir : std::int32_t { up = 0, down = 1, left = 2, right = 3 };

// How a tutorial arrow is shown; made new for each use.
struct ArrowParameter {
    engine::Handle<engine::ui::RectTransform> rectTransform;
    bool isShowArrow = false;
    ArrowDir dir = ArrowDir::up;
    bool isUseArrowMask = false;
    bool enableClick = false;
    bool enableDrag = false;
    bool followOnUpdate = false;
    bool isHole = false;
    bool isChangeColor = false;
    engine::Color changedColor;
};

struct TutorialShowParameter {
    engine::Handle<engine::GameObject> targetObj;
    engine::Handle<engine::GameObject> selfObj;
    engine::Vector2 offset;
};

}  // namespace kestrow::app::event
