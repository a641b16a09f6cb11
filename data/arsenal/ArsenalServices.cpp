#include "data/arsenal/ArsenalServices.h"

#include <string_view>

#include "data/base/MissingService.h"

namespace kestrow::data {
namespace {

template <class Face>
const Face* Found(std::string_view service) {
    const Face* face = app::FindFace<const Face>();
    if (face == nullptr) {
        NoteMissingService(service);
    }
    return face;
}

}  // namespace

const IGunStore* GunStore() {
    return Found<IGunStore>("gun store");
}
const IProfessionStore* ProfessionStore() {
    return Found<IProfessionStore>("profession store");
}
const IArsenalItems* ArsenalItems() {
    return Found<IArsenalItems>("arsenal items");
}
const IAccountProgress* AccountProgress() {
    return Found<IAccountProgress>("account progress");
}

}  // namespace kestrow::data
