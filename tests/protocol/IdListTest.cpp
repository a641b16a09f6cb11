// The one source of message ids: every id has its class or is listed as still without one.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "MsgTypeEnumProto.pb.h"
#include "net/registry/MessageRegistry.h"

namespace {

using kestrow::net::MessageRegistry;
namespace ids = kestrow::protocol::ids;

// Reads lines of the form "id name" into a map keyed by id. It uses EXPECT because ASSERT cannot
// be used in a function that returns a value; an unreadable file is therefore reported and yields
// an empty map.
std::map<int, std::string> ReadPendingIds() {
    std::ifstream file(KESTROW_PENDING_IDS_FILE);
    EXPECT_TRUE(file) << "cannot read " << KESTROW_PENDING_IDS_FILE;
    std::map<int, std::string> pending;
    std::string line;
    while (std::getline(file, line)) {
        // Only the first character is looked at, so a comment has to begin at the start of its
        // line.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        int id = 0;
        std::string name;
        fields >> id >> name;
        // emplace keeps the first entry for an id and reports the second as a failure, after which
        // reading goes on.
        EXPECT_TRUE(pending.emplace(id, name).second) << "listed twice: " << line;
    }
    return pending;
}

TEST(MessageIds, EnumHoldsTheWholeTable) {
    const auto* e = ids::MsgTypeEnumProto_descriptor();
    // The exact count has to be changed along with the enum. The count alone would miss a renamed
    // or renumbered entry, which the samples below can catch.
    EXPECT_EQ(e->value_count(), 339);
    const std::pair<int, const char*> samples[] = {
        {0, "SCP_Status"},
        {2, "CSP_ChangeWeapon"},
        {40, "SCP_Ping"},
        {706, "SCP_PlayerAddBullet"},
        {3001, "AccountLoginRequest"},
        {4401, "SCP_AccountBinding"},
        {7103, "MailReadRequest"},
        {8139, "GunPartUpgradeReply"},
        {9902, "OrderFinishReceive"},
    };
    for (const auto& [id, name] : samples) {
        const auto* value = e->FindValueByNumber(id);
        // Stops here on a missing id, since the next line dereferences the value.
        ASSERT_NE(value, nullptr) << id;
        EXPECT_EQ(value->name(), name);
    }
}

// Fails for an id that has neither a class nor a line, and for a line whose class exists:
// a schema that defines a listed message must take its line out.
TEST(MessageIds, EveryIdHasItsClassOrIsListedAsPending) {
    const auto pending = ReadPendingIds();
    const auto* e = ids::MsgTypeEnumProto_descriptor();
    const auto& registry = MessageRegistry::Default();
    for (int i = 0; i < e->value_count(); ++i) {
        const int id = e->value(i)->number();
        if (id == 0) {
            continue;  // the status envelope never has a body class
        }
        const bool defined = registry.DescriptorOf(id) != nullptr;
        const auto listed = pending.find(id);
        if (defined) {
            // A leftover line is only reported, so one run shows several of them up to the first
            // unlisted id.
            EXPECT_EQ(listed, pending.end())
                << id << " " << e->value(i)->name() << " has a schema now: remove it from PendingIds.txt";
        } else {
            // Has to be an ASSERT: the name check below reads through the iterator, which must not
            // be end().
            ASSERT_NE(listed, pending.end())
                << id << " " << e->value(i)->name() << " has no schema and is not listed in PendingIds.txt";
            EXPECT_EQ(listed->second, e->value(i)->name()) << "PendingIds.txt names id " << id << " wrongly";
        }
    }
    // The loop above walks the enum and cannot see lines whose id is not in it; this one covers
    // that direction.
    for (const auto& [id, name] : pending) {
        EXPECT_NE(e->FindValueByNumber(id), nullptr)
            << "PendingIds.txt lists unknown id " << id << " " << name;
    }
}

TEST(MessageIds, EveryDefinedIdMapsToTheClassOfItsNameAndBack) {
    const auto& registry = MessageRegistry::Default();
    const auto* e = ids::MsgTypeEnumProto_descriptor();
    const auto defined = registry.IdsWithClass();
    // With an empty list the loop would check nothing and the test would pass.
    EXPECT_FALSE(defined.empty());
    for (int id : defined) {
        const auto* descriptor = registry.DescriptorOf(id);
        EXPECT_EQ(descriptor->name(), e->FindValueByNumber(id)->name());
        auto instance = registry.GetMessageInstance(id);
        ASSERT_TRUE(instance) << id;
        // Compares pointers, not names: the instance must be of the very type that the registry
        // reports for the id.
        EXPECT_EQ(instance->GetDescriptor(), descriptor);
        EXPECT_EQ(registry.GetMessageType(instance.get()), id);
    }
}

TEST(MessageIds, ZeroAndIdsOutsideTheEnumYieldNothing) {
    const auto& registry = MessageRegistry::Default();
    // Includes numbers just past a used one, such as 9903 after 9902, and a negative one. The
    // lookup has to answer with null for them.
    for (int id : {0, 1, 4, 9903, 100000, -1}) {
        EXPECT_EQ(registry.GetMessageInstance(id), nullptr) << id;
    }
}

TEST(MessageIds, MailReadRequestIs7103) {
    const auto& registry = MessageRegistry::Default();
    const auto* descriptor = registry.DescriptorOf(7103);
    // While the message has no schema the test is skipped, not failed; the pending list accounts
    // for the id until then.
    if (descriptor == nullptr) {
        GTEST_SKIP() << "MailReadRequest has no schema yet";
    }
    auto mail = registry.GetMessageInstance(7103);
    EXPECT_EQ(mail->GetDescriptor()->name(), "MailReadRequest");
    EXPECT_EQ(registry.GetMessageType(mail.get()), 7103);
}

}  // namespace
