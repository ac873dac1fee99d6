#pragma once
// Binding unit of zoUser.so: loaded from the carrying deliverable's folder while it loads.

#include "foundation/binding/LibraryBinding.h"
#include "security/zoUserExports.h"

namespace zoUs {
zo::LibraryBinding& binding();
}

#define ZO_US(Fn, ...) ZO_CALL(zoUs::binding(), Fn __VA_OPT__(, ) __VA_ARGS__)
