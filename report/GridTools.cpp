#include "report/GridTools.h"

#include "foundation/General.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableWidget>

namespace zo {

namespace {

SaveFileChooser& chooser()
{
    static SaveFileChooser c;
    return c;
}

QString dialogChooser(QWidget* parent, const QString& startFolder, const QString& filter)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDirectory(startFolder);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The replace question is asked after the dialog, as a message of our own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// A spreadsheet opening the file runs a cell that begins with '=', '@', '+', '-', a tab or a
// carriage return as a formula. Such a cell gets an apostrophe in front so that it
// stays text; a number such as -10.00 or +1,234.50 is left as it is.
QString asText(const QString& field)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+|\\d{1,3}(,\\d{3})+)?(\\.\\d+)?$"));
    if (field.isEmpty())
        return field;
    const QChar first = field.front();
    const bool formula = first == QLatin1Char('=') || first == QLatin1Char('@') || first == QLatin1Char('\t')
        || first == QLatin1Char('\r');
    const bool sign = first == QLatin1Char('+') || first == QLatin1Char('-');
    if (formula || (sign && (field.size() == 1 || !number.match(field).hasMatch())))
        return QLatin1Char('\'') + field;
    return field;
}

QString quoted(QString field)
{
    field = asText(field);
    field.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

} // namespace

void SetSaveFileChooser(SaveFileChooser c)
{
    chooser() = std::move(c);
}

void PrintGrid(const QTableView& grid, const QString& title)
{
    TStringGridPrinter printer;
    printer.SetGrid(grid);
    printer.title = title;
    printer.Print(grid.window());
}

void AutoSizeGridCols(QTableWidget& grid)
{
    const QFontMetrics fm = grid.fontMetrics();
    for (int c = 0; c < grid.columnCount(); ++c) {
        int widest = fm.horizontalAdvance(grid.model()->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < grid.rowCount(); ++r)
            if (const QTableWidgetItem* item = grid.item(r, c))
                widest = std::max(widest, fm.horizontalAdvance(item->text()));
        const int width = std::max(widest, 10) + 5;
        if (grid.horizontalHeader()->minimumSectionSize() > width)
            grid.horizontalHeader()->setMinimumSectionSize(width); // or the header would widen it
        grid.setColumnWidth(c, width);
    }
}

QString GridToCsv(const StringGrid& grid)
{
    QString out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < grid.colCount(); ++c)
            fields << quoted(grid.cell(c, r));
        out += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return out;
}

bool ExportGridToCSV(const QTableView& grid)
{
    const QString startFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    const QString filter = QStringLiteral("CSV(*.csv)");
    const QString file = chooser() ? chooser()(grid.window(), startFolder, filter)
                                   : dialogChooser(grid.window(), startFolder, filter);
    if (file.isEmpty())
        return false;
    if (QFileInfo::exists(file)
        && SoundMessageDlg("Are you sure to replace the existing file '" + file + "'?", MsgKind::Confirmation,
               mbYes | mbCancel)
            != mrYes)
        return false;

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(GridToCsv(StringGrid::fromTable(grid)).toUtf8()) < 0
        || !out.commit()) {
        SoundMessageDlg("Cannot write the file '" + file + "': " + out.errorString(), MsgKind::Error, mbOK);
        return false;
    }
    SoundMessageDlg("Data '" + file + "' exported!", MsgKind::Information, mbOK);
    return true;
}

} // namespace zo
