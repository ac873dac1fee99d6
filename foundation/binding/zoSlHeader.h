#pragma once
// Binding unit of zoSale.so: loaded from the carrying deliverable's folder while it loads.

#include "foundation/binding/LibraryBinding.h"
#include "sale/zoSaleExports.h"

namespace zoSl {
zo::LibraryBinding& binding();
}

#define ZO_SL(Fn, ...) ZO_CALL(zoSl::binding(), Fn __VA_OPT__(, ) __VA_ARGS__)
