#pragma once
// The one dimmed background drawn under the top-most open popup. Popups that want it carry a
// `CommonBackgroundComponent`; while enabled they are listed with the layer, which sorts them and
// moves its image directly beneath the top one, with that popup's click-to-close behaviour.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/util/SingletonBehaviour.h"
#include "scripting/PatchSlot.h"
#include "ui/UIEventListener.h"
#include "ui/UIImage.h"

namespace kestrow::ui {

class CommonBackgroundComponent;

class CommonBackgroundLayer final
    : public engine::Cloneable<CommonBackgroundLayer, framework::SingletonBehaviour<CommonBackgroundLayer>> {
public:
    struct GameObjectInfo {
        engine::Handle<CommonBackgroundComponent> go;
        engine::Handle<app::View> view;
        int subPriority = 0;
        int layerPriority = 0;
    };

    CommonBackgroundLayer() { KESTROW_PATCHABLE_CONSTRUCTOR(CommonBackgroundLayer); }

    // The background's template (the editor's `template`).
    engine::Handle<engine::ui::Image> templateImage;
    engine::Color backgroundColor{0, 0, 0, 1};

    static void Show(CommonBackgroundComponent& go, app::View* view, int priority, int layerPriority,
                     float alpha);
    static void Hide(CommonBackgroundComponent& go);
    static void ClearAll();

    void Init();
    engine::ui::Image* item() const {
        KESTROW_PATCHABLE(CommonBackgroundLayer, item);
        return m_item.Get();
    }
    const std::vector<GameObjectInfo>& goList() const {
        KESTROW_PATCHABLE(CommonBackgroundLayer, goList);
        return m_goList;
    }

protected:
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void Sort();
    void ShowUnderTop();
    void HideBackground();
    void SetClickHandler(CommonBackgroundComponent* top);

    engine::Handle<engine::ui::Image> m_item;
    engine::Handle<engine::Transform> m_cachedParent;
    std::vector<GameObjectInfo> m_goList;
    bool m_isChanged{false};
    UUIEventListener::VoidDelegate::Handler m_onClick;
};

class CommonBackgroundComponent final : public engine::Cloneable<CommonBackgroundComponent> {
public:
    CommonBackgroundComponent() { KESTROW_PATCHABLE_CONSTRUCTOR(CommonBackgroundComponent); }

    int subPriority = 0;
    engine::Handle<app::View> view;
    int layerPriority = -1;
    bool clickClose = false;
    bool useForceLayerPriority = false;
    int forceLayerPriority = 0;
    float alpha = 0.6f;
    std::function<void()> onCloseHandler;

    // The background's click handler.
    void OnClose();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void EnableStep();

    bool m_inited{false};
    bool m_firstOnEnable{true};
};

}  // namespace kestrow::ui
