#include "ui/UiKitTemplateTypes.h"

#include "ui/ScreenAdapters.h"
#include "ui/UIComponents.h"
#include "ui/UIEventListener.h"

namespace kestrow::ui {

void RegisterUiKitTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<LayoutResolutionAdapter>("LayoutResolutionAdapter")
        .Field("sizeOffset", &LayoutResolutionAdapter::sizeOffset)
        .Field("cellSizeOffset", &LayoutResolutionAdapter::cellSizeOffset)
        .Field("fitWidth", &LayoutResolutionAdapter::fitWidth)
        .Field("fitHeight", &LayoutResolutionAdapter::fitHeight)
        .Field("fitSizeDivCount", &LayoutResolutionAdapter::fitSizeDivCount)
        .Field("fitConstraint", &LayoutResolutionAdapter::fitConstraint);
    types.Add<LiuhaiAdapter>("LiuhaiAdapter").Field("liuhaiOffset", &LiuhaiAdapter::liuhaiOffset);
    types.Add<BackgroundAdapter>("BackgroundAdapter")
        .Field("rawSize", &BackgroundAdapter::rawSize)
        .Field("useScale", &BackgroundAdapter::useScale)
        .Field("minAspect", &BackgroundAdapter::minAspect)
        .Field("maxAspect", &BackgroundAdapter::maxAspect)
        .Field("adapteOnEnable", &BackgroundAdapter::adapteOnEnable);
    types.Add<UIDepth>("UIDepth").Field("depth", &UIDepth::depth).Field("isParticle", &UIDepth::isParticle);
    types.Add<UIRaycaster>("UIRaycaster");
    types.Add<UIZAdapter>("UIZAdapter");
    types.Add<UIRepeat>("UIRepeat")
        .Field("template", &UIRepeat::templateObject)
        .Field("space", &UIRepeat::space)
        .Field("align", &UIRepeat::align)
        .Field("useTemplate", &UIRepeat::useTemplate);
    types.Add<ResizeByRectTransform>("ResizeByRectTransform")
        .Field("targetRectTransform", &ResizeByRectTransform::targetRectTransform)
        .Field("isResetPos", &ResizeByRectTransform::isResetPos);
    types.Add<NonDrawingGraphic>("NonDrawingGraphic");
    types.Add<DontDestory>("DontDestory");
    types.Add<UIRoot>("UIRoot");
    types.Add<GlowPanel>("GlowPanel");
    types.Add<KeepSortingOrder>("KeepSortingOrder");
    types.Add<UUIEventListener>("UUIEventListener")
        .Field("useClickEventHandler", &UUIEventListener::useClickEventHandler);
    types.Add<UITouchListener>("UITouchListener");
}

}  // namespace kestrow::ui
