// The shared widget kit: captions and their "&" marks, combos that hold ids, opening a module
// window once, placing a window on the screen, and the message boxes every program and library
// with windows installs.

#include "foundation/ui/CountSpinBox.h"
#include "foundation/ui/FormCommon.h"
#include "foundation/ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace zo;
using namespace zo::ui;

namespace {

// A module window as the kit opens it.
class ProbeWindow : public QWidget {
public:
    ProbeWindow() = default;
    ProbeWindow(ZoConnection& /*db*/, QWidget* parent)
        : QWidget(parent)
    { }
};

} // namespace

class TestWidgetKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plainCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mark") << "A&ddress:"
                              << "Address:";
        QTest::newRow("first letter") << "&Company Name:"
                                      << "Company Name:";
        QTest::newRow("double is one") << "Tom && Jerry"
                                       << "Tom & Jerry";
        QTest::newRow("two marks") << "&C&ancel"
                                   << "Cancel";
        QTest::newRow("trailing") << "Parts &"
                                  << "Parts ";
        QTest::newRow("none") << "Remark:"
                              << "Remark:";
    }
    void plainCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QCOMPARE(PlainCaption(caption), shown);
        QWidget w;
        QCOMPARE(CaptionLabel(caption, &w)->text(), shown);
    }

    void captionWithBuddyKeepsItsMark()
    {
        QWidget w;
        auto* grid = new QGridLayout(&w);
        auto* edit = AddCaptioned<QLineEdit>(grid, &w, "C&ountry:", "edtCountry", 0, 0);
        auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
        QCOMPARE(caption->buddy(), edit);
        QCOMPARE(caption->text(), QString("C&ountry:"));
        // A label made elsewhere without a buddy is shown plain; one with a buddy stays.
        auto* loose = new QLabel("&Remark:", &w);
        PlainCaptions(&w);
        QCOMPARE(loose->text(), QString("Remark:"));
        QCOMPARE(caption->text(), QString("C&ountry:"));
    }

    void fillCombo_data()
    {
        QTest::addColumn<int>("lead");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("items only") << int(LeadEntry::None) << QStringList { "Brakes", "Filters" };
        QTest::newRow("blank first") << int(LeadEntry::Blank) << QStringList { "", "Brakes", "Filters" };
        QTest::newRow("dash first") << int(LeadEntry::Dash) << QStringList { "-", "Brakes", "Filters" };
    }
    void fillCombo()
    {
        QFETCH(int, lead);
        QFETCH(QStringList, texts);
        QComboBox combo;
        combo.addItem("stale", 99);
        combo.setCurrentIndex(0);
        QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
        FillCombo(&combo, { { 12, "Brakes" }, { 5, "Filters" } }, LeadEntry(lead));
        QCOMPARE(changed.count(), 0);
        QStringList shown;
        for (int i = 0; i < combo.count(); ++i)
            shown << combo.itemText(i);
        QCOMPARE(shown, texts);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(ComboValue(&combo), kNoId);
        combo.setCurrentIndex(0);
        QCOMPARE(ComboValue(&combo), LeadEntry(lead) == LeadEntry::None ? 12 : kNoId);
        SelectComboValue(&combo, 5);
        QCOMPARE(combo.currentText(), QString("Filters"));
        QCOMPARE(ComboValue(&combo), 5);
        SelectComboValue(&combo, 99);
        QCOMPARE(ComboValue(&combo), kNoId);
    }

    void openOnceKeepsOneWindow()
    {
        QPointer<QWidget> variable;
        QWidget* first = OpenOnce(variable);
        QVERIFY(first);
        QCOMPARE(variable.data(), first);
        QCOMPARE(first->pos(), QPoint(1, 88));
        QVERIFY(!OpenOnce(variable));
        delete first;
        QVERIFY(variable.isNull());
        QWidget* second = OpenOnce(variable);
        QVERIFY(second);
        delete second;
    }

    // A window the program places lies wholly on the free area of its owner's screen: centred on
    // its owner, or at its own place, moved the least to stay on the screen; one larger than the
    // screen starts at its left and top edges. Places are given from the free area's top-left.
    void placedWindowStaysOnTheScreen_data()
    {
        const QSize free = QGuiApplication::primaryScreen()->availableGeometry().size();
        const int w = free.width(), h = free.height();
        QTest::addColumn<QRect>("owner"); // none: placed at wanted
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("centred on an owner in the middle")
            << QRect(100, 100, 400, 300) << QPoint() << QSize(200, 100) << QPoint(200, 200);
        QTest::newRow("wider than an owner at the left edge")
            << QRect(0, 100, 300, 300) << QPoint() << QSize(500, 100) << QPoint(0, 200);
        QTest::newRow("wider than an owner at the right edge")
            << QRect(w - 300, 100, 300, 300) << QPoint() << QSize(500, 100) << QPoint(w - 500, 200);
        QTest::newRow("higher than an owner at the top edge")
            << QRect(100, 0, 300, 200) << QPoint() << QSize(100, 400) << QPoint(200, 0);
        QTest::newRow("higher than an owner at the bottom edge")
            << QRect(100, h - 200, 300, 200) << QPoint() << QSize(100, 400) << QPoint(200, h - 400);
        QTest::newRow("larger than the screen, owner at the bottom right")
            << QRect(w - 200, h - 200, 200, 200) << QPoint() << QSize(w + 100, h + 50) << QPoint(0, 0);
        QTest::newRow("at its place, on the screen")
            << QRect() << QPoint(1, 88) << QSize(300, 200) << QPoint(1, 88);
        QTest::newRow("at its place, past the right and bottom edges")
            << QRect() << QPoint(w - 100, h - 50) << QSize(300, 200) << QPoint(w - 300, h - 200);
        QTest::newRow("at its place, above and left of the screen")
            << QRect() << QPoint(-40, -10) << QSize(300, 200) << QPoint(0, 0);
    }
    void placedWindowStaysOnTheScreen()
    {
        QFETCH(QRect, owner);
        QFETCH(QPoint, wanted);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        const QPoint origin = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
        QWidget window;
        QWidget dialog(nullptr, Qt::Dialog);
        dialog.resize(size);
        if (owner.isValid()) {
            window.setGeometry(owner.translated(origin));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            CentreWindow(&dialog, &window);
        } else {
            PlaceWindow(&dialog, wanted + origin);
        }
        QCOMPARE(dialog.pos() - origin, expected);
    }

    // Without zoDataAccess there is no connection: a module window export says so once (after
    // the binding's own refusal) and makes no window; while its window is open it says nothing.
    void moduleWindowWithoutConnection()
    {
        static QStringList said;
        said.clear();
        InstallMessageResponder([](const QString& msg, MsgKind, MsgButtons, MsgButtons) {
            said << msg;
            return int(mrOk);
        });
        const auto restore = qScopeGuard([] { InstallMessageResponder(nullptr); });
        QPointer<ProbeWindow> variable;
        QVERIFY(!ShowModuleWindow(variable, nullptr, [](ProbeWindow*) { QFAIL("finished a window"); }));
        QVERIFY(variable.isNull());
        QCOMPARE(said.count(QStringLiteral("There is no connection to the database.")), 1);
        QCOMPARE(said.last(), QStringLiteral("There is no connection to the database."));

        said.clear();
        ProbeWindow open;
        variable = &open;
        QVERIFY(!ShowModuleWindow(variable, "CUSTOMERS"));
        QCOMPARE(said, QStringList());
        QCOMPARE(variable.data(), &open);
    }

    // A module window refuses the window system's close (Alt+F4) and closes through close().
    void moduleWindowClosesOnlyByItsOwnClose()
    {
        QPointer<QWidget> w = new QWidget;
        SetUpModuleWindow(w, "frmProbe", "Probe");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCloseEvent fromWindowSystem; // reaches the widget as a spontaneous close
        QCoreApplication::sendEvent(w->windowHandle(), &fromWindowSystem);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w && w->isVisible());
        QVERIFY(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    // A count box takes what is typed; leaving it brings a number outside the range to the
    // nearest bound and an empty box to its empty value, never to the previous value.
    void countSpinBoxKeepsWhatWasTyped_data()
    {
        QTest::addColumn<int>("emptyValue");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("in range") << 1 << "5" << 5;
        QTest::newRow("above the maximum") << 1 << "12" << 8;
        QTest::newRow("zero") << 1 << "0" << 1;
        QTest::newRow("letters refused") << 1 << "4x" << 4;
        QTest::newRow("empty, to 1") << 1 << "" << 1;
        QTest::newRow("empty, to the maximum") << 8 << "" << 8;
    }
    void countSpinBoxKeepsWhatWasTyped()
    {
        QFETCH(int, emptyValue);
        QFETCH(QString, typed);
        QFETCH(int, value);
        CountSpinBox box(1, 8, emptyValue);
        box.setValue(3);
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        QTest::keyClicks(&box, typed);
        box.interpretText(); // as when the box is left
        QCOMPARE(box.value(), value);
        QCOMPARE(box.text(), QString::number(value));
    }

    // A program or library installs the boxes once; the first presenter installed stays.
    void messageBoxesAreInstalledOnce()
    {
        QVERIFY(!InstalledMessagePresenter());
        InstallMessageBoxes();
        QVERIFY(InstalledMessagePresenter() == &ShowMessageBox);
        const MessagePresenter other
            = [](const QString&, MsgKind, MsgButtons, MsgButtons, const QString&) { return int(mrOk); };
        InstallMessagePresenter(other);
        InstallMessageBoxes();
        QVERIFY(InstalledMessagePresenter() == other);
        InstallMessagePresenter(&ShowMessageBox);
    }

    // The box offers the asked buttons and answers with the one pressed.
    void boxAnswersWithThePressedButton()
    {
        QStringList offered;
        QTimer driver;
        driver.setInterval(10);
        connect(&driver, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->button(QMessageBox::No))
                return;
            driver.stop();
            for (QAbstractButton* b : box->buttons())
                offered << b->text().remove('&');
            box->button(QMessageBox::No)->click();
        });
        driver.start();
        QCOMPARE(SoundMessageDlg("Delete the brand?", MsgKind::Confirmation, mbYes | mbNo), int(mrNo));
        offered.sort();
        QCOMPARE(offered, (QStringList { "No", "Yes" }));
    }

    // A question before something is destroyed or undone defaults to the answer that leaves
    // everything as it is: Enter alone gives it, and so does Escape. Other questions keep the
    // box's usual default, the first button that accepts.
    void destructiveQuestionsDefaultToKeeping_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<uint>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        const uint yesCancel = mbYes | mbCancel, yesNo = mbYes | mbNo, okCancel = mbOK | mbCancel;
        QTest::newRow("destructive, Yes Cancel, Enter")
            << true << yesCancel << int(Qt::Key_Return) << int(mrCancel);
        QTest::newRow("destructive, Yes Cancel, Escape")
            << true << yesCancel << int(Qt::Key_Escape) << int(mrCancel);
        QTest::newRow("destructive, Yes No, Enter") << true << yesNo << int(Qt::Key_Return) << int(mrNo);
        QTest::newRow("destructive, Yes No, keypad Enter")
            << true << yesNo << int(Qt::Key_Enter) << int(mrNo);
        QTest::newRow("destructive, Yes No, Escape") << true << yesNo << int(Qt::Key_Escape) << int(mrNo);
        QTest::newRow("destructive, OK Cancel, Enter")
            << true << okCancel << int(Qt::Key_Return) << int(mrCancel);
        QTest::newRow("other, Yes No, Enter") << false << yesNo << int(Qt::Key_Return) << int(mrYes);
        QTest::newRow("other, Yes No, Escape") << false << yesNo << int(Qt::Key_Escape) << int(mrNo);
        QTest::newRow("other, OK Cancel, Enter") << false << okCancel << int(Qt::Key_Return) << int(mrOk);
    }
    void destructiveQuestionsDefaultToKeeping()
    {
        QFETCH(bool, destructive);
        QFETCH(uint, buttons);
        QFETCH(int, key);
        QFETCH(int, answer);
        QTimer driver;
        driver.setInterval(10);
        connect(&driver, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            driver.stop();
            QTest::keyClick(box, Qt::Key(key));
        });
        driver.start();
        const int pressed = destructive
            ? SoundDestructiveDlg("Delete the brand?", MsgKind::Confirmation, buttons)
            : SoundMessageDlg("Delete the brand?", MsgKind::Confirmation, buttons);
        QCOMPARE(pressed, answer);
    }

    // Nobody can see the question (no window system): a destructive one is answered as Enter
    // answers it, an ordinary one by its first button.
    void unseenDestructiveQuestionKeeps()
    {
        InstallMessagePresenter(nullptr);
        const auto restore = qScopeGuard([] { InstallMessagePresenter(&ShowMessageBox); });
        QCOMPARE(PlainDestructiveDlg("Void?", MsgKind::Confirmation, mbYes | mbCancel), int(mrCancel));
        QCOMPARE(SoundDestructiveDlg("Delete?", MsgKind::Warning, mbOK | mbCancel), int(mrCancel));
        QCOMPARE(SoundMessageDlg("Save?", MsgKind::Confirmation, mbYes | mbNo), int(mrYes));
    }
};

QTEST_MAIN(TestWidgetKit)
#include "tst_widgetkit.moc"
