/*
 * Tells the template system which UI components there are and which of their members are template
 * fields. One chain per component gives its type name, then pairs field names with member
 * pointers. The function writes only into the registry passed to it. The compiler checks the
 * member pointers but not the strings, so renaming a member leaves its string as it was.
 */
#include "app/ui/UITemplateTypes.h"

#include "app/ui/DebugUI.h"
#include "app/ui/LayerComponent.h"
#include "app/ui/PrefabInstantiate.h"
#include "app/ui/SpriteHolder.h"
#include "app/ui/Toast.h"
#include "app/ui/UIWaitForResponse.h"

namespace kestrow::app {

void RegisterUiRootTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<DebugUI>("DebugUI")
        .Field("treeViewTemplate", &DebugUI::treeViewTemplate)
        .Field("treeViewItemTemplate", &DebugUI::treeViewItemTemplate);
    types.Add<DebugUITreeView>("DebugUITreeView")
        .Field("toHideTrans", &DebugUITreeView::toHideTrans)
        .Field("contentTrans", &DebugUITreeView::contentTrans)
        .Field("foldTrans", &DebugUITreeView::foldTrans)
        .Field("foldButtonText", &DebugUITreeView::foldButtonText)
        .Field("foldImage", &DebugUITreeView::foldImage)
        .Field("foldButton", &DebugUITreeView::foldButton)
        .Field("clearButton", &DebugUITreeView::clearButton);
    types.Add<DebugUITreeViewItem>("DebugUITreeViewItem")
        .Field("title", &DebugUITreeViewItem::title)
        .Field("icon", &DebugUITreeViewItem::icon)
        .Field("foldButton", &DebugUITreeViewItem::foldButton);
    types.Add<LayerComponent>("LayerComponent").Field("layers", &LayerComponent::layers);
    types.Add<PrefabInstantiate>("PrefabInstantiate")
        .Field("rawPrefab", &PrefabInstantiate::rawPrefab)
        .Field("resetPos", &PrefabInstantiate::resetPos);
    types.Add<SpriteHolder>("SpriteHolder").Field("atlasName", &SpriteHolder::atlasName);
    types.Add<TexturePathsHolder>("TexturePathsHolder").Field("files", &TexturePathsHolder::files);
    types.Add<ToastItem>("ToastItem")
        .Field("text", &ToastItem::text)
        .Field("canvasGroup", &ToastItem::canvasGroup);
    // Has the same field names as ToastItem but is a type of its own, with pointers to its own
    // members.
    types.Add<ToastItemStandalone>("ToastItemStandalone")
        .Field("text", &ToastItemStandalone::text)
        .Field("canvasGroup", &ToastItemStandalone::canvasGroup);
    // Only the spinner's transform is listed, as the speed and default time-out are static
    // constants. The class tests this handle before using it, so the overlay also works without an
    // image.
    types.Add<UIWaitForResponse>("UIWaitForResponse")
        .Field("imageTransform", &UIWaitForResponse::imageTransform);
}

}  // namespace kestrow::app
