#pragma once
// The UBS files. Credit sales of a range of close dates go to two files written together:
// ARTRAN9 (one line per invoice, 167 fields) and ICTRAN9 (one line per sold item of each invoice,
// 132 fields), their document numbers "I" + six digits continuing the last line of UBS's own
// ARTRAN9.CSV. Cash sales, credit notes and customer payments of a month go each to a file in the
// layout of UBS's glpost9.csv (45 fields, 50 for a cash refund), two lines per transaction, their
// record ids continuing the last line of UBS's glpost9.csv. Lines end with CR LF, text is
// Windows-1252.
//
// An export reads its rows and checks the typed codes first (Read...), before the window asks
// for any file, and then writes what it read (Write...): the rows are read once. Every check
// (the rows, the typed codes, the last number) runs before a file is touched, a file replaces
// the old one only when complete, and an export stopped part way leaves the old files as they
// were. Values that would break a record are cleaned: commas, double quotes and line breaks leave
// bare fields, double quotes and line breaks leave quoted ones. Nothing is written to the
// database: the SETTINGS items given back are for the window to store once the files are written.

#include "finance/core/ExportFile.h"
#include "finance/core/LedgerMonth.h"
#include "finance/core/MonthTransactions.h"
#include "foundation/StopRequest.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class ZoConnection;

namespace zo::fin {

// The codes and batch numbers as typed in the UBS window (its edit names in comments).
struct UbsCodes {
    QString invoicePeriod; // the credit-sales period box
    QString creditSaleCode; // the credit-sales code box
    QString period; // edtPeriod (the other transactions)
    QString returnedCode; // edtReturnedCode
    QString cnBatchNo; // edtCNBatchNo
    QString cnCashSaleCode; // edtCNCashSaleCode
    QString cashCNBatchNo; // edtCashCNBatchNo
    QString chqControlCode; // edtChqControlCode
    QString pBatchNo; // edtPBatchNo
    QString cashSaleCode; // edtCashSaleCode
    QString cashInHandCode; // edtCashInHandCode
    QString csBatchNo; // edtCSBatchNo
};

// The codes as the last exports stored them (SETTINGS items, made empty where missing), for the
// window's edits; both cash-in-hand edits take the one stored cash-in-hand code.
UbsCodes StoredUbsCodes(ZoConnection& c);

enum class UbsPostingKind { CashSales, CreditNotes, Payments };

enum class UbsExportStatus {
    Done,
    NoRecord, // nothing to export
    MissingCode, // a period, code or batch number is empty; focus names the edit
    BadLastNumber, // the last document number or record id is not a whole number
    NotEncodable, // a text Windows-1252 cannot hold
    ReadFailed, // a statement or the package's file could not be read
    WriteFailed,
    Stopped, // the user stopped it; no file was touched
};

struct UbsExportResult {
    UbsExportStatus status = UbsExportStatus::ReadFailed;
    QString message; // what the window shows: a warning, an error or the success text
    QString focus; // the edit to focus after MissingCode
    int lines = 0; // lines written (ARTRAN9 and ICTRAN9 together for the credit sales)
    QList<QPair<QString, QString>> settings; // SETTINGS items to store after Done
    bool ok() const { return status == UbsExportStatus::Done; }
};

// The separator of the workstation's short date format ('/' when it shows none).
QChar WorkstationDateSeparator();

// The last document number of UBS's ARTRAN9.CSV ("I000123"): the second piece of its last
// non-blank line, without double quotes; empty for an empty file. Nothing, with *error set, when
// the file cannot be read.
std::optional<QString> ReadLastDocumentNumber(const QString& artranFile, QString* error);
// The last record id of UBS's glpost9.csv: the first piece of its last non-blank line; 0 for an
// empty file. Nothing, with *error set, when the file cannot be read or the piece is not a whole
// number.
std::optional<int> ReadLastRecordId(const QString& glpostFile, QString* error);

// Credit sales: the confirmation, the proposed names.
QString UbsCreditSalesQuestion();
inline QString UbsArtranFile()
{
    return QStringLiteral("ARTRAN9.csv");
}
inline QString UbsIctranFile()
{
    return QStringLiteral("ICTRAN9.csv");
}

// The credit sales closed from `from` to `to` as read for the export: the invoices by number,
// each with the items of its credit sales.
struct UbsCreditSales {
    UbsExportResult checked; // Done when they may be written; else why not
    UbsCodes codes;
    QVector<ExportInvoice> invoices;
    QHash<int, QVector<ExportInvoiceItem>> items; // by invoice id, in line order
};
// Reads the credit sales and checks the codes (no file is touched). progress is told of each
// statement read.
UbsCreditSales ReadUbsCreditSales(ZoConnection& c, const QDate& from, const QDate& to, const UbsCodes& codes,
    const ExportProgress& progress = {}, const StopRequested& stop = {});
// Writes ARTRAN9 and ICTRAN9 of what was read, numbered after lastDocument (the text
// ReadLastDocumentNumber gave; empty counts as 0).
UbsExportResult WriteUbsCreditSales(const UbsCreditSales& sales, const QString& lastDocument,
    const QString& artranFile, const QString& ictranFile, const ExportProgress& progress = {},
    const StopRequested& stop = {});
// Reads and writes in one.
UbsExportResult ExportUbsCreditSales(ZoConnection& c, const QDate& from, const QDate& to,
    const UbsCodes& codes, const QString& lastDocument, const QString& artranFile, const QString& ictranFile,
    const ExportProgress& progress = {}, const StopRequested& stop = {});

// Postings: the confirmation and the proposed name of each kind.
QString UbsPostingQuestion(UbsPostingKind kind);
QString UbsPostingFile(UbsPostingKind kind);
// The transactions of a posting export of month m as read for it.
struct UbsPostings {
    UbsExportResult checked; // Done when they may be written; else why not
    UbsPostingKind kind = UbsPostingKind::Payments;
    UbsCodes codes;
    QVector<MonthReceipt> receipts; // payments and credit notes
    QVector<CashRefund> refunds; // credit notes
    QVector<CashSale> cashSales;
};
// Reads a posting export of month m and checks the codes (no file is touched).
UbsPostings ReadUbsPostings(ZoConnection& c, UbsPostingKind kind, const LedgerMonth& m, const UbsCodes& codes,
    const ExportProgress& progress = {}, const StopRequested& stop = {});
// Writes what was read with record ids after lastRecordId, dates separated by dateSep.
UbsExportResult WriteUbsPostings(const UbsPostings& postings, int lastRecordId, QChar dateSep,
    const QString& fileName, const ExportProgress& progress = {}, const StopRequested& stop = {});
// Reads and writes in one.
UbsExportResult ExportUbsPostings(ZoConnection& c, UbsPostingKind kind, const LedgerMonth& m,
    const UbsCodes& codes, int lastRecordId, QChar dateSep, const QString& fileName,
    const ExportProgress& progress = {}, const StopRequested& stop = {});

} // namespace zo::fin
