/*
 * Keeps the panel's widgets in step with the main player by polling. The hit-point bar works in
 * stages: the player's data becomes a plain set of values, the values become a cell layout, and
 * the layout is applied to pooled images and one end slider. The other widgets read their source
 * each frame and either ease a slider or redraw texts when the shown figures change. The module
 * handles only the lifecycle: it opens, closes and resets the view on death, revival and battle
 * start, and hit points never pass through its events.
 */
#include "battle/hud/TopPanelModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "battle/actions/Assist.h"
#include "battle/hud/HeadBar.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleInfoProxy.h"
#include "config/constants/BattleRoomConfig.h"
#include "config/constants/UIConfigExt.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/BattleProfessionData.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/GameDataManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "framework/text/Format.h"
#include "framework/text/FormatInPlace.h"

namespace kestrow::battle {

namespace {

// Share of the remaining distance covered per second: a 0.02 s frame moves a bar 0.3 of the way,
// and a frame of 1/15 s or longer reaches the target at once.
constexpr float kPanelBarLerpSpeed = 15.0f;
// A cell's share is measured just short of its end, so a whole number of cells is not one more.
constexpr float kPanelCellEpsilon = 0.001f;

// Maps NaN, infinity and negative numbers to 0, so the cell arithmetic below starts from finite
// amounts.
float PanelAmount(float value) {
    return std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
}

// Whole cells of `amount`, kept within 0..limit before the conversion.
int PanelCellsOf(float amount, float cell, int limit) {
    // Rounds up, so a partly used cell still gets its place: 50 points at 20 per cell make 3
    // cells. A quotient that is not finite takes the whole limit. The limit must not be negative,
    // or the clamp has no valid range.
    const float cells = std::ceil(amount / cell);
    return std::isfinite(cells) ? static_cast<int>(std::clamp(cells, 0.0f, static_cast<float>(limit)))
                                : limit;
}

// The end cell's value of a partly spent part (shield or extra) with its maximum.
float PanelPartEndValue(float value, float max, float cell) {
    // The last cell of a part may stand for less than a full cell, and r is its size. With max 120
    // and cell 50, r is 20: a value of 110 lies in that short cell and gives 10/20 = 0.5, while 70
    // lies in a full one and gives 20/50 = 0.4. On a boundary the result can exceed 1, as 100
    // gives 50/20, so the caller clamps it.
    const float r = std::fmod(max, cell);
    const float denominator = (max - value) > r && r != 0.0f ? cell : (r == 0.0f ? cell : r);
    return std::fmod(value - kPanelCellEpsilon, cell) / denominator;
}

// A whole number of hit points for the texts; a huge amount stops at a billion, so the
// conversion stays defined.
std::int64_t PanelWholePoints(float value) {
    // Drops the fraction: 99.9 becomes 99.
    return static_cast<std::int64_t>(std::clamp(value, 0.0f, 1.0e9f));
}

float PanelClamp01(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// Moves a slider toward `target` by the panel's bar speed; a target that is not finite keeps it.
void PanelLerpSlider(ui::SimpleSlider* slider, float target) {
    if (slider == nullptr || !std::isfinite(target)) {
        return;
    }
    const float current = slider->value();
    // The clamp to 1 keeps a long frame from overshooting the target. With a delta time of 0 the
    // slider stays where it is.
    const float t = std::clamp(engine::Time::deltaTime() * kPanelBarLerpSpeed, 0.0f, 1.0f);
    slider->SetValue(current + (PanelClamp01(target) - current) * t);
}

void PanelSetShown(engine::ui::Text* text, bool shown) {
    if (text != nullptr && text->gameObject().activeSelf() != shown) {
        text->gameObject().SetActive(shown);
    }
}

}  // namespace

// --- the cells ---

HpCellValues HpCellValues::Of(const data::PlayerData* data) {
    HpCellValues v;
    // Without a player everything stays 0, including the unit count, so the layout made from these
    // values draws nothing.
    if (data == nullptr) {
        return v;
    }
    const float hp = PanelAmount(data->hp());
    v.hpMax = PanelAmount(data->maxHP());
    // Hit points above the maximum become the extra part: 130 of 100 is split into hp 100 and
    // extra 30. hpMax has to be set before both lines.
    v.hp = std::min(hp, v.hpMax);
    v.extra = std::max(0.0f, hp - v.hpMax);
    v.extraMax = PanelAmount(data->extraMaxHp);
    v.shield = PanelAmount(data->currentShield());
    v.shieldMax = PanelAmount(data->maxShield());
    const auto* profession = data->professionData();
    v.baseHpUnit =
        profession != nullptr && profession->tableProfession ? profession->tableProfession->baseHPunit : 0;
    v.total = v.hp + v.shield + v.extra;
    // Three finite parts can still add up to infinity. With every field finite, the equality test
    // in TopPanelHpBar::Update also works, since a NaN would differ from itself and force a
    // refresh every frame.
    if (!std::isfinite(v.total)) {
        v.total = std::numeric_limits<float>::max();
    }
    return v;
}

HpCellLayout HpCellLayout::Of(const HpCellValues& v) {
    HpCellLayout layout;
    // A unit count of 0 gives a cell worth infinity: nothing is drawn, as for a cell of 0.
    if (v.baseHpUnit <= 0) {
        return layout;
    }
    // The cell's worth uses the full unit count, before the cap below: 100 points in 5 units make
    // cells of 20. An hpMax of 0 gives a cell of 0 and ends here.
    const float cell = v.hpMax / static_cast<float>(v.baseHpUnit);
    if (!std::isfinite(cell) || cell <= 0.0f) {
        return layout;
    }
    layout.drawn = true;
    layout.baseHpUnit = std::min(v.baseHpUnit, kMaxCells);
    // Plain cells take their room first, then extra, then shield, so the shield is cut first at
    // the cap. Each limit is what the earlier parts left over and cannot go below 0. With 5 plain
    // cells of 20 and a shield of 50, the count is 5 + 3 = 8.
    layout.extraCount = PanelCellsOf(v.extra, cell, kMaxCells - layout.baseHpUnit);
    const int shieldCells = PanelCellsOf(v.shield, cell, kMaxCells - layout.baseHpUnit - layout.extraCount);
    layout.count = layout.baseHpUnit + shieldCells + layout.extraCount;
    // `full` is both the number of whole cells and the index of the end cell. With cells of 20, a
    // total of 50 gives 2.499 and so 2, with the end cell third; a total of 40 gives 1.999 and so
    // 1, with the second cell as a full end cell. The count is at least 1 here, so the upper bound
    // is never negative.
    if (v.total < v.hpMax) {
        const float whole = v.total / cell - kPanelCellEpsilon;
        layout.full = static_cast<int>(std::clamp(whole, 0.0f, static_cast<float>(layout.count - 1)));
    } else {
        layout.full = layout.count - 1;
    }
    layout.full = std::max(0, layout.full);
    // The end cell shows the outermost part present: shield before extra before plain.
    if (v.shield > 0.0f) {
        layout.endSprite = TopPanelHpBar::kBlue;
        layout.endValue = PanelPartEndValue(v.shield, v.shieldMax, cell);
    } else if (v.extra > 0.0f) {
        layout.endSprite = TopPanelHpBar::kGreen;
        layout.endValue = PanelPartEndValue(v.extra, v.extraMax, cell);
    } else {
        layout.endSprite = TopPanelHpBar::kWhite;
        // The epsilon keeps an exact multiple from wrapping to an empty cell: 40 points at 20 per
        // cell give 19.999/20, not 0. At 0 points the result is slightly negative, and the clamp
        // below makes it 0.
        layout.endValue = std::fmod(v.hp - kPanelCellEpsilon, cell) / cell;
    }
    layout.endValue = PanelClamp01(layout.endValue);
    return layout;
}

// With 5 plain and 2 extra cells, indexes 0 to 4 are white, 5 and 6 green, and the rest blue. The
// end cell is not coloured here but by endSprite.
const char* HpCellLayout::CellSprite(int i) const {
    if (i < baseHpUnit) {
        return TopPanelHpBar::kWhite;
    }
    return i < baseHpUnit + extraCount ? TopPanelHpBar::kGreen : TopPanelHpBar::kBlue;
}

void TopPanelHpBar::Awake() {
    m_client = framework::ContextOf(*this);
    m_rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
    for (const auto* templ : {emptyTemplate.Get(), imgTemplate.Get()}) {
        if (templ != nullptr) {
            // The templates serve only as sources for the copies made in PlaceCells and are never
            // shown themselves.
            templ->gameObject().SetActive(false);
        }
    }
}

HpCellValues TopPanelHpBar::values() const {
    const auto* assist = m_client.get<Assist>();
    return HpCellValues::Of(assist != nullptr ? assist->mainPlayerData() : nullptr);
}

void TopPanelHpBar::Update() {
    const HpCellValues now = values();
    if (now == m_last) {
        return;
    }
    RefreshUI();
    // Stored after the refresh because RefreshUI reads the old total from m_last as the starting
    // number of the jumping text.
    m_last = now;
}

void TopPanelHpBar::PlaceCells(std::vector<engine::Handle<ui::Image>>& cells,
                               const engine::Handle<ui::Image>& templ, int shown, int count, float width,
                               bool filled) {
    const ui::Image* original = templ.Get();
    if (original == nullptr) {
        return;
    }
    engine::Transform* parent = original->transform().parent();
    // The pool only grows. Cells beyond `shown` are hidden and reused later, so a changing shield
    // does not create and destroy objects.
    while (static_cast<int>(cells.size()) < shown) {
        engine::GameObject& made = engine::Object::Instantiate(original->gameObject(), parent);
        cells.emplace_back(made.GetComponent<ui::Image>());
    }
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        ui::Image* cell = cells[static_cast<std::size_t>(i)].Get();
        // A cell without a live image is skipped but keeps its slot, so the positions of the
        // others do not shift.
        if (cell == nullptr) {
            continue;
        }
        const bool show = i < shown;
        if (cell->gameObject().activeSelf() != show) {
            cell->gameObject().SetActive(show);
        }
        if (!show) {
            continue;
        }
        if (auto* rect = cell->gameObject().GetComponent<engine::ui::RectTransform>()) {
            // Cells divide the width evenly, with the gap taken from each cell's size: a width of
            // 400 and 8 cells give steps of 50 and, with a space of 3, cells 47 wide. The count
            // must be above 0, which a drawn layout guarantees.
            rect->SetAnchoredPosition({width * static_cast<float>(i) / static_cast<float>(count), 0.0f});
            rect->SetSizeDelta(
                {width / static_cast<float>(count) - static_cast<float>(space), rect->sizeDelta().y});
        }
        if (filled) {
            cell->SetSprite(m_layout.CellSprite(i), false);
        }
    }
}

void TopPanelHpBar::RefreshUI() {
    const HpCellValues v = values();
    // m_layout has to be set before PlaceCells, which takes the sprites of filled cells from it.
    m_layout = HpCellLayout::Of(v);
    // With nothing to draw, the earlier cells and texts stay as they are.
    if (!m_layout.drawn) {
        return;
    }
    const engine::ui::RectTransform* own = m_rectTransform.Get();
    const float width = own != nullptr ? own->rect().width : 0.0f;
    PlaceCells(m_emptyItems, emptyTemplate, m_layout.count, m_layout.count, width, false);
    // Only the whole cells are filled images. The slider placed below covers index `full`, and the
    // empty cells lie across the whole count.
    PlaceCells(m_items, imgTemplate, m_layout.full, m_layout.count, width, true);
    if (ui::SimpleSlider* end = endSlider.Get()) {
        if (auto* rect = end->gameObject().GetComponent<engine::ui::RectTransform>()) {
            const float count = static_cast<float>(m_layout.count);
            rect->SetAnchoredPosition({width * static_cast<float>(m_layout.full) / count, 0.0f});
            rect->SetSizeDelta({width / count - static_cast<float>(space), rect->sizeDelta().y});
        }
        if (auto* graphic = dynamic_cast<ui::Image*>(end->targetGraphic.Get())) {
            graphic->SetSprite(m_layout.endSprite, false);
        }
        end->SetValue(m_layout.endValue);
    }
    const std::int64_t oldTotal = PanelWholePoints(m_last.total);
    const std::int64_t newTotal = PanelWholePoints(v.total);
    // Compares whole points, so a change of a fraction, say 80.6 to 80.2, does not start the
    // number animation.
    if (oldTotal != newTotal) {
        if (ui::JumpingText* jumping = jumpingHpText.Get()) {
            jumping->SetText(static_cast<float>(oldTotal), static_cast<float>(newTotal));
        }
    }
    if (engine::ui::Text* max = hpMaxText.Get()) {
        // Shield and extra can lift the total over the maximum: 100 points with a shield of 50
        // read "/150", while 70 of 100 read "/100".
        max->SetText(framework::Format("/{0}", PanelWholePoints(std::max(v.total, v.hpMax))));
    }
}

void TopPanelHpBar::ResetUI() {
    const HpCellValues v = values();
    if (ui::JumpingText* jumping = jumpingHpText.Get()) {
        jumping->SetValue(static_cast<float>(PanelWholePoints(v.total)));
    }
    // Makes the old and new totals equal, so the refresh redraws the cells without animating from
    // the previous number.
    m_last.total = v.total;
    RefreshUI();
}

// --- the self-updating widgets ---

void TopPanelWidget::Awake() {
    // A derived widget that overrides Awake has to call this one first, since all lookups go
    // through m_client.
    m_client = framework::ContextOf(*this);
}

const data::PlayerData* TopPanelWidget::MainPlayerData() const {
    const auto* players = m_client.get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

void TopPanelRushBar::Update() {
    if (engine::ui::Text* text = fillPercent.Get(); text != nullptr && !text->text().empty()) {
        text->SetText("");
    }
    const data::PlayerData* data = MainPlayerData();
    // Written as a negated comparison so that a NaN maximum is turned away along with 0 and
    // negative ones. The slider then keeps its value.
    if (data == nullptr || !(data->maxRushPower > 0.0f)) {
        return;
    }
    PanelLerpSlider(fill.Get(), data->rushPower / data->maxRushPower);
}

void TopPanelArmorBar::Update() {
    const data::PlayerData* data = MainPlayerData();
    const int maxArmor = config::BattleRoomConfig::maxArmor();
    if (data == nullptr || maxArmor <= 0) {
        return;
    }
    PanelLerpSlider(fill.Get(), data->currentArmor() / static_cast<float>(maxArmor));
}

void TopPanelMagazine::Awake() {
    TopPanelWidget::Awake();
    if (const engine::ui::Text* text = cur.Get()) {
        // Remembers the colours set on the texts before the low-ammunition colour can replace
        // them; Update returns to them once the share recovers.
        orignCurColor = text->color();
    }
    if (const engine::ui::Text* text = max.Get()) {
        orignMaxColor = text->color();
    }
}

void TopPanelMagazine::Update() {
    if (ui::Image* icon = buffAdd.Get()) {
        if (const auto* info = m_client.proxy<BattleInfoProxy>()) {
            std::string sprite = info->GetSkillHUDItemSprite(ESkillHUDItem::Magazine);
            // The flag separates "nothing applied yet" from a name that happens to equal the
            // initial string, so the first sprite is set in either case. This runs before the gun
            // check and does not depend on a weapon.
            if (!m_buffSpriteSet || sprite != m_buffSprite) {
                m_buffSprite = std::move(sprite);
                m_buffSpriteSet = true;
                icon->SetSprite(m_buffSprite, true);
            }
        }
    }
    const data::PlayerData* data = MainPlayerData();
    const data::battle::GunData* gun = data != nullptr ? data->GetCurrentWeaponData() : nullptr;
    if (gun == nullptr) {
        return;
    }
    const auto& attribute = gun->currentGunAttribute();
    const std::int32_t inMagazine = std::max(0, gun->remainMagazineBullets());
    const std::int32_t inBag = std::max(0, gun->bulletNumInBag());
    const float lowShare = config::UIConfigExt::weaponMagazineLowPercent();
    const float lowTotalShare = config::UIConfigExt::weaponTotalMagazineLowPercent();
    // A capacity of 0 counts as a share of 0 rather than a division by zero. 6 rounds of 30 give
    // 0.2, which is low if the configured share is 0.2 or more.
    const float share = gun->magazineCapacity() > 0
                            ? static_cast<float>(inMagazine) / static_cast<float>(gun->magazineCapacity())
                            : 0.0f;
    const float bagShare = attribute.maxBulletsCount > 0
                               ? static_cast<float>(inBag) / static_cast<float>(attribute.maxBulletsCount)
                               : 0.0f;
    // Infinite ammunition rules out the low colour for the bag only; the magazine can still run
    // low.
    const Shown shown{inMagazine, inBag, attribute.infiniteBullets, share <= lowShare,
                      !attribute.infiniteBullets && bagShare <= lowTotalShare};
    // The texts change with a shot or a reload, not every frame.
    if (m_shown && *m_shown == shown) {
        return;
    }
    m_shown = shown;
    const engine::Color low = config::UIConfigExt::weaponMagazineLowColor();
    if (engine::ui::Text* text = cur.Get()) {
        // Pads with zeros to keep the width steady: 7 shows as "07", and a bag of 45 as "/045".
        text->SetText(framework::Format("{0:D2}", inMagazine));
        text->SetColor(shown.curLow ? low : orignCurColor);
    }
    if (engine::ui::Text* text = max.Get()) {
        text->SetText(attribute.infiniteBullets ? std::string("/\xE2\x88\x9E")
                                                : framework::Format("/{0:D3}", inBag));
        text->SetColor(shown.maxLow ? low : orignMaxColor);
    }
}

void TopPanelTime::Awake() {
    TopPanelWidget::Awake();
    // With 0 as the last second, Update takes the will-end side until a reading above
    // m_willEndTime arrives.
    m_lastTimeInt = 0;
    if (engine::ui::Text* minutes = normalTimeMinutesText.Get()) {
        engine::Color white = engine::Color::white();
        white.a = 1.0f;
        minutes->SetColor(white);
    }
}

void TopPanelTime::Update() {
    if (const auto* info = m_client.proxy<BattleInfoProxy>()) {
        const data::BattleTimeData& time = info->timeData();
        const std::int32_t remain = time.remainInt();
        // Redraws only when the whole second changes; negative readings are ignored.
        if (remain != m_lastTimeInt && remain >= 0) {
            // The switch falls between 60, still shown as minutes and seconds, and 59, shown as
            // one number.
            if (remain <= m_willEndTime) {
                framework::FormatInPlace(m_timeText, m_timeWillEndStyle, remain);
                engine::ui::SetText(willEndTimeText, m_timeText);
                PanelSetShown(willEndTimeText1.Get(), true);
            } else {
                framework::FormatInPlace(m_timeText, m_timeNormalMinutesStyle, time.minutes());
                engine::ui::SetText(normalTimeMinutesText, m_timeText);
                // m_timeText is shared by all the clock's texts, so each one must be set before
                // the next format overwrites the buffer.
                framework::FormatInPlace(m_timeText, m_timeNormalSecondsStyle, time.seconds());
                engine::ui::SetText(normalTimeSecondsText, m_timeText);
                PanelSetShown(willEndTimeText1.Get(), false);
            }
            if (engine::ui::Image* bg = timeBg.Get()) {
                bg->SetFillAmount(PanelClamp01(time.remainPercent()));
            }
            m_lastTimeInt = remain;
        }
    }
    // Uses the stored second, so the clock keeps its look when the battle info is unavailable.
    const bool normal = m_lastTimeInt > m_willEndTime;
    if (normal) {
        if (ui::KWGraphicColor* bg = timeBgLerpColor.Get()) {
            bg->LerpColor(normalBkgColor, 0.5f);
        }
    } else {
        for (const auto& fader : {timeTxtLerpColor, timeBgLerpColor, timeTxtLerpColor1}) {
            if (ui::KWGraphicColor* color = fader.Get()) {
                color->LerpColor(willEndBkgColor, 0.5f);
            }
        }
    }
    PanelSetShown(normalTimeMinutesText.Get(), normal);
    PanelSetShown(normalTimeSecondsText.Get(), normal);
    PanelSetShown(willEndTimeText.Get(), !normal);
}

void TopPanelPause::Awake() {
    TopPanelWidget::Awake();
    // The callback is kept as a member so that OnDestroy can remove the same one it added;
    // otherwise the listener could call into a destroyed widget.
    m_click = framework::Callback<ui::UUIEventListener&>::Bind<&TopPanelPause::OnPauseClick>(this);
    if (ui::UUIEventListener* listener = pauseEventTrigger.Get()) {
        listener->onClick.Add(m_click);
    }
}

void TopPanelPause::OnDestroy() {
    if (ui::UUIEventListener* listener = pauseEventTrigger.Get()) {
        listener->onClick.Remove(m_click);
    }
}

void TopPanelPause::OnPauseClick(ui::UUIEventListener& /*listener*/) {
    if (framework::GameFacade* registry = m_client.registryOrNull()) {
        registry->ShowModule(std::string(app::Modules::Option));
    }
}

// --- the view and the module ---

const data::PlayerData* TopPanelView::mainPlayerData() const {
    KESTROW_PATCHABLE(TopPanelView, mainPlayerData);
    const auto* players = context().get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

void TopPanelView::ResetAll() {
    KESTROW_PATCHABLE(TopPanelView, ResetAll);
    const auto* players = context().get<data::GameDataManager>();
    if (players != nullptr) {
        // The head bars find their player by battle UID, so they need it again on each reset. The
        // cells below are reset even without game data.
        for (HeadBar* bar : GetComponentsInChildren<HeadBar>(true)) {
            bar->SetBelongPlayer(players->mainPlayerBattleUID);
        }
    }
    if (TopPanelHpBar* cells = hpBarPanel.Get()) {
        cells->ResetUI();
    }
}

void TopPanelModule::OnInit() {
    KESTROW_PATCHABLE(TopPanelModule, OnInit);
    HUDMediator::OnInit();
    using Self = TopPanelModule;
    using Handler = framework::Callback<const framework::Body&>;
    RegisterMainPlayerEvent(PlayerInternal::DEAD, Handler::Bind<&Self::OnPlayerDead>(this));
    RegisterMainPlayerEvent(PlayerInternal::REVIVE, Handler::Bind<&Self::OnPlayerReborn>(this));
    RegisterMainPlayerEvent(PlayerInternal::HURT, Handler::Bind<&Self::OnMainPlayerBeHit>(this));
    if (framework::IEventObserver* observer = eventObserver()) {
        observer->RegisterT<bool>(app::event::names::Battle::Info::INIT,
                                  framework::Callback<const bool&>::Bind<&Self::OnBattleInfoInit>(this));
    }
}

void TopPanelModule::OnOpen(const framework::Body& data) {
    KESTROW_PATCHABLE(TopPanelModule, OnOpen, data);
    HUDMediator::OnOpen(data);
    // Only the first opening resets the view here; a revival does its own reset in OnPlayerReborn.
    if (m_inited) {
        return;
    }
    m_inited = true;
    if (TopPanelView* view = innerView()) {
        view->ResetAll();
    }
}

void TopPanelModule::OnPlayerDead(const framework::Body& payload) {
    KESTROW_PATCHABLE(TopPanelModule, OnPlayerDead, payload);
    Close();
}

void TopPanelModule::OnPlayerReborn(const framework::Body& payload) {
    KESTROW_PATCHABLE(TopPanelModule, OnPlayerReborn, payload);
    Open();
    if (TopPanelView* view = innerView()) {
        view->ResetAll();
    }
}

void TopPanelModule::OnBattleInfoInit(const bool& begun) {
    KESTROW_PATCHABLE(TopPanelModule, OnBattleInfoInit, begun);
    const auto* assist = context().get<Assist>();
    const data::PlayerData* main = assist != nullptr ? assist->mainPlayerData() : nullptr;
    // The decision rests on the player's state, not on `begun`; without an Assist or a main player
    // the panel closes.
    if (main != nullptr && main->isAlive()) {
        Open();
    } else {
        Close();
    }
}

void TopPanelModule::OnMainPlayerBeHit(const framework::Body& payload) {
    KESTROW_PATCHABLE(TopPanelModule, OnMainPlayerBeHit, payload);
    const PlayerInternal* event = PlayerInternal::From(payload);
    TopPanelView* view = innerView();
    if (event != nullptr && view != nullptr) {
        if (TopPanelHpBar* cells = view->hpBarPanel.Get()) {
            // OnBeHit does nothing with the damage; the cells change when the bar's own Update
            // sees new values.
            cells->OnBeHit(event->hitInfo.damage());
        }
    }
}

}  // namespace kestrow::battle
