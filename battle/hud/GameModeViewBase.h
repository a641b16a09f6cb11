#pragma once
// The view base of the mode HUDs: the battle clock and the mode state read from the battle state
// proxy, the hint line of the mode, and two lists filled on the template that offer hints on their
// own: timed samples (fire once when a time has come) and number comparisons (fire each time a
// score or point condition becomes true).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/modules/View.h"
#include "battle/hud/BattleHintItem.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"

namespace kestrow::config {
struct TableRoomRule;
}
namespace kestrow::data {
class BattleTimeData;
class ModeDataBase;
}  // namespace kestrow::data

namespace kestrow::battle {

class BattleInfoProxy;

// What a sample or a comparison runs when it fires: handlers named on the template (answered by
// the view's table of handlers) and calls bound in code.
struct ModeHudEvent {
    std::vector<std::string> handlers;
    std::vector<std::function<void()>> calls;

    bool empty() const { return handlers.empty() && calls.empty(); }
};

// A colour of the mode HUDs written as "#RRGGBB" or "#RRGGBBAA"; opaque white for other text.
engine::Color ModeHudColor(std::string_view hex);
// The localised texts a mode HUD shows, looked up once per key so the frames do not allocate.
// unpatchable: a cache inside the mode views, which carry the slots.
class ModeHudTexts {
public:
    const std::string& Get(std::string_view key);

private:
    std::vector<std::pair<std::string, std::string>> m_texts;
};

// The room rule values a mode HUD divides by or indexes: a value of 0 or a list too short gives a
// share of 0, and is reported once per rule row and field.
// unpatchable: a helper inside the mode views, which carry the slots.
class ModeRuleFaults {
public:
    // value / whole, or 0 after reporting `field` of `rule` when `whole` is 0 (or the share is not
    // finite).
    float Share(float value, int whole, const config::TableRoomRule* rule, std::string_view field);
    // value / list[index] the same way; a list too short is reported as such.
    float ShareOf(float value, const std::vector<std::int32_t>* list, std::size_t index,
                  const config::TableRoomRule* rule, std::string_view field);

private:
    void Report(const config::TableRoomRule* rule, std::string_view field, std::string_view what);

    std::vector<std::pair<int, std::string>> m_reported;
};

// Shows or hides `object` through the deferred scale requests of the view's registry.
void ModeHudShow(const app::View& view, engine::GameObject* object, bool show);

// The seconds of every mode strip's clock, after its minutes: one format, the separator with it.
inline constexpr std::string_view kModeClockSecondsFormat = "'{0:D2}";

class GameModeViewBase : public app::View {
public:
    enum class EventState : int { None = 0, Done = 1 };
    enum class ComputeTimeType : int { BattleStart = 0, BattleEnd = 1, EnterGame = 2, BeforeOccupation = 3 };
    enum class ValueType : int {
        User = 0,
        ScoreCompare = 1,
        ScoreTeammate = 2,
        ScoreEnemy = 3,
        OccupyNumCompare = 4
    };
    enum class CompareType : int {
        Greater = 0,
        GreaterEqual = 1,
        Equal = 2,
        NoeEqual = 3,
        LessEqual = 4,
        Less = 5,
        None = 6
    };

    // A timed hint: fires once per view when its time has come.
    struct InformationSample {
        ComputeTimeType timeType = ComputeTimeType::BattleStart;
        EventState infoState = EventState::None;
        std::string param;
        int priority = 0;
        float duration = 0;
        float time = 0;
        std::string info;
        ModeHudEvent uEvent;
        bool isEvent = false;
        int configID = -1;
        bool isUseBattleHint = true;
        engine::Handle<engine::ui::Text> text;
    };

    // A number condition: fires on each frame it becomes true.
    struct NumberCompareState {
        EventState eventState = EventState::None;
        ValueType valueType = ValueType::User;
        CompareType compareTypeLeft = CompareType::None;
        CompareType compareTypeRight = CompareType::None;
        float thresholdLeft = 0;
        float thresholdRight = 0;
        ModeHudEvent uEvent;
        bool isEvent = false;
        std::function<bool()> UserCompareFunc;
        int configID = -1;
        float duration = 1;
        int priority = 0;
        std::string info;
        bool isUseBattleHint = true;
        engine::Handle<engine::ui::Text> text;
    };

    std::vector<InformationSample> infos;
    std::vector<NumberCompareState> numCompareList;
    engine::Handle<BattleHintItem> battleHint;

    bool isBattleInfoInit() const { return m_isBattleInfoInit; }
    float runTime() const { return m_runTime; }

    // The battle state proxy, its clock and current mode data; null outside a battle.
    BattleInfoProxy* battleInfo() const;
    data::BattleTimeData* timeData() const;
    data::ModeDataBase* curModeDataBase() const;
    // The battle's room rule, as the mode data was made with; null without one.
    const config::TableRoomRule* roomRule() const;

    // The start hook's two steps, callable directly.
    void Init();
    void InitListConfig();
    virtual void OnBattleInfoInit();
    bool CompareValue(float target, const NumberCompareState& element) const;
    static bool CompareValue(float target, CompareType compareType, float threshold);
    // The whole seconds max(0, truncate(time)) in the view's gold style.
    std::string GetTimeStr(float time) const;

protected:
    GameModeViewBase() = default;
    void RemapReferences(const engine::InstantiateMap& map) override;

    void Start() override;
    void OnUpdate() override;
    virtual void OnInit() {}
    // A handler named on the template; false for a name the view does not know.
    virtual bool InvokeModeHandler(std::string_view name);
    // Offers `text` to the hint line (when there is one).
    void OfferHint(const std::string& text, float fill, float duration, float priority, bool needCut,
                   bool immediate, bool useCountDown);
    // The battle server clock.
    float ServerTime() const;
    void UpdateInfomation();
    void UpdateNumCompare();

    std::string goldColorStr = "<color=#ffb21d>{0}</color>";
    ModeHudTexts m_texts;
    ModeRuleFaults m_ruleFaults;

private:
    void Fire(const ModeHudEvent& event);
    bool SampleHolds(const InformationSample& sample) const;
    int CompareValueOf(ValueType type) const;

    bool m_isBattleInfoInit{false};
    float m_runTime{0};
    std::vector<std::string> m_unknownHandlers;
};

}  // namespace kestrow::battle
