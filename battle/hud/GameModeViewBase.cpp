/*
 * Runs the announcements of a mode HUD from two lists of configured conditions. Init fills times,
 * thresholds and priorities from the constants table; OnUpdate then tests the lists while the game
 * is started. An entry of infos fires once when its time condition holds, whereas an entry of
 * numCompareList fires each time its comparison turns true. Firing can offer a battle hint, write
 * a text and run an event's calls and named handlers. Clock, mode and room rule are reached
 * through BattleInfoProxy on each use, and the rest are helpers for colours, cached texts and fill
 * shares.
 */
#include "battle/hud/GameModeViewBase.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/text/LT.h"
#include "app/ui/UIHelperState.h"
#include "app/ui/UIShowQueue.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/session/BattleInfoProxy.h"
#include "config/constants/CachedConstant.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/ModeDataBase.h"
#include "data/battle/ZoneModeData.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/text/Format.h"
#include "framework/text/StringTools.h"

namespace kestrow::battle {

namespace {

// Gives -1 for a character that is not a hex digit, which ModeHudColor takes as a broken colour.
int ModeHexDigit(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// The parts of a constants row "a,b,c"; a part that does not parse leaves the value as it was.
bool ModeParseFloat(std::string_view text, float& out) {
    // Spaces are trimmed by hand because std::from_chars does not skip leading ones, and trailing
    // ones would fail the end test below.
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole part has to be read: "3x", an empty part or an overflowing number is refused and
    // out keeps its value.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

// Follows the same rules for whole numbers: " 7 " gives 7, while "2.5" is refused because reading
// stops at the point.
bool ModeParseInt(std::string_view text, int& out) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    out = value;
    return true;
}

// Splits the row at its commas and keeps empty parts, so "5,,2" gives three parts and the
// positions stay right. A missing row gives no parts. The views point into the table's own string,
// so they must be used while that string is unchanged.
std::vector<std::string_view> ModeConfigParts(int configID) {
    std::vector<std::string_view> parts;
    const std::string* text = config::detail::FindConstantText(configID);
    if (text == nullptr) {
        return parts;
    }
    std::string_view rest = *text;
    while (true) {
        const std::size_t comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return parts;
}

}  // namespace

// Takes "#" with six or eight hex digits; anything else gives plain white. Each pair fills one
// channel, so "#FF8000" gives 1, 0.502 and 0, and alpha stays 1 when its pair is absent.
engine::Color ModeHudColor(std::string_view hex) {
    if (hex.empty() || hex.front() != '#' || (hex.size() != 7 && hex.size() != 9)) {
        return engine::Color::white();
    }
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; i < hex.size(); i += 2) {
        const int hi = ModeHexDigit(hex[i]);
        const int lo = ModeHexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return engine::Color::white();
        }
        // Positions 1, 3, 5 and 7 map to channels 0 to 3.
        channels[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

// Looks a key up once and then answers from m_texts, so a key keeps its first text for as long as
// this cache lives. The update methods here finish with the returned reference before they ask for
// another key.
const std::string& ModeHudTexts::Get(std::string_view key) {
    for (const auto& [k, text] : m_texts) {
        if (k == key) {
            return text;
        }
    }
    m_texts.emplace_back(std::string(key), app::LT::GetText(key));
    return m_texts.back().second;
}

float ModeRuleFaults::Share(float value, int whole, const config::TableRoomRule* rule,
                            std::string_view field) {
    // Whole numbers divided by zero here would give an endless or undefined fill, so the rule is
    // reported and the fill is 0. A value of 10 out of 40 gives 0.25; the result is not clamped to
    // 0..1.
    if (whole == 0) {
        Report(rule, field, "is 0");
        return 0.0f;
    }
    // A time that is not finite gives no fill either.
    const float share = value / static_cast<float>(whole);
    return std::isfinite(share) ? share : 0.0f;
}

float ModeRuleFaults::ShareOf(float value, const std::vector<std::int32_t>* list, std::size_t index,
                              const config::TableRoomRule* rule, std::string_view field) {
    // A missing list is reported in the same way as one without this index.
    if (list == nullptr || index >= list->size()) {
        Report(rule, field, "is too short");
        return 0.0f;
    }
    return Share(value, (*list)[index], rule, field);
}

// Warns once for each pair of rule id and field, so a fill computed every frame does not flood the
// log. The kind of fault is not part of the pair: a second fault on the same field stays silent. A
// missing rule is listed as row 0.
void ModeRuleFaults::Report(const config::TableRoomRule* rule, std::string_view field,
                            std::string_view what) {
    const int row = rule != nullptr ? rule->id : 0;
    for (const auto& [id, name] : m_reported) {
        if (id == row && name == field) {
            return;
        }
    }
    m_reported.emplace_back(row, std::string(field));
    engine::LogWarning("Mode HUD: room rule " + std::to_string(row) + " " + std::string(field) + " " +
                       std::string(what) + "; its fill shows 0");
}

void ModeHudShow(const app::View& view, engine::GameObject* object, bool show) {
    if (object != nullptr) {
        // Vector one stands for shown and zero for hidden; a null object is ignored.
        app::UIShowQueue::ShowTransform(view.context().get<app::UIHelperState>(), object->transform(),
                                        show ? engine::Vector3::one() : engine::Vector3::zero());
    }
}

void GameModeViewBase::RemapReferences(const engine::InstantiateMap& map) {
    View::RemapReferences(map);
    // The records' texts are not fields of their own: they point into the copy here.
    for (auto& sample : infos) {
        sample.text = map.Remap(sample.text);
    }
    for (auto& compare : numCompareList) {
        compare.text = map.Remap(compare.text);
    }
}

BattleInfoProxy* GameModeViewBase::battleInfo() const {
    return context().proxy<BattleInfoProxy>();
}

data::BattleTimeData* GameModeViewBase::timeData() const {
    BattleInfoProxy* info = battleInfo();
    // Null without the proxy, and every user here tests for that before reading the clock.
    return info != nullptr ? &info->timeData() : nullptr;
}

data::ModeDataBase* GameModeViewBase::curModeDataBase() const {
    BattleInfoProxy* info = battleInfo();
    return info != nullptr ? info->curModeData() : nullptr;
}

const config::TableRoomRule* GameModeViewBase::roomRule() const {
    const data::ModeDataBase* mode = curModeDataBase();
    // The mode's context keeps the rule, so callers must not delete the pointer. It is null while
    // there is no mode.
    return mode != nullptr ? mode->context().roomRule.get() : nullptr;
}

float GameModeViewBase::ServerTime() const {
    BattleInfoProxy* info = battleInfo();
    return info != nullptr ? info->ServerTime() : 0.0f;
}

void GameModeViewBase::Start() {
    Init();
}

void GameModeViewBase::Init() {
    // The configured values are read first, so OnInit already finds them in both lists.
    InitListConfig();
    OnInit();
}

void GameModeViewBase::InitListConfig() {
    for (auto& sample : infos) {
        // A negative configID marks an entry that keeps the values it was set up with.
        if (sample.configID < 0) {
            continue;
        }
        // The order is time, priority, duration: "30,2,5" sets 30, 2 and 5. Missing or unreadable
        // parts keep the old value, so "30,,5" leaves the priority alone.
        const auto parts = ModeConfigParts(sample.configID);
        if (parts.size() > 0) {
            ModeParseFloat(parts[0], sample.time);
        }
        if (parts.size() > 1) {
            ModeParseInt(parts[1], sample.priority);
        }
        if (parts.size() > 2) {
            ModeParseFloat(parts[2], sample.duration);
        }
    }
    for (auto& compare : numCompareList) {
        if (compare.configID < 0) {
            continue;
        }
        // The order differs from the list above: left threshold, right threshold, duration, then
        // priority.
        const auto parts = ModeConfigParts(compare.configID);
        if (parts.size() > 0) {
            ModeParseFloat(parts[0], compare.thresholdLeft);
        }
        if (parts.size() > 1) {
            ModeParseFloat(parts[1], compare.thresholdRight);
        }
        if (parts.size() > 2) {
            ModeParseFloat(parts[2], compare.duration);
        }
        if (parts.size() > 3) {
            ModeParseInt(parts[3], compare.priority);
        }
    }
}

void GameModeViewBase::OnBattleInfoInit() {
    m_isBattleInfoInit = true;
}

void GameModeViewBase::OnUpdate() {
    UpdateInfomation();
    UpdateNumCompare();
}

void GameModeViewBase::OfferHint(const std::string& text, float fill, float duration, float priority,
                                 bool needCut, bool immediate, bool useCountDown) {
    if (BattleHintItem* hint = battleHint.Get()) {
        hint->Show(text, fill, duration, priority, needCut, immediate, useCountDown);
    }
}

bool GameModeViewBase::InvokeModeHandler(std::string_view /*name*/) {
    // False tells Fire that the name is unknown; a view with handlers of its own has to answer
    // true for those it ran.
    return false;
}

// Runs the bound calls first and the named handlers after them. A name nobody handles is tried
// again on each firing but is logged only once per view.
void GameModeViewBase::Fire(const ModeHudEvent& event) {
    for (const auto& call : event.calls) {
        if (call) {
            call();
        }
    }
    for (const std::string& name : event.handlers) {
        if (!InvokeModeHandler(name) &&
            std::find(m_unknownHandlers.begin(), m_unknownHandlers.end(), name) == m_unknownHandlers.end()) {
            m_unknownHandlers.push_back(name);
            engine::LogWarning("Mode HUD: " + Name() + " has no handler " + name);
        }
    }
}

// Tells whether a sample's time condition holds now; without a clock none does, not even
// EnterGame, which does not read it.
bool GameModeViewBase::SampleHolds(const InformationSample& sample) const {
    const data::BattleTimeData* clock = timeData();
    if (clock == nullptr) {
        return false;
    }
    switch (sample.timeType) {
        case ComputeTimeType::BattleStart:
            // Elapsed time is the duration less what remains: 600 with 570 left makes 30, which
            // meets a sample time of 30.
            return clock->duration() - clock->remain() >= sample.time;
        case ComputeTimeType::BattleEnd:
            return clock->remain() <= sample.time;
        case ComputeTimeType::EnterGame:
            return m_runTime >= sample.time;
        case ComputeTimeType::BeforeOccupation: {
            int index = 0;
            if (!ModeParseInt(sample.param, index)) {
                // A param that is not a whole number means the first point.
                index = 0;
            }
            const auto* conquer = dynamic_cast<const data::ConquerModeData*>(curModeDataBase());
            // Any mode other than conquer fails the cast and never meets this condition.
            if (conquer == nullptr || index < 0 ||
                static_cast<std::size_t>(index) >= conquer->pointsInfo().size()) {
                return false;
            }
            const float t =
                conquer->pointsInfo()[static_cast<std::size_t>(index)].unLockTime() - ServerTime();
            // Holds only in the window before the unlock: with an unlock at 120 and a sample time
            // of 10, between server times 110 and 120, both ends excluded.
            return t > 0 && t < sample.time;
        }
    }
    return false;
}

void GameModeViewBase::UpdateInfomation() {
    const data::BattleTimeData* clock = timeData();
    if (clock == nullptr || !clock->isGameStarted()) {
        return;
    }
    // Advances only while the game is started, so EnterGame samples count from then and not from
    // the creation of the view.
    m_runTime += engine::Time::deltaTime();
    for (auto& sample : infos) {
        if (sample.infoState == EventState::Done || !SampleHolds(sample)) {
            continue;
        }
        // Marked before anything is shown or fired, so the sample is already spent when its
        // handlers run.
        sample.infoState = EventState::Done;
        const std::string& text = m_texts.Get(sample.info);
        if (sample.isUseBattleHint) {
            OfferHint(text, -1, sample.duration, static_cast<float>(sample.priority), true, true, false);
        }
        engine::ui::SetText(sample.text, text);
        Fire(sample.uEvent);
    }
}

int GameModeViewBase::CompareValueOf(ValueType type) const {
    const data::ModeDataBase* mode = curModeDataBase();
    if (mode == nullptr) {
        // Without a mode the value is 0 and is still compared, so a condition that 0 meets holds.
        return 0;
    }
    switch (type) {
        case ValueType::ScoreCompare:
            // Positive when the own team leads: 30 against 42 gives -12.
            return mode->teammateScore() - mode->enemyScore();
        case ValueType::ScoreTeammate:
            return mode->teammateScore();
        case ValueType::ScoreEnemy:
            return mode->enemyScore();
        case ValueType::OccupyNumCompare:
            return mode->GetOccupationNumByTeam(true) - mode->GetOccupationNumByTeam(false);
        case ValueType::User:
            break;
    }
    return 0;
}

void GameModeViewBase::UpdateNumCompare() {
    const data::BattleTimeData* clock = timeData();
    if (clock == nullptr || !clock->isGameStarted()) {
        return;
    }
    for (auto& compare : numCompareList) {
        // A user function replaces the value and both thresholds.
        const bool holds = compare.UserCompareFunc
                               ? compare.UserCompareFunc()
                               : CompareValue(static_cast<float>(CompareValueOf(compare.valueType)), compare);
        if (!holds) {
            // Re-arms the entry. With a threshold of at least 10, the values 9, 10, 11, 9, 10 fire
            // at both tens but not at 11.
            compare.eventState = EventState::None;
            continue;
        }
        if (compare.eventState != EventState::None) {
            continue;
        }
        compare.eventState = EventState::Done;
        // An event entry only fires its event; its text and hint are not used.
        if (compare.isEvent) {
            Fire(compare.uEvent);
            continue;
        }
        const std::string& text = m_texts.Get(compare.info);
        if (compare.isUseBattleHint) {
            OfferHint(text, -1, compare.duration, static_cast<float>(compare.priority), true, true, false);
        }
        engine::ui::SetText(compare.text, text);
    }
}

bool GameModeViewBase::CompareValue(float target, const NumberCompareState& element) const {
    // Both sides must hold: Greater 0 on the left and LessEqual 5 on the right accept 1 to 5 for
    // whole values. A side set to None always holds, which leaves a one-sided test.
    return CompareValue(target, element.compareTypeLeft, element.thresholdLeft) &&
           CompareValue(target, element.compareTypeRight, element.thresholdRight);
}

bool GameModeViewBase::CompareValue(float target, CompareType compareType, float threshold) {
    switch (compareType) {
        case CompareType::Greater:
            return target > threshold;
        case CompareType::GreaterEqual:
            return target >= threshold;
        case CompareType::Equal:
            // Exact equality is fine for the whole-number scores passed in here, as a float holds
            // those exactly up to 16777216.
            return target == threshold;
        case CompareType::NoeEqual:
            return target != threshold;
        case CompareType::LessEqual:
            return target <= threshold;
        case CompareType::Less:
            return target < threshold;
        case CompareType::None:
            return true;
    }
    return false;
}

std::string GameModeViewBase::GetTimeStr(float time) const {
    // Cuts the fraction, so 59.9 shows 59; negative times and those that are not finite show 0.
    const float whole = std::isfinite(time) ? std::max(0.0f, std::trunc(time)) : 0.0f;
    // The cap keeps the cast within the range of int.
    const int seconds = static_cast<int>(std::min(whole, 1.0e9f));
    return framework::StringTools::FormatStr(goldColorStr, framework::FormatArg(seconds));
}

}  // namespace kestrow::battle
