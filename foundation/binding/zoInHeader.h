#pragma once
// Binding unit of zoInventory.so: loaded by bare name while the carrying deliverable loads.

#include "foundation/binding/LibraryBinding.h"
#include "inventory/zoInventoryExports.h"

namespace zoIn {
zo::LibraryBinding& binding();
}

#define ZO_IN(Fn, ...) ZO_CALL(zoIn::binding(), Fn __VA_OPT__(, ) __VA_ARGS__)
