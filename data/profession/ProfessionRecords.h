#pragma once
// The profession proxy's intake of profession records that arrive in other areas' replies (the
// season's info and dan reward replies); the hall's profession proxy implements it and sets itself
// in the registry while it is registered.

#include <memory>

#include <google/protobuf/repeated_ptr_field.h>

#include "GameServerInfos.pb.h"
#include "app/base/FaceSlot.h"
#include "data/base/MissingService.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data {

class IProfessionRecords {
public:
    // One record: the profession takes it (a new one is added).
    virtual void UpdateData(const message::ProfessionInfo& info) = 0;
    // Every record in order, then one announcement of the change.
    virtual void UpdateData(const google::protobuf::RepeatedPtrField<message::ProfessionInfo>& infos) = 0;

protected:
    ~IProfessionRecords() = default;
};

// The implementer, or null after reporting it missing once.
inline IProfessionRecords* ProfessionRecords() {
    return FoundFace<IProfessionRecords>("profession records");
}
inline void SetProfessionRecords(std::weak_ptr<IProfessionRecords> records) {
    app::SetFace<IProfessionRecords>(std::move(records));
}

}  // namespace kestrow::data
