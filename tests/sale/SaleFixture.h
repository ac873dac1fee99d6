#pragma once
// The sale suites' database: a fresh one per suite with zoInventory loaded; the rows come from
// the shared catalogue builders (tests/support/Catalogue.h).

#include "dataaccess/Connection.h"
#include "foundation/binding/zoInHeader.h"
#include "tests/support/Catalogue.h"
#include "tests/support/TestSupport.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace saletest {

using zo::test::db;

// A suite's message recorder and fresh database, with zoInventory loaded once the database is open.
struct ShopDatabase {
    std::unique_ptr<zo::test::MessageRecorder> messages;
    std::unique_ptr<zo::test::DatabaseFixture> fx;

    bool open()
    {
        messages = std::make_unique<zo::test::MessageRecorder>();
        fx = std::make_unique<zo::test::DatabaseFixture>();
        if (!fx->ok)
            return false;
        zoIn::binding().load();
        return true;
    }
};

} // namespace saletest
