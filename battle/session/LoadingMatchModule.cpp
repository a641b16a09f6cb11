/*
 * Fills the versus screen from the battle selection and the match proxy's data. Opening the module
 * picks between SetContent and ClearContent, and a match success event runs that choice again.
 * SetContent builds the two player lists, which UpdatePlayers hands to the grids; later joins
 * change the lists through AddPlayer and redraw. The map picture loads asynchronously: a
 * generation number shared by SetImageAsync and UnloadShownImage tells a current answer from an
 * outdated one, and the shown image's name records what must be unloaded.
 */
#include "battle/session/LoadingMatchModule.h"

#include <algorithm>
#include <memory>

#include "app/assets/ResourceManager.h"
#include "app/base/BattleEntryFaces.h"
#include "app/events/EventNames.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/text/LT.h"
#include "app/ui/UIQualityTables.h"
#include "battle/session/MatchProxy.h"
#include "data/base/AccountFaces.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/MatchData.h"
#include "engine/Texture.h"
#include "engine/ui/GraphicAssets.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"

namespace kestrow::battle {

namespace {

namespace names = app::event::names;

constexpr LoadingMatchInfo kLoadingMatchPlaceholder{};

app::ResourceManager* LoadingMatchLoader(const framework::Context& context) {
    auto* catalogue = context.proxy<app::ModuleInfoProxy>();
    return catalogue != nullptr ? catalogue->services().loader : nullptr;
}

// Loading and unloading must name the same path, so both build it here: "Arena" gives
// "Texture/Single/Hall/Arena".
std::string LoadingMatchImagePath(std::string_view name) {
    return framework::Format(LoadingMatchView::m_imagePathFormat, name);
}

LoadingMatchInfo LoadingMatchEntry(const message::MatchPlayerInfo& player) {
    // The full uid: a join event of the same player must find this slot.
    return {player.playeruid(), player.avatar()};
}

}  // namespace

// --- slot ---

void LoadingMatchPlayerItem::SetData(const LoadingMatchInfo& info) {
    m_playerUid = info.playerUid;
    m_iconId = info.avatar;
    const std::string sprite = info.isPlaceholder() || info.avatar < 0
                                   ? std::string()
                                   : app::UIQualityTables::GetAvatarIcon(info.avatar);
    // The sprite decides before the uid: without one the slot reads 0 even if playerUid names a
    // player. If avatar 7 has an icon, {42, 7} gives 2 on the screen of player 42 and 1 on
    // another's.
    m_state = sprite.empty() ? 0 : info.playerUid == data::OwnUID() ? 2 : 1;
    if (ui::RadioObjects* radio = stateRadio.Get()) {
        radio->Radio(m_state);
    }
    if (ui::Image* image = icon.Get()) {
        // An empty slot switches the image off, so a sprite left by an earlier player in the same
        // cell is not seen.
        image->gameObject().SetActive(!sprite.empty());
        if (!sprite.empty()) {
            image->SetSprite(sprite, false);
        }
    }
}

void LoadingMatchTipItem::SetData(std::int32_t tipID) {
    const auto row = config::TableBattleModeTips::Get(tipID);
    if (ui::Image* image = icon.Get(); image != nullptr && row) {
        image->SetSprite(row->icon, false);
    }
    engine::ui::SetText(text, row ? app::LT::GetText(row->nameID) : std::string());
}

// --- view ---

void LoadingMatchView::Awake() {
    app::View::Awake();
    if (engine::ui::RawImage* image = mapImage.Get()) {
        image->gameObject().SetActive(false);
    }
    // The template stays hidden and is used for making markers; its parent is kept because
    // SetContent places them there.
    if (ui::Image* point = mapPointTemplate.Get()) {
        point->gameObject().SetActive(false);
        m_mapPointRoot = engine::Handle<engine::Transform>(point->transform().parent());
    }
}

void LoadingMatchView::OnDestroy() {
    // This also raises the load generation, so a picture still on its way counts as outdated.
    UnloadShownImage();
    app::View::OnDestroy();
}

const data::MatchData* LoadingMatchView::match() const {
    KESTROW_PATCHABLE(LoadingMatchView, match);
    const MatchProxy* proxy = context().proxy<MatchProxy>();
    return proxy != nullptr ? &proxy->matchData() : nullptr;
}

// Rebuilds both columns from the match data, so slots filled by AddPlayer since the last call are
// replaced. Mode, map, markers and tips need a room rule; the player slots are built without one
// too.
void LoadingMatchView::SetContent(int teamSize, int teamCount) {
    KESTROW_PATCHABLE(LoadingMatchView, SetContent, teamSize, teamCount);
    const data::BattleSelection* selection = context().get<data::BattleSelection>();
    const config::TableRoomRule* rule = selection != nullptr ? selection->tableRoomRule().get() : nullptr;
    if (engine::GameObject* block = vsInfo.Get()) {
        block->SetActive(true);
    }
    if (rule != nullptr) {
        if (ui::Image* image = modeIcon.Get()) {
            image->SetSprite(rule->battleModeIcon, false);
        }
        engine::ui::SetText(modeName, app::LT::GetText(rule->nameID));
        const auto map = config::TableMap::Get(rule->mapID);
        engine::ui::SetText(mapName, map ? app::LT::GetText(map->nameId) : std::string());
        UpdateBackground();
    }

    const data::MatchData* shown = match();
    static const std::vector<message::MatchPlayerInfo> kNone;
    const auto& mates = shown != nullptr ? shown->teammateInfos() : kNone;
    const auto& enemies = shown != nullptr ? shown->enemyInfos() : kNone;
    m_friendInfos.clear();
    // An absent enemy list is not the same as an empty one: AddPlayer drops enemies while it is
    // absent but appends to an empty list.
    m_enemyInfos.reset();
    if (teamCount >= 2) {
        m_enemyInfos.emplace();
    }
    const int mateCount = static_cast<int>(mates.size());
    const int rows = std::max({teamSize, mateCount, static_cast<int>(enemies.size())});
    for (int index = 0; index < rows; ++index) {
        // With flipFriend, mates [A, B, C] and five rows, mate runs 2, 1, 0, -1, -2: three appends
        // give [C, B, A], then two placeholders go in at the front, giving [-, -, C, B, A].
        // Without the flip the column is [A, B, C, -, -]. Either way the free slots lie where
        // AddPlayer's scan arrives last.
        const int mate = flipFriend ? mateCount - 1 - index : index;
        if (mate >= 0 && mate < mateCount) {
            m_friendInfos.push_back(LoadingMatchEntry(mates[static_cast<std::size_t>(mate)]));
        } else if (flipFriend) {
            m_friendInfos.insert(m_friendInfos.begin(), kLoadingMatchPlaceholder);
        } else {
            m_friendInfos.push_back(kLoadingMatchPlaceholder);
        }
        if (m_enemyInfos) {
            m_enemyInfos->push_back(index < static_cast<int>(enemies.size())
                                        ? LoadingMatchEntry(enemies[static_cast<std::size_t>(index)])
                                        : kLoadingMatchPlaceholder);
        }
    }

    // The markers, made from the template under its parent and reused.
    if (ui::Image* templ = mapPointTemplate.Get(); templ != nullptr && rule != nullptr) {
        app::SceneObjectHelper::SetListContent<ui::Image>(
            *templ, m_mapPointRoot.Get(), &m_mapPoints, &rule->battleMapMarkerIcon,
            [rule](int index, ui::Image& point, const std::string& sprite) {
                point.SetSprite(sprite, false);
                // The icon list may be longer than the position list; a marker without a position
                // stays where it is.
                if (static_cast<std::size_t>(index) < rule->battleMapMarkerPosition.size()) {
                    const auto& at = rule->battleMapMarkerPosition[static_cast<std::size_t>(index)];
                    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&point.transform())) {
                        rect->SetAnchoredPosition({at.x, at.y});
                    }
                }
            });
    }
    if (ui::GridLayoutGroup* tips = modeTipsGroup.Get(); tips != nullptr && rule != nullptr) {
        tips->SetData<LoadingMatchTipItem>(
            &rule->battleModeTips, [](int, LoadingMatchTipItem& cell, std::int32_t id) { cell.SetData(id); });
    }
    UpdatePlayers();
}

// Empties the mode and map part and hides the versus block. The two player lists are left alone,
// as SetContent clears them before filling them again.
void LoadingMatchView::ClearContent() {
    KESTROW_PATCHABLE(LoadingMatchView, ClearContent);
    if (ui::Image* image = modeIcon.Get()) {
        image->SetSprite(engine::ui::SpritePtr());
    }
    engine::ui::SetText(modeName, "");
    engine::ui::SetText(mapName, "");
    UnloadShownImage();
    if (engine::GameObject* block = vsInfo.Get()) {
        block->SetActive(false);
    }
}

void LoadingMatchView::AddPlayer(const LoadingMatchInfo& info, bool isFriend) {
    KESTROW_PATCHABLE(LoadingMatchView, AddPlayer, info, isFriend);
    std::vector<LoadingMatchInfo>* column =
        isFriend ? &m_friendInfos : (m_enemyInfos ? &*m_enemyInfos : nullptr);
    // An enemy's join has no column to go to when the room has fewer than two teams, and is
    // dropped.
    if (column == nullptr) {
        return;
    }
    const bool fromEnd = isFriend && flipFriend;
    // Returns true on reaching a free slot, which it fills, or the same player, whose entry stays.
    // Taken slots are met first, so a repeated join finds its own entry before a placeholder.
    // Scanned from the end, [-, -, C, B, A] takes a new D beside C: [-, D, C, B, A].
    const auto place = [&](auto begin, auto end) {
        for (auto it = begin; it != end; ++it) {
            if (it->isPlaceholder()) {
                *it = info;
                return true;
            }
            if (it->playerUid == info.playerUid) {
                return true;  // already listed before any free slot: nothing changes
            }
        }
        return false;
    };
    const bool found =
        fromEnd ? place(column->rbegin(), column->rend()) : place(column->begin(), column->end());
    // A full column grows on the side where the scan ended, which keeps the order: flipped, [C, B,
    // A] becomes [D, C, B, A].
    if (!found) {
        if (fromEnd) {
            column->insert(column->begin(), info);
        } else {
            column->push_back(info);
        }
    }
    UpdatePlayers();
}

void LoadingMatchView::UpdatePlayers() {
    KESTROW_PATCHABLE(LoadingMatchView, UpdatePlayers);
    const auto fill = [](int, LoadingMatchPlayerItem& item, const LoadingMatchInfo& info) {
        item.SetData(info);
    };
    if (ui::GridLayoutGroup* mates = teammateGroup.Get()) {
        mates->SetData<LoadingMatchPlayerItem>(&m_friendInfos, fill);
    }
    if (ui::GridLayoutGroup* enemies = enemyGroup.Get()) {
        enemies->SetData<LoadingMatchPlayerItem>(m_enemyInfos ? &*m_enemyInfos : nullptr, fill);
    }
}

void LoadingMatchView::UpdateBackground() {
    KESTROW_PATCHABLE(LoadingMatchView, UpdateBackground);
    const data::BattleSelection* selection = context().get<data::BattleSelection>();
    if (selection != nullptr && selection->tableRoomRule()) {
        SetImageAsync(mapImage.Get(), selection->tableRoomRule()->battleMapImage);
    }
}

// A request for the picture already shown does nothing. While a picture is still loading
// m_shownImage is empty, so asking for the same name again starts a new load and makes the first
// one outdated.
void LoadingMatchView::SetImageAsync(engine::ui::RawImage* image, const std::string& imageName) {
    KESTROW_PATCHABLE(LoadingMatchView, SetImageAsync, image, imageName);
    if (image == nullptr || (!m_shownImage.empty() && m_shownImage == imageName)) {
        return;
    }
    UnloadShownImage();
    // The callback keeps this context so that it can reach the loader after the view is gone.
    const framework::Context owner = context();
    app::ResourceManager* loader = LoadingMatchLoader(owner);
    if (loader == nullptr) {
        return;
    }
    // Read after UnloadShownImage has raised it, or this load's own answer would look outdated. If
    // load X takes 1 and load Y then takes 2, X's answer compares 1 with 2 and its asset is
    // unloaded instead of shown.
    const int generation = m_loadGeneration;
    const std::string path = LoadingMatchImagePath(imageName);
    engine::Handle<LoadingMatchView> self(this);
    engine::Handle<engine::ui::RawImage> target(image);
    loader->GetResourceByPathAsync(path, app::ResourceCallback([self, target, generation, path, imageName,
                                                                owner](const app::AsyncResourcePtr& res) {
                                       LoadingMatchView* view = self.Get();
                                       if (view == nullptr || generation != view->m_loadGeneration) {
                                           // Nobody shows it any more.
                                           if (app::ResourceManager* unloader = LoadingMatchLoader(owner);
                                               unloader != nullptr && res && res->loadedAsset) {
                                               unloader->UnloadResouce(path, true, true, true);
                                           }
                                           return;
                                       }
                                       engine::ui::RawImage* shown = target.Get();
                                       engine::TexturePtr pixels =
                                           res && res->loadedAsset &&
                                                   res->loadedAsset->kind() == engine::AssetKind::Sprite
                                               ? engine::Texture2D::Decode(res->loadedAsset->bytes())
                                               : nullptr;
                                       if (shown == nullptr) {
                                           return;
                                       }
                                       // Without pixels the picture is hidden and m_shownImage
                                       // stays empty, so a later request for the same name tries
                                       // again.
                                       if (!pixels) {
                                           shown->gameObject().SetActive(false);
                                           return;
                                       }
                                       auto texture = std::make_shared<engine::ui::Texture>();
                                       texture->name = imageName;
                                       texture->width = pixels->width();
                                       texture->height = pixels->height();
                                       texture->pixels = std::move(pixels);
                                       shown->SetTexture(std::move(texture));
                                       shown->gameObject().SetActive(true);
                                       // Set once the texture is up: from now on this name makes
                                       // SetImageAsync skip a repeat and tells UnloadShownImage
                                       // which asset to release.
                                       view->m_shownImage = imageName;
                                   }));
}

// The generation goes up even when nothing is shown, since a load may be under way whose answer
// must no longer be used.
void LoadingMatchView::UnloadShownImage() {
    ++m_loadGeneration;
    if (m_shownImage.empty()) {
        return;
    }
    if (engine::ui::RawImage* image = mapImage.Get()) {
        // The image lets go of its texture before the asset behind it is unloaded.
        image->SetTexture(nullptr);
    }
    if (app::ResourceManager* loader = LoadingMatchLoader(context())) {
        loader->UnloadResouce(LoadingMatchImagePath(m_shownImage), true, true, true);
    }
    m_shownImage.clear();
}

// --- module ---

void LoadingMatchModule::OnInit() {
    KESTROW_PATCHABLE(LoadingMatchModule, OnInit);
    UIMediator::OnInit();
    framework::IEventObserver* observer = eventObserver();
    observer->Register(names::Battle::Player::JOIN,
                       framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                           if (const auto* join = framework::BodyOf<message::SCP_PlayerJoinOther>(body)) {
                               OnPlayerJoined(*join);
                           }
                       }));
    observer->Register(names::HallPlayer::MATCH_SUCCESS,
                       framework::Callback<>::Bind<&LoadingMatchModule::OnMatchSuccess>(this));
}

void LoadingMatchModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    LoadingMatchView* view = innerView();
    if (view == nullptr) {
        return;
    }
    const data::BattleSelection* selection = context().get<data::BattleSelection>();
    const config::TableRoomRule* rule = selection != nullptr ? selection->tableRoomRule().get() : nullptr;
    // A non-null rule implies a non-null selection, so selection can be read here without its own
    // check.
    if (rule != nullptr && selection->modeID() != 0 && app::IsOverTeachBattle()) {
        view->SetContent(rule->teamSize, rule->teamNum);
    } else {
        view->ClearContent();
    }
}

// MatchProxy sends this event after storing the match data and the selection, so the refill sees
// the new player lists and room rule. This class reads nothing from the body, hence the empty one.
void LoadingMatchModule::OnMatchSuccess() {
    KESTROW_PATCHABLE(LoadingMatchModule, OnMatchSuccess);
    OnOpen(framework::Body());
}

void LoadingMatchModule::OnPlayerJoined(const message::SCP_PlayerJoinOther& msg) {
    KESTROW_PATCHABLE(LoadingMatchModule, OnPlayerJoined, msg);
    if (LoadingMatchView* view = innerView()) {
        // Team side 1 goes to the own column, and any other value to the enemies.
        view->AddPlayer({msg.playeruid(), msg.avatarid()}, msg.teamside() == 1);
    }
}

}  // namespace kestrow::battle
