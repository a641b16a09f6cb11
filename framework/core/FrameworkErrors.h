/*
 * Defines four sibling exception types over std::logic_error: a handler for that base catches them
 * all, while a handler for one does not catch another.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace kestrow::framework {

// Misuse of the framework raises one of these, carrying the fixed message text.
class NotImplementedError : public std::logic_error {
public:
    // Thrown without an argument, what() returns this default text; the base keeps its own copy,
    // so a temporary string is fine.
    explicit NotImplementedError(const std::string& what = "The method or operation is not implemented.")
        : std::logic_error(what) {}
};

class NotSupportedError : public std::logic_error {
public:
    explicit NotSupportedError(const std::string& what = "Specified method is not supported.")
        : std::logic_error(what) {}
};

class InvalidCastError : public std::logic_error {
public:
    explicit InvalidCastError(const std::string& what) : std::logic_error(what) {}
};

class NullReferenceError : public std::logic_error {
public:
    explicit NullReferenceError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace kestrow::framework
