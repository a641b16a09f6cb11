// The classes of the mode HUDs: the time, kill, conflict and conquer modes, their objective markers
// and the conquer maps' route lines.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/ConquerModeModule.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/KillModeModule.h"
#include "battle/hud/MapOccupyLineMove.h"
#include "battle/hud/OccupationPointModule.h"
#include "battle/hud/TimeModeModule.h"
#include "battle/hud/UIOccupationPointPerceptionItem.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::engine::templates {

// The handlers a sample or comparison fires, by the names the view answers: ["TeammateTakeAll"].
template <>
struct FieldCodec<battle::ModeHudEvent> {
    static Json Write(const battle::ModeHudEvent& v, WriteContext& w) {
        return FieldCodec<std::vector<std::string>>::Write(v.handlers, w);
    }
    static void Read(const Json& j, battle::ModeHudEvent& v, ReadContext& c) {
        FieldCodec<std::vector<std::string>>::Read(j, v.handlers, c);
    }
};

// A timed sample as {"timeType", "param", "priority", "duration", "time", "info", "uEvent",
// "isEvent", "configID", "isUseBattleHint", "text"}, every key optional.
template <>
struct FieldCodec<battle::GameModeViewBase::InformationSample> {
    using Sample = battle::GameModeViewBase::InformationSample;
    static Json Write(const Sample& v, WriteContext& w) {
        Json out = Json::object();
        out["timeType"] = static_cast<int>(v.timeType);
        out["param"] = v.param;
        out["priority"] = v.priority;
        out["duration"] = v.duration;
        out["time"] = v.time;
        out["info"] = v.info;
        out["uEvent"] = FieldCodec<battle::ModeHudEvent>::Write(v.uEvent, w);
        out["isEvent"] = v.isEvent;
        out["configID"] = v.configID;
        out["isUseBattleHint"] = v.isUseBattleHint;
        out["text"] = FieldCodec<Handle<engine::ui::Text>>::Write(v.text, w);
        return out;
    }
    static void Read(const Json& j, Sample& v, ReadContext& c) {
        if (!j.is_object()) {
            c.Fail("expected a sample record");
        }
        for (const auto& [key, value] : j.items()) {
            ReadContext::Step step(c, key);
            if (key == "timeType") {
                FieldCodec<battle::GameModeViewBase::ComputeTimeType>::Read(value, v.timeType, c);
            } else if (key == "param") {
                FieldCodec<std::string>::Read(value, v.param, c);
            } else if (key == "priority") {
                FieldCodec<int>::Read(value, v.priority, c);
            } else if (key == "duration") {
                FieldCodec<float>::Read(value, v.duration, c);
            } else if (key == "time") {
                FieldCodec<float>::Read(value, v.time, c);
            } else if (key == "info") {
                FieldCodec<std::string>::Read(value, v.info, c);
            } else if (key == "uEvent") {
                FieldCodec<battle::ModeHudEvent>::Read(value, v.uEvent, c);
            } else if (key == "isEvent") {
                FieldCodec<bool>::Read(value, v.isEvent, c);
            } else if (key == "configID") {
                FieldCodec<int>::Read(value, v.configID, c);
            } else if (key == "isUseBattleHint") {
                FieldCodec<bool>::Read(value, v.isUseBattleHint, c);
            } else if (key == "text") {
                FieldCodec<Handle<engine::ui::Text>>::Read(value, v.text, c);
            } else {
                c.Fail("unknown key \"" + key + "\"");
            }
        }
    }
};

// A number comparison as {"valueType", "compareTypeLeft", "compareTypeRight", "thresholdLeft",
// "thresholdRight", "uEvent", "isEvent", "configID", "duration", "priority", "info",
// "isUseBattleHint", "text"}, every key optional.
template <>
struct FieldCodec<battle::GameModeViewBase::NumberCompareState> {
    using Compare = battle::GameModeViewBase::NumberCompareState;
    static Json Write(const Compare& v, WriteContext& w) {
        Json out = Json::object();
        out["valueType"] = static_cast<int>(v.valueType);
        out["compareTypeLeft"] = static_cast<int>(v.compareTypeLeft);
        out["compareTypeRight"] = static_cast<int>(v.compareTypeRight);
        out["thresholdLeft"] = v.thresholdLeft;
        out["thresholdRight"] = v.thresholdRight;
        out["uEvent"] = FieldCodec<battle::ModeHudEvent>::Write(v.uEvent, w);
        out["isEvent"] = v.isEvent;
        out["configID"] = v.configID;
        out["duration"] = v.duration;
        out["priority"] = v.priority;
        out["info"] = v.info;
        out["isUseBattleHint"] = v.isUseBattleHint;
        out["text"] = FieldCodec<Handle<engine::ui::Text>>::Write(v.text, w);
        return out;
    }
    static void Read(const Json& j, Compare& v, ReadContext& c) {
        if (!j.is_object()) {
            c.Fail("expected a comparison record");
        }
        for (const auto& [key, value] : j.items()) {
            ReadContext::Step step(c, key);
            if (key == "valueType") {
                FieldCodec<battle::GameModeViewBase::ValueType>::Read(value, v.valueType, c);
            } else if (key == "compareTypeLeft") {
                FieldCodec<battle::GameModeViewBase::CompareType>::Read(value, v.compareTypeLeft, c);
            } else if (key == "compareTypeRight") {
                FieldCodec<battle::GameModeViewBase::CompareType>::Read(value, v.compareTypeRight, c);
            } else if (key == "thresholdLeft") {
                FieldCodec<float>::Read(value, v.thresholdLeft, c);
            } else if (key == "thresholdRight") {
                FieldCodec<float>::Read(value, v.thresholdRight, c);
            } else if (key == "uEvent") {
                FieldCodec<battle::ModeHudEvent>::Read(value, v.uEvent, c);
            } else if (key == "isEvent") {
                FieldCodec<bool>::Read(value, v.isEvent, c);
            } else if (key == "configID") {
                FieldCodec<int>::Read(value, v.configID, c);
            } else if (key == "duration") {
                FieldCodec<float>::Read(value, v.duration, c);
            } else if (key == "priority") {
                FieldCodec<int>::Read(value, v.priority, c);
            } else if (key == "info") {
                FieldCodec<std::string>::Read(value, v.info, c);
            } else if (key == "isUseBattleHint") {
                FieldCodec<bool>::Read(value, v.isUseBattleHint, c);
            } else if (key == "text") {
                FieldCodec<Handle<engine::ui::Text>>::Read(value, v.text, c);
            } else {
                c.Fail("unknown key \"" + key + "\"");
            }
        }
    }
};

}  // namespace kestrow::engine::templates

namespace kestrow::battle {

namespace {

// The fields every mode view's base reads from its template.
template <class V>
engine::templates::TypeBuilder<V> AddModeView(engine::templates::TemplateTypes& types, const char* name) {
    auto builder = types.Add<V>(name);
    builder.Field("infos", &GameModeViewBase::infos)
        .Field("numCompareList", &GameModeViewBase::numCompareList)
        .Field("battleHint", &GameModeViewBase::battleHint);
    return builder;
}

// The fields both objective markers read.
template <class M>
engine::templates::TypeBuilder<M> AddObjectiveMarker(engine::templates::TemplateTypes& types,
                                                     const char* name) {
    auto builder = types.Add<M>(name);
    builder.Field("ownCanvasGroup", &M::ownCanvasGroup)
        .Field("colorBg", &M::colorBg)
        .Field("zoneIcon", &M::zoneIcon)
        .Field("circleFill", &M::circleFill)
        .Field("arrowImage", &M::arrowImage)
        .Field("arrowRoot", &M::arrowRoot)
        .Field("hintText", &M::hintText)
        .Field("distText", &M::distText);
    return builder;
}

}  // namespace

void AddHudModeModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<TimeModeView>("TimeModeView");
    classes.AddMediator<TimeModeModule, TimeModeView>("TimeModeModule");
    classes.AddView<KillModeView>("KillModeView");
    classes.AddMediator<KillModeModule, KillModeView>("KillModeModule");
    classes.AddView<OccupationPointView>("OccupationPointView");
    classes.AddMediator<OccupationPointModule, OccupationPointView>("OccupationPointModule");
    classes.AddView<ConquerModeView>("ConquerModeView");
    classes.AddMediator<ConquerModeModule, ConquerModeView>("ConquerModeModule");
}

void RegisterHudModeTemplateTypes(engine::templates::TemplateTypes& types) {
    AddModeView<TimeModeView>(types, "TimeModeView")
        .Field("stateHintProgressGo", &TimeModeView::stateHintProgressGo)
        .Field("stateHintFill", &TimeModeView::stateHintFill)
        .Field("stateHintText", &TimeModeView::stateHintText)
        .Field("timeMinutesText", &TimeModeView::timeMinutesText)
        .Field("timeSecondsText", &TimeModeView::timeSecondsText)
        .Field("scoreTeammateText", &TimeModeView::scoreTeammateText)
        .Field("scoreEnemyText", &TimeModeView::scoreEnemyText);
    AddModeView<KillModeView>(types, "KillModeView")
        .Field("stateHintProgressGo", &KillModeView::stateHintProgressGo)
        .Field("stateHintFill", &KillModeView::stateHintFill)
        .Field("stateHintText", &KillModeView::stateHintText)
        .Field("timeMinutesText", &KillModeView::timeMinutesText)
        .Field("timeSecondsText", &KillModeView::timeSecondsText)
        .Field("scoreTeammateText", &KillModeView::scoreTeammateText)
        .Field("scoreEnemyText", &KillModeView::scoreEnemyText)
        .Field("zoneIcon", &KillModeView::zoneIcon)
        .Field("zoneColorBg", &KillModeView::zoneColorBg)
        .Field("scoreColorBgTeammate", &KillModeView::scoreColorBgTeammate)
        .Field("scoreColorBgEnemy", &KillModeView::scoreColorBgEnemy)
        .Field("teammateScoreImg", &KillModeView::teammateScoreImg)
        .Field("enemyScoreImg", &KillModeView::enemyScoreImg)
        .Field("teammateScoreBarFill", &KillModeView::teammateScoreBarFill)
        .Field("enemyScoreBarFill", &KillModeView::enemyScoreBarFill)
        .Field("teammateScoreDecrease", &KillModeView::teammateScoreDecrease)
        .Field("enemyScoreDecrease", &KillModeView::enemyScoreDecrease);
    types.Add<OccupationPointViewEffect>("OccupationPointViewEffect")
        .Field("zoneEffect", &OccupationPointViewEffect::zoneEffect)
        .Field("zoneEffectImage", &OccupationPointViewEffect::zoneEffectImage)
        .Field("scoreTeammateEffect", &OccupationPointViewEffect::scoreTeammateEffect)
        .Field("scoreTeammateLightEffect", &OccupationPointViewEffect::scoreTeammateLightEffect)
        .Field("scoreEnemyEffect", &OccupationPointViewEffect::scoreEnemyEffect)
        .Field("scoreEnemyLightEffect", &OccupationPointViewEffect::scoreEnemyLightEffect);
    types.Add<OccupationPointView>("OccupationPointView")
        .Field("takingHintGo", &OccupationPointView::takingHintGo)
        .Field("stateHintProgressGo", &OccupationPointView::stateHintProgressGo)
        .Field("timeMinutesText", &OccupationPointView::timeMinutesText)
        .Field("timeSecondsText", &OccupationPointView::timeSecondsText)
        .Field("scoreTeammateText", &OccupationPointView::scoreTeammateText)
        .Field("scoreEnemyText", &OccupationPointView::scoreEnemyText)
        .Field("occupyTeammateCountText", &OccupationPointView::occupyTeammateCountText)
        .Field("occupyEnemyCountText", &OccupationPointView::occupyEnemyCountText)
        .Field("takingHintText", &OccupationPointView::takingHintText)
        .Field("hintText", &OccupationPointView::hintText)
        .Field("takeingHintFill", &OccupationPointView::takeingHintFill)
        .Field("stateHintFill", &OccupationPointView::stateHintFill)
        .Field("occupyCircleBgGo", &OccupationPointView::occupyCircleBgGo)
        .Field("occupyCircleFill", &OccupationPointView::occupyCircleFill)
        .Field("occupiedTeamIcon", &OccupationPointView::occupiedTeamIcon)
        .Field("occupiedTeamColorBg", &OccupationPointView::occupiedTeamColorBg)
        .Field("scoreColorBgTeammate", &OccupationPointView::scoreColorBgTeammate)
        .Field("scoreColorBgEnemy", &OccupationPointView::scoreColorBgEnemy)
        .Field("zoneCountColorBgTeammate", &OccupationPointView::zoneCountColorBgTeammate)
        .Field("zoneCountColorBgEnemy", &OccupationPointView::zoneCountColorBgEnemy)
        .Field("occupyTeammateCountGo", &OccupationPointView::occupyTeammateCountGo)
        .Field("occupyEnemyCountGo", &OccupationPointView::occupyEnemyCountGo)
        .Field("battleHint", &OccupationPointView::battleHint)
        .Field("effect", &OccupationPointView::effect)
        .Field("panel3D", &OccupationPointView::panel3D);
    AddModeView<ConquerModeView>(types, "ConquerModeView")
        .Field("timeMinutesText", &ConquerModeView::timeMinutesText)
        .Field("timeSecondsText", &ConquerModeView::timeSecondsText)
        .Field("scoreTeammateText", &ConquerModeView::scoreTeammateText)
        .Field("scoreEnemyText", &ConquerModeView::scoreEnemyText)
        .Field("takingHintText", &ConquerModeView::takingHintText)
        .Field("hintText", &ConquerModeView::hintText)
        .Field("fortOccupyText", &ConquerModeView::fortOccupyText)
        .Field("fortA", &ConquerModeView::fortA)
        .Field("fortB", &ConquerModeView::fortB)
        .Field("fortC", &ConquerModeView::fortC)
        .Field("progressA", &ConquerModeView::progressA)
        .Field("progressB", &ConquerModeView::progressB)
        .Field("progressC", &ConquerModeView::progressC)
        .Field("fortOccupyObj", &ConquerModeView::fortOccupyObj)
        .Field("teammateScoreBar", &ConquerModeView::teammateScoreBar)
        .Field("enemyScoreBar", &ConquerModeView::enemyScoreBar)
        .Field("teammateScoreBarFill", &ConquerModeView::teammateScoreBarFill)
        .Field("enemyScoreBarFill", &ConquerModeView::enemyScoreBarFill)
        .Field("teammateScoreDecrease", &ConquerModeView::teammateScoreDecrease)
        .Field("enemyScoreDecrease", &ConquerModeView::enemyScoreDecrease)
        .Field("takingHintFade", &ConquerModeView::takingHintFade)
        .Field("alreadyTakeFade", &ConquerModeView::alreadyTakeFade)
        .Field("takeingHintFill", &ConquerModeView::takeingHintFill)
        .Field("panel3D", &ConquerModeView::panel3D);
    AddObjectiveMarker<UIOccupationPointPerceptionItem>(types, "UIOccupationPointPerceptionItem");
    AddObjectiveMarker<UIConquerPointPerceptionItem>(types, "UIConquerPointPerceptionItem")
        .Field("circleMask", &UIConquerPointPerceptionItem::circleMask)
        .Field("unlockEffect", &UIConquerPointPerceptionItem::unlockEffect);
    types.Add<MapOccupyLineMove>("MapOccupyLineMove")
        .Field("tiling", &MapOccupyLineMove::tiling)
        .Field("moveSpeed", &MapOccupyLineMove::moveSpeed)
        .Field("lineRenders", &MapOccupyLineMove::lineRenders)
        .Field("redTex", &MapOccupyLineMove::redTex)
        .Field("blueTex", &MapOccupyLineMove::blueTex)
        .Field("texName", &MapOccupyLineMove::texName);
}

}  // namespace kestrow::battle
