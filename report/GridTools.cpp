/*
 * Prints, column-fits and exports grids for the report windows. An export asks a chooser for a
 * file name: a chooser set through SetSaveFileChooser if there is one, otherwise a save dialog. It
 * then confirms replacing an existing file, flattens the table through StringGrid::fromTable and
 * gridRows, and hands the rows to WriteCsvFile. GridToCsv shares gridRows and the quoted CSV form,
 * so an exported file and the returned text match. PrintGrid copies the table into a StringGrid,
 * appends the total row when one is given, and passes the grid to TStringGridPrinter.
 */
#include "report/GridTools.h"

#include "foundation/Csv.h"
#include "foundation/General.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableWidget>

namespace zo {

namespace {

// The chooser starts empty, and ExportGridToCSV reads an empty chooser as "use the dialog"; being
// a function-local static, it exists before the first SetSaveFileChooser call.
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
    // Cancelling or closing the dialog returns empty text, which ExportGridToCSV treats as a
    // cancelled export.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// The cells of the grid, row by row.
QVector<QStringList> gridRows(const StringGrid& grid)
{
    QVector<QStringList> rows;
    rows.reserve(grid.rowCount());
    // cell() takes the column first, while the outer loop walks the rows, so the CSV keeps the
    // grid's row order and each line holds one row's cells left to right.
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.colCount(); ++c)
            cells << grid.cell(c, r);
        rows << cells;
    }
    return rows;
}

} // namespace

void SetSaveFileChooser(SaveFileChooser c)
{
    // Moving in an empty std::function makes chooser() test false again, so the next export uses
    // the dialog.
    chooser() = std::move(c);
}

void PrintGrid(const QTableView& grid, const QString& title, const QStringList& totalRow)
{
    StringGrid cells = StringGrid::fromTable(grid);
    if (!totalRow.isEmpty())
        cells.addTotalRow(totalRow);
    TStringGridPrinter printer;
    printer.SetGrid(cells);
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
        // A column whose widest text measures 3 pixels gets max(3, 10) + 5 = 15, and one measuring
        // 80 gets 85; a column with no items and a blank header still gets 15.
        const int width = std::max(widest, 10) + 5;
        if (grid.horizontalHeader()->minimumSectionSize() > width)
            grid.horizontalHeader()->setMinimumSectionSize(width); // or the header would widen it
        grid.setColumnWidth(c, width);
    }
}

QString GridToCsv(const StringGrid& grid)
{
    return CsvText(gridRows(grid), CsvFields::Quoted);
}

bool ExportGridToCSV(const QTableView& grid)
{
    const QString startFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    const QString filter = QStringLiteral("CSV(*.csv)");
    // A std::function converts to true only when it holds a target, so the dialog is used until a
    // chooser is set.
    const QString file = chooser() ? chooser()(grid.window(), startFolder, filter)
                                   : dialogChooser(grid.window(), startFolder, filter);
    if (file.isEmpty())
        return false;
    // The question is asked only for an existing file, and any answer but Yes ends the export
    // without writing anything.
    if (QFileInfo::exists(file)
        && SoundDestructiveDlg("Are you sure to replace the existing file '" + file + "'?",
               MsgKind::Confirmation, mbYes | mbCancel)
            != mrYes)
        return false;

    QString error;
    // The table is read after the dialogs have closed, so the file holds the cells as they are at
    // the moment of writing.
    if (!WriteCsvFile(file, gridRows(StringGrid::fromTable(grid)), CsvFields::Quoted, &error)) {
        SoundMessageDlg("Cannot write the file '" + file + "': " + error, MsgKind::Error, mbOK);
        return false;
    }
    SoundMessageDlg("Data '" + file + "' exported!", MsgKind::Information, mbOK);
    return true;
}

} // namespace zo
