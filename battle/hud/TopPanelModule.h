#pragma once
// The top panel (module "TopPanel"): the local player's hit points in cells (plain, extra and
// shield cells in their own colours), the shield and riot-shield bars, the rush and armour bars,
// the ammunition of the gun in hand, the battle's remaining time and the pause button. Every
// widget reads the main player's state by itself each frame; the module only opens, closes and
// resets the view as the main player dies and revives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/modules/View.h"
#include "battle/hud/HUDMediator.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/base/Body.h"
#include "framework/registry/Context.h"
#include "scripting/PatchSlot.h"
#include "ui/Controls.h"
#include "ui/TextEffects.h"
#include "ui/UIEventListener.h"
#include "ui/UIImage.h"
#include "ui/widgets/AnimatedWidgets.h"

namespace kestrow::data {
class PlayerData;
}

namespace kestrow::battle {

// What the hit-point cells are drawn from, read from the main player's data.
struct HpCellValues {
    float hp = 0, extra = 0, shield = 0, hpMax = 0, shieldMax = 0, extraMax = 0, total = 0;
    int baseHpUnit = 0;

    // Values that are not finite read 0, negative amounts 0.
    static HpCellValues Of(const data::PlayerData* data);
    bool operator==(const HpCellValues&) const = default;
};

// The layout of the cells for some values: how many, how many filled, the end cell's place, sprite
// and value. A cell worth 0 or less (or not finite) draws nothing.
struct HpCellLayout {
    // Keeps a huge shield or extra from making thousands of cells.
    static constexpr int kMaxCells = 60;

    bool drawn = false;
    int count = 0;
    int full = 0;
    int extraCount = 0;
    int baseHpUnit = 0;
    std::string endSprite;
    float endValue = 0;

    static HpCellLayout Of(const HpCellValues& v);
    // The sprite of filled cell `i`: plain, extra, then shield.
    const char* CellSprite(int i) const;
};

class TopPanelHpBar final : public engine::Cloneable<TopPanelHpBar> {
public:
    static constexpr const char* kWhite = "top_panel_hp_bar_white";
    static constexpr const char* kGreen = "top_panel_hp_bar_green";
    static constexpr const char* kBlue = "top_panel_hp_bar_blue";

    TopPanelHpBar() = default;

    engine::Handle<ui::Image> emptyTemplate;
    engine::Handle<ui::Image> imgTemplate;
    engine::Handle<ui::SimpleSlider> endSlider;
    engine::Handle<ui::JumpingText> jumpingHpText;
    engine::Handle<engine::ui::Text> hpMaxText;
    int space = 3;

    void RefreshUI();
    void ResetUI();
    void OnHpChanged() { RefreshUI(); }
    void OnBeHit(float /*damage*/) {}

    HpCellValues values() const;
    const HpCellLayout& layout() const { return m_layout; }
    // The cells made so far (shown or hidden).
    const std::vector<engine::Handle<ui::Image>>& items() const { return m_items; }
    const std::vector<engine::Handle<ui::Image>>& emptyItems() const { return m_emptyItems; }

protected:
    void Awake() override;
    void Update() override;

private:
    void PlaceCells(std::vector<engine::Handle<ui::Image>>& cells, const engine::Handle<ui::Image>& templ,
                    int shown, int count, float width, bool filled);

    framework::Context m_client;
    engine::Handle<engine::ui::RectTransform> m_rectTransform;
    HpCellValues m_last;
    HpCellLayout m_layout;
    std::vector<engine::Handle<ui::Image>> m_items;
    std::vector<engine::Handle<ui::Image>> m_emptyItems;
};

// A widget of the panel that reads the main player by itself: it finds its client on creation.
class TopPanelWidget : public engine::Component {
protected:
    TopPanelWidget() = default;

    void Awake() override;
    const data::PlayerData* MainPlayerData() const;

    framework::Context m_client;
};

class TopPanelRushBar final : public engine::Cloneable<TopPanelRushBar, TopPanelWidget> {
public:
    TopPanelRushBar() = default;

    engine::Handle<ui::SimpleSlider> fill;
    engine::Handle<engine::ui::Text> fillPercent;

protected:
    void Update() override;
};

class TopPanelArmorBar final : public engine::Cloneable<TopPanelArmorBar, TopPanelWidget> {
public:
    TopPanelArmorBar() = default;

    engine::Handle<ui::SimpleSlider> fill;

protected:
    void Update() override;
};

class TopPanelMagazine final : public engine::Cloneable<TopPanelMagazine, TopPanelWidget> {
public:
    TopPanelMagazine() = default;

    engine::Handle<ui::Image> buffAdd;
    engine::Handle<engine::ui::Text> cur;
    engine::Handle<engine::ui::Text> max;
    engine::Color orignCurColor = engine::Color::white();
    engine::Color orignMaxColor = engine::Color::white();

protected:
    void Awake() override;
    void Update() override;

private:
    // What the texts show.
    struct Shown {
        std::int32_t inMagazine, inBag;
        bool infinite, curLow, maxLow;
        bool operator==(const Shown&) const = default;
    };

    std::string m_buffSprite;
    bool m_buffSpriteSet{false};
    std::optional<Shown> m_shown;
};

class TopPanelTime final : public engine::Cloneable<TopPanelTime, TopPanelWidget> {
public:
    static constexpr int m_willEndTime = 59;
    static constexpr const char* m_timeNormalMinutesStyle = "<b><size=36>{0}</size></b>";
    static constexpr const char* m_timeNormalSecondsStyle = "<b><size=22>'{0:D2}</size></b>";
    static constexpr const char* m_timeWillEndStyle = "<b><size=35>{0}</size></b>";

    TopPanelTime() = default;

    engine::Handle<engine::ui::Text> normalTimeMinutesText;
    engine::Handle<engine::ui::Text> normalTimeSecondsText;
    engine::Handle<engine::ui::Text> willEndTimeText;
    engine::Handle<engine::ui::Text> willEndTimeText1;
    engine::Handle<engine::ui::Image> timeBg;
    engine::Handle<ui::KWGraphicColor> timeTxtLerpColor;
    engine::Handle<ui::KWGraphicColor> timeTxtLerpColor1;
    engine::Handle<ui::KWGraphicColor> timeBgLerpColor;
    engine::Color normalBkgColor = engine::Color::white();
    engine::Color willEndBkgColor{231.0f / 255.0f, 2.0f / 255.0f, 2.0f / 255.0f, 1.0f};

    int lastTimeInt() const { return m_lastTimeInt; }

protected:
    void Awake() override;
    void Update() override;

private:
    int m_lastTimeInt{0};
    // The clock's texts are written here first: redrawn once a second, they make no new string.
    std::string m_timeText;
};

// Opens the options screen.
class TopPanelPause final : public engine::Cloneable<TopPanelPause, TopPanelWidget> {
public:
    TopPanelPause() = default;

    engine::Handle<ui::KWGraphicColor> pauseGraphic;
    engine::Handle<ui::UUIEventListener> pauseEventTrigger;

    void OnPauseClick(ui::UUIEventListener& listener);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    framework::Callback<ui::UUIEventListener&> m_click;
};

class TopPanelView final : public engine::Cloneable<TopPanelView, app::View> {
public:
    TopPanelView() { KESTROW_PATCHABLE_CONSTRUCTOR(TopPanelView); }

    engine::Handle<TopPanelHpBar> hpBarPanel;
    // The skill strip's root; its reset has no effect.
    engine::Handle<engine::GameObject> skillPanel;

    const data::PlayerData* mainPlayerData() const;
    // Resets the cells, and gives the shield and riot bars the main player.
    void ResetAll();
};

class TopPanelModule final : public HUDMediator<TopPanelView> {
public:
    explicit TopPanelModule(TopPanelView* view) : HUDMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(TopPanelModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(HUDMediator<TopPanelView>, OnInit)
    void OnOpen(const framework::Body& data) override;
    KESTROW_BASE_CALL(HUDMediator<TopPanelView>, OnOpen)

    void OnPlayerDead(const framework::Body& payload);
    void OnPlayerReborn(const framework::Body& payload);
    void OnBattleInfoInit(const bool& begun);
    void OnMainPlayerBeHit(const framework::Body& payload);

    bool inited() const {
        KESTROW_PATCHABLE(TopPanelModule, inited);
        return m_inited;
    }

private:
    bool m_inited = false;
};

}  // namespace kestrow::battle
