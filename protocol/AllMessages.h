#pragma once

// Every generated message of kestrow_protocol, plus the `message` namespace.
#include "KestrowAllMessages.pb.h"
#include "protocol/MessageNamespace.h"
