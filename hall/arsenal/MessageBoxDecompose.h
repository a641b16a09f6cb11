#pragma once
// The two boxes of the part compose screen: the count chooser of one fragment kind's decompose
// (`MessageBoxDecompose`) and the list of every surplus fragment with the exp they give
// (`MessageBoxDecomposeAll`).

#include <cstdint>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::hall {

class MessageBoxDecompose final : public engine::Cloneable<MessageBoxDecompose, app::EventHandleItem> {
public:
    MessageBoxDecompose() { KESTROW_PATCHABLE_CONSTRUCTOR(MessageBoxDecompose); }

    engine::Handle<engine::ui::Text> count;

    void SetData(std::int64_t tmpCount);
};

class MessageBoxDecomposeAll final : public engine::Cloneable<MessageBoxDecomposeAll, app::EventHandleItem> {
public:
    MessageBoxDecomposeAll() { KESTROW_PATCHABLE_CONSTRUCTOR(MessageBoxDecomposeAll); }

    engine::Handle<ui::GridLayoutGroup> remainfragmentsGroup;
    engine::Handle<engine::ui::Text> gainCount;

    void SetData();
    // The exp the surplus fragments give: each fragment's item value times its surplus count.
    static float GetDecomposeGainExp();
};

}  // namespace kestrow::hall
