#pragma once

#include <string>
#include <string_view>

#include "config/format/ByteReader.h"

namespace kestrow::config {

// Errors of the tagged object format. All are data format errors, so one catch
// covers a corrupt file whatever the cause.
class ClassNotFoundException : public DataFormatError {
public:
    explicit ClassNotFoundException(int id) : DataFormatError("Can't find Class id " + std::to_string(id)) {}
    explicit ClassNotFoundException(std::string_view typeName)
        : DataFormatError("Can't Find Class " + std::string(typeName)) {}
};

class ParamCountOutOfBoundException : public DataFormatError {
public:
    explicit ParamCountOutOfBoundException(int count) : DataFormatError(std::to_string(count)) {}
};

class ParamErrorException : public DataFormatError {
public:
    ParamErrorException(std::string_view typeName, int id)
        : DataFormatError(std::string(typeName) + ", " + std::to_string(id)) {}
};

class ParamNotFoundException : public DataFormatError {
public:
    ParamNotFoundException(std::string_view typeName, int id)
        : DataFormatError(std::string(typeName) + ", " + std::to_string(id)) {}
};

// An object of the wrong class where a list or a root expects another.
class WrongClassError : public DataFormatError {
public:
    using DataFormatError::DataFormatError;
};

}  // namespace kestrow::config
