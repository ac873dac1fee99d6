#pragma once
// Binding unit of zoFinance.so: loaded from the carrying deliverable's folder while it loads.

#include "finance/zoFinanceExports.h"
#include "foundation/binding/LibraryBinding.h"

namespace zoFn {
zo::LibraryBinding& binding();
}

#define ZO_FN(Fn, ...) ZO_CALL(zoFn::binding(), Fn __VA_OPT__(, ) __VA_ARGS__)
