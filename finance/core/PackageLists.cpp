/*
 * Turns a month's receipts, cash refunds and cash sales, and a date range's invoices, into rows of
 * display text for the package windows. ReadMonthLists makes three reads in a fixed order and
 * stops at the first that fails, passing error through to each. ReadInvoiceGrid keeps the order
 * the invoices were read in and numbers them from 1.
 */
#include "finance/core/PackageLists.h"

#include "finance/core/MonthTransactions.h"

namespace zo::fin {

namespace {

QString isoDay(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

std::optional<MonthLists> ReadMonthLists(ZoConnection& c, const LedgerMonth& m, QString* error)
{
    const auto receipts = ReadMonthReceipts(c, m, error);
    if (!receipts)
        return std::nullopt;
    const auto refunds = ReadCashRefunds(c, m, error);
    if (!refunds)
        return std::nullopt;
    const auto sales = ReadCashSales(c, m, error);
    if (!sales)
        return std::nullopt;

    MonthLists out;
    for (const MonthReceipt& r : *receipts) {
        if (r.isSettlement()) {
            // A settlement is listed under credit notes by its credit note id, not the receipt id,
            // with its amount in the Credit column.
            out.creditNotes.append({ isoDay(r.date), QString::number(r.creditNoteId),
                QStringLiteral("Credit Note - ") + r.customer.companyName, QString(), r.amount.toText() });
            continue;
        }
        // Without cheques the description is just "Payment "; with cheques 1001 and 1002 the
        // suffix " (Chq. 1001, 1002)" is appended.
        const QString cheques = r.chequeNumbers.isEmpty()
            ? QString()
            : QStringLiteral(" (Chq. ") + r.chequeNumbers.join(QStringLiteral(", ")) + QLatin1Char(')');
        out.payments.append({ isoDay(r.date), QString::number(r.id), QStringLiteral("Payment ") + cheques,
            QString(), r.amount.toText() });
    }
    for (const CashRefund& f : *refunds)
        out.creditNotes.append({ isoDay(f.created.date()), QString::number(f.id),
            QStringLiteral("Credit Note - Cash Sales"), QString(), f.refunded.toText() });
    Money sum;
    for (const CashSale& s : *sales)
        sum += s.total;
    // The sum is above zero only when there is at least one sale, so last() has a row; the day is
    // the last sale read, which is the highest id.
    if (sum > Money())
        out.cashSales.append({ isoDay(sales->last().updated.date()), QString(), QStringLiteral("Cash Sales"),
            sum.toText(), QString() });
    return out;
}

std::optional<QVector<InvoiceGridRow>> ReadInvoiceGrid(
    ZoConnection& c, const QDate& from, const QDate& to, QString* error)
{
    const auto invoices = ReadExportInvoices(c, from, to, error);
    if (!invoices)
        return std::nullopt;
    QVector<InvoiceGridRow> out;
    out.reserve(invoices->size());
    for (const ExportInvoice& inv : *invoices)
        out.append({ QString::number(out.size() + 1), inv.closeDate.toString(QStringLiteral("dd-MM-yyyy")),
            inv.customer.code, inv.customer.companyName, inv.amount.toText() });
    return out;
}

} // namespace zo::fin
