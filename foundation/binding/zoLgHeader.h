#pragma once
// Binding unit of zoLanguageEN.so: loaded from the carrying deliverable's folder while it loads.

#include "foundation/binding/LibraryBinding.h"
#include "language/zoLanguageExports.h"

namespace zoLg {
zo::LibraryBinding& binding();
}

#define ZO_LG(Fn, ...) ZO_CALL(zoLg::binding(), Fn __VA_OPT__(, ) __VA_ARGS__)
