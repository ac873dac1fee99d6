// The general helpers: separator-led lists, words, the message box seam and money.

#include "foundation/General.h"
#include "foundation/LocalTimeZone.h"
#include "foundation/Money.h"
#include "tests/support/TestSupport.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <stdexcept>

using namespace zo;

class TestGeneral : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first character of the list is its separator, so "|a b|c" splits on '|' and keeps the
    // blank inside "a b". An empty text gives no elements, a lone separator gives one empty
    // element, and a trailing separator adds a final empty one.
    void splitToStrArray_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("elements");
        QTest::newRow("empty") << "" << QStringList {};
        QTest::newRow("two") << ";3;7" << QStringList { "3", "7" };
        QTest::newRow("empty then a") << ";;a" << QStringList { "", "a" };
        QTest::newRow("lone separator") << ";" << QStringList { "" };
        QTest::newRow("trailing separator") << ";3;" << QStringList { "3", "" };
        QTest::newRow("other separator") << "|a b|c" << QStringList { "a b", "c" };
    }
    void splitToStrArray()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, elements);
        // The array starts non-empty so the comparison also checks that SplitToStrArray replaces
        // what the array held rather than appending to it.
        TDynamicArrayStr a { "stale" };
        SplitToStrArray(list, a);
        QCOMPARE(QStringList(a.begin(), a.end()), elements);
    }

    void intLists()
    {
        // The 99 already in the array must be gone after the split.
        TDynamicArrayInt a { 99 };
        SplitToIntArray(";3;7;-12", a);
        QCOMPARE(a, (TDynamicArrayInt { 3, 7, -12 }));
        // IntArrayToStr puts the separator before each number, so it gives back exactly ";3;7;-12"
        // and the split and join round-trip.
        QCOMPARE(IntArrayToStr(a, ';'), QString(";3;7;-12"));
        // An empty array writes an empty string, and splitting that string empties the array, so
        // the empty case round-trips too.
        QCOMPARE(IntArrayToStr({}, ';'), QString());
        SplitToIntArray(IntArrayToStr({}, ';'), a);
        QVERIFY(a.isEmpty());
        // A part that is not a whole number makes the split throw std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SplitToIntArray(";3;x", a));
    }

    void deleteArrayItem()
    {
        TDynamicArrayDbl a { 1.5, 2.5, 3.5 };
        // The index is zero-based, so 2.5 is removed and 3.5 moves down into its place.
        DeleteArrayItem(a, 1);
        QCOMPARE(a, (TDynamicArrayDbl { 1.5, 3.5 }));
    }

    // Letters and digits pass. A blank, an underscore, an apostrophe or an accented é fails, and
    // so does the empty text, so a true result needs at least one character.
    void isAlphaNumeric_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters and digits") << "Ab09z" << true;
        QTest::newRow("blank") << "ab c" << false;
        QTest::newRow("underscore") << "ab_c" << false;
        QTest::newRow("quote") << "O'Neil" << false;
        QTest::newRow("accented") << QString::fromUtf8("caf\u00e9") << false;
    }
    void isAlphaNumeric()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(IsAlphaNumeric(text), expected);
    }

    // Whole ringgit come first and cents after "And Cents", with "Only" at the end. Zero gives an
    // empty text, and cents alone drop the whole part.
    void amountToWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("cents only") << 0.05 << "Cents Five Only";
        QTest::newRow("half") << 0.5 << "Cents Fifty Only";
        // Each scale word names one nonzero group. In 2000500 the empty thousands group adds no
        // words, giving "Two Million Five Hundred".
        QTest::newRow("hundred") << 100.0 << "One Hundred Only";
        QTest::newRow("twelve fifty") << 12.50 << "Twelve And Cents Fifty Only";
        QTest::newRow("thousand") << 1000.0 << "One Thousand Only";
        QTest::newRow("1015") << 1015.0 << "One Thousand Fifteen Only";
        QTest::newRow("2000500") << 2000500.0 << "Two Million Five Hundred Only";
        // 0.2 + 0.7 + 0.1 is not exactly 1.0 as a double, yet it reads "One Only". Likewise 19.999
        // rounds to 20.00, and that rounding carries into the whole part.
        QTest::newRow("sum rounds to one") << (0.2 + 0.7 + 0.1) << "One Only";
        QTest::newRow("cents round up to a ringgit") << 19.999 << "Twenty Only";
        // 0.125 is exact in binary, so this row checks the tie: half a cent goes to the even cent,
        // 12 rather than 13. Money::parse below instead takes -1234.505 to -1234.51.
        QTest::newRow("half cent to even") << 0.125 << "Cents Twelve Only";
        QTest::newRow("large") << 1234567.89
                               << "One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven And "
                                  "Cents Eighty Nine Only";
    }
    void amountToWords()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountToWords(amount), words);
    }

    // Zero gives an empty string, matching AmountToWords(0). In 1000000001 the zero groups between
    // billion and one add no words.
    void numberToWords()
    {
        QCOMPARE(NumberToWords(0), QString());
        QCOMPARE(NumberToWords(700), QString("Seven Hundred"));
        QCOMPARE(NumberToWords(90), QString("Ninety"));
        QCOMPARE(NumberToWords(1000000001), QString("One Billion One"));
    }

    void messageBoxGoesThroughTheResponder()
    {
        // While it is in scope the recorder answers the dialogs. Its one queued mrNo is used by
        // the first call, and the mbOK dialog that follows still answers mrOk.
        test::MessageRecorder recorder;
        recorder.answers << mrNo;
        QCOMPARE(SoundMessageDlg("Delete it?", MsgKind::Confirmation, mbYes | mbNo), int(mrNo));
        QCOMPARE(SoundMessageDlg("Custom", MsgKind::Custom, mbOK), int(mrOk));
        QCOMPARE(recorder.texts(), (QStringList { "Delete it?", "Custom" }));
        // Custom has no sound file, while Error's sound path ends in /Sounds/Error.wav.
        QVERIFY(SoundFileFor(MsgKind::Custom).isEmpty());
        QVERIFY(SoundFileFor(MsgKind::Error).endsWith("/Sounds/Error.wav"));
    }

    // Without a responder the presenter shows the message (with the kind's sound); with neither,
    // nobody can answer and the default answer is taken.
    void messagesWithoutResponderGoToThePresenter()
    {
        // This clears any responder left over from earlier slots, so the presenter is the one
        // asked.
        InstallMessageResponder(nullptr);
        // A static local can be reached from the capture-less lambda. It is cleared first in case
        // the slot runs more than once.
        static QStringList shown;
        shown.clear();
        InstallMessagePresenter(
            [](const QString& msg, MsgKind, MsgButtons, MsgButtons, const QString& sound) {
                shown << msg + "|" + sound;
                return int(mrRetry);
            });
        QCOMPARE(SoundMessageDlg("Disk full", MsgKind::Error, mbRetry | mbCancel), int(mrRetry));
        // PlainMessageDlg passes an empty sound, so its entry ends in a bare "|".
        QCOMPARE(PlainMessageDlg("Plain", MsgKind::Error, mbOK), int(mrRetry));
        QCOMPARE(shown, (QStringList { "Disk full|" + SoundFileFor(MsgKind::Error), "Plain|" }));
        {
            // A responder installed on top is asked instead of the presenter, which is why the
            // count of shown messages below stays at two.
            test::MessageRecorder recorder;
            QCOMPARE(SoundMessageDlg("Answered", MsgKind::Warning, mbOK), int(mrOk));
            QCOMPARE(recorder.texts(), QStringList { "Answered" });
        }
        QCOMPARE(shown.size(), 2);
        // Both seams are now removed. With nobody to answer, mbNo | mbCancel yields mrNo from the
        // default-answer rule.
        InstallMessageResponder(nullptr);
        InstallMessagePresenter(nullptr);
        QCOMPARE(SoundMessageDlg("Nobody sees this", MsgKind::Confirmation, mbNo | mbCancel), int(mrNo));
    }

    // The default is picked from the offered buttons by preference: Yes over No, OK over Cancel,
    // No over Cancel, and Abort over Retry and Ignore. No buttons at all gives mrOk, while Help
    // alone gives mrNone.
    void defaultAnswer_data()
    {
        QTest::addColumn<uint>("buttons");
        QTest::addColumn<int>("answer");
        QTest::newRow("none offered") << 0u << int(mrOk);
        QTest::newRow("yes no") << uint(mbYes | mbNo) << int(mrYes);
        QTest::newRow("ok cancel") << uint(mbOK | mbCancel) << int(mrOk);
        QTest::newRow("cancel no") << uint(mbCancel | mbNo) << int(mrNo);
        QTest::newRow("abort retry ignore") << uint(mbAbort | mbRetry | mbIgnore) << int(mrAbort);
        QTest::newRow("help only") << uint(mbHelp) << int(mrNone);
    }
    void defaultAnswer()
    {
        QFETCH(uint, buttons);
        QFETCH(int, answer);
        QCOMPARE(DefaultAnswer(buttons), answer);
    }

    // Each row gives the parsed cents, the plain two-decimal text and the text with comma thousand
    // groups. Parsing accepts grouping commas, a leading currency word, surrounding blanks, a plus
    // sign and a bare point. It rounds on the third decimal alone, so 3.456 becomes 346 and 0.1249
    // becomes 12.
    void money_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("grouped");
        QTest::newRow("whole") << "12" << qint64(1200) << "12.00"
                               << "12.00";
        QTest::newRow("one decimal") << "12.5" << qint64(1250) << "12.50"
                                     << "12.50";
        QTest::newRow("grouped input") << "1,234,567.89" << qint64(123456789) << "1234567.89"
                                       << "1,234,567.89";
        QTest::newRow("negative") << "-0.05" << qint64(-5) << "-0.05"
                                  << "-0.05";
        QTest::newRow("rounds third decimal") << "3.456" << qint64(346) << "3.46"
                                              << "3.46";
        QTest::newRow("currency word") << "RM 10.10" << qint64(1010) << "10.10"
                                       << "10.10";
        // The plain forms a decimal column arrives in, read without copying the text.
        QTest::newRow("column: rounds half up") << "-1234.505" << qint64(-123451) << "-1234.51"
                                                << "-1,234.51";
        QTest::newRow("column: a fourth decimal is ignored") << "0.1249" << qint64(12) << "0.12"
                                                             << "0.12";
        QTest::newRow("column: no decimals after the point") << "7." << qint64(700) << "7.00"
                                                             << "7.00";
        QTest::newRow("column: no whole part") << "-.5" << qint64(-50) << "-0.50"
                                               << "-0.50";
        QTest::newRow("blanks around") << " 3.10 " << qint64(310) << "3.10"
                                       << "3.10";
        QTest::newRow("plus sign") << "+4" << qint64(400) << "4.00"
                                   << "4.00";
    }
    void money()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        QFETCH(QString, plain);
        QFETCH(QString, grouped);
        // parse returns an optional, and an empty one means the text was rejected (see
        // moneyRejectsBadText).
        const auto m = Money::parse(text);
        QVERIFY(m.has_value());
        QCOMPARE(m->cents(), cents);
        QCOMPARE(m->toText(), plain);
        QCOMPARE(m->toGroupedText(), grouped);
    }
    // The zone is named once at start: every local time, around the changes of daylight saving
    // time too (of Europe, America and the southern hemisphere), is the one it is with TZ unset; a
    // TZ of the user's is kept.
    void localTimeZoneNamedOnce()
    {
        // Both the value and whether TZ was set are kept, because an empty TZ is not the same as
        // none; the end of the slot restores whichever it was.
        const QByteArray kept = qgetenv("TZ");
        const bool wasSet = qEnvironmentVariableIsSet("TZ");
        // Midday in January and July, then 02:30 or 01:30 on daylight saving change dates, which
        // are local times that can be skipped or repeated.
        const QDateTime times[]
            = { QDateTime(QDate(2026, 1, 15), QTime(12, 0)), QDateTime(QDate(2026, 7, 15), QTime(12, 0)),
                  QDateTime(QDate(2026, 3, 29), QTime(2, 30)), QDateTime(QDate(2026, 10, 25), QTime(2, 30)),
                  QDateTime(QDate(2026, 3, 8), QTime(2, 30)), QDateTime(QDate(2026, 11, 1), QTime(1, 30)),
                  QDateTime(QDate(2026, 4, 5), QTime(2, 30)), QDateTime(QDate(2026, 10, 4), QTime(2, 30)) };
        const auto moments = [&] {
            QList<qint64> out;
            for (const QDateTime& t : times)
                out << QDateTime(t.date(), t.time()).toMSecsSinceEpoch();
            return out;
        };
        qunsetenv("TZ");
        // tzset makes the C library read TZ again after it has changed.
        tzset();
        const QList<qint64> unset = moments();
        const QByteArray unsetZone = QTimeZone::systemTimeZoneId();
        zo::NameLocalTimeZoneOnce();
        // With TZ unset, the call sets it to the system zone file; the epoch values and Qt's zone
        // id must then match those read with TZ unset.
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        QCOMPARE(moments(), unset);
        QCOMPARE(QTimeZone::systemTimeZoneId(), unsetZone);
        // A TZ that is already set is left as given.
        qputenv("TZ", "Asia/Kuala_Lumpur");
        zo::NameLocalTimeZoneOnce();
        QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Kuala_Lumpur"));
        if (wasSet)
            qputenv("TZ", kept);
        else
            qunsetenv("TZ");
        tzset();
    }

    void moneyRejectsBadText()
    {
        for (const char* bad :
            { "", "abc", "1.2.3", "12a", "-", ".", "1234567890123456", "-1234567890123456.5" })
            QVERIFY2(!Money::parse(bad).has_value(), bad);
        // The arithmetic is in cents: 10 × 3 + 5 = 35 cents, shown as 0.35.
        QCOMPARE((Money::fromCents(10) * 3 + Money::fromCents(5)).toText(), QString("0.35"));
        // 0.1 + 0.2 is slightly above 0.3 as a double, and fromDouble rounds it to 30 cents.
        QCOMPARE(Money::fromDouble(0.1 + 0.2).cents(), qint64(30));
    }
};

// Runs the slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestGeneral)
#include "tst_general.moc"
