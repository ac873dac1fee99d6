#pragma once
// The ground of the suites that drive the POS screen through zoSale.so: a fresh database, a
// message recorder, a pseudo-terminal as the pole display (with the banner "Hello"), and the
// ways to find the screen and its controls.

#include "PtyPair.h"
#include "SaleFixture.h"
#include "foundation/IniFile.h"
#include "foundation/SharedSettings.h"
#include "foundation/binding/zoSlHeader.h"
#include "tests/support/WindowDriving.h"

#include <QApplication>
#include <QList>
#include <QObject>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace saletest {

// The visible top-level windows of a class.
class PosSuite : public QObject {
protected:
    std::unique_ptr<zo::test::MessageRecorder> m_messages;
    std::unique_ptr<zo::test::DatabaseFixture> m_fx;
    std::unique_ptr<PtyPair> m_pty;

    // Records messages, opens the database and points the pole display at the pseudo-terminal.
    void openShopWithPole()
    {
        m_messages = std::make_unique<zo::test::MessageRecorder>();
        m_fx = std::make_unique<zo::test::DatabaseFixture>();
        QVERIFY(m_fx->ok);
        m_pty = std::make_unique<PtyPair>();
        QVERIFY(m_pty->ok());
        QVERIFY(zo::WriteIniString("SALE", "POLE_DISPLAY_DEVICE", m_pty->slavePath()));
        QVERIFY(zo::SetSetting(zo::test::db(), "POLE_BANNER", "Hello"));
        // The POS opens for a logged-in user permitted it.
        QVERIFY(zo::test::LogInAsAdmin());
    }

    QWidget* pos() { return zo::test::VisibleWindows("TSaleInvoiceFrm").value(0); }
    // Scans the product's stock id (times times), or a text into the edit named, as a scanner does.
    void scan(int productId, int times = 1) { zo::test::Scan(pos(), productId, times); }
    void scan(const QString& text, const char* edit = "edtStockID") { zo::test::Scan(pos(), text, edit); }
    template <typename T> T* w(const char* name) { return pos()->findChild<T*>(QLatin1String(name)); }
    // The lines of the sale grid that hold an item.
    int lines()
    {
        auto* g = w<QTableWidget>("sgdSale");
        int n = 0;
        for (int r = 0; r < g->rowCount(); ++r)
            n += g->item(r, 0) && !g->item(r, 0)->text().isEmpty();
        return n;
    }
    // Closes the POS screen when it is open and opens it again, as a fresh window.
    void reopenPos()
    {
        if (pos()) {
            w<QPushButton>("bbnClose")->click();
            QTRY_VERIFY(!pos());
        }
        ZO_SL(ShowPos, qApp);
        QVERIFY(pos());
    }
};

} // namespace saletest
