// The layer-shell client header names a parameter "namespace", which C++ cannot take.
#pragma once

#define namespace surfaceNamespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
