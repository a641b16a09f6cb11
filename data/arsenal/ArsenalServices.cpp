/*
 * Finds the implementers of the four arsenal faces, asking the registry anew on each call; the
 * string names the service in the one report, and callers must handle null.
 */
#include "data/arsenal/ArsenalServices.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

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
