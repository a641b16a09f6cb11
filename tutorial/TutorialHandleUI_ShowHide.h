#pragma once
// The hall elements the tutorial hides or shows around its steps: home's activity mask and lock
// marks, shown once the beginner missions are all done. Scripts drive it; the driver only
// refreshes it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/registry/Context.h"

namespace kestrow::app {
class View;
}

namespace kestrow::tutorial {

class TutorialHandleUI_ShowHide {
public:
    struct Module_Obj {
        std::string module;
        std::string objName;
        engine::Handle<engine::GameObject> gameObject;
        bool show_hide = false;
        bool defaultShow_Hide = true;

        void Reset() { show_hide = defaultShow_Hide; }
    };

    explicit TutorialHandleUI_ShowHide(framework::Context context = {});

    // Called when the tutorial starts, when the missions change and when a key step is confirmed;
    // it has nothing to do by itself.
    void ShowHideGameObjct() {}
    // The entry of that module and object, after storing the wish into it; null for none.
    Module_Obj* IsSpecial(std::string_view moduleID, std::string_view objName, bool show_hide);
    // Home's entries show exactly when wished and the beginner missions are all done.
    void HandleSpecialUI();
    // The object the module's view lists under that name; null without a view or such an object.
    engine::GameObject* GetGameObjectByName(std::string_view moduleID, std::string_view objName);
    static engine::GameObject* GetGameObjectByView(app::View* view, std::string_view objName);

    std::vector<Module_Obj>& specialUI() { return m_specialUI; }

private:
    framework::Context m_context;
    std::vector<Module_Obj> m_specialUI;
};

}  // namespace kestrow::tutorial
