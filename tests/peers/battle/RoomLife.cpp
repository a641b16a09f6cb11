/*
 * Runs what happens to players around death in a battle: protection after a revival, one downed
 * player at a time who is rescued, executed or left to die, and besides that the position sync, a
 * robot's turn and the score for own kills. Start sets the time the rest counts from. TakesDown
 * opens a down, the client's packets in OnClient start a rescue or mark an execution, and Step
 * settles it and reports through Outcome. A rescue is closed by Step itself, but a death stays
 * open until the caller answers with Gone.
 */
#include "tests/peers/battle/RoomLife.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "CSP_AssaultEnd.pb.h"
#include "CSP_ExecutePlayer.pb.h"
#include "CSP_ReviveStop.pb.h"
#include "CSP_SavePlayer.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_ChangeState.pb.h"
#include "SCP_FrameSync.pb.h"
#include "SCP_PlayerBornProtectStop.pb.h"
#include "SCP_PlayerScoreUpdate.pb.h"
#include "SCP_ReviveStop.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"

namespace kestrow::testing {

namespace {

namespace life_ids = ::kestrow::protocol::ids;

// ParseFromArray clears the message before reading, so the packet objects can be used again
// without fields of an earlier packet showing through.
template <class M>
bool ParseBody(M& message, std::span<const std::uint8_t> body) {
    return message.ParseFromArray(body.data(), static_cast<int>(body.size()));
}

// The pointer leads into the caller's span and holds no longer than that does; null when the id is
// not among the bodies.
const RoomLife::Body* BodyOf(std::span<const RoomLife::Body> bodies, std::int32_t id) {
    const auto it =
        std::find_if(bodies.begin(), bodies.end(), [id](const RoomLife::Body& b) { return b.id == id; });
    return it != bodies.end() ? &*it : nullptr;
}

}  // namespace

struct RoomLife::Impl {
    // The one open down. by starts as the shooter and becomes the own player on an execution.
    // savedAt is when a running rescue will be complete, not when it began, and while it is set
    // until no longer counts.
    struct Downed {
        std::int32_t id = 0;
        std::int32_t team = 0;
        std::int32_t by = 0;
        float until = 0;
        std::optional<float> savedAt;
        bool executed = false;
    };

    std::function<void(const std::string&)> notice;
    float startTime = 0;
    float nextFrameSync = 0;
    // Revived players and when their protection ends.
    std::vector<std::pair<std::int32_t, float>> protecting;
    std::optional<Downed> downed;
    // No new down opens before this time; it is moved on whenever a down ends, by rescue or by
    // death.
    float downAgainAt = 0;
    // 0 while no robot plays. Together with robotDone this allows a single turn, as nothing sets
    // robotDone back.
    std::int32_t robot = 0;
    bool robotDone = false;
    int rescues = 0;
    int executions = 0;
    Outcome outcome;

    // The packets, rewritten for each use.
    message::SCP_FrameSync frameSync;
    message::SCP_PlayerBornProtectStop protectStop;
    message::SCP_ChangeState changeState;
    message::SCP_PlayerScoreUpdate scoreUpdate;
    message::SCP_ReviveStop reviveStop;
    message::CSP_SavePlayer saveIn;
    message::CSP_ExecutePlayer executeIn;
    message::CSP_AssaultEnd assaultIn;
    message::CSP_ReviveStop reviveStopIn;

    // Formatted only for a listener: a room nobody listens to allocates nothing for its notices.
    template <class... Args>
    void Tell(fmt::format_string<Args...> format, Args&&... args) const {
        if (notice) {
            notice(fmt::format(format, std::forward<Args>(args)...));
        }
    }

    void SendFrameSync(float now, std::span<const Body> bodies, RoomPacketSink& out) {
        // Seconds become whole milliseconds: 12.345 is sent as 12345.
        frameSync.set_frametimestamp(static_cast<std::int64_t>(std::lround(now * 1000.0f)));
        auto& list = *frameSync.mutable_framesync();
        // Entries from earlier syncs are kept and filled again; the list has to be long enough
        // before Mutable can reach index i.
        while (list.size() < static_cast<int>(bodies.size())) {
            list.Add();
        }
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            auto& entry = *list.Mutable(static_cast<int>(i));
            entry.set_playerid(bodies[i].id);
            auto& at = *entry.mutable_position();
            at.set_x(bodies[i].at.x);
            at.set_y(bodies[i].at.y);
            at.set_z(bodies[i].at.z);
            entry.set_clientservertime(now);
        }
        out.Send(life_ids::SCP_FrameSync, frameSync);
    }

    // The last of the others hands over to the robot for a while, then back.
    void RobotTurn(float now, std::span<const Body> bodies, RoomPacketSink& out) {
        const float played = now - startTime;
        // Needs more than one body, and takes the last in the span. Its id is remembered, so the
        // hand-back goes to the same player even if the order of the bodies has changed by then.
        if (robot == 0 && !robotDone && played >= kRobotFrom && bodies.size() > 1) {
            robot = bodies.back().id;
            changeState.set_playeruid(robot);
            changeState.set_playerstate(1);
            out.Send(life_ids::SCP_ChangeState, changeState);
            Tell("robot plays player {}", robot);
        } else if (robot != 0 && played >= kRobotUntil) {
            changeState.set_playeruid(robot);
            changeState.set_playerstate(0);
            out.Send(life_ids::SCP_ChangeState, changeState);
            Tell("player {} plays again", robot);
            robot = 0;
            robotDone = true;
        }
    }

    void Protection(float now, RoomPacketSink& out) {
        for (auto it = protecting.begin(); it != protecting.end();) {
            if (now < it->second) {
                ++it;
                continue;
            }
            protectStop.set_playerid(it->first);
            out.Send(life_ids::SCP_PlayerBornProtectStop, protectStop);
            // erase returns the entry after the removed one, so the loop must not step on here or
            // it would skip a player.
            it = protecting.erase(it);
        }
    }

    void DownedTurn(float now) {
        if (!downed) {
            return;
        }
        // A finished rescue comes first, and a running one holds off the deadline: with savedAt
        // set, passing until does not kill. Rescue needs the own team and execution another one,
        // so the two do not meet on one down while teams stay as they are.
        if (downed->savedAt && now >= *downed->savedAt) {
            outcome.rescued.push_back(downed->id);
            ++rescues;
            Tell("player {} rescued", downed->id);
            downed.reset();
            downAgainAt = now + kDownPause;
        } else if (downed->executed || (!downed->savedAt && now >= downed->until)) {
            // The script's kill path calls Gone, which ends the down.
            outcome.died.emplace_back(downed->id, downed->by);
        }
    }

    void Save(float now, std::span<const Body> bodies) {
        const std::int32_t target = saveIn.targetplayerid();
        const Body* own = BodyOf(bodies, BattleScript::kOwnPlayerId);
        // A rescue needs the player who is down, a living own player and the same team for both;
        // anything else is told and changes nothing.
        if (!downed || downed->id != target || own == nullptr || !own->alive || downed->team != own->team) {
            Tell("refused rescue of player {}", target);
            return;
        }
        // The client may send this again during the rescue. The first packet fixes the end, so
        // repeats do not push it back.
        if (!downed->savedAt) {
            downed->savedAt = now + kSaveSeconds;
            Tell("rescue of player {} started", target);
        }
    }

    void Execute(std::span<const Body> bodies) {
        const std::int32_t target = executeIn.targetplayerid();
        const Body* own = BodyOf(bodies, BattleScript::kOwnPlayerId);
        // The same test as for a rescue with the team turned round: a teammate cannot be executed.
        if (!downed || downed->id != target || own == nullptr || !own->alive || downed->team == own->team) {
            Tell("refused execution of player {}", target);
            return;
        }
        if (!downed->executed) {
            downed->executed = true;
            // The death is then reported as the own player's, whoever shot first. It is left to
            // the next Step, and the flag keeps a repeated packet from counting twice.
            downed->by = own->id;
            ++executions;
            Tell("player {} executed", target);
        }
    }
};

RoomLife::RoomLife(std::function<void(const std::string&)> notice) : m_impl(std::make_unique<Impl>()) {
    m_impl->notice = std::move(notice);
    // Room set aside up front, so the usual few entries need no allocation during the battle.
    m_impl->protecting.reserve(16);
    m_impl->outcome.rescued.reserve(4);
    m_impl->outcome.died.reserve(4);
}

// Defined here because Impl is complete in this file, which unique_ptr needs to delete it.
RoomLife::~RoomLife() = default;

void RoomLife::Start(float now) {
    m_impl->startTime = now;
    // The first sync comes one interval after the start, not at once.
    m_impl->nextFrameSync = now + kFrameSyncSeconds;
}

void RoomLife::Revived(std::int32_t id, float now) {
    auto& protecting = m_impl->protecting;
    const auto it =
        std::find_if(protecting.begin(), protecting.end(), [id](const auto& p) { return p.first == id; });
    // A player revived again while protected gets the time anew in the same entry, so one stop
    // packet is sent and not two.
    if (it != protecting.end()) {
        it->second = now + kProtectSeconds;
    } else {
        protecting.emplace_back(id, now + kProtectSeconds);
    }
}

bool RoomLife::TakesDown(const Body& hurt, std::int32_t shooter, const Body& own, float now) {
    Impl& impl = *m_impl;
    // One down at a time and none during the pause after the last. The own player never goes down,
    // and has to be alive and within reach of the one who does.
    if (impl.downed || now < impl.downAgainAt || hurt.id == own.id || !own.alive ||
        RoomDistance(hurt.at, own.at) > kDownReach) {
        return false;
    }
    impl.downed = Impl::Downed{hurt.id, hurt.team, shooter, now + kDownSeconds, std::nullopt, false};
    impl.Tell("player {} down ({} of the own team)", hurt.id, hurt.team == own.team ? "one" : "not one");
    return true;
}

void RoomLife::Gone(std::int32_t id, float now) {
    // Any id other than the downed one is ignored, so this can be called for every death.
    if (m_impl->downed && m_impl->downed->id == id) {
        m_impl->downed.reset();
        m_impl->downAgainAt = now + kDownPause;
    }
}

bool RoomLife::Down(std::int32_t id) const {
    return m_impl->downed && m_impl->downed->id == id;
}

bool RoomLife::BeingSaved(std::int32_t id) const {
    // Down is asked first, since savedAt can be read only while a down is open.
    return Down(id) && m_impl->downed->savedAt.has_value();
}

// Returns true for each of its four message types even if the body does not parse, so a broken
// packet is taken here without effect.
bool RoomLife::OnClient(int msgType, std::span<const std::uint8_t> body, float now,
                        std::span<const Body> bodies, RoomPacketSink& out) {
    Impl& impl = *m_impl;
    switch (msgType) {
        case life_ids::CSP_ReviveStop:
            // The hero-change screen may show: the confirm's 96 revives the own player.
            if (ParseBody(impl.reviveStopIn, body)) {
                impl.reviveStop.set_servertime(now);
                impl.reviveStop.set_result(1);
                out.Send(life_ids::SCP_ReviveStop, impl.reviveStop);
                impl.Tell("hero change screen granted");
            }
            return true;
        case life_ids::CSP_SavePlayer:
            if (ParseBody(impl.saveIn, body)) {
                impl.Save(now, bodies);
            }
            return true;
        case life_ids::CSP_ExecutePlayer:
            if (ParseBody(impl.executeIn, body)) {
                impl.Execute(bodies);
            }
            return true;
        case life_ids::CSP_AssaultEnd:
            if (ParseBody(impl.assaultIn, body)) {
                impl.Tell("assault ended on player {}", impl.assaultIn.playerid());
            }
            return true;
        default:
            return false;
    }
}

void RoomLife::OwnKill(std::int32_t kills, RoomPacketSink& out) {
    auto& items = *m_impl->scoreUpdate.mutable_battlescore();
    // One item for the kill and a second from two kills on. The bonus is 50 for two, 100 for
    // three, and stays at 150 from four.
    const int count = kills > 1 ? 2 : 1;
    while (items.size() < count) {
        items.Add();
    }
    if (items.size() > count) {
        // The message is used again: without this, a single kill after a multiple one would still
        // carry the old bonus item.
        items.DeleteSubrange(count, items.size() - count);
    }
    items.Mutable(0)->set_scorekey(kKillScoreKey);
    items.Mutable(0)->set_scorevalue(100);
    if (count > 1) {
        items.Mutable(1)->set_scorekey(kMultiKillScoreKey);
        items.Mutable(1)->set_scorevalue(50 * std::min(kills - 1, 3));
    }
    out.Send(life_ids::SCP_PlayerScoreUpdate, m_impl->scoreUpdate);
}

// The result refers to lists that are cleared and filled again by the next Step, so it has to be
// used before that.
const RoomLife::Outcome& RoomLife::Step(float now, std::span<const Body> bodies, RoomPacketSink& out) {
    Impl& impl = *m_impl;
    impl.outcome.rescued.clear();
    impl.outcome.died.clear();
    if (now >= impl.nextFrameSync) {
        // Counted from now and not from the time that was missed, so a long gap between steps
        // brings one sync instead of a burst.
        impl.nextFrameSync = now + kFrameSyncSeconds;
        impl.SendFrameSync(now, bodies, out);
    }
    impl.Protection(now, out);
    impl.RobotTurn(now, bodies, out);
    impl.DownedTurn(now);
    return impl.outcome;
}

int RoomLife::rescues() const {
    return m_impl->rescues;
}

int RoomLife::executions() const {
    return m_impl->executions;
}

}  // namespace kestrow::testing
