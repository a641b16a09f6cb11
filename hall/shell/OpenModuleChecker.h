#pragma once
// What pops up when the player arrives on the home screen: a few one-time notices at once, then a
// queue of pop-ups (party room, season rewards, level-up, function unlocks) opened one after
// another, each only while home is the top screen and no other pop-up is open.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

// One queued pop-up: a module id and its open argument.
class NeedOpenModule {
public:
    NeedOpenModule(std::string moduleName, framework::Body data);

    std::string moduleName;
    framework::Body data;

    // Shows the module with its argument in that registry.
    void Open(const framework::Context& context) const;
};

class OpenModuleChecker {
public:
    // Frames between a close and the next attempt, plus the step the task makes when it starts.
    static constexpr int kTryOpenFrames = 3;
    static constexpr std::string_view kLowQualityTipKey = "hasShowLowQualityTip";
    static constexpr std::string_view kNoticedSocialBindingKey = "NoticedSocialBinding";

    OpenModuleChecker() = default;
    ~OpenModuleChecker();
    OpenModuleChecker(const OpenModuleChecker&) = delete;
    OpenModuleChecker& operator=(const OpenModuleChecker&) = delete;

    // Runs in the registry of the screen that owns it, until Destroy.
    void Init(framework::Context context);
    void Destroy();
    // One pass; skipped while the queue of an earlier pass still has entries.
    void Check();

    void CheckChangeName();
    void CheckBreakOpen() { CheckTeamBuilt(); }
    void CheckBonus() {}
    void OpenFinished() { ResetCheck(); }
    void Test();

    const std::vector<NeedOpenModule>& needOpenModules() const { return m_needOpenModules; }
    int index() const { return m_index; }
    bool isOpenFailed() const { return m_isOpenFailed; }
    bool isWaitForTryOpen() const { return m_isWaitForTryOpen; }
    // True until the first pass gets past its reset (once per registry).
    bool StartUpFirstCheck() const;

private:
    // False: a pass is still running and this one is skipped.
    bool ResetCheck();
    void CheckLowQualityTip();
    void CheckSocialBinding();
    void CheckTeamInvite();
    bool CheckTeamBuilt();
    void CheckSeasonEnd();
    void CheckLevelUp();
    void CheckFunctionUnlock();
    // Queues a module the registry holds; an absent one is skipped and said in the log.
    void Queue(std::string_view module, framework::Body data = framework::Body());

    bool IndexValid() const { return m_index >= 0 && m_index < static_cast<int>(m_needOpenModules.size()); }
    bool CurrentIsStackModule() const;
    void TryOpenCurrent();
    void OnTryOpen();
    void TryOpenNext();

    void OnModuleOpen(const std::string& name);
    void OnModuleClose(const std::string& name);
    void OnStackClose(const framework::Body& body);

    void ClearStartUpFlag() const;
    std::string TopModule() const;
    bool IsStackModule(std::string_view module) const;

    framework::Context m_context;
    std::vector<NeedOpenModule> m_needOpenModules;
    int m_index = 0;
    bool m_isOpenFailed = false;
    int m_closeNewOpenNormalModuleCount = 0;
    bool m_isWaitForTryOpen = false;

    framework::Callback<const std::string&> m_onModuleOpen;
    framework::Callback<const std::string&> m_onModuleClose;
    framework::Callback<const framework::Body&> m_onStackClose;
    bool m_registered = false;
};

}  // namespace kestrow::hall
