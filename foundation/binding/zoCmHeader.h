#pragma once
// Binding unit of zoCustomer.so: loaded from the carrying deliverable's folder while it loads.

#include "customer/zoCustomerExports.h"
#include "foundation/binding/LibraryBinding.h"

namespace zoCm {
zo::LibraryBinding& binding();
}

#define ZO_CM(Fn, ...) ZO_CALL(zoCm::binding(), Fn __VA_OPT__(, ) __VA_ARGS__)
