// The loopback hall server's tutorial: the progress it keeps for each player (segments, the novice
// choice, the main-line chain), the "first-steps" snapshot of a new account, and the answers to
// step reports, the novice choice and the main-line requests. The chain moves with the tutorial:
// the teaching battle's end (played or skipped) finishes the mission in progress, pushed as a state
// change, and once the reward walk is over the next chain goes out as a list of its own.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "MainLineMission.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "tests/peers/hall/HallTestServer.h"

namespace kestrow::testing {
namespace {

namespace ids = protocol::ids;
using Answer = HallTestServer::Answer;
using Received = HallTestServer::Received;
using message::Const;

constexpr std::int32_t kFinishedStep = -1;
// The step of the sample graph whose reward the server gives when it is entered (the client's
// TableTeachStepData row of that step lists the same goods for its dialog).
constexpr std::int32_t kRewardSegment = 2;
constexpr std::int32_t kRewardStep = 3;
constexpr std::int32_t kRewardFunds = 100;
constexpr std::int32_t kTeachingSegment = 0;
// The chain a player gets once the first one is rewarded: one automatic mission, so the client's
// reward row is the mission after it.
constexpr std::int32_t kNextChainMission = 103;

message::SegmentMsg* SegmentOf(google::protobuf::RepeatedPtrField<message::SegmentMsg>& segments,
                               std::int32_t id) {
    for (auto& segment : segments) {
        if (segment.id() == id) {
            return &segment;
        }
    }
    message::SegmentMsg* added = segments.Add();
    added->set_id(id);
    return added;
}

// One change of a step report: the old step gives way to the new one; {s, -1, -1} ends s.
void Apply(google::protobuf::RepeatedPtrField<message::SegmentMsg>& segments,
           const message::SegmentChange& change) {
    message::SegmentMsg* segment = SegmentOf(segments, change.segmentid());
    if (change.oldstepid() == kFinishedStep && change.newstepid() == kFinishedStep) {
        segment->clear_stepid();
        segment->add_stepid(kFinishedStep);
        return;
    }
    for (auto& step : *segment->mutable_stepid()) {
        if (step == change.oldstepid()) {
            step = change.newstepid();
            return;
        }
    }
    segment->add_stepid(change.newstepid());
}

bool Ends(const message::SegmentChange& change, std::int32_t segment) {
    return change.segmentid() == segment && change.oldstepid() == kFinishedStep &&
           change.newstepid() == kFinishedStep;
}

// The teaching battle is over: the chain's missions in progress are finished (their reward can be
// taken); the push lists them, or nothing when none was in progress.
std::optional<message::PushMainLineMissionInfo> FinishMissionsInProgress(
    message::MainLineMissionInfoReply& chain) {
    message::PushMainLineMissionInfo push;
    for (auto& mission : *chain.mutable_mainlinemissioninfo()) {
        if (mission.status() == Const::MissionDoIng) {
            mission.set_status(Const::MissionDone);
            *push.add_mainlinemissioninfo() = mission;
        }
    }
    return push.mainlinemissioninfo_size() > 0 ? std::optional(push) : std::nullopt;
}

std::string FinishedNote(const message::PushMainLineMissionInfo& push) {
    std::vector<std::int32_t> ids;
    for (const auto& mission : push.mainlinemissioninfo()) {
        ids.push_back(mission.id());
    }
    return fmt::format("main-line mission {} finished", fmt::join(ids, ", "));
}

// The reward walk is over: a chain whose every mission is rewarded gives way to the next one.
bool BeginNextChain(message::MainLineMissionInfoReply& chain) {
    const auto& missions = chain.mainlinemissioninfo();
    if (missions.empty() || std::any_of(missions.begin(), missions.end(), [](const auto& mission) {
            return mission.status() != Const::MissionRewarded;
        })) {
        return false;
    }
    chain.Clear();
    auto* next = chain.add_mainlinemissioninfo();
    next->set_id(kNextChainMission);
    next->set_status(Const::MissionDoIng);
    return true;
}

}  // namespace

message::SyncInfoReply HallTestServer::FirstStepsSnapshot() {
    message::SyncInfoReply snapshot = SnapshotFixture();
    snapshot.clear_battlebuildinfo();
    snapshot.clear_professioninfo();
    snapshot.clear_segmentinfo();
    snapshot.mutable_playerinfo()->set_novicestate(0);
    // Never renamed: the hall asks for a name.
    snapshot.mutable_playerinfo()->set_changenametimes(0);
    auto* chain = snapshot.mutable_mainlinemissioninfo();
    chain->Clear();
    auto* first = chain->add_mainlinemissioninfo();
    first->set_id(101);
    first->set_status(Const::MissionRewarded);
    auto* reward = chain->add_mainlinemissioninfo();
    reward->set_id(102);
    reward->set_status(Const::MissionDoIng);
    return snapshot;
}

void HallTestServer::SetNotes(std::function<void(const std::string&)> note) {
    m_notes = std::move(note);
}

void HallTestServer::Note(const std::string& line) const {
    if (m_notes) {
        m_notes(line);
    }
}

std::shared_ptr<HallTestServer::TutorialRecord> HallTestServer::TutorialOf(std::int64_t player) {
    return m_tutorials->Of(player);
}

void HallTestServer::ServeTutorialRequests(const message::SyncInfoReply& snapshot) {
    m_tutorials = std::make_shared<PlayerStates<TutorialRecord>>([snapshot] {
        auto record = std::make_shared<TutorialRecord>();
        record->noviceState = snapshot.playerinfo().novicestate();
        *record->segments.mutable_segmentinfo() = snapshot.segmentinfo();
        *record->chain.mutable_mainlinemissioninfo() = snapshot.mainlinemissioninfo().mainlinemissioninfo();
        return record;
    });
    Handle(ids::CSP_NoviceState, [this](const Received& received) {
        const auto request = Parse<message::CSP_NoviceState>(received);
        auto record = TutorialOf(PlayerOf(received));
        message::SCP_NoviceState reply;
        std::optional<message::PushMainLineMissionInfo> finished;
        {
            std::lock_guard guard(record->lock);
            record->noviceState = request.novicestate();
            if (request.novicestate() == 2) {
                // The experienced player skips the teaching battle.
                Apply(*record->segments.mutable_segmentinfo(), [] {
                    message::SegmentChange done;
                    done.set_segmentid(kTeachingSegment);
                    done.set_oldstepid(kFinishedStep);
                    done.set_newstepid(kFinishedStep);
                    return done;
                }());
                finished = FinishMissionsInProgress(record->chain);
            }
            reply.set_novicestate(record->noviceState);
            *reply.mutable_segmentinfo() = record->segments.segmentinfo();
        }
        Note(fmt::format("novice choice {}", request.novicestate()));
        std::vector answers{Answer::Of(ids::SCP_NoviceState, reply)};
        if (finished) {
            answers.push_back(Answer::Of(ids::PushMainLineMissionInfo, *finished));
            Note(FinishedNote(*finished));
        }
        return answers;
    });
    Handle(ids::PlayerTutorialStepUpdateRequest, [this](const Received& received) {
        const auto request = Parse<message::PlayerTutorialStepUpdateRequest>(received);
        auto record = TutorialOf(PlayerOf(received));
        message::PlayerTutorialStepUpdateReply reply;
        std::optional<message::PushMainLineMissionInfo> finished;
        std::optional<message::MainLineMissionInfoReply> nextChain;
        {
            std::lock_guard guard(record->lock);
            for (const auto& change : request.segmentchange()) {
                Apply(*record->segments.mutable_segmentinfo(), change);
                if (Ends(change, kTeachingSegment)) {
                    finished = FinishMissionsInProgress(record->chain);
                }
                if (Ends(change, kRewardSegment) && BeginNextChain(record->chain)) {
                    nextChain = record->chain;
                }
            }
            *reply.mutable_segmentinfo() = record->segments.segmentinfo();
        }
        for (const auto& change : request.segmentchange()) {
            if (change.segmentid() == kRewardSegment && change.newstepid() == kRewardStep) {
                auto* funds = reply.add_gain();
                funds->set_gainstype(Const::CURRENCY);
                funds->set_smalltype(1);
                funds->set_amount(kRewardFunds);
                KeepFunds(PlayerOf(received), funds->amount());
                Note(fmt::format("tutorial step {} reward given", kRewardStep));
            }
            if (change.oldstepid() == kFinishedStep && change.newstepid() == kFinishedStep) {
                Note(fmt::format("tutorial segment {} done", change.segmentid()));
            } else {
                Note(fmt::format("tutorial segment {} step {} -> {}", change.segmentid(), change.oldstepid(),
                                 change.newstepid()));
            }
        }
        // The reply first: the client takes the first answer carrying its request's id as the reply.
        std::vector answers{Answer::Of(ids::PlayerTutorialStepUpdateReply, reply)};
        if (finished) {
            answers.push_back(Answer::Of(ids::PushMainLineMissionInfo, *finished));
            Note(FinishedNote(*finished));
        }
        if (nextChain) {
            answers.push_back(Answer::Of(ids::MainLineMissionInfoReply, *nextChain));
            Note(fmt::format("main-line chain from {} sent", nextChain->mainlinemissioninfo(0).id()));
        }
        return answers;
    });
    Handle(ids::MainLineMissionInfoRequest, [this](const Received& received) {
        auto record = TutorialOf(PlayerOf(received));
        std::lock_guard guard(record->lock);
        return std::vector{Answer::Of(ids::MainLineMissionInfoReply, record->chain)};
    });
    Handle(ids::MainLineMissionRewardRequest, [this](const Received& received) {
        auto record = TutorialOf(PlayerOf(received));
        message::MainLineMissionRewardReply reply;
        bool claimed = false;
        {
            std::lock_guard guard(record->lock);
            for (auto& mission : *record->chain.mutable_mainlinemissioninfo()) {
                if (!claimed && mission.status() == Const::MissionDone) {
                    mission.set_status(Const::MissionRewarded);
                    claimed = true;
                }
            }
            *reply.mutable_mainlinemissioninfo() = record->chain.mainlinemissioninfo();
        }
        if (!claimed) {
            return std::vector{Answer::Refusal(1)};
        }
        auto* funds = reply.add_gains();
        funds->set_gainstype(Const::CURRENCY);
        funds->set_smalltype(1);
        funds->set_amount(300);
        KeepFunds(PlayerOf(received), funds->amount());
        Note("main-line reward claimed");
        return std::vector{Answer::Of(ids::MainLineMissionRewardReply, reply)};
    });
}

void HallTestServer::ApplyTutorial(std::int64_t player, message::SyncInfoReply& snapshot) {
    if (!m_tutorials) {
        return;
    }
    auto record = TutorialOf(player);
    std::lock_guard guard(record->lock);
    snapshot.mutable_playerinfo()->set_novicestate(record->noviceState);
    *snapshot.mutable_segmentinfo() = record->segments.segmentinfo();
    if (snapshot.has_mainlinemissioninfo()) {
        *snapshot.mutable_mainlinemissioninfo() = record->chain;
    }
}

}  // namespace kestrow::testing
