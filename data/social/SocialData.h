#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameServerInfos.pb.h"
#include "app/util/TimeTool.h"
#include "data/goods/GoodsFactory.h"
#include "data/season/RankingData.h"
#include "data/season/SeasonLevelData.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/MultiLanguageString.h"

namespace com::vantrell::kestrow::protocol::gameserver {
class FriendInfo;
}
namespace com::vantrell::kestrow::protocol::common {
class TeamPlayerInfo;
}

namespace kestrow::data {

class GunData;

// One player of the friend, request or black list. Names are kept as received; they are escaped
// where they are shown.
class FriendData {
public:
    void SetData(const message::FriendInfo& info);

    std::int64_t playerUID() const { return m_playerUID; }
    const std::string& name() const { return m_name; }
    std::int32_t level() const { return m_level; }
    std::int32_t cups() const { return m_cups; }
    bool isOnline() const { return m_isOnline; }
    const app::TimeElapse& offlineTime() const { return m_offlineTime; }
    const std::string& gameServerAddr() const { return m_gameServerAddr; }
    std::int32_t avatarID() const { return m_avatarID; }
    // The friend as a row of the friend ranking.
    RankingPlayer asRankingPlayer() const { return {m_name, m_level, m_playerUID, m_avatarID}; }
    // The player's dan for the cups of the record.
    const SeasonLevelData& levelData() const { return m_levelData; }
    // The avatar's image, empty when the id has no row.
    std::string avatarIcon() const;

private:
    std::int64_t m_playerUID = 0;
    std::string m_name;
    std::int32_t m_level = 0;
    std::int32_t m_cups = 0;
    bool m_isOnline = false;
    app::TimeElapse m_offlineTime;
    std::string m_gameServerAddr;
    std::int32_t m_avatarID = 0;
    SeasonLevelData m_levelData;
};

// One member of the player's squad.
class TeamPlayerData {
public:
    TeamPlayerData();

    // A record of a player who has not joined sets only uid, name and the joined flag.
    void SetData(const message::TeamPlayerInfo& msg);
    // The own account's row; its gun is a copy of the build's gun, never the arsenal's object.
    void SetDataForMainPlayer();
    void SetJoined();
    void SetReady(bool isReady) { m_isReady = isReady; }
    void SetOnline(bool isOnline) { m_isOnline = isOnline; }
    void SetOrganiser(bool isOrganiser) { m_isOrganiser = isOrganiser; }

    std::int64_t id() const { return m_id; }
    const std::string& name() const { return m_name; }
    std::int32_t professionID() const { return m_professionID; }
    const std::shared_ptr<GunData>& gun() const { return m_gun; }
    bool isOrganiser() const { return m_isOrganiser; }
    bool isJoin() const { return m_isJoin; }
    const std::string& gameServerAddress() const { return m_gameServerAddress; }
    float joinTime() const { return m_joinTime; }
    bool isReady() const { return m_isReady; }
    bool isOnline() const { return m_isOnline; }
    // The member's dan for his cups.
    const SeasonLevelData& seasonLevel() const { return m_seasonLevel; }
    bool isSelf() const;
    bool isFriend() const;

private:
    static std::int32_t GetGunPromote(std::int32_t gunPromoteID);

    std::int64_t m_id = 0;
    std::string m_name;
    std::int32_t m_professionID = 0;
    std::shared_ptr<GunData> m_gun;
    bool m_isOrganiser = false;
    bool m_isJoin = false;
    std::string m_gameServerAddress;
    float m_joinTime = 0.0f;
    bool m_isReady = false;
    bool m_isOnline = false;
    SeasonLevelData m_seasonLevel;
};

// The mail kinds and states, by the numbers of the server's enums.
enum class MailType : std::int32_t { NOTICE = 1, REWARD = 2 };
enum class MailStatus : std::int32_t {
    NOT_READ = 1,
    READ = 2,
    NOT_RECEIVE_REWARD = 3,
    RECEIVE_REWARD = 4,
    DEL = 5
};

// One mail of the mailbox. Its attachments are copied out of the record.
class MailData {
public:
    void SetData(const message::MailInfo& info);
    void SetStatus(MailStatus status) { m_status = status; }

    std::int64_t id() const { return m_id; }
    MailType type() const { return m_type; }
    MailStatus status() const { return m_status; }
    // The texts of the current language, as the server sent them.
    const std::string& title() const;
    const std::string& content() const;
    bool isRead() const { return m_status != MailStatus::NOT_READ; }
    bool isRewardNotReceived() const;
    // Some attachment carries goods.
    bool hasReward() const;
    // One goods object per attachment that carries goods, in order; made on each read.
    std::vector<GoodsPtr> rewards() const;
    const std::vector<message::MailReward>& attachments() const { return m_rewards; }
    const app::TimeRemain& remain() const { return m_remain; }
    std::int64_t createTime() const { return m_createTime; }

private:
    std::int64_t m_id = 0;
    MailType m_type = MailType::NOTICE;
    MailStatus m_status = MailStatus::NOT_READ;
    std::vector<message::MailReward> m_rewards;
    protocol::hall::MultiLanguageString m_multiLangTitle;
    protocol::hall::MultiLanguageString m_multiLangContent;
    app::TimeRemain m_remain;
    std::int64_t m_createTime = 0;
};

// One announcement page, filled by the announcement proxy.
struct PageData {
    std::int32_t id = 0;
    std::int32_t type = 0;
    bool read = false;
    protocol::hall::MultiLanguageString title;
    protocol::hall::MultiLanguageString content;
    bool hasButton = false;
    std::string buttonGoTo;
};

}  // namespace kestrow::data
