#pragma once
// Moved to data/base: the own account's faces sit with the other faces.
#include "data/base/AccountServices.h"
