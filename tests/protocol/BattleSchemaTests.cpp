// Layout of the battle schemas as the servers and the message registry rely on it: files,
// packages, imports, message positions, every field's number, type and label, and the
// battle enums.

#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include "KestrowAllMessages.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::battle {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

constexpr const char* kBattle = "com.vantrell.kestrow.protocol.battle";

struct SchemaFile {
    const char* name;
    std::vector<std::string> imports;
    std::vector<std::string> messages;  // in declaration order = descriptor position
};

const std::vector<SchemaFile>& BattleFiles() {
    static const std::vector<SchemaFile> files{
        {"Math.proto", {}, {"Vector3Msg", "QuaternionMsg", "Vector2Msg"}},
        {"CSP_SyncTime.proto", {}, {"CSP_SyncTime"}},
        {"SCP_SyncTime.proto", {}, {"SCP_SyncTime"}},
        {"CSP_Ping.proto", {}, {"CSP_Ping"}},
        {"SCP_Ping.proto", {}, {"SCP_Ping"}},
    };
    return files;
}

TEST(BattleSchemaLayout, FilesHaveTheirPackageImportsAndMessageOrder) {
    const auto* pool = DescriptorPool::generated_pool();
    for (const auto& expected : BattleFiles()) {
        SCOPED_TRACE(expected.name);
        const FileDescriptor* file = pool->FindFileByName(expected.name);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->package(), kBattle);
        EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
        EXPECT_EQ(file->enum_type_count(), 0);

        std::vector<std::string> imports;
        for (int i = 0; i < file->dependency_count(); ++i)
            imports.push_back(file->dependency(i)->name());
        EXPECT_EQ(imports, expected.imports);

        std::vector<std::string> messages;
        for (int i = 0; i < file->message_type_count(); ++i)
            messages.push_back(file->message_type(i)->name());
        EXPECT_EQ(messages, expected.messages);
    }
}

// "name=number:type", with "*" for a repeated field; message and enum fields name their
// type without the package.
std::string Render(const Descriptor* d) {
    std::string text = d->name() + ":";
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        std::string type = f->type_name();
        if (f->message_type() != nullptr)
            type = f->message_type()->name();
        else if (f->enum_type() != nullptr)
            type = f->enum_type()->name();
        text +=
            " " + f->name() + "=" + std::to_string(f->number()) + ":" + type + (f->is_repeated() ? "*" : "");
    }
    return text;
}

// Every field of every battle message as the wire knows it, message by message.
TEST(BattleSchemaFields, EveryMessageHasItsFieldsNumbersAndTypes) {
    const std::vector<std::string> expected{
        "Vector3Msg: x=1:float y=2:float z=3:float",
        "QuaternionMsg: x=1:float y=2:float z=3:float w=4:float",
        "Vector2Msg: x=1:float y=2:float",
        "CSP_SyncTime: clientTime=1:float",
        "SCP_SyncTime: clientTime=1:float serverTime=2:float delayTime=3:float",
        "CSP_Ping: ping=1:int32 frame=2:int64",
        "SCP_Ping: playerUID=1:int32 ping=2:int32 frame=3:int64",
    };
    const auto* pool = DescriptorPool::generated_pool();
    for (const std::string& line : expected) {
        const std::string name = line.substr(0, line.find(':'));
        const Descriptor* d = pool->FindMessageTypeByName(std::string(kBattle) + "." + name);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_EQ(Render(d), line);
    }
}

}  // namespace
}  // namespace kestrow::protocol::battle
