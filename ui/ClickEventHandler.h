#pragma once
// The click route the template fills on a button or a pointer listener: a click becomes a method
// of the owning view's mediator, a close of the owning screen, an event on the bus or a module
// opened.

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/ui/EventData.h"

namespace kestrow::ui {

enum class EClickType : std::int32_t {
    HandleByParent = 0,
    CloseParent = 1,
    SendEvent = 2,
    ShowModule = 3,
    CloseAndShowModule = 4,
};

class ClickEventHandler {
public:
    enum class FieldType : std::int32_t { None = 0, String = 1, Int = 2 };

    ClickEventHandler();

    // Routes a click of `comp`.
    void OnEvent(engine::Component& comp, const engine::ui::PointerEventData* eventData);
    // Routes notification `prefix` ("OnClick", "OnDown", "OnUp", "OnHold") of `comp`.
    void OnEvent(engine::Component& comp, const std::string& prefix,
                 const engine::ui::PointerEventData* eventData);
    void OnEvent(engine::Component& comp, const engine::ui::PointerEventData* eventData,
                 const std::string& prefix, EClickType clickType, const std::string& evt,
                 const std::string& moduleName);

    EClickType m_clickType = EClickType::HandleByParent;
    std::string m_showModuleName;
    std::string m_Event;
    bool m_dontContainEventString = false;
    FieldType m_eventBodyType = FieldType::None;
    bool m_useGeneric = true;
    std::string m_stringEvent;
    std::int32_t m_intEvent = 0;
};

}  // namespace kestrow::ui
