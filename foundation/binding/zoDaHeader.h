#pragma once
// Binding unit of zoDataAccess.so: loaded from the carrying deliverable's folder while it loads.

#include "dataaccess/zoDataAccessExports.h"
#include "foundation/binding/LibraryBinding.h"

namespace zoDa {
zo::LibraryBinding& binding();
}

#define ZO_DA(Fn, ...) ZO_CALL(zoDa::binding(), Fn __VA_OPT__(, ) __VA_ARGS__)
