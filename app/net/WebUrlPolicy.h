#pragma once

#include "net/http/UrlPolicy.h"

namespace kestrow::app {

// The HTTP connections' URL policy as the local configuration sets it (orderUrlSchemes,
// webUrlHosts); the start-up hands it to the network manager.
net::UrlPolicy WebUrlPolicy();

}  // namespace kestrow::app
