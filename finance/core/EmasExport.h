#pragma once
// The EMAS posting file (glpost9.txt) of one month: credit sales, cash sales, credit notes or
// customer payments, one export at a time, two lines per transaction (the first carries the
// debit, the second the credit). Every line has 20 comma-separated fields written bare; an empty
// field is an empty quoted text (""), except the cheque text closing a payment line, which is
// simply left out when there is none. Amounts take two decimals, dates dd/MM/yyyy.
//
// The export reads the month, builds its lines and checks what the window typed before the
// window asks for the file (ReadEmasExport), then writes them (WriteEmasExport), so a refused or
// stopped export leaves an existing file as it was. It writes nothing to the database: the
// SETTINGS items it gives back are for the window to store once the file is written.

#include "finance/core/ExportFile.h"
#include "finance/core/LedgerMonth.h"
#include "foundation/StopRequest.h"

#include <QList>
#include <QPair>
#include <QString>

class ZoConnection;

namespace zo::fin {

enum class EmasExportKind { CreditSales, CashSales, CreditNotes, Payments };

// The codes and batch numbers as typed in the EMAS window (its edit names in comments).
struct EmasCodes {
    QString creditSaleCode; // the credit-sales code box
    QString creditSaleBatchNo; // the credit-sales batch number box
    QString returnedCode; // edtReturnedCode
    QString cnBatchNo; // edtCNBatchNo
    QString cnCashSaleCode; // edtCNCashSaleCode
    QString cashCNBatchNo; // edtCashCNBatchNo (hidden; the value read at creation)
    QString chqControlCode; // edtChqControlCode
    QString pBatchNo; // edtPBatchNo
    QString cashSaleCode; // edtCashSaleCode
    QString cashInHandCode; // edtCashInHandCode
    QString csBatchNo; // edtCSBatchNo
};

// The codes as the last exports stored them (SETTINGS items, made empty where missing), for the
// window's edits; both cash-in-hand edits take the one stored cash-in-hand code.
EmasCodes StoredEmasCodes(ZoConnection& c);

enum class EmasExportStatus {
    Done,
    NoRecord, // nothing of this kind in the month
    MissingCode, // a code or batch number is empty; focus names the edit
    NotEncodable, // a text Windows-1252 cannot hold
    ReadFailed,
    WriteFailed,
    Stopped, // the user stopped it; no file was touched
};

struct EmasExportResult {
    EmasExportStatus status = EmasExportStatus::ReadFailed;
    QString message; // what the window shows: a warning, an error or the success text
    QString focus; // the edit to focus after MissingCode
    int lines = 0; // lines written
    QList<QPair<QString, QString>> settings; // SETTINGS items to store after Done
    bool ok() const { return status == EmasExportStatus::Done; }
};

// The confirmation the window asks before the export, and the proposed file name.
QString EmasQuestion(EmasExportKind kind);
inline QString EmasProposedFile()
{
    return QStringLiteral("glpost9.txt");
}

// The lines of one export of month m, built and checked.
struct EmasExportLines {
    EmasExportResult checked; // Done when they may be written; else why not
    QVector<ExportRecord> records;
};
// Reads month m and builds the lines of the export (no file is touched).
EmasExportLines ReadEmasExport(ZoConnection& c, EmasExportKind kind, const LedgerMonth& m,
    const EmasCodes& codes, const ExportProgress& progress = {}, const StopRequested& stop = {});
// Writes the lines to fileName, replacing it only when complete.
EmasExportResult WriteEmasExport(const EmasExportLines& lines, const QString& fileName,
    const ExportProgress& progress = {}, const StopRequested& stop = {});
// Reads and writes in one.
EmasExportResult ExportEmas(ZoConnection& c, EmasExportKind kind, const LedgerMonth& m,
    const EmasCodes& codes, const QString& fileName, const ExportProgress& progress = {},
    const StopRequested& stop = {});

} // namespace zo::fin
