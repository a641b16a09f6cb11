#pragma once
// A tutorial graph as it runs: independent segments of steps and their transitions, which tell
// the driver through ITutorialGraphHost. A link, key-step jump or server entry that names a step
// or segment the graph lacks is skipped with a log line, so one bad name costs only itself.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Player.pb.h"
#include "data/account/MainPlayerData.h"
#include "framework/registry/Context.h"
#include "protocol/MessageNamespace.h"
#include "tutorial/TutorialHandler.h"
#include "tutorial/graph/GraphObject.h"
#include "tutorial/graph/Segment.h"

namespace kestrow::config {
struct TableTeachStepData;
}  // namespace kestrow::config

namespace kestrow::tutorial {

enum class ETutorialContextType { TutorialCommon = 0, TutorialTip = 1 };

// Kinds of key-step jump.
enum class ETutorialStepActionType { BattleDone = 1, HasBattleResultView = 7 };

// The tutorial driver as its graphs see it.
class ITutorialGraphHost {
public:
    // The step changes of one exit of a main-graph step, in the order taken.
    virtual void SetStepToServer(const std::vector<message::SegmentChange>& changes) = 0;
    // A main-graph segment finished.
    virtual void SetToServerSegDone(std::int32_t segID) = 0;
    // A battle result screen other than the teaching battle's waits to be shown; the jump at the
    // result view waits for it.
    virtual bool HasPendingResultScreen() const = 0;

protected:
    ~ITutorialGraphHost() = default;
};

// What a graph works with once prepared: the driver's registry (for the operations and the
// graph's screen links) and the driver itself.
struct TutorialGraphServices {
    framework::Context context;
    std::weak_ptr<ITutorialGraphHost> host;
};

// One running tutorial graph: named parameters and independent segments of steps.
class TutorialObjectNode : public GraphObject {
public:
    static constexpr std::string_view PATH = "Tutorial/newTutorial";
    static constexpr std::string_view TIP_PATH = "TutorialTip/TutorialTip";

    enum class ParamType : std::int32_t { Int = 0, Trigger = 1, Float = 2 };

    // A named parameter; conditions read valueUsed.
    class ParamStruct : public GraphObject {
    public:
        std::string valueName;
        float value = 0.0f;
        float valueUsed = 0.0f;
        ParamType paramType = ParamType::Int;

        ParamStruct() = default;
        ParamStruct(std::string name, float startValue, ParamType type)
            : valueName(std::move(name)), value(startValue), valueUsed(startValue), paramType(type) {}
        void Init() { valueUsed = value; }
        void Reset() { valueUsed = value; }

        bool ReadField(GraphField field, GraphFieldReader& in) override;
    };

    TutorialObjectNode();
    ~TutorialObjectNode() override;

    ETutorialContextType tutorialObjType = ETutorialContextType::TutorialCommon;
    std::vector<std::unique_ptr<Segment>> allSegments;
    std::vector<std::unique_ptr<ParamStruct>> allParams;
    std::vector<Segment*> curSegments;
    // Finished; they leave curSegments at the start of the next update.
    std::vector<Segment*> doneSegments;
    // Set when restored from the server: the current steps are entered once.
    bool needEnter = false;
    // The row chosen by the last key-step jump.
    std::shared_ptr<const config::TableTeachStepData> tableData;

    // Once after loading: makes the graph's own screen links (TutorialHandler) on the context, then
    // relates and binds every segment; links that do not resolve are skipped and logged.
    void Prepare(ETutorialContextType tType, TutorialGraphServices services = {});
    void Reset();
    // Null: nothing given, nothing changes.
    void ResetFromServer(const std::vector<data::MainPlayerData::SegmentStepInfo>* segStepInfos);
    void TryEnter_Process(bool needProcess);
    void Update();
    void UpdateIgnorePause();
    bool IsOver() const { return curSegments.empty(); }
    void AddKeyStepsOnceFromServerSpecial(ETutorialStepActionType stepActionType);
    void SegmentDone(Segment& seg);
    void SegmentDoneWithID(std::int32_t segID);

    void SetParam(std::string_view paramName, float value);
    // The first parameter of that name, or null.
    ParamStruct* GetParamStructByName(std::string_view paramName) const;
    int GetParamStructIndex(std::string_view paramName) const;
    Segment* GetSegmentWithID(std::int32_t id) const;
    StepNodeBase* GetStepWithID(std::int32_t stepID, std::int32_t segID) const;

    // Reports of steps and segments go to the driver; a tip graph reports nothing.
    void ReportStepChanges(const std::vector<message::SegmentChange>& changes) const;
    void ReportSegmentDone(std::int32_t segID) const;

    const framework::Context& context() const { return m_context; }
    std::shared_ptr<ITutorialGraphHost> host() const { return m_host.lock(); }
    TutorialHandler& tutorialHandler() const { return *m_handler; }

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    framework::Context m_context;
    std::weak_ptr<ITutorialGraphHost> m_host;
    std::unique_ptr<TutorialHandler> m_handler;
};

}  // namespace kestrow::tutorial
