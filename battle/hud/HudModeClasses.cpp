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
#include "engine/templates/RecordFields.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::engine::templates {

// The handlers a sample or comparison fires, by the names the view answers: ["TeammateTakeAll"].
template <>
struct FieldCodec<battle::ModeHudEvent> {
    // An event is written as its bare handler list, with no object around it: an event whose
    // handlers hold TeammateTakeAll goes out as ["TeammateTakeAll"], so within a sample it stands
    // as "uEvent": ["TeammateTakeAll"]. C++ wants an explicit specialisation declared before the
    // first use that would instantiate the primary template, which is why this codec comes before
    // the records that carry events, and all three codecs before the registrations.
    static Json Write(const battle::ModeHudEvent& v, WriteContext& w) {
        // The layout of the list, an empty one included, is left to the vector codec.
        return FieldCodec<std::vector<std::string>>::Write(v.handlers, w);
    }
    // Read has to expect the same shape that Write produces, or a written event could not be read
    // back. The bare list also has no room for a second member of ModeHudEvent: adding one means
    // changing both methods and the data together.
    static void Read(const Json& j, battle::ModeHudEvent& v, ReadContext& c) {
        // Here j is the list itself, not an object with a "handlers" key. It is read straight into
        // v.handlers, so the treatment of a malformed value is decided by the vector codec.
        FieldCodec<std::vector<std::string>>::Read(j, v.handlers, c);
    }
};

// A timed sample as {"timeType", "param", "priority", "duration", "time", "info", "uEvent",
// "isEvent", "configID", "isUseBattleHint", "text"}, every key optional.
template <>
struct FieldCodec<battle::GameModeViewBase::InformationSample>
    : RecordCodec<battle::GameModeViewBase::InformationSample> {
    using Sample = battle::GameModeViewBase::InformationSample;
    // This table is all the specialisation adds; the reading and writing come from RecordCodec. A
    // member that is left out of the table has no key in the record. The key and the member
    // pointer are independent, so renaming the member in C++ leaves the data format alone, while
    // editing the string changes it.
    static const RecordFields<Sample>& Fields() {
        // A function-local static is built once, on the first call, even if several threads make
        // that call together. Plain auto gives the static a table of its own, where a reference
        // could be left pointing at the temporary that starts the chain.
        static const auto fields = RecordFields<Sample>("a sample record")
                                       .Field("timeType", &Sample::timeType)
                                       .Field("param", &Sample::param)
                                       .Field("priority", &Sample::priority)
                                       .Field("duration", &Sample::duration)
                                       .Field("time", &Sample::time)
                                       .Field("info", &Sample::info)
                                       .Field("uEvent", &Sample::uEvent)
                                       .Field("isEvent", &Sample::isEvent)
                                       .Field("configID", &Sample::configID)
                                       .Field("isUseBattleHint", &Sample::isUseBattleHint)
                                       .Field("text", &Sample::text);
        // The reference stays valid after the return because the static lives until the program
        // ends, and callers share one const table.
        return fields;
    }
};

// A number comparison as {"valueType", "compareTypeLeft", "compareTypeRight", "thresholdLeft",
// "thresholdRight", "uEvent", "isEvent", "configID", "duration", "priority", "info",
// "isUseBattleHint", "text"}, every key optional.
template <>
struct FieldCodec<battle::GameModeViewBase::NumberCompareState>
    : RecordCodec<battle::GameModeViewBase::NumberCompareState> {
    using Compare = battle::GameModeViewBase::NumberCompareState;
    // Eight of these thirteen keys also occur in the sample's table: priority, duration, info,
    // uEvent, isEvent, configID, isUseBattleHint and text. The two tables are not linked, so a
    // change meant for both records has to be made in both. The left and right sides are separate
    // pairs of a compare type and a threshold, which lets a record give one side without the
    // other.
    static const RecordFields<Compare>& Fields() {
        // Built once on the first call, like the sample's table. Each pointer must name a member
        // of NumberCompareState, even where the sample has a member of the same name.
        static const auto fields = RecordFields<Compare>("a comparison record")
                                       .Field("valueType", &Compare::valueType)
                                       .Field("compareTypeLeft", &Compare::compareTypeLeft)
                                       .Field("compareTypeRight", &Compare::compareTypeRight)
                                       .Field("thresholdLeft", &Compare::thresholdLeft)
                                       .Field("thresholdRight", &Compare::thresholdRight)
                                       .Field("uEvent", &Compare::uEvent)
                                       .Field("isEvent", &Compare::isEvent)
                                       .Field("configID", &Compare::configID)
                                       .Field("duration", &Compare::duration)
                                       .Field("priority", &Compare::priority)
                                       .Field("info", &Compare::info)
                                       .Field("isUseBattleHint", &Compare::isUseBattleHint)
                                       .Field("text", &Compare::text);
        // Returned by reference, so a call after the first costs no rebuilding of the thirteen
        // entries.
        return fields;
    }
};

}  // namespace kestrow::engine::templates

namespace kestrow::battle {

namespace {

// The fields every mode view's base reads from its template.
template <class V>
engine::templates::TypeBuilder<V> AddModeView(engine::templates::TemplateTypes& types, const char* name) {
    // V appears only in the template argument, so it cannot be deduced: callers have to spell it
    // out, as in AddModeView<TimeModeView>(types, "TimeModeView"). The name is passed separately
    // and is not derived from V.
    auto builder = types.Add<V>(name);
    // The pointers name GameModeViewBase and not V, so the helper suits only views that derive
    // from that base. The result of the chain is dropped and builder is returned instead, which
    // means the three entries have to be recorded through builder itself.
    builder.Field("infos", &GameModeViewBase::infos)
        .Field("numCompareList", &GameModeViewBase::numCompareList)
        .Field("battleHint", &GameModeViewBase::battleHint);
    // Handing the builder back lets the caller continue the same type. For TimeModeView the helper
    // registers three fields and the caller's chain seven more, ten in all.
    return builder;
}

// The fields both objective markers read.
template <class M>
engine::templates::TypeBuilder<M> AddObjectiveMarker(engine::templates::TemplateTypes& types,
                                                     const char* name) {
    // The helper asks for no common base class: M only needs members with these eight names. A
    // marker that lacks one fails to compile where the helper is instantiated, not at run time.
    auto builder = types.Add<M>(name);
    // A field added here reaches both markers that use the helper. One that belongs to a single
    // marker goes on that marker's own chain, as circleMask does.
    builder.Field("ownCanvasGroup", &M::ownCanvasGroup)
        .Field("colorBg", &M::colorBg)
        .Field("zoneIcon", &M::zoneIcon)
        .Field("circleFill", &M::circleFill)
        .Field("arrowImage", &M::arrowImage)
        .Field("arrowRoot", &M::arrowRoot)
        .Field("hintText", &M::hintText)
        .Field("distText", &M::distText);
    // The caller may stop here or go on: UIOccupationPointPerceptionItem keeps just the eight
    // fields, while UIConquerPointPerceptionItem adds two and ends with ten.
    return builder;
}

}  // namespace

// Pairs each mode's module with its view. Only views and modules are listed here; the markers, the
// effect holder and the route lines have no module and appear solely in
// RegisterHudModeTemplateTypes. A new mode with a view therefore needs an entry in both functions.
void AddHudModeModuleClasses(app::ModuleClassTable& classes) {
    // The view's name is given again as a literal in RegisterHudModeTemplateTypes, and nothing in
    // this file compares the two. Renaming one alone leaves the class table and the template types
    // with different names for the same view.
    classes.AddView<TimeModeView>("TimeModeView");
    // The template arguments fix the pairing at compile time, while the string names the module
    // and not the view. The module itself gets no template fields: those belong to the view.
    classes.AddMediator<TimeModeModule, TimeModeView>("TimeModeModule");
    classes.AddView<KillModeView>("KillModeView");
    classes.AddMediator<KillModeModule, KillModeView>("KillModeModule");
    classes.AddView<OccupationPointView>("OccupationPointView");
    classes.AddMediator<OccupationPointModule, OccupationPointView>("OccupationPointModule");
    classes.AddView<ConquerModeView>("ConquerModeView");
    classes.AddMediator<ConquerModeModule, ConquerModeView>("ConquerModeModule");
}

// Ties the field names of each type to C++ members. A member without an entry here is not filled
// through this table, so adding a member that a template should set takes a line here as well as
// the declaration. Field names are kept per type, which is why timeMinutesText can occur under
// several views.
void RegisterHudModeTemplateTypes(engine::templates::TemplateTypes& types) {
    AddModeView<TimeModeView>(types, "TimeModeView")
        .Field("stateHintProgressGo", &TimeModeView::stateHintProgressGo)
        .Field("stateHintFill", &TimeModeView::stateHintFill)
        .Field("stateHintText", &TimeModeView::stateHintText)
        .Field("timeMinutesText", &TimeModeView::timeMinutesText)
        .Field("timeSecondsText", &TimeModeView::timeSecondsText)
        .Field("scoreTeammateText", &TimeModeView::scoreTeammateText)
        .Field("scoreEnemyText", &TimeModeView::scoreEnemyText);
    // The first seven fields repeat those of TimeModeView, but each pointer goes through
    // KillModeView, so the two lists are maintained separately. With the helper's three and the
    // seventeen here, the view has twenty fields.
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
    // A type of its own with its own six fields, and OccupationPointView has a single field named
    // effect. The members listed here are therefore not registered as fields of the view.
    types.Add<OccupationPointViewEffect>("OccupationPointViewEffect")
        .Field("zoneEffect", &OccupationPointViewEffect::zoneEffect)
        .Field("zoneEffectImage", &OccupationPointViewEffect::zoneEffectImage)
        .Field("scoreTeammateEffect", &OccupationPointViewEffect::scoreTeammateEffect)
        .Field("scoreTeammateLightEffect", &OccupationPointViewEffect::scoreTeammateLightEffect)
        .Field("scoreEnemyEffect", &OccupationPointViewEffect::scoreEnemyEffect)
        .Field("scoreEnemyLightEffect", &OccupationPointViewEffect::scoreEnemyLightEffect);
    // This view goes through types.Add directly and not through AddModeView, so battleHint has to
    // be listed by hand, and infos and numCompareList are not registered for it. A field added to
    // AddModeView does not reach this view.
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
    // The helper brings in infos, numCompareList and battleHint, so listing them again here would
    // register them twice. The forts have one key each, as fortA and progressA, not a list:
    // another fort would need its own pair of members and its own two lines.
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
    // The returned builder is dropped because this marker has nothing beyond the shared eight
    // fields; they are already registered by then.
    AddObjectiveMarker<UIOccupationPointPerceptionItem>(types, "UIOccupationPointPerceptionItem");
    // The chain continues on the builder for the conquer marker, so circleMask and unlockEffect
    // are registered for this type alone and the occupation marker is unaffected.
    AddObjectiveMarker<UIConquerPointPerceptionItem>(types, "UIConquerPointPerceptionItem")
        .Field("circleMask", &UIConquerPointPerceptionItem::circleMask)
        .Field("unlockEffect", &UIConquerPointPerceptionItem::unlockEffect);
    // The route line component is configured entirely by field values, including the texture name,
    // which is registered as data next to the two textures.
    types.Add<MapOccupyLineMove>("MapOccupyLineMove")
        .Field("tiling", &MapOccupyLineMove::tiling)
        .Field("moveSpeed", &MapOccupyLineMove::moveSpeed)
        .Field("lineRenders", &MapOccupyLineMove::lineRenders)
        .Field("redTex", &MapOccupyLineMove::redTex)
        .Field("blueTex", &MapOccupyLineMove::blueTex)
        .Field("texName", &MapOccupyLineMove::texName);
}

}  // namespace kestrow::battle
