#pragma once
// A movable battle control's reader of its saved layout: applied when the control is made and
// again whenever the editor element of the same id publishes a save. Without a published layout
// it reads its own file, so a run that never opened the editor still shows the saved layout.

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "framework/base/Callback.h"

namespace kestrow::framework {
class EventManager;
}

namespace kestrow::battle {

struct CustomUIData;

class CustomUIReader final : public engine::Cloneable<CustomUIReader> {
public:
    CustomUIReader() = default;

    std::string id;
    engine::Handle<engine::ui::RectTransform> targetRect;

    const std::string& filePath() const { return m_filePath; }

    void Read();
    void OnCustomUISave(const std::string& savedId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply(const CustomUIData& setting);

    std::string m_filePath;
    framework::Callback<const std::string&> m_onSave;
    std::weak_ptr<framework::EventManager> m_bus;
};

}  // namespace kestrow::battle
