// Arbitrary bytes as the hall snapshot and as each reply and push the own account reads, through
// the snapshot hub, the account proxy and the mailbox: nothing crashes, amounts and exp never go
// below 0, and red-dot counts and mail counters never go negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <google/protobuf/stubs/logging.h>

#include "Avatar.pb.h"
#include "Battle.pb.h"
#include "Common.pb.h"
#include "Mail.pb.h"
#include "Player.pb.h"
#include "Reddot.pb.h"
#include "SyncInfo.pb.h"
#include "app/login/HallSync.h"
#include "engine/Engine.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/social/MailProxy.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace kestrow;

template <class T>
bool Read(T& message, const std::uint8_t* data, std::size_t size) {
    return message.ParseFromArray(data, static_cast<int>(size));
}

void Check(const hall::MainPlayerProxy& account, const app::HallInfoProxy& hub, const hall::MailProxy& mail) {
    if (mail.notReadMailCount() < 0 || mail.notReceiveRewardMailCount() < 0 ||
        mail.totalMailCount() < mail.notReceiveRewardMailCount()) {
        std::abort();
    }
    const auto& data = account.data();
    for (auto type : {app::CurrencyType::FUND, app::CurrencyType::DIAMOND, app::CurrencyType::METAL,
                      app::CurrencyType::EVENT_TICKET, app::CurrencyType::GUN_PART_EXP,
                      app::CurrencyType::MISSION_STAR}) {
        if (data.GetCurrencyAmount(type) < 0) {
            std::abort();
        }
    }
    if (data.exp() < 0) {
        std::abort();
    }
    for (auto type : {message::Const::REDDOT_TYPE_UNKNOWN, message::Const::REDDOT_TYPE_MAIL,
                      message::Const::REDDOT_TYPE_SEASON_END}) {
        if (hub.GetReddot(type) < 0) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine s_engine;
    static const bool s_ready = [] {
        fuzz::SilenceLogs();
        google::protobuf::SetLogHandler(nullptr);
        return true;
    }();
    (void)s_ready;
    framework::GameFacade::CreateInstance();
    auto* facade = framework::GameFacade::instance();
    facade->RegisterProxy<hall::MainPlayerProxy>(std::make_shared<hall::MainPlayerProxy>());
    facade->RegisterProxy<app::HallInfoProxy>(std::make_shared<app::HallInfoProxy>());
    facade->RegisterProxy<hall::MailProxy>(std::make_shared<hall::MailProxy>());
    auto& account = *facade->GetProxy<hall::MainPlayerProxy>();
    auto& hub = *facade->GetProxy<app::HallInfoProxy>();
    auto& mail = *facade->GetProxy<hall::MailProxy>();
    account.ConnectHub(hub);
    mail.ConnectHub(hub);

    message::SyncInfoReply snapshot;
    if (Read(snapshot, data, size)) {
        // The record is the logged-in player's, as the gateway sends it.
        message::PlayerLoginReply login;
        login.set_playeruid(snapshot.playerinfo().playeruid());
        account.OnPlayerLoginReply(login);
        account.OnMessageDispatched(net::EConnection::Gateway, snapshot);
        hub.OnSyncInfo(snapshot);
        Check(account, hub, mail);
    }
    if (message::ChangeNameReply reply; Read(reply, data, size)) {
        account.OnChangeNameReply(reply, nullptr);
    }
    if (message::BattleRecordReply reply; Read(reply, data, size)) {
        account.OnBattleRecordReply(reply);
    }
    if (message::ChangeBattleBuildReply reply; Read(reply, data, size)) {
        account.OnChangeBattleBuildReply(reply);
    }
    if (message::AvatarSelectReply reply; Read(reply, data, size)) {
        account.OnAvatarSelectReply(reply);
    }
    if (message::PlayerLevelChestReceiveRep reply; Read(reply, data, size)) {
        account.OnLevelChestReply(reply);
    }
    if (message::PlayerTutorialStepUpdateReply reply; Read(reply, data, size)) {
        account.OnTutorialStepReply(reply);
    }
    if (message::GainModelPush push; Read(push, data, size)) {
        account.OnGainModelPush(push);
        account.Cost(push.gains());
    }
    if (message::CheatReply reply; Read(reply, data, size)) {
        account.OnMessageDispatched(net::EConnection::Gateway, reply);
    }
    if (message::ReddotReply push; Read(push, data, size)) {
        hub.OnReddotReply(push);
    }
    if (message::MailReadReply reply; Read(reply, data, size)) {
        mail.OnMailReadReply(reply);
    }
    if (message::MailRewardReceiveReply reply; Read(reply, data, size)) {
        mail.OnMailRewardReceiveReply(reply);
    }
    if (message::MailDeleteReply reply; Read(reply, data, size)) {
        mail.OnMailDelete(reply);
    }
    Check(account, hub, mail);
    framework::GameFacade::DestroyInstance();
    return 0;
}
