#pragma once
// The versus screen shown while a matched battle loads (module "LoadingMatch"): the mode's icon,
// name and tips, the map's name, picture and markers, and the two columns of player slots, which
// fill in as players join. Names never reach this screen: slots show avatars and states only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SCP_PlayerJoinOther.pb.h"
#include "app/modules/View.h"
#include "config/rows/BattleRows.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/registry/UIMediator.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::data {
class MatchData;
}

namespace kestrow::battle {

// One slot's player: the full 64-bit uid and the avatar. A slot not taken yet is {-1, -1}.
struct LoadingMatchInfo {
    std::int64_t playerUid = -1;
    std::int32_t avatar = -1;

    bool isPlaceholder() const { return playerUid == -1 && avatar == -1; }
    friend bool operator==(const LoadingMatchInfo&, const LoadingMatchInfo&) = default;
};

// One player slot: the avatar and a state of three (0 empty, 1 another player, 2 the own player).
class LoadingMatchPlayerItem final : public engine::Cloneable<LoadingMatchPlayerItem> {
public:
    LoadingMatchPlayerItem() = default;

    engine::Handle<ui::Image> icon;
    engine::Handle<ui::RadioObjects> stateRadio;

    void SetData(const LoadingMatchInfo& info);
    std::int64_t playerUid() const { return m_playerUid; }
    std::int32_t iconId() const { return m_iconId; }
    // The state shown: 0 empty, 1 another player, 2 the own player.
    int state() const { return m_state; }

private:
    std::int64_t m_playerUid{-1};
    std::int32_t m_iconId{-1};
    int m_state{0};
};

// A mode tip cell.
class LoadingMatchTipItem final : public engine::Cloneable<LoadingMatchTipItem> {
public:
    LoadingMatchTipItem() = default;

    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> text;

    void SetData(std::int32_t tipID);
};

class LoadingMatchView final : public engine::Cloneable<LoadingMatchView, app::View> {
public:
    static constexpr std::string_view m_imagePathFormat = "Texture/Single/Hall/{0}";

    LoadingMatchView() { KESTROW_PATCHABLE_CONSTRUCTOR(LoadingMatchView); }

    engine::Handle<ui::Image> modeIcon;
    engine::Handle<engine::ui::Text> modeName;
    engine::Handle<engine::ui::Text> mapName;
    engine::Handle<engine::ui::RawImage> mapImage;
    engine::Handle<ui::Image> mapPointTemplate;
    engine::Handle<engine::GameObject> vsInfo;
    engine::Handle<ui::GridLayoutGroup> modeTipsGroup;
    engine::Handle<ui::GridLayoutGroup> teammateGroup;
    engine::Handle<ui::GridLayoutGroup> enemyGroup;
    // The own column lists teammates from last to first, placeholders first.
    bool flipFriend = true;

    void SetContent(int teamSize, int teamCount);
    void ClearContent();
    void AddPlayer(const LoadingMatchInfo& info, bool isFriend);
    void UpdatePlayers();
    void UpdateBackground();
    void SetImageAsync(engine::ui::RawImage* image, const std::string& imageName);
    // The match shown, or null without the match proxy.
    const data::MatchData* match() const;

    const std::vector<LoadingMatchInfo>& friendInfos() const {
        KESTROW_PATCHABLE(LoadingMatchView, friendInfos);
        return m_friendInfos;
    }
    // None while the room has fewer than two teams.
    const std::optional<std::vector<LoadingMatchInfo>>& enemyInfos() const {
        KESTROW_PATCHABLE(LoadingMatchView, enemyInfos);
        return m_enemyInfos;
    }
    // The texture's name the map picture shows; empty while none.
    const std::string& shownMapImage() const {
        KESTROW_PATCHABLE(LoadingMatchView, shownMapImage);
        return m_shownImage;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UnloadShownImage();

    engine::Handle<engine::Transform> m_mapPointRoot;
    std::vector<engine::Handle<ui::Image>> m_mapPoints;
    std::vector<LoadingMatchInfo> m_friendInfos;
    std::optional<std::vector<LoadingMatchInfo>> m_enemyInfos;
    std::string m_shownImage;
    // Bumped by every new load and unload: an answer to an older one is unloaded again.
    int m_loadGeneration{0};
};

class LoadingMatchModule final : public framework::UIMediator<LoadingMatchView> {
public:
    static constexpr std::string_view kModuleId = "LoadingMatch";

    explicit LoadingMatchModule(LoadingMatchView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(LoadingMatchModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<LoadingMatchView>, OnInit)
    void OnMatchSuccess();
    void OnPlayerJoined(const message::SCP_PlayerJoinOther& msg);

protected:
    void OnOpen(const framework::Body& data) override;
};

}  // namespace kestrow::battle
