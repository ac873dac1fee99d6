#pragma once
// Binding unit of zoInventory.so: loaded from the carrying deliverable's folder while it loads.

#include "foundation/binding/LibraryBinding.h"
#include "inventory/zoInventoryExports.h"

namespace zoIn {
zo::LibraryBinding& binding();

// The stock id of a document line (a template's GetStockID): the product's stock id as
// zoInventory gives it, read from the product alone (the codes the template passes are not used);
// "-" for a line without a product.
QString DocumentStockId(int productId, const QString& catCode, const QString& brandCode);
} // namespace zoIn

#define ZO_IN(Fn, ...) ZO_CALL(zoIn::binding(), Fn __VA_OPT__(, ) __VA_ARGS__)
