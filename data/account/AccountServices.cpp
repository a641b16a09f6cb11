#include "data/account/AccountServices.h"

#include <string_view>

#include "data/base/MissingService.h"

namespace kestrow::data {
namespace {

template <class Face>
Face* Found(std::string_view service) {
    Face* face = app::FindFace<Face>();
    if (face == nullptr) {
        NoteMissingService(service);
    }
    return face;
}

}  // namespace

const IOwnAccount* OwnAccount() {
    return Found<const IOwnAccount>("own account");
}
IItemHolder* ItemHolder() {
    return Found<IItemHolder>("item holder");
}
IGunHolder* GunHolder() {
    return Found<IGunHolder>("gun holder");
}
IChipHolder* ChipHolder() {
    return Found<IChipHolder>("chip holder");
}
const IFriendList* FriendList() {
    return Found<const IFriendList>("friend list");
}
const ISeasonCups* SeasonCups() {
    return Found<const ISeasonCups>("season cups");
}
const IMissionStates* MissionStates() {
    return Found<const IMissionStates>("mission states");
}

}  // namespace kestrow::data
