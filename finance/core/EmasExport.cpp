/*
 * Builds the posting lines an EMAS general-ledger import reads for one month and one export kind
 * (credit sales, cash sales, credit notes or payments), then writes them to a file. ReadEmasExport
 * reads the month's rows for the kind and turns each into a pair of balancing lines, a debit on
 * one and a credit on the other, numbered in sequence. It then checks that the month has something
 * to list and that every code the kind needs is filled. WriteEmasExport writes the lines only when
 * that check passed, and ExportEmas chains the two. The codes live in SETTINGS items listed here
 * and are read back by StoredEmasCodes.
 */
#include "finance/core/EmasExport.h"

#include "finance/core/MonthTransactions.h"
#include "finance/core/StoredCodes.h"
#include "foundation/SharedSettings.h"

#include <optional>

namespace zo::fin {

namespace {

// The package's text for an empty value, two double quotes; the fields a line always leaves blank
// use it as well.
const QString kEmpty = QStringLiteral("\"\"");

// A value for a bare field: what would break the line removed, an empty value as "".
QString field(const QString& value)
{
    const QString v = BareField(value);
    return v.isEmpty() ? kEmpty : v;
}

QString emasDate(const QDate& d)
{
    return PackageDay(d, QLatin1Char('/'));
}

// One posting line. debit and credit: the amount on one side, nothing on the other.
struct Posting {
    QString batch;
    QString account;
    QString reference;
    QDate date;
    QString description;
    std::optional<Money> debit, credit;
    QString type; // IN, CN or RV
};

// One line of 20 comma-separated fields: batch, number n, account, reference, a blank, date,
// description, a blank, debit, credit, six fixed fields, type, two blanks and the cheque field.
// add appends a value and its comma, so only the last field has no comma after it.
QString line(const Posting& p, int n, const std::optional<QString>& chequeText)
{
    // Made in one string: a month's file has thousands of lines.
    QString out;
    // Room for a line of ordinary length, reserved once so the appends below seldom reallocate.
    out.reserve(160);
    const auto add = [&out](const QString& value) {
        out += value;
        out += QLatin1Char(',');
    };
    // A missing side becomes "" and a present amount its Money text, so each line carries both
    // columns.
    const auto amount = [&add](const std::optional<Money>& m) { add(m ? m->toText() : kEmpty); };
    add(field(p.batch));
    add(QString::number(n));
    add(field(p.account));
    add(field(p.reference));
    add(kEmpty);
    add(emasDate(p.date));
    add(field(p.description));
    add(kEmpty);
    amount(p.debit);
    amount(p.credit);
    // Fields 11 to 16 are the same on every line: two zeros and four empty values.
    out += QLatin1String("0,0,\"\",\"\",\"\",\"\",");
    add(p.type);
    out += QLatin1String("\"\",\"\",");
    // Payment lines end with the cheque text or nothing; every other line with "".
    out += chequeText ? BareField(*chequeText) : kEmpty;
    return out;
}

// Writes the transaction's two lines as n and n+1 and advances n by two.
void transaction(QVector<ExportRecord>* out, int* n, const QString& what, const Posting& first,
    const Posting& second, const std::optional<QString>& chequeText = std::nullopt)
{
    // Both lines share the description what and the same cheque text; only their numbers differ.
    out->append({ line(first, *n, chequeText), what });
    out->append({ line(second, *n + 1, chequeText), what });
    *n += 2;
}

// " (Chq. 100234/100235)": the cheque numbers joined by '/', so the line keeps its 20 fields.
QString chequeText(const MonthReceipt& r)
{
    // Without cheque numbers the text is empty, and the payment's last field is written from that
    // empty text rather than as "".
    if (r.chequeNumbers.isEmpty())
        return {};
    return QStringLiteral(" (Chq. ") + r.chequeNumbers.join(QLatin1Char('/')) + QStringLiteral(")");
}

// The SETTINGS items that keep the codes between exports, each with the code it fills when the
// window opens.
using CodeSetting = StoredCode<EmasCodes>;
// Each item pairs a SETTINGS key with the EmasCodes member it fills; kCodeSettings below lists all
// ten for ReadStoredCodes.
constexpr CodeSetting kCreditSaleCode { "EMAS_CREDIT_SALE_CODE", &EmasCodes::creditSaleCode };
constexpr CodeSetting kCreditSaleBatch { "EMAS_CREDIT_SALE_BATCH_NO", &EmasCodes::creditSaleBatchNo };
constexpr CodeSetting kReturnedCode { "EMAS_SALES_RETURNED_CODE", &EmasCodes::returnedCode };
constexpr CodeSetting kReturnedBatch { "EMAS_SALES_RETURNED_BATCH_NO", &EmasCodes::cnBatchNo };
constexpr CodeSetting kCashInHandCode { "EMAS_CASH_IN_HAND_CODE", &EmasCodes::cnCashSaleCode };
constexpr CodeSetting kCashInHandBatch { "EMAS_CASH_IN_HAND_BATCH_NO", &EmasCodes::cashCNBatchNo };
constexpr CodeSetting kChequeControlCode { "EMAS_CHEQUE_CONTROL_CODE", &EmasCodes::chqControlCode };
constexpr CodeSetting kChequeControlBatch { "EMAS_CHEQUE_CONTROL_BATCH_NO", &EmasCodes::pBatchNo };
constexpr CodeSetting kCashSalesCode { "EMAS_CASH_SALES_CODE", &EmasCodes::cashSaleCode };
constexpr CodeSetting kCashSalesBatch { "EMAS_CASH_SALES_BATCH_NO", &EmasCodes::csBatchNo };
constexpr CodeSetting kCodeSettings[]
    = { kCreditSaleCode, kCreditSaleBatch, kReturnedCode, kReturnedBatch, kCashInHandCode, kCashInHandBatch,
          kChequeControlCode, kChequeControlBatch, kCashSalesCode, kCashSalesBatch };

// What an export kind needs typed, its batch number, its success text and the codes it keeps
// once written.
struct KindCodes {
    QString batch;
    QList<ExportCheck> required;
    QString success;
    QList<QPair<QString, QString>> settings;
};

// Per kind: the batch number, the fields that must not be blank in the order they are checked (the
// first blank one is reported), the success text and the SETTINGS items to write back. The checks
// hold pointers into k, so k must outlive the result. Payments leave the switch and take the last
// return.
KindCodes codesOf(EmasExportKind kind, const EmasCodes& k)
{
    switch (kind) {
    case EmasExportKind::CreditSales:
        return { k.creditSaleBatchNo,
            { { &k.creditSaleCode, "edtCreditSaleCode", "Please enter CREDIT SALE CODE!" },
                { &k.creditSaleBatchNo, "edtCreditSaleBatchNo", "Please enter CREDIT SALE Batch No.!" } },
            QStringLiteral("Credit Sales Transactions exported successfully"),
            { StoredItem(kCreditSaleCode, k), StoredItem(kCreditSaleBatch, k) } };
    case EmasExportKind::CashSales:
        return { k.csBatchNo,
            { { &k.csBatchNo, "edtCSBatchNo", "Please Enter CASH SALES Batch No." },
                { &k.cashSaleCode, "edtCashSaleCode", "Please Enter CASH SALE CODE" },
                { &k.cashInHandCode, "edtCashInHandCode", "Please Enter CASH IN HAND CODE" } },
            QStringLiteral("Cash Sales Transactions exported successfully"),
            { StoredItem(kCashSalesCode, k), StoredItem(kCashSalesBatch, k),
                StoredItem(kCashInHandCode, k.cashInHandCode) } };
    case EmasExportKind::CreditNotes:
        return { k.cnBatchNo,
            { { &k.cnCashSaleCode, "edtCNCashSaleCode", "Please Enter Cash In Hand Code" },
                { &k.cnBatchNo, "edtCNBatchNo", "Please Enter Credit Note Batch No." },
                { &k.returnedCode, "edtReturnedCode", "Please SALES RETURNED/DISCOUNT CODE" } },
            QStringLiteral("Credit Notes transactions exported successfully"),
            { StoredItem(kReturnedCode, k), StoredItem(kReturnedBatch, k), StoredItem(kCashInHandCode, k),
                StoredItem(kCashInHandBatch, k) } };
    case EmasExportKind::Payments:
        break;
    }
    return { k.pBatchNo,
        { { &k.pBatchNo, "edtPBatchNo", "Please Enter Customer Payment Batch No." },
            { &k.chqControlCode, "edtChqControlCode", "Please Enter CHEQUE CONTROL CODE" } },
        QStringLiteral("Customer Payment Transactions exported successfully"),
        { StoredItem(kChequeControlCode, k), StoredItem(kChequeControlBatch, k) } };
}

// Only status, message and the control to focus are set; lines and settings keep their defaults.
EmasExportResult failed(EmasExportStatus status, const QString& message, const QString& focus = {})
{
    EmasExportResult r;
    r.status = status;
    r.message = message;
    r.focus = focus;
    return r;
}

// The lines of one kind; false with *error set when a read fails. *listed tells whether the
// window's list of the month shows something to export: the cash sales count only when their sum
// is above zero, as the list shows them as one total.
bool buildLines(ZoConnection& c, EmasExportKind kind, const LedgerMonth& m, const EmasCodes& k,
    QVector<ExportRecord>* out, bool* listed, QString* error)
{
    // The number of the next line. It runs on across the kind's transactions, so the pairs start
    // at 1, 3, 5 and so on.
    int n = 1;
    *listed = false;
    switch (kind) {
    case EmasExportKind::CreditSales: {
        const auto invoices = ReadExportInvoices(c, m.firstDay(), m.lastDay(), error);
        if (!invoices)
            return false;
        *listed = !invoices->isEmpty();
        // Two lines per invoice.
        out->reserve(2 * invoices->size());
        for (const ExportInvoice& inv : *invoices) {
            const QString ref = SixDigitReference(QStringLiteral("INV:"), inv.invoiceNo);
            const QString b = k.creditSaleBatchNo;
            // The first line debits the customer's account and the second credits the credit-sale
            // code; both carry the invoice's close date.
            transaction(out, &n, DescribeCustomerRecord(QStringLiteral("invoice"), ref, inv.customer),
                { b, inv.customer.code, ref, inv.closeDate, QStringLiteral("SALES"), inv.amount, {},
                    QStringLiteral("IN") },
                { b, k.creditSaleCode, ref, inv.closeDate, inv.customer.companyName, {}, inv.amount,
                    QStringLiteral("IN") });
        }
        return true;
    }
    case EmasExportKind::CashSales: {
        const auto sales = ReadCashSales(c, m, error);
        if (!sales)
            return false;
        Money sum;
        // Every cash sale gets its lines, even when the month's total is zero or less; the total
        // decides only *listed.
        for (const CashSale& s : *sales) {
            sum += s.total;
            const QString ref = SixDigitReference(QStringLiteral("CB"), s.id);
            const QDate d = s.updated.date();
            // Debits the cash-in-hand code and credits the cash-sale code, dated on the day the
            // sale was last updated.
            transaction(out, &n, QStringLiteral("cash sale %1").arg(ref),
                { k.csBatchNo, k.cashInHandCode, ref, d, QStringLiteral("CASH SALES"), s.total, {},
                    QStringLiteral("IN") },
                { k.csBatchNo, k.cashSaleCode, ref, d, QStringLiteral("CASH IN HAND"), {}, s.total,
                    QStringLiteral("IN") });
        }
        *listed = sum > Money();
        return true;
    }
    case EmasExportKind::CreditNotes: {
        const auto receipts = ReadMonthReceipts(c, m, error, ReceiptKinds::Settlements);
        if (!receipts)
            return false;
        const auto refunds = ReadCashRefunds(c, m, error);
        if (!refunds)
            return false;
        *listed = !refunds->isEmpty();
        for (const MonthReceipt& r : *receipts) {
            if (!r.isSettlement())
                continue;
            *listed = true;
            const QString ref = SixDigitReference(QStringLiteral("CN"), r.creditNoteId);
            // Debits the sales returned/discount code and credits the customer's account.
            transaction(out, &n, DescribeCustomerRecord(QStringLiteral("credit note"), ref, r.customer),
                { k.cnBatchNo, k.returnedCode, ref, r.date, r.customer.companyName, r.amount, {},
                    QStringLiteral("CN") },
                { k.cnBatchNo, r.customer.code, ref, r.date, QStringLiteral("SALES RETURNED/DISCOUNT"), {},
                    r.amount, QStringLiteral("CN") });
        }
        // The package numbers the cash refunds on their own, from 1 again.
        n = 1;
        for (const CashRefund& f : *refunds) {
            const QString ref = SixDigitReference(QStringLiteral("CN"), f.id);
            const QDate d = f.created.date();
            // Debits the returned code and credits cnCashSaleCode, the cash-in-hand code the
            // credit-note kind asks for.
            transaction(out, &n, QStringLiteral("cash refund %1").arg(ref),
                { k.cnBatchNo, k.returnedCode, ref, d, QStringLiteral("CASH SALES"), f.refunded, {},
                    QStringLiteral("CN") },
                { k.cnBatchNo, k.cnCashSaleCode, ref, d, QStringLiteral("CASH SALES RETURNED/DISCOUNT"), {},
                    f.refunded, QStringLiteral("CN") });
        }
        return true;
    }
    case EmasExportKind::Payments: {
        const auto receipts = ReadMonthReceipts(c, m, error, ReceiptKinds::Payments);
        if (!receipts)
            return false;
        for (const MonthReceipt& r : *receipts) {
            if (r.isSettlement())
                continue;
            *listed = true;
            const QString ref = SixDigitReference(QStringLiteral("OR"), r.id);
            // Debits the cheque control code and credits the customer's account; both lines end
            // with the cheque text.
            transaction(out, &n, DescribeCustomerRecord(QStringLiteral("payment"), ref, r.customer),
                { k.pBatchNo, k.chqControlCode, ref, r.date, r.customer.companyName, r.amount, {},
                    QStringLiteral("RV") },
                { k.pBatchNo, r.customer.code, ref, r.date, QStringLiteral("PAYMENT"), {}, r.amount,
                    QStringLiteral("RV") },
                chequeText(r));
        }
        return true;
    }
    }
    // Reached only by a value outside the four kinds; *listed stays false, so the caller reports
    // that no record was found.
    return true;
}

} // namespace

// Payments and any value outside the four kinds share the last text.
QString EmasQuestion(EmasExportKind kind)
{
    switch (kind) {
    case EmasExportKind::CreditSales:
        return QStringLiteral("Export CREDIT SALES transactions to glpost file now?");
    case EmasExportKind::CashSales:
        return QStringLiteral("Export CASH SALES Transactions to glpost file now?");
    case EmasExportKind::CreditNotes:
        return QStringLiteral("Export Credit Notes Transactions to glpost file now?");
    case EmasExportKind::Payments:
        break;
    }
    return QStringLiteral("Export Customer Payment Transactions to glpost file now?");
}

// The checks run in a fixed order: a failed read, an empty month, a blank required code, then a
// stop request. The first one that applies becomes the result, and by then records may already
// hold lines. Progress is reported as 0 of 1 before the read and 1 of 1 after it.
EmasExportLines ReadEmasExport(ZoConnection& c, EmasExportKind kind, const LedgerMonth& m,
    const EmasCodes& codes, const ExportProgress& progress, const StopRequested& stop)
{
    EmasExportLines out;
    if (progress)
        progress(0, 1);
    QString error;
    bool listed = false;
    if (!buildLines(c, kind, m, codes, &out.records, &listed, &error)) {
        out.checked = failed(EmasExportStatus::ReadFailed, error);
        return out;
    }
    if (progress)
        progress(1, 1);
    // The codes are checked only after this, so an empty month reports "No record found!" even
    // when codes are missing.
    if (!listed) {
        out.checked = failed(EmasExportStatus::NoRecord, QStringLiteral("No record found!"));
        return out;
    }
    const KindCodes needs = codesOf(kind, codes);
    if (const ExportCheck* blank = FirstBlank(needs.required)) {
        out.checked = failed(EmasExportStatus::MissingCode, QString::fromLatin1(blank->message),
            QString::fromLatin1(blank->focus));
        return out;
    }
    // A stop requested during the read takes effect before the lines are handed on for writing.
    if (IsStopRequested(stop)) {
        out.checked = failed(EmasExportStatus::Stopped, ExportStoppedMessage());
        return out;
    }
    out.checked.status = EmasExportStatus::Done;
    out.checked.message = needs.success;
    out.checked.lines = int(out.records.size());
    // The items to write back to SETTINGS. They travel in the result, which WriteEmasExport
    // returns unchanged after a successful write.
    out.checked.settings = needs.settings;
    return out;
}

EmasExportResult WriteEmasExport(const EmasExportLines& lines, const QString& fileName,
    const ExportProgress& progress, const StopRequested& stop)
{
    // A failed check is returned as it is, and no file is touched.
    if (!lines.checked.ok())
        return lines.checked;
    // Each file status maps to the export status of the same name. A file that is written returns
    // the read's result, with its line count and settings.
    const ExportFileResult written = WriteExportFile(fileName, lines.records, progress, stop);
    switch (written.status) {
    case ExportFileStatus::Written:
        return lines.checked;
    case ExportFileStatus::NotEncodable:
        return failed(EmasExportStatus::NotEncodable, written.message);
    case ExportFileStatus::Stopped:
        return failed(EmasExportStatus::Stopped, written.message);
    case ExportFileStatus::WriteFailed:
        break;
    }
    return failed(EmasExportStatus::WriteFailed, written.message);
}

EmasExportResult ExportEmas(ZoConnection& c, EmasExportKind kind, const LedgerMonth& m,
    const EmasCodes& codes, const QString& fileName, const ExportProgress& progress,
    const StopRequested& stop)
{
    // The read's result goes straight into the write, which skips the file when the check failed.
    return WriteEmasExport(ReadEmasExport(c, kind, m, codes, progress, stop), fileName, progress, stop);
}

EmasCodes StoredEmasCodes(ZoConnection& c)
{
    // Fills each EmasCodes member from the SETTINGS item paired with it above.
    return ReadStoredCodes(c, kCodeSettings);
}

} // namespace zo::fin
