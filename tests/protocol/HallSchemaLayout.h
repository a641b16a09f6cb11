#pragma once

#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

namespace kestrow::protocol::hall::testing {

inline constexpr const char* kGameServer = "com.vantrell.kestrow.protocol.gameserver";
inline constexpr const char* kCommon = "com.vantrell.kestrow.protocol.common";
inline constexpr const char* kLogin = "com.vantrell.kestrow.protocol.login";

// A schema file as servers and the message registry rely on it.
struct SchemaFile {
    const char* name;
    const char* package;
    std::vector<std::string> imports;   // in import order
    std::vector<std::string> messages;  // in declaration order = descriptor position
};

inline void ExpectSchemaFile(const SchemaFile& expected) {
    SCOPED_TRACE(expected.name);
    const auto* file = google::protobuf::DescriptorPool::generated_pool()->FindFileByName(expected.name);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->package(), expected.package);
    EXPECT_EQ(file->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO3);

    std::vector<std::string> imports;
    for (int i = 0; i < file->dependency_count(); ++i)
        imports.push_back(file->dependency(i)->name());
    EXPECT_EQ(imports, expected.imports);

    std::vector<std::string> messages;
    for (int i = 0; i < file->message_type_count(); ++i)
        messages.push_back(file->message_type(i)->name());
    EXPECT_EQ(messages, expected.messages);
}

}  // namespace kestrow::protocol::hall::testing
