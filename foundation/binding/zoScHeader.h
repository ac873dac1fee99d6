#pragma once
// Binding unit of zoSecurity.so: loaded by bare name while the carrying deliverable loads.

#include "foundation/binding/LibraryBinding.h"
#include "security/zoSecurityExports.h"

namespace zoSc {
zo::LibraryBinding& binding();
}

#define ZO_SC(Fn, ...) ZO_CALL(zoSc::binding(), Fn __VA_OPT__(, ) __VA_ARGS__)
