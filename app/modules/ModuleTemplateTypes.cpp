/*
 * Fills the tables from which modules are later built by name. One function gives the template
 * reader the component types and the fields it can set on them, one gives the class table the
 * views and the mediators that drive them, and one puts the catalogue in the registry.
 * MessageBoxView and LoadingView go into both tables: a template has to be read into the component
 * before the view class can find it on the copy.
 */
#include "app/modules/ModuleTemplateTypes.h"

#include <memory>

#include "app/modules/LoadingModule.h"
#include "app/modules/MessageBoxModule.h"
#include "app/modules/ModuleComponents.h"
#include "app/text/GameText.h"

namespace kestrow::app {

void RegisterModuleTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<AutoCloseModule>("AutoCloseModule")
        .Field("eventName", &AutoCloseModule::eventName)
        .Field("delay", &AutoCloseModule::delay);
    RegisterGameTextTemplateType(types);
    types.Add<UIWaitForAsyncResource>("UIWaitForAsyncResource")
        .Field("imageTransform", &UIWaitForAsyncResource::imageTransform);
    // Each pair ties a field name to the member it fills. The string is independent of the C++
    // name, so renaming a member changes only the pointer beside it.
    types.Add<MessageBox>("MessageBox")
        .Field("boxTrans", &MessageBox::boxTrans)
        .Field("title", &MessageBox::title)
        .Field("image", &MessageBox::image)
        .Field("messageRootTrans", &MessageBox::messageRootTrans)
        .Field("messageScrollRect", &MessageBox::messageScrollRect)
        .Field("messageContentTrans", &MessageBox::messageContentTrans)
        .Field("message", &MessageBox::message)
        .Field("btnOKText", &MessageBox::btnOKText)
        .Field("btnOKDesc", &MessageBox::btnOKDesc)
        .Field("btnCancelText", &MessageBox::btnCancelText)
        .Field("btnCancelDesc", &MessageBox::btnCancelDesc)
        .Field("gainsGroup", &MessageBox::gainsGroup)
        .Field("okEventTrigger", &MessageBox::okEventTrigger)
        .Field("cancelEventTrigger", &MessageBox::cancelEventTrigger)
        .Field("closeEventTrigger", &MessageBox::closeEventTrigger)
        .Field("btnBuy", &MessageBox::btnBuy)
        .Field("btnOK", &MessageBox::btnOK)
        .Field("btnCancel", &MessageBox::btnCancel)
        .Field("btnClose", &MessageBox::btnClose);
    // There are no fields to fill, but the type is still added so that a template can hold the
    // component.
    types.Add<MessageBoxView>("MessageBoxView");
    types.Add<LoadingView>("LoadingView")
        .Field("processBar", &LoadingView::processBar)
        .Field("label", &LoadingView::label)
        .Field("target", &LoadingView::target)
        .Field("speed", &LoadingView::speed)
        .Field("labelFadeTime", &LoadingView::labelFadeTime)
        .Field("bgImage", &LoadingView::bgImage)
        .Field("bgMaskImage", &LoadingView::bgMaskImage)
        .Field("splashTextImage", &LoadingView::splashTextImage)
        .Field("cancelButton", &LoadingView::cancelButton)
        .Field("battleLoadingColor", &LoadingView::battleLoadingColor)
        .Field("hallLoadingColor", &LoadingView::hallLoadingColor);
}

void AddModuleClasses(ModuleClassTable& classes) {
    classes.AddView<MessageBoxView>("MessageBoxView");
    // The second type is the view class this mediator drives; RegisterModuleTask reports a failure
    // when the mediator class makes nothing for the view it is given.
    classes.AddMediator<MessageBoxModule, MessageBoxView>("MessageBoxModule");
    classes.AddView<LoadingView>("LoadingView");
    classes.AddMediator<LoadingModule, LoadingView>("LoadingModule");
}

ModuleInfoProxy& RegisterModuleCatalogue(framework::GameFacade& registry, ModuleServices services) {
    auto catalogue = std::make_shared<ModuleInfoProxy>(std::move(services));
    // Taken before the move below empties the pointer. The object itself stays where it is, so the
    // reference holds as long as the registry keeps the proxy.
    ModuleInfoProxy& registered = *catalogue;
    registry.RegisterProxy(std::move(catalogue));
    return registered;
}

}  // namespace kestrow::app
