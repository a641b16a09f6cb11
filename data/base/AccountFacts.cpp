/*
 * Asks the registry for the account face on each call, so callers must handle null every time.
 */
#include "data/base/AccountFacts.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

const IAccountFacts* AccountFacts() {
    const IAccountFacts* facts = app::FindFace<const IAccountFacts>();
    if (facts == nullptr) {
        NoteMissingService("own account");
    }
    return facts;
}

}  // namespace kestrow::data
