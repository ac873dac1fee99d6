// The password scrambler (kept as the Encrypt/Decrypt exports) and the language texts that
// zoSecurity reads from zoLanguageEN.

#include "foundation/binding/zoLgHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "security/core/Scrambler.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

using namespace zo;

class TestScrambler : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;

private Q_SLOTS:
    void initTestCase()
    {
        // Loads both bindings; recorder staying empty shows that loading showed no messages.
        zoSc::binding().load();
        zoLg::binding().load();
        QVERIFY(zoSc::binding().isLoaded());
        QVERIFY(zoLg::binding().isLoaded());
        QVERIFY(recorder.messages.isEmpty());
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << QString();
        QTest::newRow("word") << QStringLiteral("secret123");
        // Includes 8-bit and control characters, and a 603-character string.
        QTest::newRow("8-bit") << QString::fromLatin1("\xe9t\xe9 \xff\x01\x7f");
        QTest::newRow("long") << QString(600, QLatin1Char('x')) + QStringLiteral("end");
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        const QString scrambled = ZO_SC(Encrypt, plain);
        // Each character becomes two hex digits in upper case, so secret123 (9 characters) gives
        // 18.
        QCOMPARE(scrambled.size(), plain.size() * 2);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(scrambled).hasMatch());
        QCOMPARE(ZO_SC(Decrypt, scrambled), plain);
        // Decrypt also accepts hex digits in lower case.
        QCOMPARE(ZO_SC(Decrypt, scrambled.toLower()), plain);
        if (!plain.isEmpty())
            QVERIFY(scrambled != EncryptWithKey(plain, kScramblerKey + 1));
    }

    void eachByteDependsOnThoseBefore()
    {
        const QString a = ZO_SC(Encrypt, QStringLiteral("abcdX"));
        const QString b = ZO_SC(Encrypt, QStringLiteral("abcdY"));
        // abcdX and abcdY share four characters, so their first 8 hex digits match and only the
        // fifth pair differs.
        QCOMPARE(a.left(8), b.left(8)); // shared first characters, shared first pairs
        QVERIFY(a.mid(8) != b.mid(8));
        // The same character twice scrambles to two different pairs.
        const QString aa = ZO_SC(Encrypt, QStringLiteral("aa"));
        // The same character gives different pairs at positions one and two, because each byte
        // depends on the bytes before it.
        QVERIFY(aa.left(2) != aa.mid(2));
    }

    void decryptStopsAtNonHexPair()
    {
        const QString s = ZO_SC(Encrypt, QStringLiteral("abcdef"));
        // Decoding stops at the first pair that is not hex, here the third, returning ab even
        // though valid pairs follow it.
        QCOMPARE(ZO_SC(Decrypt, s.left(4) + QStringLiteral("ZZ") + s.mid(6)), QStringLiteral("ab"));
        QCOMPARE(ZO_SC(Decrypt, s.left(4) + QStringLiteral("0G")), QStringLiteral("ab"));
        // A non-hex first pair yields an empty result, as does empty input.
        QCOMPARE(ZO_SC(Decrypt, QStringLiteral("+1")), QString());
        QCOMPARE(ZO_SC(Decrypt, QString()), QString());
        // A final lone digit is read by itself.
        QCOMPARE(DecryptWithKey(s.left(4) + QStringLiteral("7"), kScramblerKey).size(), 3);
    }

    void languageTexts_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("module") << 3000 << "Security";
        QTest::newRow("login caption") << 3006 << "Login";
        QTest::newRow("login button") << 3004 << "&Login";
        QTest::newRow("event log column 7") << 3028 << "Computer Name";
        QTest::newRow("apply to subs") << 3045 << "&Apply to Subs";
        // An unknown id yields an empty string.
        QTest::newRow("unknown") << 2999 << "";
    }
    void languageTexts()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QCOMPARE(ZO_LG(LoadLanguageText, id), text);
    }

    void everyTextIdHasText()
    {
        // Every id in these ranges must have non-empty text of at most 255 characters; the
        // QVERIFY2 message names the failing id.
        QList<int> ids { 3000 };
        for (int i = 3001; i <= 3006; ++i)
            ids << i;
        for (int i = 3011; i <= 3018; ++i)
            ids << i;
        for (int i = 3021; i <= 3033; ++i)
            ids << i;
        for (int i = 3041; i <= 3051; ++i)
            ids << i;
        for (int i = 3201; i <= 3212; ++i)
            ids << i;
        for (int i = 3401; i <= 3414; ++i)
            ids << i;
        for (int id : ids) {
            const QString t = ZO_LG(LoadLanguageText, id);
            QVERIFY2(!t.isEmpty() && t.size() <= 255, qPrintable(QString::number(id)));
        }
        // Text 3414 must carry a %s placeholder.
        QVERIFY(ZO_LG(LoadLanguageText, 3414).contains(QStringLiteral("%s")));
    }
};

QTEST_MAIN(TestScrambler)
#include "tst_scrambler.moc"
