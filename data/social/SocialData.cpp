/*
 * Fills the friend, squad member and mail objects from protocol records and answers questions
 * about them. Each SetData copies its record's values into members, and the table, account and
 * language lookups behind the other methods run when those are called. A squad row can be filled
 * from a record or, for the player, from the own account, the build and the current season. Those
 * services may be absent, and the code then leaves the row alone or falls back to zero, an empty
 * gun or false.
 */
#include "data/social/SocialData.h"

#include <algorithm>

#include "Friend.pb.h"
#include "Team.pb.h"
#include "app/text/Localization.h"
#include "app/ui/UIQualityTables.h"
#include "config/rows/ArsenalRows.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/gun/GunData.h"
#include "data/profession/ProfessionData.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"
#include "engine/Time.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {

void FriendData::SetData(const message::FriendInfo& info) {
    m_playerUID = info.playeruid();
    m_name = info.name();
    m_level = info.level();
    m_isOnline = info.isonline();
    m_offlineTime.SetElapse(static_cast<std::int64_t>(info.offlinetime()));
    m_gameServerAddr = info.gameserveraddr();
    m_avatarID = info.avatarid();
    m_levelData.SetData(info.playercups());
}

std::string FriendData::avatarIcon() const {
    return app::UIQualityTables::GetAvatarIcon(m_avatarID);
}

// SetData calls through m_gun without a null check, so the row starts with an empty gun instead of
// a null pointer.
TeamPlayerData::TeamPlayerData() : m_gun(GoodsFactory::Empty<GunData>()) {}

void TeamPlayerData::SetData(const message::TeamPlayerInfo& msg) {
    m_id = msg.playerid();
    m_name = msg.name();
    m_isJoin = msg.isjoin();
    // On a reused row the profession, gun, ready and online values of the earlier record remain,
    // so check isJoin() before reading them.
    if (!m_isJoin) {
        return;
    }
    m_professionID = msg.professionid();
    // Refills the existing gun object in place, so a pointer obtained earlier from gun() sees the
    // new values too. The record carries the id of a promote row, which GetGunPromote turns into
    // the promote value.
    m_gun->SetData(GoodsData::DEFAULT_UID, msg.gunid(), 1, GetGunPromote(msg.gunpromoteid()),
                   GunDurabilityType::DURABILITY_NONE, 0, 1, 0, std::nullopt, std::nullopt, 0);
    m_seasonLevel.SetData(msg.playercups());
    m_isOrganiser = msg.isorganiser();
    m_gameServerAddress = msg.gameserveraddr();
    m_isReady = msg.isready();
    m_isOnline = msg.isonline();
}

std::int32_t TeamPlayerData::GetGunPromote(std::int32_t gunPromoteID) {
    const auto row = config::TableGunPromote::Get(gunPromoteID);
    if (!row) {
        framework::LogComponent::LogException(nullptr, "TableGunPromote is null id:{0}", gunPromoteID);
        return 1;
    }
    return row->promote;
}

// Without an own account the row keeps its previous content. Without a profession the id becomes 0
// and the gun empty; without a season the cups count as 0.
void TeamPlayerData::SetDataForMainPlayer() {
    const IOwnAccount* account = OwnAccount();
    if (account == nullptr) {
        return;
    }
    m_id = account->data().id();
    m_name = account->data().name();
    const ProfessionData* profession = account->build().profession();
    m_professionID = profession != nullptr ? profession->id() : 0;
    const GunData* gun = profession != nullptr ? profession->handHoldGun() : nullptr;
    // A copy, so refilling this row never changes the arsenal's gun.
    m_gun = gun != nullptr ? gun->Clone() : GoodsFactory::Empty<GunData>();
    const SeasonData* season = CurrentSeason();
    m_seasonLevel.SetData(season != nullptr ? season->cups() : 0);
    m_isOrganiser = true;
    m_isJoin = true;
    m_isReady = false;
    m_isOnline = true;
}

void TeamPlayerData::SetJoined() {
    // Counted from startup, so it is comparable only with readings from the same run.
    m_joinTime = engine::Time::realtimeSinceStartup();
}

bool TeamPlayerData::isSelf() const {
    const IOwnAccount* account = OwnAccount();
    return account != nullptr && account->data().id() == m_id;
}

bool TeamPlayerData::isFriend() const {
    const IFriendList* friends = FriendList();
    return friends != nullptr && friends->IsFriend(m_id);
}

void MailData::SetData(const message::MailInfo& info) {
    m_id = info.mailid();
    // The cast does not check the number: one outside the enumerators is kept as it is and matches
    // none of the comparisons in isRewardNotReceived.
    m_type = static_cast<MailType>(info.mailtype());
    m_rewards.assign(info.mailrewards().begin(), info.mailrewards().end());
    m_status = static_cast<MailStatus>(info.status());
    const std::string language = app::Localization::GetLanguageID();
    m_multiLangTitle.ParseFrom(info.title(), language);
    m_multiLangContent.ParseFrom(info.content(), language);
    m_createTime = info.createtime();
    m_remain.SetRemainMills(info.remaintime());
}

// The language is asked for at each call, not remembered from SetData.
const std::string& MailData::title() const {
    return m_multiLangTitle.ToString(app::Localization::GetLanguageID());
}

const std::string& MailData::content() const {
    return m_multiLangContent.ToString(app::Localization::GetLanguageID());
}

// Judges by type and status alone, without looking at the attachments: a NOTICE gives false even
// if it carries goods, and so does a REWARD mail with status READ.
bool MailData::isRewardNotReceived() const {
    return m_type == MailType::REWARD &&
           (m_status == MailStatus::NOT_READ || m_status == MailStatus::NOT_RECEIVE_REWARD);
}

bool MailData::hasReward() const {
    return std::ranges::any_of(m_rewards, [](const message::MailReward& r) { return r.has_reward(); });
}

// Attachments without goods are left out, so indices can differ from attachments(): with goods in
// the first and third of three, the third one's goods are at index 1.
std::vector<GoodsPtr> MailData::rewards() const {
    std::vector<GoodsPtr> goods;
    for (const message::MailReward& attachment : m_rewards) {
        if (attachment.has_reward()) {
            goods.push_back(GoodsFactory::Create(attachment.reward()));
        }
    }
    return goods;
}

}  // namespace kestrow::data
