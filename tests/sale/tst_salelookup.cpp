// The POS lookup conditions against a real database: the fast form (sub-category ids first,
// fitment index table) finds exactly the rows of the plain form, also after products change.

#include "SaleFixture.h"
#include "sale/core/LookupLogic.h"

#include <QRegularExpression>
#include <QTest>

// Registers LookupCriteria as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(zo::sale::LookupCriteria)

using namespace zo::sale;
using namespace saletest;
using namespace zo::test;

class TestSaleLookup : public QObject {
    Q_OBJECT

    ShopDatabase m_shop;
    // c12 is a category with id 12 and s12 its sub-category; mk1 is maker 1, and mod1 and mod10
    // are models 1 and 10 of that maker.
    int c1 = 0, s1 = 0, c12 = 0, s12 = 0, b1 = 0, b2 = 0, mk1 = 0, mod1 = 0, mod10 = 0;
    // p[1] to p[7] hold the ids of the products made in initTestCase.
    int p[8] = {};

    // Resolves stock id "P3" to p[3] and any other to −1, runs the statement in the given form,
    // and sorts the ids so both forms compare equal whatever their row order.
    QList<int> ids(const LookupCriteria& k, ConditionForm form)
    {
        const SqlStatement st = BuildSearchStatement(
            k, form, &db(), [this](const QString& s) { return s == QLatin1String("P3") ? p[3] : -1; });
        QList<int> out;
        for (qint64 id : db().query(st.sql, st.params)->integers("ID"))
            out << int(id);
        std::sort(out.begin(), out.end());
        return out;
    }

    // Not sorted, so comparing the two forms also compares their order, and the check in
    // brandsOfCategoryAndMaker expects b1 before b2.
    QList<int> brandIds(int maker, int cat, int sub, ConditionForm form)
    {
        const SqlStatement st = BuildBrandStatement(maker, cat, sub, form);
        QList<int> out;
        for (qint64 id : db().query(st.sql, st.params)->integers("BRAND_ID"))
            out << int(id);
        return out;
    }

    // 'c', 's', 'm', 'o' and 'b' set the category, sub-category, maker, model and brand with their
    // chosen flags. Other letters are ignored, and a repeated letter overwrites the earlier one.
    static LookupCriteria crit(std::initializer_list<std::pair<char, int>> parts)
    {
        LookupCriteria k;
        for (auto [what, id] : parts) {
            switch (what) {
            case 'c':
                k.categoryChosen = true;
                k.categoryId = id;
                break;
            case 's':
                k.subCategoryChosen = true;
                k.subCategoryId = id;
                break;
            case 'm':
                k.makerChosen = true;
                k.makerId = id;
                break;
            case 'o':
                k.modelChosen = true;
                k.modelId = id;
                break;
            case 'b':
                k.brandChosen = true;
                k.brandId = id;
                break;
            }
        }
        return k;
    }

    // The rows the fast search statement finds, in the order read.
    bool fastSearch(const LookupCriteria& k, QList<ResultRow>* rows)
    {
        rows->clear();
        return RunSearch(
            &db(), BuildSearchStatement(k, ConditionForm::Fast, &db()), [rows](const ResultRow& r) {
                rows->append(r);
                return true;
            });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_shop.open());
        c1 = AddCategory("Engine", "EN");
        s1 = AddCategory("Filters", "FI", c1);
        // Category 12 and its sub-category: "12" must not count as a child of category 1.
        while ((c12 = AddCategory("Filler", "FL")) < 12) { }
        // The loop adds filler categories until the id reaches 12, and this check confirms it
        // landed on exactly 12.
        QCOMPARE(c12, 12);
        s12 = AddCategory("Belts", "BE", c12);
        b1 = AddBrand("Alpha", "AL");
        b2 = AddBrand("Beta", "BT");
        mk1 = AddMaker("Maker One");
        // The fitment strings below are maker-model pairs such as "1-10", so the maker id must be
        // 1 and the model ids exactly 1 and 10.
        QCOMPARE(mk1, 1);
        mod1 = AddModel(mk1, "Model One");
        while ((mod10 = AddModel(mk1, "Model Ten")) < 10) { }
        QCOMPARE(mod1, 1);
        p[1] = AddProduct({ "Oil filter", c1, b1, "V1", ";1-1;2-5" });
        p[2] = AddProduct({ "Air filter", s1, b2, "V2", ";1-10" });
        p[3] = AddProduct({ "Fan belt", s12, b1, "V3", ";1-10;1-3" });
        p[4] = AddProduct({ "Timing belt", c12, b2, "V4", ";2-1;1-1" });
        p[5] = AddProduct({ "Gasket", c1, b2, "O'NEIL-7", QString() });
        // "1-1" has no leading ';', and the expected lists show p[6] matching no maker.
        p[6] = AddProduct({ "Spark plug", c1, b1, "V6", "1-1" });
        p[7] = AddProduct({ "Fuel filter", s1, b1, "V7", ";11-1;21-1" });
        // Stock is p[2] 3, p[1] 1, p[3] 12 and p[6] 2; every other product has 0.
        AddUnits(p[2], 3);
        AddUnits(p[1], 1);
        AddUnits(p[3], 12);
        AddUnits(p[6], 2);
    }

    void bothFormsFindTheSameRows_data()
    {
        QTest::addColumn<LookupCriteria>("k");
        QTest::addColumn<QList<int>>("expected");
        // Category 1 takes p[2] and p[7] through sub-category s1, besides its own p[1], p[5] and
        // p[6].
        QTest::newRow("category takes its sub-categories")
            << crit({ { 'c', c1 } }) << QList<int> { p[1], p[2], p[5], p[6], p[7] };
        QTest::newRow("category 12 is not under 1") << crit({ { 'c', c12 } }) << QList<int> { p[3], p[4] };
        QTest::newRow("sub-category narrows")
            << crit({ { 'c', c1 }, { 's', s1 } }) << QList<int> { p[2], p[7] };
        // p[7] fits makers 11 and 21 and p[6] lacks the leading ';', so neither is found.
        QTest::newRow("maker, not 11 or 21")
            << crit({ { 'm', mk1 } }) << QList<int> { p[1], p[2], p[3], p[4] };
        // Model 1 matches "1-1" first in p[1] and last in p[4], but not "1-10" or "1-3".
        QTest::newRow("model 1 inside and at the end")
            << crit({ { 'm', mk1 }, { 'o', mod1 } }) << QList<int> { p[1], p[4] };
        QTest::newRow("model 10 at the end and inside")
            << crit({ { 'm', mk1 }, { 'o', mod10 } }) << QList<int> { p[2], p[3] };
        // Of category 1 only p[1] and p[2] carry a maker-1 pair.
        QTest::newRow("category and maker")
            << crit({ { 'c', c1 }, { 'm', mk1 } }) << QList<int> { p[1], p[2] };
        QTest::newRow("brand") << crit({ { 'b', b2 } }) << QList<int> { p[2], p[4], p[5] };
        // b1 with maker 1 drops p[6] and p[7] for the same reasons as above.
        QTest::newRow("brand and maker") << crit({ { 'b', b1 }, { 'm', mk1 } }) << QList<int> { p[1], p[3] };
        LookupCriteria vendor;
        vendor.vendorPartId = QStringLiteral("O'NEIL-7");
        QTest::newRow("vendor part id with a quote") << vendor << QList<int> { p[5] };
        LookupCriteria stock;
        stock.stockId = QStringLiteral("P3");
        stock.categoryChosen = true; // the stock id wins over the combos
        stock.categoryId = c1;
        QTest::newRow("stock id first") << stock << QList<int> { p[3] };
        LookupCriteria bad;
        bad.stockId = QStringLiteral("nothing");
        // A stock id that resolves to −1 finds no rows in either form.
        QTest::newRow("stock id of no product") << bad << QList<int> {};
    }

    void bothFormsFindTheSameRows()
    {
        QFETCH(LookupCriteria, k);
        QFETCH(QList<int>, expected);
        // Sorted, because ids() returns its ids sorted.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(ids(k, ConditionForm::Plain), expected);
        QCOMPARE(ids(k, ConditionForm::Fast), expected);
    }

    // The units in stock counted by the search statement are the units zoInventory counts, for
    // every row of every kind of lookup.
    void searchCountsEqualStockQty_data()
    {
        QTest::addColumn<LookupCriteria>("k");
        QTest::addColumn<int>("rows");
        // Each row's stock id and unit count must equal what GetStockID and GetStockQty give for
        // that product. For example, c12 with model 10 leaves only p[3].
        QTest::newRow("category") << crit({ { 'c', c1 } }) << 5;
        QTest::newRow("sub-category") << crit({ { 'c', c1 }, { 's', s1 } }) << 2;
        QTest::newRow("brand") << crit({ { 'b', b1 } }) << 4;
        QTest::newRow("maker") << crit({ { 'm', mk1 } }) << 4;
        QTest::newRow("model") << crit({ { 'm', mk1 }, { 'o', mod10 } }) << 2;
        QTest::newRow("category and model") << crit({ { 'c', c12 }, { 'm', mk1 }, { 'o', mod10 } }) << 1;
        LookupCriteria stock;
        stock.stockId = QStringLiteral("P3");
        QTest::newRow("stock id") << stock << 1;
        LookupCriteria vendor;
        vendor.vendorPartId = QStringLiteral("V1");
        QTest::newRow("vendor part id") << vendor << 1;
    }

    void searchCountsEqualStockQty()
    {
        QFETCH(LookupCriteria, k);
        QFETCH(int, rows);
        const SqlStatement st = BuildSearchStatement(k, ConditionForm::Fast, &db(),
            [this](const QString& s) { return s == QLatin1String("P3") ? p[3] : -1; });
        QStringList found, expected;
        QVERIFY(RunSearch(&db(), st, [&](const ResultRow& r) {
            found << QStringLiteral("%1 %2 %3").arg(r.productId).arg(r.stockId).arg(r.qty);
            expected << QStringLiteral("%1 %2 %3")
                            .arg(r.productId)
                            .arg(ZO_IN(GetStockID, r.productId, QString(), QString()))
                            .arg(ZO_IN(GetStockQty, r.productId));
            return true;
        }));
        QCOMPARE(found.size(), rows);
        QCOMPARE(found, expected);
        // At least one row ends in a count above zero, so the comparison does not pass on zeros
        // alone.
        QVERIFY(!found.filter(QRegularExpression(QStringLiteral(" [1-9][0-9]*$"))).isEmpty());
    }

    // Gives p[5] a fitment, clears p[2]'s and deletes p[1], then both forms must still agree, with
    // model 1 now finding p[4] and p[5] and the fit table holding no rows for p[1]. The tests
    // after this one see the changed products.
    void fitmentIndexFollowsProductChanges()
    {
        QCOMPARE(db().execute("UPDATE PRODUCT SET FOR_VEHICLE_IDS = ';1-1' WHERE ID = ?", { p[5] }), 1);
        QCOMPARE(db().execute("UPDATE PRODUCT SET FOR_VEHICLE_IDS = NULL WHERE ID = ?", { p[2] }), 1);
        QCOMPARE(db().execute("DELETE FROM PRODUCT WHERE ID = ?", { p[1] }), 1);
        for (const LookupCriteria& k : { crit({ { 'm', mk1 } }), crit({ { 'm', mk1 }, { 'o', mod1 } }),
                 crit({ { 'm', mk1 }, { 'o', mod10 } }), crit({ { 'c', c1 }, { 'm', mk1 } }) })
            QCOMPARE(ids(k, ConditionForm::Fast), ids(k, ConditionForm::Plain));
        QCOMPARE(
            ids(crit({ { 'm', mk1 }, { 'o', mod1 } }), ConditionForm::Fast), (QList<int> { p[4], p[5] }));
        QCOMPARE(db().queryValue("SELECT COUNT(*) FROM PRODUCT_VEHICLE_FIT WHERE PRODUCT_ID = ?", { p[1] })
                     .toInt(),
            0);
    }

    void brandsOfCategoryAndMaker()
    {
        for (auto [maker, cat, sub] : { std::tuple { mk1, c1, -1 }, std::tuple { -1, c1, -1 },
                 std::tuple { -1, 0, s1 }, std::tuple { mk1, c12, s12 } })
            QCOMPARE(brandIds(maker, cat, sub, ConditionForm::Fast),
                brandIds(maker, cat, sub, ConditionForm::Plain));
        // Category 1 with sub-category s1 covers p[2] (b2) and p[7] (b1), giving b1 then b2.
        QCOMPARE(brandIds(-1, c1, s1, ConditionForm::Fast), (QList<int> { b1, b2 }));
        const zo::IdNameList brands = ReadLookupBrands(db(), -1, c1, s1);
        QCOMPARE(brands.size(), 2);
        QCOMPARE((QStringList { brands[0].name, brands[1].name }), (QStringList { "Alpha", "Beta" }));
        QCOMPARE(brands[1].id, b2);
    }

    // The Model combo's captions: name, code and year, and the engine code in brackets when
    // there is one; a NULL code or year reads as empty.
    void modelCaptions()
    {
        // Zed is inserted before Able but listed after it. Able's NULL code and year read as empty
        // between the spaces, which gives "Able  ", and with no engine code there are no brackets.
        const int mk = AddMaker("Maker Two");
        const int zed = InsertId(
            "INSERT INTO VEHICLE_MODEL (VEHICLE_MANUFACTURER_ID, NAME, CODE, RELEASE_YEAR, ENGINE_CODE) "
            "VALUES (?, 'Zed', 'Z1', '1999', 'K20')",
            { mk });
        const int able = InsertId(
            "INSERT INTO VEHICLE_MODEL (VEHICLE_MANUFACTURER_ID, NAME) VALUES (?, 'Able')", { mk });
        const zo::IdNameList models = ReadModelCaptions(db(), mk);
        QCOMPARE(models.size(), 2);
        QCOMPARE(models[0].id, able);
        QCOMPARE(models[0].name, QStringLiteral("Able  "));
        QCOMPARE(models[1].id, zed);
        QCOMPARE(models[1].name, QStringLiteral("Zed Z1 1999 [K20]"));
    }

    void resultRowsCarryStockAndPrice()
    {
        LookupCriteria k;
        k.vendorPartId = QStringLiteral("V7");
        QList<ResultRow> rows;
        QVERIFY(fastSearch(k, &rows));
        QCOMPARE(rows.size(), 1);
        // The stock id is built from s1's code "FI" and b1's code "AL".
        QCOMPARE(rows[0].stockId, ZO_IN(GetStockID, p[7], "FI", "AL"));
        QCOMPARE(rows[0].unitPrice.toText(), QStringLiteral("100.00"));
        // p[7] has no units; p[2], found by V2, has 3.
        QCOMPARE(rows[0].qty, 0);
        k.vendorPartId = QStringLiteral("V2");
        QVERIFY(fastSearch(k, &rows));
        QCOMPARE(rows.value(0).qty, 3);
    }

    // The user remark is read as text in the search statement: whole up to 1,000 characters, its
    // first 1,000 characters when longer (the list shows one line of it).
    void userRemarkAsText_data()
    {
        QTest::addColumn<QVariant>("remark");
        QTest::addColumn<QString>("listed");
        // é is one character, so the length here counts characters, not the bytes of an encoding.
        const QString thousand = QStringLiteral("\u00e9").repeated(1000);
        QTest::newRow("none") << QVariant() << QString();
        QTest::newRow("quote and signs") << QVariant(QStringLiteral("O'Neil \u2014 \u00bd\" bolt"))
                                         << QStringLiteral("O'Neil \u2014 \u00bd\" bolt");
        QTest::newRow("1,000 characters") << QVariant(thousand) << thousand;
        QTest::newRow("1,500 characters") << QVariant(thousand + QString(500, QLatin1Char('x'))) << thousand;
    }
    void userRemarkAsText()
    {
        QFETCH(QVariant, remark);
        QFETCH(QString, listed);
        // The update must change exactly one row, p[5].
        QVERIFY(Shared()->execute(
                    QStringLiteral("UPDATE PRODUCT SET USER_REMARK = ? WHERE ID = ?"), { remark, p[5] })
            == 1);
        LookupCriteria k;
        // p[5] is found by its vendor part id, which contains a quote.
        k.vendorPartId = QStringLiteral("O'NEIL-7");
        QList<ResultRow> rows;
        QVERIFY(fastSearch(k, &rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].userRemark, listed);
    }
};

QTEST_GUILESS_MAIN(TestSaleLookup)
#include "tst_salelookup.moc"
