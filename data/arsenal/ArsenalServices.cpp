#include "data/arsenal/ArsenalServices.h"

#include "data/base/MissingService.h"
#include "data/profession/ProfessionData.h"

namespace kestrow::data {

GunCarrier IProfessionStore::CarrierOf(std::int64_t gunUID) const {
    for (const ProfessionData* profession : GetAllData()) {
        if (profession->primaryGunUID() == gunUID) {
            return {profession->id(), true};
        }
        if (profession->secondaryGunUID() == gunUID) {
            return {profession->id(), false};
        }
    }
    return {};
}

const IGunStore* GunStore() {
    return FoundFace<const IGunStore>("gun store");
}
const IProfessionStore* ProfessionStore() {
    return FoundFace<const IProfessionStore>("profession store");
}
const IArsenalItems* ArsenalItems() {
    return FoundFace<const IArsenalItems>("arsenal items");
}
const IAccountProgress* AccountProgress() {
    return FoundFace<const IAccountProgress>("account progress");
}

}  // namespace kestrow::data
