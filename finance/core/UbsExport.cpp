/*
 * Builds the text files for the UBS accounting package: credit-sales invoices and their items, and
 * the month's cash sales, credit notes and payments as ledger postings. Each export runs in two
 * steps: a Read function fetches the rows and checks the typed codes, recording the outcome in
 * `checked`. The Write function that follows returns that outcome unchanged unless it is Done.
 * Otherwise it builds every line with `Fields`, numbers the lines after the last document number
 * or record id, and passes them to the shared file writer. The `kCodeSettings` table ties each
 * SETTINGS item to a `UbsCodes` member, both for reading stored codes and for naming the items to
 * store after a successful export.
 */
#include "finance/core/UbsExport.h"

#include "finance/core/FinanceSql.h"
#include "finance/core/StoredCodes.h"
#include "foundation/SharedSettings.h"

#include <QLocale>

#include <algorithm>

namespace zo::fin {

namespace {

// Builds a line field by field, in one text. Values of the data are cleaned (QuotedField,
// BareField); the layout's own texts, which hold nothing to clean, are written as they are.
class Fields {
public:
    // Only a capacity hint for lines of a hundred or more fields; the text is unaffected.
    Fields() { m_text.reserve(1024); }
    // Cleans the value once, then repeats it `times` times; each repeat counts as a separate
    // field.
    Fields& q(const QString& v, int times = 1) { return add(QuotedField(v), times); }
    Fields& b(const QString& v, int times = 1) { return add(BareField(v), times); }
    // A field cleaned before (InvoiceFields).
    Fields& cleaned(const QString& v, int times = 1) { return add(v, times); }
    // A string literal picks this overload over the `QString` one, so layout text goes between
    // quotes uncleaned; only literals without double quotes or line breaks belong here.
    Fields& q(const char* text, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            separate();
            m_text += QLatin1Char('"');
            m_text += QLatin1String(text);
            m_text += QLatin1Char('"');
        }
        return *this;
    }
    Fields& b(const char* text, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            separate();
            m_text += QLatin1String(text);
        }
        return *this;
    }
    // A single digit is appended as one character; any other value, such as -1, goes through `add`
    // as its decimal text. For example, n(0, 2) appends "0,0".
    Fields& n(int v, int times = 1)
    {
        if (v >= 0 && v <= 9) {
            for (int i = 0; i < times; ++i) {
                separate();
                m_text += QLatin1Char(char('0' + v));
            }
            return *this;
        }
        return add(QString::number(v), times);
    }
    const QString& text() const { return m_text; }
    // The number of fields so far; each line builder asserts this against its layout's width.
    int count() const { return m_count; }

private:
    // Every append path calls this exactly once per field, so `m_count` stays equal to the number
    // of fields. A comma goes before every field except the first.
    void separate()
    {
        if (m_count++ > 0)
            m_text += QLatin1Char(',');
    }
    Fields& add(const QString& v, int times)
    {
        for (int i = 0; i < times; ++i) {
            separate();
            m_text += v;
        }
        return *this;
    }
    QString m_text;
    int m_count = 0;
};

// `kSlashes` is written as a quoted field and `kZero2` as a bare amount field in several layouts.
const char* const kSlashes = "/  /";
const char* const kZero2 = "0.00";

// Two digits of v at `at`.
void putTwo(char* at, int v)
{
    // Only the last two decimal digits are written: 7 gives "07" and 13 gives "13".
    at[0] = char('0' + v / 10 % 10);
    at[1] = char('0' + v % 10);
}

// Credit-sales fields use the default '-'; posting lines pass the separator the caller chose.
QString ubsDay(const QDate& d, QChar sep = QLatin1Char('-'))
{
    return PackageDay(d, sep);
}

// "hh:mm:ss".
QString ubsTime(const QTime& t)
{
    // An invalid time gives an empty field instead of digits built from invalid parts.
    if (!t.isValid())
        return {};
    // Eight characters with no terminator, read back with an explicit length; 9:05:03 becomes
    // "09:05:03".
    char text[8];
    putTwo(text, t.hour());
    text[2] = ':';
    putTwo(text + 3, t.minute());
    text[5] = ':';
    putTwo(text + 6, t.second());
    return QString::fromLatin1(text, 8);
}

// "dd-MM-yyyy hh:mm:ss".
QString ubsMoment(const QDateTime& t)
{
    if (!t.isValid())
        return {};
    return ubsDay(t.date()) + QLatin1Char(' ') + ubsTime(t.time());
}

// Builds a result with no lines and no settings; callers add those only on success.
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
    // Checks are tried in list order, so the first blank edit in that order is the one reported
    // and focused.
    if (const ExportCheck* blank = FirstBlank(checks))
        return result(UbsExportStatus::MissingCode, QString::fromLatin1(blank->message),
            QString::fromLatin1(blank->focus));
    return std::nullopt;
}

// Both Written and WriteFailed end as WriteFailed; callers here reach this only after `ok()` was
// false.
UbsExportResult fromFile(const ExportFileResult& f)
{
    switch (f.status) {
    case ExportFileStatus::NotEncodable:
        return result(UbsExportStatus::NotEncodable, f.message);
    case ExportFileStatus::Stopped:
        return result(UbsExportStatus::Stopped, f.message);
    case ExportFileStatus::Written:
    case ExportFileStatus::WriteFailed:
        break;
    }
    return result(UbsExportStatus::WriteFailed, f.message);
}

// ---- Credit sales -------------------------------------------------------------------------

QString artranLine(const ExportInvoice& inv, const QString& doc, const QString& period)
{
    // The amount is converted once and repeated in many fields below.
    const QString amount = StoredDecimal(inv.amount.toText());
    // Without a credit term the field is just "DAYS"; with 30 it is "30DAYS". `termOf`, used by
    // the postings, leaves the field empty instead.
    const QString term = (inv.customer.creditTerm ? QString::number(*inv.customer.creditTerm) : QString())
        + QStringLiteral("DAYS");
    Fields f;
    // The trailing comments give field numbers; this chain writes fields 1-9.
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
    f.b(kZero2, 2).q("", 2).q("/  /   ::", 2); // 162-167
    // The width check runs only in debug builds; any edit to the chains above must keep the total
    // at 167.
    Q_ASSERT(f.count() == 167);
    return f.text();
}

// The fields of an invoice that each of its item lines repeats, cleaned once for all of them.
struct InvoiceFields {
    // Cleans each value once per invoice; `ictranLine` appends these through `cleaned()` so they
    // are not cleaned again.
    InvoiceFields(const ExportInvoice& inv, const QString& docNo, const UbsCodes& k)
        : doc(QuotedField(docNo))
        , code(QuotedField(inv.customer.code))
        , period(BareField(k.invoicePeriod))
        , closeDay(QuotedField(ubsDay(inv.closeDate)))
        , creditSaleCode(QuotedField(k.creditSaleCode))
        , company(QuotedField(inv.customer.companyName))
        , moment(QuotedField(ubsMoment(inv.updated)))
        , time(QuotedField(ubsTime(inv.updated.time())))
    { }
    QString doc, code, period, closeDay, creditSaleCode, company, moment, time;
};

// `k` is the item's 1-based line number within its invoice, written in fields 4 and 9.
QString ictranLine(const InvoiceFields& inv, const ExportInvoiceItem& it, int k)
{
    const QString qty = StoredDecimal(it.quantity);
    const QString price = StoredDecimal(it.priceSold);
    const QString total = it.lineTotal.toText();
    Fields f;
    f.q("INV").cleaned(inv.doc).q("").n(k).cleaned(inv.code).cleaned(inv.period).cleaned(inv.closeDay); // 1-7
    f.n(1).n(k); // 8-9
    // n(-1) goes through `add` and writes "-1".
    f.q("").b(".").q(it.description).q("").q("ZENTORO").q("", 5).n(0, 2).n(-1); // 10-22
    f.b(qty).b(price).q(it.unitMeasure).b(total).n(0, 4).b(total).n(0, 4).q(" "); // 23-36
    f.b(qty).b(price).q(it.unitMeasure).b(total).n(0).b(total).n(0).n(1, 2).q("").q(kSlashes, 2); // 37-48
    // The reference is "DO" plus the sale id, written after six empty quoted fields and the credit
    // sale code.
    f.b(SixDigitReference(QStringLiteral("DO"), it.saleId)).q("", 6).cleaned(inv.creditSaleCode); // 49-56
    f.q(" ").q("N", 2).q(" ").q(""); // 57-61
    f.n(0).n(1).n(0, 5).n(1).n(0, 9).q("").q(kSlashes).n(0, 3).q("").n(0, 4); // 62-88
    f.cleaned(inv.company).q("").n(0).q(" ").q("Y").q("").q(" ", 5).q("").q(" ", 2).q(""); // 89-103
    f.n(0, 2).q("PIN_0").n(0).q(" ").q("", 6).n(0, 2).b(" 1").n(0).q("F").n(0).q("", 3).n(0); // 104-124
    f.cleaned(inv.moment).cleaned(inv.time).q(" ", 2); // 125-128
    // The item's own update moment appears twice, separate from the invoice's moment in fields
    // 125-126.
    f.q("PIN_0", 2).q(ubsMoment(it.updated), 2); // 129-132
    Q_ASSERT(f.count() == 132);
    return f.text();
}

// ---- Postings -----------------------------------------------------------------------------

struct Posting {
    // Posting records are brace-initialised by position in `postingRecords`, so reordering these
    // members changes what every posting line holds.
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

// `id` becomes field 1 and `sep` separates the date in field 5.
QString postingLine(int id, const QString& period, QChar sep, const Posting& p)
{
    // A zero amount is written as "0" instead of Money's text; the empty side of each pair takes
    // this form.
    const auto amount = [](Money m) { return m == Money() ? QStringLiteral("0") : m.toText(); };
    const QString day = ubsDay(p.date, sep);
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
    // Refund lines add fields 46-50, so they are 50 fields wide instead of 45.
    if (p.refund)
        f.b("").n(3).b("").n(0, 2); // 46-50
    Q_ASSERT(f.count() == (p.refund ? 50 : 45));
    return f.text();
}

QString termOf(const ExportCustomer& cu)
{
    return cu.creditTerm ? QString::number(*cu.creditTerm) + QStringLiteral("DAYS") : QString();
}

// The SETTINGS items that keep the codes between exports, each with the code it fills when the
// window opens.
using CodeSetting = StoredCode<UbsCodes>;
// Each constant pairs a SETTINGS item with the member it fills; `postingCodes` and
// `ReadUbsCreditSales` reuse them to name the items to store.
constexpr CodeSetting kCreditSaleCode { "UBS_CREDIT_SALE_CODE", &UbsCodes::creditSaleCode };
constexpr CodeSetting kReturnedCode { "UBS_SALES_RETURNED_CODE", &UbsCodes::returnedCode };
constexpr CodeSetting kReturnedBatch { "UBS_SALES_RETURNED_BATCH_NO", &UbsCodes::cnBatchNo };
// This item fills `cnCashSaleCode`, and `ReadStoredCodes` copies that into `cashInHandCode`, so
// both cash-in-hand edits show one stored code.
constexpr CodeSetting kCashInHandCode { "UBS_CASH_IN_HAND_CODE", &UbsCodes::cnCashSaleCode };
constexpr CodeSetting kCashInHandBatch { "UBS_CASH_IN_HAND_BATCH_NO", &UbsCodes::cashCNBatchNo };
constexpr CodeSetting kChequeControlCode { "UBS_CHEQUE_CONTROL_CODE", &UbsCodes::chqControlCode };
constexpr CodeSetting kChequeControlBatch { "UBS_CHEQUE_CONTROL_BATCH_NO", &UbsCodes::pBatchNo };
constexpr CodeSetting kCashSalesCode { "UBS_CASH_SALES_CODE", &UbsCodes::cashSaleCode };
constexpr CodeSetting kCashSalesBatch { "UBS_CASH_SALES_BATCH_NO", &UbsCodes::csBatchNo };
// Read by `StoredUbsCodes`. `invoicePeriod` and `period` have no item here, so they come back
// empty.
constexpr CodeSetting kCodeSettings[] = { kCreditSaleCode, kReturnedCode, kReturnedBatch, kCashInHandCode,
    kCashInHandBatch, kChequeControlCode, kChequeControlBatch, kCashSalesCode, kCashSalesBatch };

// What a posting export needs typed, and the codes it keeps once written.
struct PostingCodes {
    // Each check points into the `UbsCodes` passed to `postingCodes`, so a `PostingCodes` value
    // must not outlive those codes.
    QList<ExportCheck> required;
    QList<QPair<QString, QString>> settings;
};

// Payments, and any value the switch does not return for, fall through to the payment lists.
PostingCodes postingCodes(UbsPostingKind kind, const UbsCodes& k)
{
    switch (kind) {
    case UbsPostingKind::CashSales:
        // Cash sales store the cash-in-hand item from the `cashInHandCode` edit through the value
        // overload, because the item's member is `cnCashSaleCode`. Credit notes store it from
        // `cnCashSaleCode` itself.
        return { { { &k.period, "edtPeriod", "Please Enter Period" },
                     { &k.csBatchNo, "edtCSBatchNo", "Please Enter CASH SALES Batch No." },
                     { &k.cashSaleCode, "edtCashSaleCode", "Please Enter Cash Sales Code" },
                     { &k.cashInHandCode, "edtCashInHandCode", "Please Enter Cash In Hand Code" } },
            { StoredItem(kCashSalesCode, k), StoredItem(kCashSalesBatch, k),
                StoredItem(kCashInHandCode, k.cashInHandCode) } };
    case UbsPostingKind::CreditNotes:
        return { { { &k.period, "edtPeriod", "Please Enter Period" },
                     { &k.cnBatchNo, "edtCNBatchNo", "Please Enter CREDIT NOTE Batch No." },
                     { &k.returnedCode, "edtReturnedCode", "Please Sales Returned/Discount Code" } },
            { StoredItem(kReturnedCode, k), StoredItem(kReturnedBatch, k), StoredItem(kCashInHandCode, k),
                StoredItem(kCashInHandBatch, k) } };
    case UbsPostingKind::Payments:
        break;
    }
    return { { { &k.period, "edtPeriod", "Please Enter Period" },
                 { &k.pBatchNo, "edtPBatchNo", "Please Enter PAYMENT Batch No." },
                 { &k.chqControlCode, "edtChqControlCode", "Please Enter Check Control Code" } },
        { StoredItem(kChequeControlCode, k), StoredItem(kChequeControlBatch, k) } };
}

// Whether the window's list of the month shows something to export: the cash sales count only
// as one total above zero.
bool listed(const UbsPostings& p)
{
    switch (p.kind) {
    case UbsPostingKind::CashSales: {
        // Cash sales count only through their sum: totals 5 and -5 add to 0, which gives NoRecord.
        Money sum;
        for (const CashSale& s : p.cashSales)
            sum += s.total;
        return sum > Money();
    }
    case UbsPostingKind::CreditNotes:
        // Credit notes count when there is a refund or a settlement receipt.
        if (!p.refunds.isEmpty())
            return true;
        return std::any_of(
            p.receipts.cbegin(), p.receipts.cend(), [](const MonthReceipt& r) { return r.isSettlement(); });
    case UbsPostingKind::Payments:
        break;
    }
    // Payments count only non-settlement receipts.
    return std::any_of(
        p.receipts.cbegin(), p.receipts.cend(), [](const MonthReceipt& r) { return !r.isSettlement(); });
}

// The lines of a posting export with record ids after r.
QVector<ExportRecord> postingRecords(const UbsPostings& p, int r, QChar sep)
{
    // `r` is the last id already used. Each pair takes r+1 and r+2 before `r` moves on by 2, so
    // with r = 100 the first pair gets 101 and 102 and the next gets 103 and 104.
    const UbsCodes& k = p.codes;
    QVector<ExportRecord> out;
    // `add` captures `r` by reference, so each call sees the increments made after earlier pairs.
    const auto add = [&](const QString& what, const Posting& first, const Posting& second) {
        out.append({ postingLine(r + 1, k.period, sep, first), what });
        out.append({ postingLine(r + 2, k.period, sep, second), what });
    };
    if (p.kind == UbsPostingKind::CashSales) {
        // Each sale credits the cash sale code and debits the cash-in-hand code, both under the
        // cash sales batch.
        for (const CashSale& s : p.cashSales) {
            const QString ref = SixDigitReference(QStringLiteral("CB"), s.id);
            const QDate d = s.updated.date();
            add(QStringLiteral("cash sale %1").arg(ref),
                { k.cashSaleCode, d, k.csBatchNo, "GD", ref, "CASH IN HAND", {}, s.total, "V" },
                { k.cashInHandCode, d, k.csBatchNo, "GC", ref, "CASH SALES", s.total, {}, "Z" });
            r += 2;
        }
        return out;
    }
    // Every receipt of the month takes two ids, also where it writes nothing.
    for (const MonthReceipt& rc : p.receipts) {
        const QString term = termOf(rc.customer);
        // Settlement receipts write lines only in a credit-note export and the other receipts only
        // in a payment export. The receipt matching neither still uses up its two ids.
        if (p.kind == UbsPostingKind::CreditNotes && rc.isSettlement()) {
            const QString ref = SixDigitReference(QStringLiteral("CN"), rc.creditNoteId);
            add(DescribeCustomerRecord(QStringLiteral("credit note"), ref, rc.customer),
                { rc.customer.code, rc.date, k.cnBatchNo, "RC", ref, "SALES RETURNED/DISCOUNT", {}, rc.amount,
                    "C", true, term },
                { k.returnedCode, rc.date, k.cnBatchNo, "GD", ref, rc.customer.companyName, rc.amount, {},
                    "Z", false, term });
        } else if (p.kind == UbsPostingKind::Payments && !rc.isSettlement()) {
            const QString ref = SixDigitReference(QStringLiteral("OR"), rc.id);
            add(DescribeCustomerRecord(QStringLiteral("payment"), ref, rc.customer),
                { rc.customer.code, rc.date, k.pBatchNo, "", ref, "PAYMENT", {}, rc.amount, "P", true, term },
                { k.chqControlCode, rc.date, k.pBatchNo, "", ref, rc.customer.companyName, rc.amount, {}, "Z",
                    false, term });
        }
        // In a payment export, a settlement between two payments therefore leaves a gap of two ids
        // between their pairs.
        r += 2;
    }
    // Only a credit-note read fills `refunds`, so the other kinds skip this loop. Their `true`
    // last member adds the five extra fields.
    for (const CashRefund& f : p.refunds) {
        const QString ref = SixDigitReference(QStringLiteral("CN"), f.id);
        const QDate d = f.created.date();
        add(QStringLiteral("cash refund %1").arg(ref),
            { k.cnCashSaleCode, d, k.cashCNBatchNo, "GC", ref, "CASH SALES RETURNED", {}, f.refunded, "V",
                false, {}, true },
            { k.returnedCode, d, k.cashCNBatchNo, "GD", ref, "CASH SALES", f.refunded, {}, "Z", false, {},
                true });
        r += 2;
    }
    return out;
}

// A read that gave nothing: stopped when it left no error.
UbsExportResult readFailure(const QString& error)
{
    // Also used with an empty error when a stop is seen, which reports Stopped with the shared
    // stop message.
    return error.isEmpty() ? result(UbsExportStatus::Stopped, ExportStoppedMessage())
                           : result(UbsExportStatus::ReadFailed, error);
}

} // namespace

QChar WorkstationDateSeparator()
{
    // Returns the first character of the short format that is neither a letter nor an apostrophe:
    // "dd/MM/yyyy" gives '/' and "d.M.yy" gives '.'.
    for (const QChar ch : QLocale::system().dateFormat(QLocale::ShortFormat))
        if (!ch.isLetter() && ch != QLatin1Char('\''))
            return ch;
    return QLatin1Char('/');
}

std::optional<QString> ReadLastDocumentNumber(const QString& artranFile, QString* error)
{
    const auto line = ReadLastLine(artranFile, error);
    // A read failure has already filled `*error`, so it is passed on as nothing.
    if (!line)
        return std::nullopt;
    // `value(1)` gives an empty text for a line with fewer than two pieces. `"INV","I000123",...`
    // gives I000123.
    return SplitPieces(*line, QStringLiteral(",")).value(1).trimmed().remove(QLatin1Char('"'));
}

std::optional<int> ReadLastRecordId(const QString& glpostFile, QString* error)
{
    const auto line = ReadLastLine(glpostFile, error);
    if (!line)
        return std::nullopt;
    // An empty last line means an empty file, so numbering starts from 0.
    if (line->isEmpty())
        return 0;
    const QString first = SplitPieces(*line, QStringLiteral(",")).value(0).trimmed();
    bool ok = false;
    const int id = first.toInt(&ok);
    // A negative id is refused with the same message as text that is not a number.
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

UbsCreditSales ReadUbsCreditSales(ZoConnection& c, const QDate& from, const QDate& to, const UbsCodes& codes,
    const ExportProgress& progress, const StopRequested& stop)
{
    UbsCreditSales out;
    out.codes = codes;
    // Progress has two steps: 0 before the invoices, 1 before the items and 2 when both are read.
    const auto told = [&](int done) {
        if (progress)
            progress(done, 2);
    };
    told(0);
    QString error;
    auto invoices = ReadExportInvoices(c, from, to, &error);
    if (!invoices) {
        out.checked = result(UbsExportStatus::ReadFailed, error);
        return out;
    }
    // An empty range reports NoRecord before the codes are checked, so blank codes are not
    // mentioned then.
    if (invoices->isEmpty()) {
        out.checked = result(UbsExportStatus::NoRecord, QStringLiteral("No record found!"));
        return out;
    }
    if (const auto missing = firstMissing({ { &codes.invoicePeriod, "edtInvPeriod", "Please enter period!" },
            { &codes.creditSaleCode, "edtCreditSaleCode", "Please enter Credit Sales Code!" } })) {
        out.checked = *missing;
        return out;
    }
    // A stop is honoured only between the two reads and inside the item read.
    if (IsStopRequested(stop)) {
        out.checked = readFailure({});
        return out;
    }
    told(1);
    auto items = ReadExportInvoiceItems(c, from, to, &error, stop);
    if (!items) {
        out.checked = readFailure(error);
        return out;
    }
    told(2);
    out.invoices = std::move(*invoices);
    out.items = std::move(*items);
    out.checked = result(UbsExportStatus::Done, QStringLiteral("Transaction Files exported successfully"));
    // Only the credit sale code is returned for storing; the period is not kept.
    out.checked.settings = { StoredItem(kCreditSaleCode, codes) };
    return out;
}

UbsExportResult WriteUbsCreditSales(const UbsCreditSales& sales, const QString& lastDocument,
    const QString& artranFile, const QString& ictranFile, const ExportProgress& progress,
    const StopRequested& stop)
{
    // A failed or refused read comes back as it was read, and no file is built.
    if (!sales.checked.ok())
        return sales.checked;
    qint64 sequence = 0;
    if (!lastDocument.trimmed().isEmpty()) {
        bool ok = false;
        // `mid(1)` drops the leading character, so "I000123" gives 123 and the first new invoice
        // uses 124. An empty text leaves 0, so numbering starts at 1.
        sequence = lastDocument.trimmed().mid(1).toLongLong(&ok);
        if (!ok || sequence < 0)
            return result(UbsExportStatus::BadLastNumber,
                QStringLiteral("'%1' is not a valid integer value").arg(lastDocument.trimmed().mid(1)));
    }
    const UbsCodes& k = sales.codes;
    QVector<ExportRecord> artran, ictran;
    // The ARTRAN line count is known in advance; the ICTRAN count is not, so only this vector is
    // reserved.
    artran.reserve(sales.invoices.size());
    for (const ExportInvoice& inv : sales.invoices) {
        const QString doc = SixDigitReference(QStringLiteral("I"), ++sequence);
        const QString what = DescribeCustomerRecord(QStringLiteral("invoice"), doc, inv.customer);
        artran.append({ artranLine(inv, doc, k.invoicePeriod), what });
        const InvoiceFields fields(inv, doc, k);
        int n = 0;
        // `value` gives an empty list for an invoice without items, which still gets its ARTRAN
        // line. `n` restarts at 1 for each invoice.
        for (const ExportInvoiceItem& it : sales.items.value(inv.id))
            ictran.append({ ictranLine(fields, it, ++n),
                QStringLiteral("item ") + QString::number(n) + QStringLiteral(" of ") + what });
        // A stop is checked after each invoice, before anything is written, so the old files
        // remain.
        if (IsStopRequested(stop))
            return result(UbsExportStatus::Stopped, ExportStoppedMessage());
    }
    const ExportFileResult written
        = WriteExportFiles({ { artranFile, artran }, { ictranFile, ictran } }, progress, stop);
    if (!written.ok())
        return fromFile(written);
    // Copies the read result so its message and settings carry over, then adds the line count of
    // both files.
    UbsExportResult r = sales.checked;
    r.lines = int(artran.size() + ictran.size());
    return r;
}

UbsExportResult ExportUbsCreditSales(ZoConnection& c, const QDate& from, const QDate& to,
    const UbsCodes& codes, const QString& lastDocument, const QString& artranFile, const QString& ictranFile,
    const ExportProgress& progress, const StopRequested& stop)
{
    // Progress and stop serve both steps: first the reading, then the writing.
    return WriteUbsCreditSales(ReadUbsCreditSales(c, from, to, codes, progress, stop), lastDocument,
        artranFile, ictranFile, progress, stop);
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

UbsPostings ReadUbsPostings(ZoConnection& c, UbsPostingKind kind, const LedgerMonth& m, const UbsCodes& codes,
    const ExportProgress& progress, const StopRequested& stop)
{
    UbsPostings out;
    out.kind = kind;
    out.codes = codes;
    // Progress has a single step, counted once all reads succeed.
    if (progress)
        progress(0, 1);
    QString error;
    bool read = true;
    if (kind == UbsPostingKind::CashSales) {
        auto sales = ReadCashSales(c, m, &error);
        // The assignment inside the condition records whether this read succeeded; `error` then
        // holds that read's message.
        if ((read = sales.has_value()))
            out.cashSales = std::move(*sales);
    } else {
        auto receipts = ReadMonthReceipts(c, m, &error);
        if ((read = receipts.has_value()))
            out.receipts = std::move(*receipts);
        // Refunds are read only for credit notes and only after the receipts succeeded.
        if (read && kind == UbsPostingKind::CreditNotes) {
            auto refunds = ReadCashRefunds(c, m, &error);
            if ((read = refunds.has_value()))
                out.refunds = std::move(*refunds);
        }
    }
    if (!read) {
        out.checked = result(UbsExportStatus::ReadFailed, error);
        return out;
    }
    if (progress)
        progress(1, 1);
    // NoRecord is decided before the codes are checked, as in the credit sales.
    if (!listed(out)) {
        out.checked = result(UbsExportStatus::NoRecord, QStringLiteral("No record found!"));
        return out;
    }
    // `needs` points into `codes`, which stays alive for the whole call.
    const PostingCodes needs = postingCodes(kind, codes);
    if (const auto missing = firstMissing(needs.required)) {
        out.checked = *missing;
        return out;
    }
    if (IsStopRequested(stop)) {
        out.checked = readFailure({});
        return out;
    }
    out.checked = result(UbsExportStatus::Done, QStringLiteral("Transaction File exported successfully"));
    // These items are returned for the window to store; nothing is saved here.
    out.checked.settings = needs.settings;
    return out;
}

UbsExportResult WriteUbsPostings(const UbsPostings& postings, int lastRecordId, QChar dateSep,
    const QString& fileName, const ExportProgress& progress, const StopRequested& stop)
{
    if (!postings.checked.ok())
        return postings.checked;
    // Record ids start at lastRecordId + 1 and follow `postingRecords`' numbering, gaps included.
    const QVector<ExportRecord> records = postingRecords(postings, lastRecordId, dateSep);
    const ExportFileResult written = WriteExportFile(fileName, records, progress, stop);
    if (!written.ok())
        return fromFile(written);
    UbsExportResult r = postings.checked;
    r.lines = int(records.size());
    return r;
}

UbsExportResult ExportUbsPostings(ZoConnection& c, UbsPostingKind kind, const LedgerMonth& m,
    const UbsCodes& codes, int lastRecordId, QChar dateSep, const QString& fileName,
    const ExportProgress& progress, const StopRequested& stop)
{
    return WriteUbsPostings(
        ReadUbsPostings(c, kind, m, codes, progress, stop), lastRecordId, dateSep, fileName, progress, stop);
}

UbsCodes StoredUbsCodes(ZoConnection& c)
{
    return ReadStoredCodes(c, kCodeSettings);
}

} // namespace zo::fin
