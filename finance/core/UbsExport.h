#pragma once
// The UBS files. Credit sales of a range of close dates go to two files written together:
// ARTRAN9 (one line per invoice, 167 fields) and ICTRAN9 (one line per sold item of each invoice,
// 132 fields), their document numbers "I" + six digits continuing the last line of UBS's own
// ARTRAN9.CSV. Cash sales, credit notes and customer payments of a month go each to a file in the
// layout of UBS's glpost9.csv (45 fields, 50 for a cash refund), two lines per transaction, their
// record ids continuing the last line of UBS's glpost9.csv. Lines end with CR LF, text is
// Windows-1252.
//
// Every check (the month's rows, the typed codes, the last number) runs before a file is
// touched, and a file replaces the old one only when complete. Values that would break a record
// are cleaned: commas, double quotes and line breaks leave bare fields, double quotes and line
// breaks leave quoted ones. Nothing is written to the database: the SETTINGS items given back are
// for the window to store once the files are written.

#include "finance/core/ExportFile.h"
#include "finance/core/LedgerMonth.h"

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

enum class UbsPostingKind { CashSales, CreditNotes, Payments };

enum class UbsExportStatus {
    Done,
    NoRecord, // nothing to export
    MissingCode, // a period, code or batch number is empty; focus names the edit
    BadLastNumber, // the last document number or record id is not a whole number
    NotEncodable, // a text Windows-1252 cannot hold
    ReadFailed, // a statement or the package's file could not be read
    WriteFailed,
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

// Checks an export of the credit sales closed from `from` to `to` (no file is touched).
UbsExportResult CheckUbsCreditSales(
    ZoConnection& c, const QDate& from, const QDate& to, const UbsCodes& codes);
// Writes ARTRAN9 and ICTRAN9 for the invoices closed from `from` to `to` (by number), numbered
// after lastDocument (the text ReadLastDocumentNumber gave; empty counts as 0). progress is told
// of each invoice read.
UbsExportResult ExportUbsCreditSales(ZoConnection& c, const QDate& from, const QDate& to,
    const UbsCodes& codes, const QString& lastDocument, const QString& artranFile, const QString& ictranFile,
    const ExportProgress& progress = {});

// Postings: the confirmation and the proposed name of each kind.
QString UbsPostingQuestion(UbsPostingKind kind);
QString UbsPostingFile(UbsPostingKind kind);
// Checks a posting export of month m (no file is touched).
UbsExportResult CheckUbsPostings(
    ZoConnection& c, UbsPostingKind kind, const LedgerMonth& m, const UbsCodes& codes);
// Writes the postings of month m with record ids after lastRecordId, dates separated by dateSep.
UbsExportResult ExportUbsPostings(ZoConnection& c, UbsPostingKind kind, const LedgerMonth& m,
    const UbsCodes& codes, int lastRecordId, QChar dateSep, const QString& fileName,
    const ExportProgress& progress = {});

} // namespace zo::fin
