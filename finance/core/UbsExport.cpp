#include "finance/core/UbsExport.h"

#include "finance/core/FinanceSql.h"
#include "finance/core/MonthTransactions.h"

#include <QLocale>

namespace zo::fin {

namespace {

// Builds a line field by field.
class Fields {
public:
    Fields& q(const QString& v, int times = 1) { return add(QuotedField(v), times); }
    Fields& b(const QString& v, int times = 1) { return add(BareField(v), times); }
    Fields& n(int v, int times = 1) { return add(QString::number(v), times); }
    QString text() const { return m_f.join(QLatin1Char(',')); }
    int count() const { return int(m_f.size()); }

private:
    Fields& add(const QString& v, int times)
    {
        for (int i = 0; i < times; ++i)
            m_f << v;
        return *this;
    }
    QStringList m_f;
};

const QString kSlashes = QStringLiteral("/  /");
const QString kZero2 = QStringLiteral("0.00");

QString sixDigits(const QString& prefix, qint64 number)
{
    return prefix + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

QString ubsDay(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

QString ubsMoment(const QDateTime& t)
{
    return t.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
}

UbsExportResult result(UbsExportStatus status, const QString& message, const QString& focus = {})
{
    UbsExportResult r;
    r.status = status;
    r.message = message;
    r.focus = focus;
    return r;
}

// The first blank edit among the checks, as a refusal; nothing when all are filled.
std::optional<UbsExportResult> firstMissing(const QList<ExportCheck>& checks)
{
    if (const ExportCheck* blank = FirstBlank(checks))
        return result(UbsExportStatus::MissingCode, QString::fromLatin1(blank->message),
            QString::fromLatin1(blank->focus));
    return std::nullopt;
}

UbsExportResult fromFile(const ExportFileResult& f)
{
    return result(f.status == ExportFileStatus::NotEncodable ? UbsExportStatus::NotEncodable
                                                             : UbsExportStatus::WriteFailed,
        f.message);
}

QString describe(const QString& kind, const QString& ref, const ExportCustomer& cu)
{
    return QStringLiteral("%1 %2 of customer %3 (%4)").arg(kind, ref, cu.code, cu.companyName);
}

// ---- Credit sales -------------------------------------------------------------------------

struct InvoiceItem {
    int saleId = 0;
    QVariant quantity, priceSold; // as stored
    Money lineTotal;
    QString description, unitMeasure;
    QDateTime updated;
};

// The items of the credit sales an invoice covers: its customer's receivables (not other rows)
// in its receivable range, read in one statement however many sales the invoice holds.
std::optional<QVector<InvoiceItem>> readItems(ZoConnection& c, const ExportInvoice& inv, QString* error)
{
    auto ds = Read(c, QStringLiteral("Reading the items of invoice %1").arg(inv.invoiceNo),
        QStringLiteral(
            "SELECT SI.SALE_ID, SI.QUANTITY, SI.PRICE_SOLD, SI.DATE_TIME_UPDATED, P.DESCRIPTION, "
            "P.UNIT_MEASURE FROM (SELECT DISTINCT SALE_ID FROM ACCOUNT_RECEIVABLE WHERE SALE_ID <> 0 "
            "AND CUSTOMER_ID = ? AND ID >= ? AND ID <= ?) AR "
            "JOIN SALE_ITEM SI ON SI.SALE_ID = AR.SALE_ID JOIN PRODUCT P ON P.ID = SI.PRODUCT_ID "
            "ORDER BY SI.ID"),
        { inv.customer.id, inv.receivableStart, inv.receivableEnd }, error);
    if (!ds)
        return std::nullopt;
    QVector<InvoiceItem> out;
    out.reserve(ds->recordCount());
    for (; !ds->eof(); ds->next()) {
        InvoiceItem it;
        it.saleId = ds->field("SALE_ID").asInteger();
        it.quantity = ds->field("QUANTITY").value();
        it.priceSold = ds->field("PRICE_SOLD").value();
        it.lineTotal = ds->field("PRICE_SOLD").asMoney() * ds->field("QUANTITY").asInt64();
        it.description = ds->field("DESCRIPTION").asString();
        it.unitMeasure = ds->field("UNIT_MEASURE").asString();
        it.updated = ds->field("DATE_TIME_UPDATED").asDateTime();
        out << it;
    }
    return out;
}

QString artranLine(const ExportInvoice& inv, const QString& doc, const QString& period)
{
    const QString amount = StoredDecimal(inv.amount.toText());
    const QString term = (inv.customer.creditTerm ? QString::number(*inv.customer.creditTerm) : QString())
        + QStringLiteral("DAYS");
    Fields f;
    f.q("INV")
        .q(doc)
        .q("", 2)
        .q(inv.customer.code)
        .b(period)
        .q(ubsDay(inv.closeDate))
        .q("CREDIT SALES")
        .q("");
    f.q("ZENTORO").q("TALVEN").q("", 5); // 10-16
    f.n(0, 2).n(1).b(amount).n(0, 5).b(amount).n(0, 4).b(amount, 2).n(0).b(amount); // 17-34
    f.n(0, 8).b(amount).n(0, 7).b(amount, 2); // 35-52
    f.b(kZero2, 20).q("").q(" ").b(kZero2, 3).q(kSlashes).n(0).q("").n(0).q("STAX").b(term); // 53-83
    f.q("").n(0).q("", 2).q(kSlashes, 2).q("F").n(1).q("  /").q("", 28); // 84-120
    f.b(kZero2, 4).q("", 12).q("L").q("").q(inv.customer.companyName).q("", 3).q("F").q("", 4); // 121-147
    f.b(kZero2).q("", 2).b(kZero2, 3).q("", 2).q(kSlashes).q("").b(kZero2, 2).q(kSlashes).q(""); // 148-161
    f.b(kZero2, 2).q("", 2).q(QStringLiteral("/  /   ::"), 2); // 162-167
    Q_ASSERT(f.count() == 167);
    return f.text();
}

QString ictranLine(const ExportInvoice& inv, const QString& doc, const QString& period, const QString& code,
    const InvoiceItem& it, int k)
{
    const QString qty = StoredDecimal(it.quantity);
    const QString price = StoredDecimal(it.priceSold);
    const QString total = it.lineTotal.toText();
    Fields f;
    f.q("INV").q(doc).q("").n(k).q(inv.customer.code).b(period).q(ubsDay(inv.closeDate)).n(1).n(k); // 1-9
    f.q("").b(".").q(it.description).q("").q("ZENTORO").q("", 5).n(0, 2).n(-1); // 10-22
    f.b(qty).b(price).q(it.unitMeasure).b(total).n(0, 4).b(total).n(0, 4).q(" "); // 23-36
    f.b(qty).b(price).q(it.unitMeasure).b(total).n(0).b(total).n(0).n(1, 2).q("").q(kSlashes, 2); // 37-48
    f.b(sixDigits(QStringLiteral("DO"), it.saleId)).q("", 6).q(code).q(" ").q("N", 2).q(" ").q(""); // 49-61
    f.n(0).n(1).n(0, 5).n(1).n(0, 9).q("").q(kSlashes).n(0, 3).q("").n(0, 4); // 62-88
    f.q(inv.customer.companyName).q("").n(0).q(" ").q("Y").q("").q(" ", 5).q("").q(" ", 2).q(""); // 89-103
    f.n(0, 2).q("PIN_0").n(0).q(" ").q("", 6).n(0, 2).b(" 1").n(0).q("F").n(0).q("", 3).n(0); // 104-124
    f.q(ubsMoment(inv.updated)).q(inv.updated.toString(QStringLiteral("hh:mm:ss"))).q(" ", 2); // 125-128
    f.q("PIN_0", 2).q(ubsMoment(it.updated), 2); // 129-132
    Q_ASSERT(f.count() == 132);
    return f.text();
}

// ---- Postings -----------------------------------------------------------------------------

struct Posting {
    QString account;
    QDate date;
    QString batch;
    QString type;
    QString reference;
    QString description;
    Money debit, credit; // one of them is zero
    QString flag;
    bool customerLine = false; // field 28 "P" on the customer line of a receipt
    QString term; // field 39
    bool refund = false; // five more fields
};

QString postingLine(int id, const QString& period, QChar sep, const Posting& p)
{
    const auto amount = [](Money m) { return m == Money() ? QStringLiteral("0") : m.toText(); };
    const QString day = p.date.toString(QStringLiteral("dd%1MM%1yyyy").arg(sep));
    Fields f;
    f.n(id).b("").b(p.account).b(period).b(day).b(p.batch).b("", 2).b(p.type).b(p.reference).b(""); // 1-11
    f.b(p.description).b("", 4).b(amount(p.debit)).b(amount(p.credit)).n(0, 4).b(p.flag).n(0); // 12-24
    f.b("", 3)
        .b(p.customerLine ? QStringLiteral("P") : QString())
        .b("", 8)
        .n(0)
        .b("")
        .b(p.term)
        .n(0); // 25-40
    f.b("", 4).b(kSlashes); // 41-45
    if (p.refund)
        f.b("").n(3).b("").n(0, 2); // 46-50
    Q_ASSERT(f.count() == (p.refund ? 50 : 45));
    return f.text();
}

QString termOf(const ExportCustomer& cu)
{
    return cu.creditTerm ? QString::number(*cu.creditTerm) + QStringLiteral("DAYS") : QString();
}

struct PostingSpec {
    QList<ExportCheck> checks;
    QList<QPair<QString, QString>> settings;
};

PostingSpec postingSpec(UbsPostingKind kind, const UbsCodes& k)
{
    switch (kind) {
    case UbsPostingKind::CashSales:
        return { { { &k.period, "edtPeriod", "Please Enter Period" },
                     { &k.csBatchNo, "edtCSBatchNo", "Please Enter CASH SALES Batch No." },
                     { &k.cashSaleCode, "edtCashSaleCode", "Please Enter Cash Sales Code" },
                     { &k.cashInHandCode, "edtCashInHandCode", "Please Enter Cash In Hand Code" } },
            { { QStringLiteral("UBS_CASH_SALES_CODE"), k.cashSaleCode },
                { QStringLiteral("UBS_CASH_SALES_BATCH_NO"), k.csBatchNo },
                { QStringLiteral("UBS_CASH_IN_HAND_CODE"), k.cashInHandCode } } };
    case UbsPostingKind::CreditNotes:
        return { { { &k.period, "edtPeriod", "Please Enter Period" },
                     { &k.cnBatchNo, "edtCNBatchNo", "Please Enter CREDIT NOTE Batch No." },
                     { &k.returnedCode, "edtReturnedCode", "Please Sales Returned/Discount Code" } },
            { { QStringLiteral("UBS_SALES_RETURNED_CODE"), k.returnedCode },
                { QStringLiteral("UBS_SALES_RETURNED_BATCH_NO"), k.cnBatchNo },
                { QStringLiteral("UBS_CASH_IN_HAND_CODE"), k.cnCashSaleCode },
                { QStringLiteral("UBS_CASH_IN_HAND_BATCH_NO"), k.cashCNBatchNo } } };
    case UbsPostingKind::Payments:
        break;
    }
    return { { { &k.period, "edtPeriod", "Please Enter Period" },
                 { &k.pBatchNo, "edtPBatchNo", "Please Enter PAYMENT Batch No." },
                 { &k.chqControlCode, "edtChqControlCode", "Please Enter Check Control Code" } },
        { { QStringLiteral("UBS_CHEQUE_CONTROL_CODE"), k.chqControlCode },
            { QStringLiteral("UBS_CHEQUE_CONTROL_BATCH_NO"), k.pBatchNo } } };
}

// The lines of a posting export with record ids after r. *listed tells whether the window's list
// of the month shows something to export (the cash sales as one total above zero).
bool postingRecords(ZoConnection& c, UbsPostingKind kind, const LedgerMonth& m, const UbsCodes& k, int r,
    QChar sep, QVector<ExportRecord>* out, bool* listed, QString* error)
{
    *listed = false;
    const auto add = [&](const QString& what, const Posting& first, const Posting& second) {
        out->append({ postingLine(r + 1, k.period, sep, first), what });
        out->append({ postingLine(r + 2, k.period, sep, second), what });
    };
    if (kind == UbsPostingKind::CashSales) {
        const auto sales = ReadCashSales(c, m, error);
        if (!sales)
            return false;
        Money sum;
        for (const CashSale& s : *sales) {
            sum += s.total;
            const QString ref = sixDigits(QStringLiteral("CB"), s.id);
            const QDate d = s.updated.date();
            add(QStringLiteral("cash sale %1").arg(ref),
                { k.cashSaleCode, d, k.csBatchNo, "GD", ref, "CASH IN HAND", {}, s.total, "V" },
                { k.cashInHandCode, d, k.csBatchNo, "GC", ref, "CASH SALES", s.total, {}, "Z" });
            r += 2;
        }
        *listed = sum > Money();
        return true;
    }
    const auto receipts = ReadMonthReceipts(c, m, error);
    if (!receipts)
        return false;
    // Every receipt of the month takes two ids, also where it writes nothing.
    for (const MonthReceipt& rc : *receipts) {
        const QString term = termOf(rc.customer);
        if (kind == UbsPostingKind::CreditNotes && rc.isSettlement()) {
            const QString ref = sixDigits(QStringLiteral("CN"), rc.creditNoteId);
            add(describe(QStringLiteral("credit note"), ref, rc.customer),
                { rc.customer.code, rc.date, k.cnBatchNo, "RC", ref, "SALES RETURNED/DISCOUNT", {}, rc.amount,
                    "C", true, term },
                { k.returnedCode, rc.date, k.cnBatchNo, "GD", ref, rc.customer.companyName, rc.amount, {},
                    "Z", false, term });
            *listed = true;
        } else if (kind == UbsPostingKind::Payments && !rc.isSettlement()) {
            const QString ref = sixDigits(QStringLiteral("OR"), rc.id);
            add(describe(QStringLiteral("payment"), ref, rc.customer),
                { rc.customer.code, rc.date, k.pBatchNo, "", ref, "PAYMENT", {}, rc.amount, "P", true, term },
                { k.chqControlCode, rc.date, k.pBatchNo, "", ref, rc.customer.companyName, rc.amount, {}, "Z",
                    false, term });
            *listed = true;
        }
        r += 2;
    }
    if (kind != UbsPostingKind::CreditNotes)
        return true;
    const auto refunds = ReadCashRefunds(c, m, error);
    if (!refunds)
        return false;
    for (const CashRefund& f : *refunds) {
        const QString ref = sixDigits(QStringLiteral("CN"), f.id);
        const QDate d = f.created.date();
        add(QStringLiteral("cash refund %1").arg(ref),
            { k.cnCashSaleCode, d, k.cashCNBatchNo, "GC", ref, "CASH SALES RETURNED", {}, f.refunded, "V",
                false, {}, true },
            { k.returnedCode, d, k.cashCNBatchNo, "GD", ref, "CASH SALES", f.refunded, {}, "Z", false, {},
                true });
        r += 2;
        *listed = true;
    }
    return true;
}

UbsExportResult checkPostings(ZoConnection& c, UbsPostingKind kind, const LedgerMonth& m, const UbsCodes& k,
    int lastRecordId, QChar sep, QVector<ExportRecord>* records)
{
    QString error;
    bool listed = false;
    if (!postingRecords(c, kind, m, k, lastRecordId, sep, records, &listed, &error))
        return result(UbsExportStatus::ReadFailed, error);
    if (!listed)
        return result(UbsExportStatus::NoRecord, QStringLiteral("No record found!"));
    const PostingSpec spec = postingSpec(kind, k);
    if (const auto missing = firstMissing(spec.checks))
        return *missing;
    UbsExportResult r
        = result(UbsExportStatus::Done, QStringLiteral("Transaction File exported successfully"));
    r.lines = int(records->size());
    r.settings = spec.settings;
    return r;
}

} // namespace

QChar WorkstationDateSeparator()
{
    for (const QChar ch : QLocale::system().dateFormat(QLocale::ShortFormat))
        if (!ch.isLetter() && ch != QLatin1Char('\''))
            return ch;
    return QLatin1Char('/');
}

std::optional<QString> ReadLastDocumentNumber(const QString& artranFile, QString* error)
{
    const auto line = ReadLastLine(artranFile, error);
    if (!line)
        return std::nullopt;
    return SplitPieces(*line, QStringLiteral(",")).value(1).trimmed().remove(QLatin1Char('"'));
}

std::optional<int> ReadLastRecordId(const QString& glpostFile, QString* error)
{
    const auto line = ReadLastLine(glpostFile, error);
    if (!line)
        return std::nullopt;
    if (line->isEmpty())
        return 0;
    const QString first = SplitPieces(*line, QStringLiteral(",")).value(0).trimmed();
    bool ok = false;
    const int id = first.toInt(&ok);
    if (!ok || id < 0) {
        if (error)
            *error = QStringLiteral("'%1' is not a valid integer value").arg(first);
        return std::nullopt;
    }
    return id;
}

QString UbsCreditSalesQuestion()
{
    return QStringLiteral("Export Transaction File now?");
}

UbsExportResult CheckUbsCreditSales(
    ZoConnection& c, const QDate& from, const QDate& to, const UbsCodes& codes)
{
    QString error;
    const auto invoices = ReadExportInvoices(c, from, to, &error);
    if (!invoices)
        return result(UbsExportStatus::ReadFailed, error);
    if (invoices->isEmpty())
        return result(UbsExportStatus::NoRecord, QStringLiteral("No record found!"));
    if (const auto missing = firstMissing({ { &codes.invoicePeriod, "edtInvPeriod", "Please enter period!" },
            { &codes.creditSaleCode, "edtCreditSaleCode", "Please enter Credit Sales Code!" } }))
        return *missing;
    UbsExportResult r
        = result(UbsExportStatus::Done, QStringLiteral("Transaction Files exported successfully"));
    r.settings = { { QStringLiteral("UBS_CREDIT_SALE_CODE"), codes.creditSaleCode } };
    return r;
}

UbsExportResult ExportUbsCreditSales(ZoConnection& c, const QDate& from, const QDate& to,
    const UbsCodes& codes, const QString& lastDocument, const QString& artranFile, const QString& ictranFile,
    const ExportProgress& progress)
{
    UbsExportResult r = CheckUbsCreditSales(c, from, to, codes);
    if (!r.ok())
        return r;
    qint64 sequence = 0;
    if (!lastDocument.trimmed().isEmpty()) {
        bool ok = false;
        sequence = lastDocument.trimmed().mid(1).toLongLong(&ok);
        if (!ok || sequence < 0)
            return result(UbsExportStatus::BadLastNumber,
                QStringLiteral("'%1' is not a valid integer value").arg(lastDocument.trimmed().mid(1)));
    }

    QString error;
    const auto invoices = ReadExportInvoices(c, from, to, &error);
    if (!invoices)
        return result(UbsExportStatus::ReadFailed, error);
    QVector<ExportRecord> artran, ictran;
    const int steps = int(invoices->size()) + 1; // the last one writes the files
    for (const ExportInvoice& inv : *invoices) {
        if (progress)
            progress(int(artran.size()), steps);
        const QString doc = sixDigits(QStringLiteral("I"), ++sequence);
        const QString what = describe(QStringLiteral("invoice"), doc, inv.customer);
        artran.append({ artranLine(inv, doc, codes.invoicePeriod), what });
        const auto items = readItems(c, inv, &error);
        if (!items)
            return result(UbsExportStatus::ReadFailed, error);
        int k = 0;
        for (const InvoiceItem& it : *items)
            ictran.append({ ictranLine(inv, doc, codes.invoicePeriod, codes.creditSaleCode, it, ++k),
                QStringLiteral("item %1 of %2").arg(k).arg(what) });
    }
    if (progress)
        progress(steps - 1, steps);
    const ExportFileResult written = WriteExportFiles({ { artranFile, artran }, { ictranFile, ictran } });
    if (!written.ok())
        return fromFile(written);
    r.lines = int(artran.size() + ictran.size());
    return r;
}

QString UbsPostingQuestion(UbsPostingKind kind)
{
    switch (kind) {
    case UbsPostingKind::CashSales:
        return QStringLiteral("Export Cash Sales File");
    case UbsPostingKind::CreditNotes:
        return QStringLiteral("Export Credit Note File");
    case UbsPostingKind::Payments:
        break;
    }
    return QStringLiteral("Export Payment File");
}

QString UbsPostingFile(UbsPostingKind kind)
{
    switch (kind) {
    case UbsPostingKind::CashSales:
        return QStringLiteral("CashSales.csv");
    case UbsPostingKind::CreditNotes:
        return QStringLiteral("CreditNode.csv");
    case UbsPostingKind::Payments:
        break;
    }
    return QStringLiteral("Payment.csv");
}

UbsExportResult CheckUbsPostings(
    ZoConnection& c, UbsPostingKind kind, const LedgerMonth& m, const UbsCodes& codes)
{
    QVector<ExportRecord> records;
    return checkPostings(c, kind, m, codes, 0, QLatin1Char('/'), &records);
}

UbsExportResult ExportUbsPostings(ZoConnection& c, UbsPostingKind kind, const LedgerMonth& m,
    const UbsCodes& codes, int lastRecordId, QChar dateSep, const QString& fileName,
    const ExportProgress& progress)
{
    if (progress)
        progress(0, 2);
    QVector<ExportRecord> records;
    UbsExportResult r = checkPostings(c, kind, m, codes, lastRecordId, dateSep, &records);
    if (!r.ok())
        return r;
    if (progress)
        progress(1, 2);
    const ExportFileResult written = WriteExportFile(fileName, records);
    if (!written.ok())
        return fromFile(written);
    return r;
}

} // namespace zo::fin
