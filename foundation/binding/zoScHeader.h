#pragma once
// Binding unit of zoSecurity.so: loaded from the carrying deliverable's folder while it loads.

#include "foundation/binding/LibraryBinding.h"
#include "security/zoSecurityExports.h"

namespace zoSc {
zo::LibraryBinding& binding();
}

#define ZO_SC(Fn, ...) ZO_CALL(zoSc::binding(), Fn __VA_OPT__(, ) __VA_ARGS__)
