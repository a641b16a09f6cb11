/*
 * Finds a message's direct PlayerInfo fields through protobuf reflection, so a carrier type needs
 * no code of its own.
 */
#include "protocol/hall/PlayerInfoFields.h"

namespace kestrow::protocol::hall {

void ForEachPlayerInfo(const google::protobuf::Message& carrier,
                       const std::function<void(const message::PlayerInfo&)>& visit) {
    const auto* type = carrier.GetDescriptor();
    const auto* reflection = carrier.GetReflection();
    const auto* playerInfo = message::PlayerInfo::descriptor();
    for (int i = 0; i < type->field_count(); ++i) {
        const auto* field = type->field(i);
        // Repeated fields must be ruled out first, since HasField accepts singular fields only;
        // message_type() is null for scalars, which drops them too.
        if (field->is_repeated() || field->message_type() != playerInfo ||
            !reflection->HasField(carrier, field)) {
            continue;
        }
        if (const auto* record =
                dynamic_cast<const message::PlayerInfo*>(&reflection->GetMessage(carrier, field))) {
            visit(*record);
        }
    }
}

}  // namespace kestrow::protocol::hall
