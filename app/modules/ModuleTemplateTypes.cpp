#include "app/modules/ModuleTemplateTypes.h"

#include "app/modules/ModuleComponents.h"

namespace kestrow::app {

void RegisterModuleTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<AutoCloseModule>("AutoCloseModule")
        .Field("eventName", &AutoCloseModule::eventName)
        .Field("delay", &AutoCloseModule::delay);
    types.Add<UIWaitForAsyncResource>("UIWaitForAsyncResource")
        .Field("imageTransform", &UIWaitForAsyncResource::imageTransform);
}

}  // namespace kestrow::app
