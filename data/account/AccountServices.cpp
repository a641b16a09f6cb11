/*
 * Fetches the own account and its holders by interface through FoundFace, passing a label for each
 * lookup. The two number getters below build on OwnAccount, so they share its null case.
 */
#include "data/base/AccountFaces.h"

#include "data/account/MainPlayerData.h"
#include "data/base/MissingService.h"

namespace kestrow::data {

const IOwnAccount* OwnAccount() {
    return FoundFace<const IOwnAccount>("own account");
}
IItemHolder* ItemHolder() {
    return FoundFace<IItemHolder>("item holder");
}
IGunHolder* GunHolder() {
    return FoundFace<IGunHolder>("gun holder");
}
IChipHolder* ChipHolder() {
    return FoundFace<IChipHolder>("chip holder");
}
IProfessionExpHolder* ProfessionExpHolder() {
    return FoundFace<IProfessionExpHolder>("profession exp holder");
}
const IFriendList* FriendList() {
    return FoundFace<const IFriendList>("friend list");
}

// 0 stands for "no account", so a caller that compares ids has to treat 0 as no player.
std::int64_t OwnUID() {
    const IOwnAccount* account = OwnAccount();
    return account != nullptr ? account->data().id() : 0;
}

std::int64_t OwnMissionStar() {
    const IOwnAccount* account = OwnAccount();
    // Without an account the result is 0, the same as an account that holds no stars.
    return account != nullptr ? account->data().missionStar() : 0;
}

}  // namespace kestrow::data
