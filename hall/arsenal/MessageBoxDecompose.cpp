/*
 * Writes counts and exp into two boxes that hold no totals of their own: the single box prints the
 * number its caller passes, while the other queries the surplus fragments anew on each fill.
 */
#include "hall/arsenal/MessageBoxDecompose.h"

#include <string>
#include <vector>

#include "framework/text/Format.h"
#include "hall/arsenal/GunPartItems.h"
#include "hall/arsenal/PartScreenHelpers.h"

namespace kestrow::hall {

void MessageBoxDecompose::SetData(std::int64_t tmpCount) {
    KESTROW_PATCHABLE(MessageBoxDecompose, SetData, tmpCount);
    engine::ui::SetText(count, std::to_string(tmpCount));
}

void MessageBoxDecomposeAll::SetData() {
    KESTROW_PATCHABLE(MessageBoxDecomposeAll, SetData);
    const std::vector<data::GunPartFragmentData*> surplus = arsenal::ExtraFragments();
    // Without a grid only the rows are skipped; the total below is still written.
    if (ui::GridLayoutGroup* grid = remainfragmentsGroup.Get()) {
        grid->SetData<GunFragmentItem>(&surplus,
                                       [](int, GunFragmentItem& row, data::GunPartFragmentData* const& f) {
                                           row.SetData(f, false, nullptr);
                                       });
    }
    engine::ui::SetText(gainCount, framework::FloatToText(GetDecomposeGainExp()));
}

float MessageBoxDecomposeAll::GetDecomposeGainExp() {
    KESTROW_PATCHABLE_STATIC(MessageBoxDecomposeAll, GetDecomposeGainExp);
    float total = 0.0f;
    for (const data::GunPartFragmentData* fragment : arsenal::ExtraFragments()) {
        // Values 2.5 and 1 with surpluses 4 and 3 give 10 + 3 = 13; with no surplus the sum stays
        // 0.
        total += fragment->value() * static_cast<float>(fragment->extraAmount());
    }
    return total;
}

}  // namespace kestrow::hall
