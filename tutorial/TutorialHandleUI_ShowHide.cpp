/*
 * Keeps a short list of home elements with a wish for each one, and applies the wishes to the game
 * objects. IsSpecial only records a wish; nothing changes on screen until HandleSpecialUI runs and
 * combines it with the mission state. The object lookups stand apart from that list and go through
 * Helper.
 */
#include "tutorial/TutorialHandleUI_ShowHide.h"

#include "app/modules/Modules.h"
#include "app/modules/View.h"
#include "data/mission/MissionServices.h"
#include "framework/registry/GameFacade.h"
#include "tutorial/Helper.h"

namespace kestrow::tutorial {
namespace {

constexpr std::string_view kActivityMask = "tutorial_Mask_activity";
constexpr std::string_view kLockUp = "tutorial_Lock_up";

}  // namespace

TutorialHandleUI_ShowHide::TutorialHandleUI_ShowHide(framework::Context context)
    : m_context(std::move(context)) {
    for (std::string_view name : {kActivityMask, kLockUp}) {
        // The wish starts as false although the default is true, so an entry asks to be shown only
        // after IsSpecial or Reset has changed it.
        m_specialUI.push_back(Module_Obj{.module = std::string(app::Modules::Home),
                                         .objName = std::string(name),
                                         .gameObject = {},
                                         .show_hide = false,
                                         .defaultShow_Hide = true});
    }
}

TutorialHandleUI_ShowHide::Module_Obj* TutorialHandleUI_ShowHide::IsSpecial(std::string_view moduleID,
                                                                            std::string_view objName,
                                                                            bool show_hide) {
    for (Module_Obj& entry : m_specialUI) {
        if (entry.module == moduleID && entry.objName == objName) {
            entry.show_hide = show_hide;
            // The pointer leads into m_specialUI, so it must not be kept across a change that
            // grows that vector.
            return &entry;
        }
    }
    return nullptr;
}

void TutorialHandleUI_ShowHide::HandleSpecialUI() {
    const data::ITutorialMissions* missions = data::TutorialMissions(m_context.registryOrNull());
    // Without a missions service the missions count as done, and the wish alone decides.
    const bool missionsDone = missions == nullptr || missions->isTutorialMissionDone();
    for (Module_Obj& entry : m_specialUI) {
        if (entry.module != app::Modules::Home ||
            (entry.objName != kActivityMask && entry.objName != kLockUp)) {
            // Entries added through specialUI() under another module or name are left as they are.
            continue;
        }
        if (engine::GameObject* object = entry.gameObject.Get()) {
            // A wish of true with missions still open gives SetActive(false), so the element is
            // actively hidden and not just skipped.
            object->SetActive(entry.show_hide && missionsDone);
        }
    }
}

engine::GameObject* TutorialHandleUI_ShowHide::GetGameObjectByName(std::string_view moduleID,
                                                                   std::string_view objName) {
    app::View* view = Helper::GetViewFromModuleID(m_context, moduleID);
    return view != nullptr ? GetGameObjectByView(view, objName) : nullptr;
}

engine::GameObject* TutorialHandleUI_ShowHide::GetGameObjectByView(app::View* view,
                                                                   std::string_view objName) {
    // The finder's names are the ones the tutorial may address; a view's fields are not searched.
    return Helper::GetGameObjectInViewByName(view, objName);
}

}  // namespace kestrow::tutorial
