#pragma once

#include "framework/base/RegistryBase.h"

namespace kestrow::config {

// The registry whose table manager the static row and constant reads serve (`Data<T>::Get`,
// `GetIntAll`, the constants' facades): the current registry, that of the client whose frame
// runs. Rows are read-only once loaded and are read from plain classes and free functions that
// nobody hands a manager to, so these reads keep one entry point; this is the one place where
// they reach the current registry. Inline: a row read is on every frame's path.
inline framework::RegistryBase* RegistryServedByTableReads() noexcept {
    return framework::RegistryBase::Current();
}

}  // namespace kestrow::config
