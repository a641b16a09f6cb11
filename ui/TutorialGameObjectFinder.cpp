/*
 * Looks up tutorial targets by name in a plain list of pairs, searched from the front.
 */
#include "ui/TutorialGameObjectFinder.h"

#include <algorithm>

namespace kestrow::ui {

engine::GameObject* TutorialGameObjectFinder::Find(std::string_view name) const {
    KESTROW_PATCHABLE(TutorialGameObjectFinder, Find, name);
    for (const Name_ObjectPair& pair : pairs) {
        if (pair.name == name) {
            // The search ends at the first matching name even if its target is gone, so a later
            // pair with that name is not tried.
            return pair.target.Get();
        }
    }
    return nullptr;
}

void TutorialGameObjectFinder::RemoveEmpty() {
    KESTROW_PATCHABLE(TutorialGameObjectFinder, RemoveEmpty);
    std::erase_if(pairs, [](const Name_ObjectPair& pair) { return pair.name.empty() || !pair.target; });
}

void TutorialGameObjectFinder::RemapReferences(const engine::InstantiateMap& map) {
    for (Name_ObjectPair& pair : pairs) {
        pair.target = map.Remap(pair.target);
    }
}

}  // namespace kestrow::ui
