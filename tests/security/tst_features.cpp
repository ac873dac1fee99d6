// The feature check by level (several rows with one code, unknown codes, empty and damaged
// lists) and the Permission Manager: adding and removing permitted levels, Apply to Subs.

#include "foundation/binding/zoLgHeader.h"
#include "foundation/binding/zoScHeader.h"
#include "tests/security/SecurityTestUtil.h"
#include "tests/support/RealMessageBox.h"

#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace zo;
using namespace sectest;

namespace {

// Inserts a feature row named Feature <id>, the text the tree and the Apply to Subs question show;
// parent is a ';'-prefixed list of ancestors from the top, levels a ';'-prefixed list of level
// ids, and either may be NULL.
void addFeature(int id, const char* code, const QVariant& parent, const QVariant& levels)
{
    db().execute(QStringLiteral(
                     "INSERT INTO FEATURE (ID, FEATURE_CODE, DISPLAY_NAME, PARENT_HIERARCHY, USER_LEVEL_IDS) "
                     "VALUES (?, ?, ?, ?, ?)"),
        { id, QLatin1String(code), QStringLiteral("Feature %1").arg(id), parent, levels });
}

QString levelsOf(int featureId)
{
    // A NULL list reads as an empty string, the same as an empty one.
    return db()
        .queryValue(QStringLiteral("SELECT USER_LEVEL_IDS FROM FEATURE WHERE ID = ?"), { featureId })
        .toString();
}

QTreeWidgetItem* node(QWidget* frm, int featureId)
{
    // Walks every item of the tree in pre-order and matches the feature id kept in column 0 under
    // Qt::UserRole; gives nullptr when none matches.
    for (QTreeWidgetItemIterator it(Child<QTreeWidget>(frm, "tvFeature")); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == featureId)
            return *it;
    return nullptr;
}

void selectNode(QWidget* frm, int featureId)
{
    // The current item is the feature that the Add, Remove and Apply to Subs clicks in these slots
    // act on.
    Child<QTreeWidget>(frm, "tvFeature")->setCurrentItem(node(frm, featureId));
}

void selectLevels(QWidget* frm, const char* list, const QStringList& names)
{
    // Ctrl-clicks, as a user picks several entries; a click is what enables Add and Remove.
    auto* lb = Child<QListWidget>(frm, list);
    // Cleared first, so only the named entries end up selected.
    lb->clearSelection();
    for (int i = 0; i < lb->count(); ++i)
        if (names.contains(lb->item(i)->text()))
            QTest::mouseClick(lb->viewport(), Qt::LeftButton, Qt::ControlModifier,
                lb->visualItemRect(lb->item(i)).center());
}

QStringList listed(QWidget* frm, const char* list)
{
    QStringList out;
    auto* lb = Child<QListWidget>(frm, list);
    for (int i = 0; i < lb->count(); ++i)
        out << lb->item(i)->text();
    return out;
}

// Opens the Permission Manager, runs fn in it and closes it.
void inPermissionManager(std::function<void(QWidget*)> fn)
{
    inWindow("TfrmPermission", std::move(fn), [] { ZO_SC(Permission, qApp); });
}

} // namespace

class TestFeatures : public QObject {
    Q_OBJECT
    test::MessageRecorder recorder;
    SuiteDatabase fx;

private Q_SLOTS:
    // Users at levels 1, 2 and 3, which the Permission Manager lists as Administrator, Manager and
    // Cashier.
    void initTestCase()
    {
        QVERIFY(fx.open());
        QVERIFY(AddUser(QStringLiteral("boss"), QStringLiteral("pw1"), 1));
        QVERIFY(AddUser(QStringLiteral("manager"), QStringLiteral("pw2"), 2));
        QVERIFY(AddUser(QStringLiteral("cashier"), QStringLiteral("pw3"), 3));
        // T_MULTI has two rows, one for level 1 and one for level 3: a level is granted if any row
        // with the code permits it, so the manager is refused.
        addFeature(2001, "T_MULTI", QVariant(), QStringLiteral(";1"));
        addFeature(2002, "T_MULTI", QVariant(), QStringLiteral(";3"));
        // Empty, NULL and damaged lists: by the expected grants no level gets T_EMPTY, T_NULL or
        // T_DAMAGED, not even level 2 listed after the bad entry.
        addFeature(2003, "T_EMPTY", QVariant(), QString());
        addFeature(2004, "T_NULL", QVariant(), QVariant());
        addFeature(2005, "T_DAMAGED", QVariant(), QStringLiteral(";x;2"));
        addFeature(2006, "T_TWO", QVariant(), QStringLiteral(";2;3"));
        // A tree of its own: 3000 > (3005 > 3006), (3050 > 3051); and 3100 > 3101.
        addFeature(3000, "T_TOP", QVariant(), QStringLiteral(";1"));
        addFeature(3005, "T_CHILD", QStringLiteral(";3000"), QStringLiteral(";1;2"));
        addFeature(3006, "T_GRANDCHILD", QStringLiteral(";3000;3005"), QString());
        addFeature(3050, "T_SIBLING", QStringLiteral(";3000"), QStringLiteral(";3"));
        addFeature(3051, "T_NEPHEW", QStringLiteral(";3000;3050"), QStringLiteral(";3"));
        addFeature(3100, "T_OTHER", QVariant(), QStringLiteral(";1"));
        addFeature(3101, "T_OTHER_CHILD", QStringLiteral(";3100"), QStringLiteral(";2"));
        // Kept apart for the keyboard slot, which resets 3201 before each row.
        addFeature(3200, "T_ASKED", QVariant(), QStringLiteral(";1"));
        addFeature(3201, "T_ASKED_CHILD", QStringLiteral(";3200"), QStringLiteral(";3"));
    }
    void cleanupTestCase() { fx.close(); }

    void featureCheckByLevel_data()
    {
        // Each row logs in as one level; every code in the loop that is not in granted must be
        // refused, and USER_MANAGER and POS are features the suite's database already holds.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("granted");
        QTest::newRow("administrator") << "boss"
                                       << "pw1" << QStringList { "T_MULTI", "USER_MANAGER", "POS" };
        QTest::newRow("manager") << "manager"
                                 << "pw2" << QStringList { "T_TWO", "POS" };
        QTest::newRow("cashier") << "cashier"
                                 << "pw3" << QStringList { "T_MULTI", "T_TWO", "POS" };
    }
    void featureCheckByLevel()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, granted);
        QVERIFY(test::LogIn(user, password));
        for (const char* code :
            { "T_MULTI", "T_EMPTY", "T_NULL", "T_DAMAGED", "T_TWO", "T_UNKNOWN", "USER_MANAGER", "POS" }) {
            const QString c = QLatin1String(code);
            // The code is the failure message, naming which one went wrong.
            QVERIFY2(ZO_SC(CheckFeatureAccess, c) == granted.contains(c), code);
        }
        // A code is matched whole, not as a pattern.
        QVERIFY(!ZO_SC(CheckFeatureAccess, QStringLiteral("T_%")));
    }

    void addAndRemoveLevels()
    {
        // The permission manager opens for a level that is permitted it.
        QVERIFY(test::LogInAsAdmin());
        QStringList shownAfterAdd, allLevels;
        QString afterFirstAdd, afterRepeatAdd, afterSecondAdd, afterRemove;
        bool addEnabledAfterClick = true;
        // Feature 3006 starts with an empty list and is the one changed here.
        inPermissionManager([&](QWidget* frm) {
            allLevels = listed(frm, "lbAllLevel");
            selectNode(frm, 3006);
            selectLevels(frm, "lbAllLevel", { "Cashier" });
            Click(frm, "bbAdd");
            afterFirstAdd = levelsOf(3006);
            shownAfterAdd = listed(frm, "lbPermitLevel");
            // Read after the click: Add must be disabled again until a new click selects
            // something.
            addEnabledAfterClick = Child<QWidget>(frm, "bbAdd")->isEnabled();
            selectLevels(frm, "lbAllLevel", { "Cashier" });
            Click(frm, "bbAdd");
            afterRepeatAdd = levelsOf(3006);
            // Adding Cashier again together with Manager must append only the new id, in the order
            // added and not sorted: ;3 becomes ;3;2.
            selectLevels(frm, "lbAllLevel", { "Cashier", "Manager" });
            Click(frm, "bbAdd");
            afterSecondAdd = levelsOf(3006);
            // Removing both leaves an empty string or NULL, either of which levelsOf reads as
            // empty.
            selectLevels(frm, "lbPermitLevel", { "Cashier", "Manager" });
            Click(frm, "bbRemove");
            afterRemove = levelsOf(3006);
        });
        QCOMPARE(allLevels, (QStringList { "Administrator", "Manager", "Cashier" }));
        QCOMPARE(afterFirstAdd, QStringLiteral(";3"));
        QCOMPARE(shownAfterAdd, QStringList { "Cashier" });
        QVERIFY(!addEnabledAfterClick);
        QCOMPARE(afterRepeatAdd, QStringLiteral(";3"));
        QCOMPARE(afterSecondAdd, QStringLiteral(";3;2"));
        QCOMPARE(afterRemove, QString());
        const QStringList events = eventTexts();
        // The newest two rows are texts 3212 then 3204, both written by this visit to the
        // Permission Manager.
        QCOMPARE(events.at(events.size() - 2), text(3212));
        QCOMPARE(events.last(), text(3204));
    }

    void treeShowsEveryFeatureUnderItsParent()
    {
        int nodes = 0;
        QString parentOf3051, parentOf3006;
        inPermissionManager([&](QWidget* frm) {
            for (QTreeWidgetItemIterator it(Child<QTreeWidget>(frm, "tvFeature")); *it; ++it)
                ++nodes;
            parentOf3051 = node(frm, 3051)->parent()->text(0);
            parentOf3006 = node(frm, 3006)->parent()->text(0);
        });
        // The tree must hold as many nodes as FEATURE has rows, the suite's own and those added
        // here; each sits under the last id of its PARENT_HIERARCHY, so 3051 under 3050 and not
        // under 3000.
        QCOMPARE(nodes, count(QStringLiteral("SELECT COUNT(*) FROM FEATURE")));
        QCOMPARE(parentOf3051, QStringLiteral("Feature 3050"));
        QCOMPARE(parentOf3006, QStringLiteral("Feature 3005"));
    }

    void applyToSubsOnAChild()
    {
        // No answer is queued here; the checks below show the question still led to the change.
        recorder.clear();
        inPermissionManager([](QWidget* frm) {
            selectNode(frm, 3005);
            Click(frm, "bbInherit");
        });
        QString question = text(3414);
        question.replace(QStringLiteral("%s"), QStringLiteral("Feature 3005"));
        QCOMPARE(recorder.texts(), QStringList { question });
        // Worked example: 3005 holds ;1;2, so its child 3006 takes ;1;2, while the sibling branch
        // 3050 and 3051 and the parent 3000 keep their lists.
        QCOMPARE(levelsOf(3006), QStringLiteral(";1;2"));
        QCOMPARE(levelsOf(3050), QStringLiteral(";3"));
        QCOMPARE(levelsOf(3051), QStringLiteral(";3"));
        QCOMPARE(levelsOf(3000), QStringLiteral(";1"));
    }

    void applyToSubsAnsweredNoChangesNothing()
    {
        // The queued No is the reply to the question, so 3050, which Yes would set to ;1, keeps
        // ;3.
        recorder.answers = { mrNo };
        inPermissionManager([](QWidget* frm) {
            selectNode(frm, 3000);
            Click(frm, "bbInherit");
        });
        QCOMPARE(levelsOf(3050), QStringLiteral(";3"));
    }

    // Relies on 3050 and 3051 still holding ;3 after the No above; from the top, ;1 reaches
    // children and grandchildren alike, while the separate tree under 3100 and the unrelated 2006
    // keep theirs.
    void applyToSubsOnATopFeatureKeepsToItsBranch()
    {
        inPermissionManager([](QWidget* frm) {
            selectNode(frm, 3000);
            Click(frm, "bbInherit");
        });
        for (int id : { 3005, 3006, 3050, 3051 })
            QCOMPARE(levelsOf(id), QStringLiteral(";1"));
        QCOMPARE(levelsOf(3101), QStringLiteral(";2"));
        QCOMPARE(levelsOf(2006), QStringLiteral(";2;3"));
    }

    // Apply to Subs overwrites the rights of a whole branch: on the program's own question Enter,
    // keypad Enter and Esc keep them; only Yes (its access key) applies the feature's levels.
    void applyToSubsQuestionDefaultsToKeeping_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("childLevels");
        QTest::newRow("Enter") << int(Qt::Key_Return) << ";3";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << ";3";
        QTest::newRow("Esc") << int(Qt::Key_Escape) << ";3";
        QTest::newRow("Yes") << int(Qt::Key_Y) << ";1";
    }
    void applyToSubsQuestionDefaultsToKeeping()
    {
        QFETCH(int, key);
        QFETCH(QString, childLevels);
        // Reset for each row, since the Yes row sets 3201 to ;1 and the rows would otherwise
        // depend on their order.
        db().execute(QStringLiteral("UPDATE FEATURE SET USER_LEVEL_IDS = ';3' WHERE ID = 3201"));
        QString question = text(3414);
        question.replace(QStringLiteral("%s"), QStringLiteral("Feature 3200"));
        // Presses the key in the program's real message box and gives back the questions it was
        // asked; the question must be asked exactly once in every row.
        const QStringList asked = test::PressInMessageBox(Qt::Key(key), [] {
            inPermissionManager([](QWidget* frm) {
                selectNode(frm, 3200);
                Click(frm, "bbInherit");
            });
        });
        QCOMPARE(asked, QStringList { question });
        QCOMPARE(levelsOf(3201), childLevels);
        // The selected feature's own list never changes, only its branch below.
        QCOMPARE(levelsOf(3200), QStringLiteral(";1"));
    }
};

QTEST_MAIN(TestFeatures)
#include "tst_features.moc"
