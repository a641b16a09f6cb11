#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kestrow::net {

// Misuse of a connection of one kind ("Connection Is Not Closed").
class ConnectionException : public std::runtime_error {
public:
    ConnectionException(std::uint32_t type, const std::string& message)
        : std::runtime_error(message), connectionType(type) {}

    const std::uint32_t connectionType;
};

}  // namespace kestrow::net
