// The pole display's byte stream on a pseudo-terminal: banner, items cut to the line widths,
// and silence while no banner is set or no port can be opened.

#include "PtyPair.h"
#include "foundation/IniFile.h"
#include "foundation/SharedSettings.h"
#include "sale/core/PoleDisplay.h"
#include "tests/support/TestSupport.h"

#include <QTest>

#include <memory>

using namespace zo::sale;

class TestPoleDisplay : public QObject {
    Q_OBJECT

    std::unique_ptr<zo::test::MessageRecorder> m_messages;
    std::unique_ptr<zo::test::DatabaseFixture> m_fx;

private Q_SLOTS:
    void initTestCase()
    {
        m_messages = std::make_unique<zo::test::MessageRecorder>();
        m_fx = std::make_unique<zo::test::DatabaseFixture>();
        QVERIFY(m_fx->ok);
    }

    void deviceSetting()
    {
        QCOMPARE(PoleDevicePath(), QStringLiteral("/dev/ttyS0"));
        QVERIFY(zo::WriteIniString("SALE", "POLE_DISPLAY_DEVICE", "/dev/ttyUSB3"));
        QCOMPARE(PoleDevicePath(), QStringLiteral("/dev/ttyUSB3"));
    }

    void noBannerScrollsTheDefaultAndSendsNothingElse()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        PoleDisplay pole;
        QVERIFY(pole.open(pty.slavePath()));
        pole.startScroll(zo::test::Shared());
        QVERIFY(!PoleEnabled());
        pole.displayItem("Oil filter", "Price: RM 12.00");
        pole.clear();
        QCOMPARE(pty.readAll(), esc("(1 ") + DefaultPoleBanner().toLatin1() + "\n\r" + esc(")0141"));
        QCOMPARE(DefaultPoleBanner().size(), 41);
    }

    void bannerAndItemBytes()
    {
        QVERIFY(zo::SetSetting(zo::test::db(), "POLE_BANNER", QStringLiteral("Kedai Alat Ganti")));
        PtyPair pty;
        QVERIFY(pty.ok());
        PoleDisplay pole;
        QVERIFY(pole.open(pty.slavePath()));
        pole.startScroll(zo::test::Shared());
        QVERIFY(PoleEnabled());
        QCOMPARE(pty.readAll(), esc("(1 Kedai Alat Ganti\n\r") + esc(")0141"));

        // A 30-character description keeps its first 18 characters; the remark is cut away.
        pole.displayItem(
            QStringLiteral("Brake pad set front axle 4WDX") + QLatin1Char(' ') + QStringLiteral("OEM"),
            QStringLiteral("Price: RM 1234567.89012"));
        QCOMPARE(pty.readAll(),
            esc("%0") + esc(":") + kWrite + "Brake pad set fron\n\r" + kWrite + "Price: RM 1234567.89");

        // A total of 12345.67 fits the second line uncut.
        pole.displayItem(QStringLiteral("Cash Sale"), QStringLiteral("Total: RM 12345.67"));
        QCOMPARE(
            pty.readAll(), esc("%0") + esc(":") + kWrite + "Cash Sale\n\r" + kWrite + "Total: RM 12345.67");

        // Texts go out as single bytes.
        pole.display(QStringLiteral("Caf\u00e9"));
        QCOMPARE(pty.readAll(), kWrite + QByteArray("Caf\xE9"));

        // A new banner clears first while enabled.
        pole.startScroll(zo::test::Shared());
        QCOMPARE(pty.readAll(), esc(":") + esc("(1 Kedai Alat Ganti\n\r") + esc(")0141"));
    }

    void missingPortIsSilent()
    {
        PoleDisplay pole;
        QVERIFY(!pole.open(QStringLiteral("/dev/zentoro-no-such-port")));
        QVERIFY(!pole.isOpen());
        pole.startScroll(zo::test::Shared());
        pole.displayItem("a", "b");
        QVERIFY(m_messages->messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPoleDisplay)
#include "tst_poledisplay.moc"
