// Every window the program and its libraries open, opened as the administrator on the demo shop
// at its designed client size, and looked over control by control: no text wider than its room,
// no header narrower than its caption, no label showing a literal "&", no two sibling controls on
// top of each other, no control running past its parent's edge; and each window, with the window
// it was opened from, wholly on the screen where the program placed it (the offscreen runs use a
// 1024 x 768 screen, the Xvfb run a 1366 x 768 one). A new window joins the check with one line
// in windowTable().
//
// ZENTORO_WINDOWFIT_PNG_DIR=<folder> also saves a picture of every window (and tab) looked at;
// ZENTORO_WINDOWFIT_FONT=<family> first checks that Arial resolves to that family.

#include "AppTestUtil.h"
#include "WindowKeys.h"
#include "app/ConnectionOwner.h"
#include "app/TFrmSplash.h"
#include "app/TFrmToolBar.h"
#include "app/TfrmAbout.h"
#include "app/TfrmSystemSettings.h"
#include "dataaccess/Connection.h"
#include "finance/core/InvoiceLogic.h"
#include "finance/core/MonthClosing.h"
#include "foundation/binding/zoCmHeader.h"
#include "foundation/binding/zoFnHeader.h"
#include "foundation/binding/zoInHeader.h"
#include "foundation/binding/zoSlHeader.h"
#include "foundation/binding/zoUsHeader.h"
#include "foundation/ui/FormCommon.h"
#include "sale/core/PickList.h"
#include "tests/support/Catalogue.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <memory>

using namespace zo;

namespace {

// One window: how it is opened, the object name of the window to look at
// (empty: the first new window that shows), the client size it is looked at (empty: as it opens),
// what is done in it before it is looked at (nothing when empty) and the lists in it that drive a
// form (their object names).
struct WindowCase {
    const char* name;
    std::function<void()> open;
    QString objectName;
    QSize client;
    std::function<void(QWidget*)> prepare = {};
    QStringList lists = {};
};

const QSize kModule(800, 470);

QString describe(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty())
        name = QStringLiteral("(unnamed)");
    return QStringLiteral("%1 [%2]").arg(name, QLatin1String(w->metaObject()->className()));
}

// The text a label or button shows: a buddy-less label shows its "&" marks as they are, everything
// else takes them as key marks.
QString shownText(const QString& text)
{
    return ui::PlainCaption(text);
}

bool isInternal(const QWidget* parent)
{
    // Controls made of parts (scroll areas, combos, spin boxes, tab widgets, ...) place their own
    // parts; only the children of plain containers are laid out by a window.
    if (qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QComboBox*>(parent)
        || qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QTabBar*>(parent)
        || qobject_cast<const QTabWidget*>(parent) || qobject_cast<const QAbstractButton*>(parent)
        || qobject_cast<const QLineEdit*>(parent) || qobject_cast<const QCalendarWidget*>(parent)
        || qobject_cast<const QToolBar*>(parent) || qobject_cast<const QSplitter*>(parent))
        return true;
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
        return area->viewport() == parent;
    for (const QWidget* p = parent; p; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

void checkLabel(const QLabel* l, QStringList& out)
{
    const QString text = l->text();
    if (text.isEmpty() || l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    // A plain-text label shows a value (a name, a path), whose "&" is meant; a caption's is not.
    if (!l->buddy() && l->textFormat() != Qt::PlainText && text.contains(QLatin1Char('&'))
        && shownText(text) != text.split(QStringLiteral("&&")).join('&'))
        out << QStringLiteral("%1 shows a literal \"&\": \"%2\"").arg(describe(l), text);
    const QString shown = l->buddy() ? shownText(text) : text;
    QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (l->indent() > 0)
        room.adjust(l->indent(), 0, 0, 0);
    int flags = int(l->alignment());
    if (l->wordWrap())
        flags |= Qt::TextWordWrap;
    const QRect needed = l->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, shown);
    if (needed.width() > room.width() || needed.height() > room.height() + 1)
        out << QStringLiteral("%1 \"%2\" needs %3 x %4, has %5 x %6")
                   .arg(describe(l), shown)
                   .arg(needed.width())
                   .arg(needed.height())
                   .arg(room.width())
                   .arg(room.height());
    if (shown.contains(QChar(0x2026)))
        out << QStringLiteral("%1 shows an elided text \"%2\"").arg(describe(l), shown);
}

void checkButton(const QAbstractButton* b, QStringList& out)
{
    if (b->text().isEmpty())
        return;
    const QString shown = shownText(b->text());
    if (auto* tool = qobject_cast<const QToolButton*>(b)) {
        const QSize hint = tool->sizeHint();
        if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly && hint.width() > tool->width() + 1)
            out << QStringLiteral("%1 \"%2\" needs %3 wide, has %4")
                       .arg(describe(b), shown)
                       .arg(hint.width())
                       .arg(tool->width());
        return;
    }
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(b))
        return;
    const QRect room = b->style()->subElementRect(contents, &opt, b);
    int needed = b->fontMetrics().horizontalAdvance(shown);
    if (!b->icon().isNull())
        needed += b->iconSize().width() + 4;
    if (needed > room.width() + 1 || b->fontMetrics().height() > room.height() + 1)
        out << QStringLiteral("%1 \"%2\" needs %3 x %4, has %5 x %6")
                   .arg(describe(b), shown)
                   .arg(needed)
                   .arg(b->fontMetrics().height())
                   .arg(room.width())
                   .arg(room.height());
}

void checkTabs(const QTabBar* bar, QStringList& out)
{
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QString shown = shownText(bar->tabText(i));
        const QRect r = bar->tabRect(i);
        const int needed = bar->fontMetrics().horizontalAdvance(shown)
            + bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2;
        if (r.width() < needed)
            out << QStringLiteral("%1 tab \"%2\" needs %3 wide, has %4")
                       .arg(describe(bar), shown)
                       .arg(needed)
                       .arg(r.width());
        if (r.right() >= bar->width() + 1 || r.bottom() >= bar->height() + 1)
            out << QStringLiteral("%1 tab \"%2\" lies past the bar's edge").arg(describe(bar), shown);
    }
}

void checkHeader(const QHeaderView* h, QStringList& out)
{
    if (h->orientation() != Qt::Horizontal || !h->model())
        return;
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i))
            continue;
        const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        // Measured in the font the section is drawn with: its own, and bold while it is highlighted.
        QFont font = h->font();
        if (const QVariant own = h->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
            own.canConvert<QFont>())
            font = own.value<QFont>();
        if (h->highlightSections())
            font.setBold(true);
        int needed = QFontMetrics(font).boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, text).width()
            + 2 * margin;
        if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
            needed += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin;
        if (h->sectionSize(i) < needed)
            out << QStringLiteral("column: %1 of %2: section \"%3\" needs %4 wide, has %5")
                       .arg(describe(h), describe(h->parentWidget()), text)
                       .arg(needed)
                       .arg(h->sectionSize(i));
    }
}

// Lays a cell out as the views' own delegate does (font, alignment, check box and icon of the
// item's data).
class CellLayout : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

// A number, an amount or a date (a time, a month, a percentage): a figure the reader must see whole.
bool isFigure(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral(R"(^\(?[-+]?(RM ?)?[-+]?\d[\d,.:/ -]*%?\)?$)"));
    return figure.match(text.trimmed()).hasMatch();
}

// The cut figures of a list, a table or a tree: a cell whose number, amount or date is wider than
// its column less the margins the style draws its text within, measured in the cell's font, or
// than the part of it the view shows as it opens (up to the view's right edge); and figures that
// a long text column pushes past the view's right edge.
void checkCells(QAbstractItemView* view, QStringList& out)
{
    const QAbstractItemModel* model = view->model();
    if (!model || model->rowCount() == 0)
        return;
    for (const QWidget* p = view; p; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget*>(p))
            return;
    auto* tree = qobject_cast<QTreeView*>(view);
    auto* table = qobject_cast<QTableView*>(view);
    const int textMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    CellLayout layout;
    // The cut cells of each column: how many, and the one cut deepest.
    struct Cut {
        int cells = 0;
        int row = 0;
        QString text;
        int needed = 0;
        int room = 0;
    };
    QMap<int, Cut> cuts;
    QSet<int> textColumns; // the columns showing texts that are not figures
    QMap<int, QString> pastEdge; // a figure of each column wholly past the view's right edge
    const auto check = [&](const QModelIndex& index, int shownRow) {
        const QRect rect = view->visualRect(index);
        if (rect.width() <= 0)
            return;
        QStyleOptionViewItem opt;
        opt.initFrom(view);
        opt.font = view->font();
        opt.fontMetrics = view->fontMetrics();
        opt.decorationSize = view->iconSize().isValid()
            ? view->iconSize()
            : QSize(view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view),
                view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view));
        opt.rect = rect;
        opt.widget = view;
        layout.initStyleOption(&opt, index);
        if (!isFigure(opt.text) || opt.text.contains(QLatin1Char('\n'))) {
            if (!opt.text.trimmed().isEmpty())
                textColumns.insert(index.column());
            return;
        }
        // The part of the cell the view shows as it opens: a figure the view's edge cuts is cut.
        const QRect text = view->style()
                               ->subElementRect(QStyle::SE_ItemViewItemText, &opt, view)
                               .adjusted(textMargin, 0, -textMargin, 0);
        if (text.left() >= view->viewport()->width()) {
            pastEdge[index.column()] = opt.text;
            return;
        }
        const int room = std::min(text.right() + 1, view->viewport()->width()) - std::max(text.left(), 0);
        // The style lays the text out at its exact (fractional) width and cuts it when that is wider.
        const qreal exact = QFontMetricsF(opt.font).horizontalAdvance(opt.text);
        if (exact <= room)
            return;
        const int needed = int(std::ceil(exact));
        Cut& cut = cuts[index.column()];
        if (cut.cells++ == 0 || needed - room > cut.needed - cut.room)
            cut = { cut.cells, shownRow + 1, opt.text, needed, room };
    };
    const auto report = [&] {
        // Figures may lie past the right edge where the list has more columns than fit; not where
        // a long text before them, wider than half the view, pushes them off.
        const QHeaderView* header = tree ? tree->header() : table ? table->horizontalHeader() : nullptr;
        for (auto it = pastEdge.cbegin(); header && it != pastEdge.cend(); ++it)
            for (int text : std::as_const(textColumns))
                if (text < it.key() && header->sectionSize(text) > view->viewport()->width() / 2) {
                    out << QStringLiteral("cut: %1: column \"%2\" (\"%3\") lies past the right edge, "
                                          "pushed off by column \"%4\" (%5 wide in a view %6 wide)")
                               .arg(describe(view), model->headerData(it.key(), Qt::Horizontal).toString(),
                                   it.value(), model->headerData(text, Qt::Horizontal).toString())
                               .arg(header->sectionSize(text))
                               .arg(view->viewport()->width());
                    break;
                }
        for (auto it = cuts.cbegin(); it != cuts.cend(); ++it)
            out << QStringLiteral(
                "cut: %1: column \"%2\" cuts %3 figure(s), e.g. row %4: \"%5\" needs %6 wide, "
                "has %7")
                       .arg(describe(view), model->headerData(it.key(), Qt::Horizontal).toString())
                       .arg(it->cells)
                       .arg(it->row)
                       .arg(it->text)
                       .arg(it->needed)
                       .arg(it->room);
    };
    const auto columnShown = [&](int column) {
        if (tree)
            return !tree->isColumnHidden(column);
        if (table)
            return !table->isColumnHidden(column);
        return true;
    };
    const int kMostRows = 1000;
    if (tree) {
        int shownRow = 0;
        for (QModelIndex i = model->index(0, 0, tree->rootIndex()); i.isValid() && shownRow < kMostRows;
             i = tree->indexBelow(i), ++shownRow)
            for (int column = 0; column < model->columnCount(i.parent()); ++column)
                if (columnShown(column))
                    check(i.siblingAtColumn(column), shownRow);
        report();
        return;
    }
    int shownRow = 0;
    for (int row = 0; row < model->rowCount(view->rootIndex()) && shownRow < kMostRows; ++row) {
        if (table && table->isRowHidden(row))
            continue;
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
            if (columnShown(column))
                check(model->index(row, column, view->rootIndex()), shownRow);
        ++shownRow;
    }
    report();
}

void checkSiblings(const QWidget* parent, const QWidget* window, QStringList& out)
{
    if (isInternal(parent))
        return;
    QList<const QWidget*> shown;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (qobject_cast<QMenu*>(w))
            continue;
        shown << w;
    }
    const QRect room = parent->rect();
    for (int i = 0; i < shown.size(); ++i) {
        const QRect a = shown[i]->geometry();
        // A control placed wholly outside (a key catcher out of sight) is not shown at all.
        if (!room.contains(a) && room.intersects(a))
            out << QStringLiteral("%1 runs past the edge of %2 (%3,%4 %5x%6 in %7x%8)")
                       .arg(describe(shown[i]), describe(parent))
                       .arg(a.x())
                       .arg(a.y())
                       .arg(a.width())
                       .arg(a.height())
                       .arg(room.width())
                       .arg(room.height());
        for (int j = i + 1; j < shown.size(); ++j)
            if (a.intersects(shown[j]->geometry()))
                out << QStringLiteral("%1 and %2 overlap").arg(describe(shown[i]), describe(shown[j]));
    }
}

// The smallest screen the program is used on: every window fits on it whole.
const QSize kSmallestScreen(1024, 768);

// A window lies wholly on the free area of its screen (the screen less the desktop's panels),
// its title bar and borders included, where the program placed it.
QStringList placementProblems(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return {};
    const QRect free = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (free.contains(frame))
        return {};
    return { QStringLiteral("%1 lies outside the screen: its frame is %2,%3 %4 x %5, the screen's free area "
                            "%6,%7 %8 x %9")
                 .arg(describe(window))
                 .arg(frame.x())
                 .arg(frame.y())
                 .arg(frame.width())
                 .arg(frame.height())
                 .arg(free.x())
                 .arg(free.y())
                 .arg(free.width())
                 .arg(free.height()) };
}

// Every fault of the controls the window shows now, and of its keyboard flow.
QStringList problemsOf(QWidget* window)
{
    QStringList out = test::AccessKeyProblems(window) + test::TabOrderProblems(window);
    // The main window spans the width of whatever screen it is on.
    const bool spansScreen = window->objectName() == QLatin1String("FrmToolBar");
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    if (!spansScreen && (size.width() > kSmallestScreen.width() || size.height() > kSmallestScreen.height()))
        out << QStringLiteral("%1 is %2 x %3, larger than a %4 x %5 screen")
                   .arg(describe(window))
                   .arg(size.width())
                   .arg(size.height())
                   .arg(kSmallestScreen.width())
                   .arg(kSmallestScreen.height());
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* w : std::as_const(all)) {
        if (w != window && (w->isWindow() || !w->isVisibleTo(window)))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            checkLabel(l, out);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            checkButton(b, out);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            checkTabs(t, out);
        else if (auto* h = qobject_cast<QHeaderView*>(w))
            checkHeader(h, out);
        else if (auto* v = qobject_cast<QAbstractItemView*>(w))
            checkCells(v, out);
        checkSiblings(w, window, out);
    }
    return out;
}

void savePicture(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("ZENTORO_WINDOWFIT_PNG_DIR");
    if (!dir.isEmpty())
        window->grab().save(
            QDir(dir).filePath(QString(name).replace(QRegularExpression("[^A-Za-z0-9]+"), "-") + ".png"));
}

// The faults of the window on each page of its tab widgets (each page shown in turn).
QStringList inspect(QWidget* window, const QString& name)
{
    QApplication::processEvents();
    QStringList out = problemsOf(window);
    savePicture(window, name);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int first = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == first || !tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            out += problemsOf(window);
            savePicture(window, name + "-" + ui::PlainCaption(tabs->tabText(i)));
        }
        tabs->setCurrentIndex(first);
    }
    out.removeDuplicates();
    return out;
}

// Closes the window (a module window may insist on its own Close button); true when it is gone
// or hidden. A window that deletes itself on closing may be gone on return.
bool closes(QWidget* window)
{
    QPointer<QWidget> w = window;
    if (auto* d = qobject_cast<QDialog*>(w))
        d->reject();
    else
        w->close();
    QApplication::processEvents();
    if (!w || !w->isVisible())
        return true;
    for (const char* name : { "bbnClose", "btnClose", "bbClose", "bbnCancel", "bbCancel", "btnCancel" })
        if (auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
            b && b->isVisible() && b->isEnabled()) {
            b->click();
            QApplication::processEvents();
            break;
        }
    return !w || !w->isVisible();
}

// The products of the demo shop that have units in stock.
QList<int> productsInStock()
{
    QList<int> out;
    const std::unique_ptr<ZoDataSet> rows = test::Shared()->query(
        QStringLiteral("SELECT DISTINCT PRODUCT_ID FROM PRODUCT_ITEM ORDER BY PRODUCT_ID"));
    for (; rows && !rows->eof(); rows->next())
        out << rows->field(0).asInteger();
    return out;
}

QWidget* windowNamed(const QString& objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == objectName)
            return w;
    return nullptr;
}

// Opens the POS screen with one unit of a product on its sale and presses Close Sale.
void payForOneUnit()
{
    ZO_SL(ShowPos, qApp);
    QWidget* pos = windowNamed(QStringLiteral("SaleInvoiceFrm"));
    zo::test::Scan(pos, productsInStock().value(0));
    if (auto* close = pos ? pos->findChild<QPushButton*>(QStringLiteral("bbnCloseSale")) : nullptr)
        close->click();
}

// A sale of three products on the POS screen.
void sellThree(QWidget* pos)
{
    const QList<int> products = productsInStock();
    for (int i = 0; i < std::min<qsizetype>(3, products.size()); ++i)
        zo::test::Scan(pos, products[i]);
}

// The cashier types an amount (not yet Enter).
void typeReceived(QWidget* payment)
{
    if (QWidget* focus = payment->focusWidget())
        QTest::keyClicks(focus, QStringLiteral("1000"));
}

// Chooses the product with the longest name in the window's product tree (every branch opened).
void chooseLongestProduct(QWidget* window)
{
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("tvwList"));
    if (!tree)
        return;
    QTreeWidgetItem* longest = nullptr;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        item->setExpanded(true);
        if (item->childCount() == 0 && (!longest || item->text(0).size() > longest->text(0).size()))
            longest = item;
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    if (longest)
        tree->setCurrentItem(longest);
    QApplication::processEvents();
}

// Chooses the product's leaf in the window's product tree (every branch opened).
void chooseProduct(QWidget* window, int productId)
{
    auto* tree = window ? window->findChild<QTreeWidget*>(QStringLiteral("tvwList")) : nullptr;
    if (!tree)
        return;
    std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
        item->setExpanded(true);
        if (item->childCount() == 0 && item->data(0, Qt::UserRole + 1).toInt() == productId)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            if (QTreeWidgetItem* found = find(item->child(i)))
                return found;
        return nullptr;
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* leaf = find(tree->topLevelItem(i))) {
            tree->setCurrentItem(leaf);
            break;
        }
    QApplication::processEvents();
}

// Gives the first product in stock, once, a batch taken back from a customer on a credit note;
// returns that product.
int productWithReturnedBatch()
{
    static int product = 0;
    if (product)
        return product;
    product = productsInStock().value(0);
    ZoConnection& db = *test::Shared();
    const QVariant customer = db.queryValue(QStringLiteral("SELECT FIRST 1 ID FROM CUSTOMER ORDER BY ID"));
    const qint64 sale = db.insertReturningId(
        QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE) "
                       "VALUES (?, 'admin', 12345.90, 0, 1) RETURNING ID"),
        { customer });
    const qint64 line = db.insertReturningId(
        QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, PRICE_SOLD, DISCOUNT) "
                       "VALUES (?, ?, 2, 6172.95, 100.00) RETURNING ID"),
        { sale, product });
    const qint64 note = db.insertReturningId(
        QStringLiteral("INSERT INTO CREDIT_NOTE (TOTAL, REFUNDED, USER_ID) VALUES (12345.90, 12345.90, "
                       "'admin') RETURNING ID"));
    const qint64 returned = db.insertReturningId(
        QStringLiteral("INSERT INTO SALE_RETURNED (SALE_ITEM_ID, CREDIT_NOTE_ID, QUANTITY) VALUES (?, ?, 2) "
                       "RETURNING ID"),
        { line, note });
    db.execute(
        QStringLiteral("INSERT INTO PRODUCT_ITEM (PRODUCT_ID, BATCH_ID, SUPPLIER_ID, SALE_RETURNED_ID) "
                       "VALUES (?, ?, -1, ?)"),
        { product, QString::number(product) + QStringLiteral("-20240305101010-returned"), returned });
    return product;
}

// The Stock window's credit note of a batch taken back from a customer.
void showCreditNote()
{
    const int product = productWithReturnedBatch();
    ZO_IN(ShowStock, qApp);
    QWidget* stock = windowNamed(QStringLiteral("frmStock"));
    chooseProduct(stock, product);
    auto* batches = stock ? stock->findChild<QTreeWidget*>(QStringLiteral("lvwDetails")) : nullptr;
    for (int i = 0; batches && i < batches->topLevelItemCount(); ++i)
        if (batches->topLevelItem(i)->text(1) == QLatin1String("-"))
            batches->topLevelItem(i)->setSelected(true);
    if (auto* show = stock ? stock->findChild<QAction*>(QStringLiteral("mnuShowCreditNote")) : nullptr)
        show->trigger();
}

// The Edit Product window's typed-word confirmation of a delete.
void askToDeleteProduct()
{
    ZO_IN(ShowEdit, qApp);
    QWidget* edit = windowNamed(QStringLiteral("frmEditProduct"));
    chooseLongestProduct(edit);
    if (auto* button = edit ? edit->findChild<QPushButton*>(QStringLiteral("btnDelete")) : nullptr)
        button->click();
}

// Refreshes the daily sales of the last two weeks (the demo shop sells every day but Sunday),
// chart shown.
void refreshDailySales(QWidget* window)
{
    if (auto* from = window->findChild<QDateEdit*>(QStringLiteral("dtpFrom")))
        from->setDate(QDate::currentDate().addDays(-13));
    if (auto* to = window->findChild<QDateEdit*>(QStringLiteral("dtpTo")))
        to->setDate(QDate::currentDate());
    if (auto* button = window->findChild<QPushButton*>(QStringLiteral("btnRefresh")))
        button->click();
    QApplication::processEvents();
}

// Lists the stock of the first category on the Stock Status tab.
void listFirstCategory(QWidget* window)
{
    auto* category = window->findChild<QComboBox*>(QStringLiteral("cbxCategory"));
    auto* refresh = window->findChild<QPushButton*>(QStringLiteral("btnRefreshStockStatus"));
    if (!category || !refresh || category->count() < 2)
        return;
    category->setCurrentIndex(1);
    refresh->click();
    QApplication::processEvents();
}

// The month a period box of a report page is set to: the month of the shop's credit note on the
// Credit Note pages, this month elsewhere.
QDate reportMonth(const QString& boxName)
{
    if (boxName.contains(QLatin1String("CN")))
        return test::Shared()
            ->queryValue(QStringLiteral("SELECT FIRST 1 CAST(DATE_TIME_CREATED AS DATE) FROM CREDIT_NOTE"))
            .toDate();
    return QDate::currentDate();
}

// Fills the page as a user reads a report: the whole history of the demo shop (from three months
// back to today), this year and month, the first customer; then Refresh, Show, List or Search.
void fillPage(QWidget* page)
{
    const QDate today = QDate::currentDate();
    const QDate start = today.addMonths(-3);
    for (QDateEdit* date : page->findChildren<QDateEdit*>()) {
        if (!date->isVisibleTo(page))
            continue;
        if (date->objectName().contains(QLatin1String("From"), Qt::CaseInsensitive))
            date->setDate(QDate(start.year(), start.month(), 1));
        else
            date->setDate(today);
    }
    for (QComboBox* box : page->findChildren<QComboBox*>()) {
        const QString name = box->objectName();
        if (!box->isVisibleTo(page) || box->count() == 0)
            continue;
        const QDate month = reportMonth(name);
        int index = -1;
        if (name.contains(QLatin1String("YearFrom")))
            index = box->findText(QString::number(start.year()));
        else if (name.contains(QLatin1String("Year")))
            index = box->findText(QString::number(month.year()));
        else if (name.contains(QLatin1String("Month")))
            index = std::max(box->findData(month.month()), box->findText(QString::number(month.month())));
        else if (name.contains(QLatin1String("Customer")) && box->currentIndex() < 0)
            index = 0;
        if (index >= 0) {
            box->setCurrentIndex(index);
            Q_EMIT box->activated(index);
        }
    }
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        static const QStringList kShowing { "Refresh", "Show", "List", "Search" };
        if (button->isVisibleTo(page) && button->isEnabled()
            && kShowing.contains(ui::PlainCaption(button->text()))) {
            button->click();
            QApplication::processEvents();
        }
    }
}

// Every page of the report window filled (pages inside pages too); the first pages shown again.
void fillReports(QWidget* window)
{
    std::function<void(QWidget*)> fill = [&](QWidget* block) {
        fillPage(block);
        QList<QTabWidget*> outer;
        for (QTabWidget* t : block->findChildren<QTabWidget*>()) {
            bool inner = false;
            for (QWidget* p = t->parentWidget(); p && p != block; p = p->parentWidget())
                inner = inner || qobject_cast<QTabWidget*>(p);
            if (!inner && t->isVisibleTo(window))
                outer << t;
        }
        for (QTabWidget* t : std::as_const(outer)) {
            const int first = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabEnabled(i) || !t->isTabVisible(i))
                    continue;
                t->setCurrentIndex(i);
                QApplication::processEvents();
                fill(t->widget(i));
            }
            t->setCurrentIndex(first);
        }
    };
    fill(window);
    QApplication::processEvents();
}

// Starts a new record in a record window (its Update button then reads Add).
void startNew(QWidget* window)
{
    if (auto* button = window->findChild<QPushButton*>(QStringLiteral("bbNewUser")))
        button->click();
    QApplication::processEvents();
}

// The Stock window with its longest-named product, then its Stock History (modal).
void openStockHistory()
{
    ZO_IN(ShowStock, qApp);
    QWidget* stock = windowNamed(QStringLiteral("frmStock"));
    chooseLongestProduct(stock);
    if (auto* history = stock ? stock->findChild<QPushButton*>(QStringLiteral("btnStockHistory")) : nullptr)
        history->click();
}

// The history of the product since the shop began.
void showHistory(QWidget* history)
{
    if (auto* from = history->findChild<QDateEdit*>(QStringLiteral("dtpFrom")))
        from->setDate(QDate(2000, 1, 1));
    if (auto* show = history->findChild<QPushButton*>(QStringLiteral("btnRefresh")))
        show->click();
    QApplication::processEvents();
}

// The customer the history windows are looked at for (seedHistory).
const QString kSeededCustomer = QStringLiteral("Seeded Motor Parts");

// A credit sale of one unit of each product at 10.00 to the customer at that moment, with its
// receivable row; false when a row could not be written.
bool creditSale(int customer, const QList<int>& products, const QDateTime& when)
{
    const QString total = QString::number(10 * products.size()) + QStringLiteral(".00");
    const int sale = test::InsertId(
        QStringLiteral("INSERT INTO SALE (CUSTOMER_ID, USER_ID, TOTAL_AMOUNT, DISCOUNT, PAYMENT_TYPE, "
                       "TOTAL_PAYMENT, CASH_CUSTOMER_NAME, DATE_TIME_UPDATED) VALUES (?, 'admin', ?, 0, "
                       "1, 0, '', ?)"),
        { customer, total, when });
    for (int product : products)
        if (sale <= 0
            || test::InsertId(QStringLiteral("INSERT INTO SALE_ITEM (SALE_ID, PRODUCT_ID, QUANTITY, "
                                             "PRICE_SOLD, DISCOUNT) VALUES (?, ?, 1, '10.00', 0)"),
                   { sale, product })
                <= 0)
            return false;
    return test::InsertId(QStringLiteral("INSERT INTO ACCOUNT_RECEIVABLE (SALE_ID, CUSTOMER_ID, AMOUNT, "
                                         "DATE_TIME_CREATED) VALUES (?, ?, ?, ?)"),
               { sale, customer, total, when })
        > 0;
}

// The closed month whose statement the seed gives rows: November of last year.
fin::LedgerMonth seededMonth()
{
    return { QDate::currentDate().year() - 1, 11 };
}

// The customer's next invoice, up to the day; false (and why, in the log) when it is refused.
bool invoiced(int customer, const QDate& upTo)
{
    const fin::InvoiceResult r = fin::GenerateInvoice(*test::Shared(), customer, upTo);
    if (!r.ok())
        qWarning().noquote() << "invoice up to" << upTo.toString(Qt::ISODate)
                             << fin::InvoiceMessage(r, false);
    return r.ok();
}

// Rows for the lists the demo shop leaves empty, so that moving through them is checked: a second
// user, and a new customer's ledger as the shop makes it, in the order of time: a credit sale on
// the 5th of November and of December last year, each invoiced five days later, and November
// closed (so December's invoice is the one that may be cancelled); two parked sales (pick lists);
// then two credit sales of today (two lines and one line) and a payment.
bool seedHistory()
{
    if (!test::AddUser(QStringLiteral("clerk1"), QStringLiteral("Clerk1pass"), 2))
        return false;
    const int customer = test::AddCustomer(kSeededCustomer, QStringLiteral("SMP"));
    const QList<int> products = productsInStock();
    if (customer <= 0 || products.size() < 2)
        return false;
    const fin::LedgerMonth closed = seededMonth();
    for (const fin::LedgerMonth& month : { closed, closed.next() }) {
        const QDate sold(month.year, month.month, 5);
        if (!creditSale(customer, products.mid(0, month == closed ? 1 : 2), QDateTime(sold, QTime(10, 0)))
            || !invoiced(customer, sold.addDays(5)))
            return false;
    }
    const fin::ClosingResult closing = fin::CloseMonth(*test::Shared(), customer, closed);
    if (!closing.ok) {
        qWarning().noquote() << "closing" << closed.caption() << closing.error;
        return false;
    }
    // Two parked sales: one of one product, one of two.
    for (int lines = 1; lines <= 2; ++lines) {
        QVector<sale::ParkedLine> parked;
        for (int i = 0; i < lines; ++i)
            parked.append({ products[i], QStringLiteral("P%1").arg(products[i]), i + 1, Money() });
        QString error;
        if (sale::ParkSale(*test::Shared(), customer, parked, &error) <= 0) {
            qWarning().noquote() << "parking a sale:" << error;
            return false;
        }
    }
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    if (!creditSale(customer, { products[0], products[1] }, now)
        || !creditSale(customer, { products[0] }, now))
        return false;
    return test::InsertId(
               QStringLiteral("INSERT INTO RECEIVABLE_RECEIVED (CUSTOMER_ID, AMOUNT, BALANCE_RECEIVABLE, "
                              "DATE_RECEIVED, CASH) VALUES (?, '5.00', '55.00', CURRENT_TIMESTAMP(0), "
                              "'5.00')"),
               { customer })
        > 0;
}

// Chooses the seeded customer, a year and a month (when the window has those boxes) and shows
// them.
void chooseCustomer(QWidget* window, const QDate& month, const QString& customer)
{
    for (const auto& [name, value] : { std::pair { "cbxYear", QVariant(month.year()) },
             std::pair { "cbxMonth", QVariant(month.month()) } })
        if (auto* box = window->findChild<QComboBox*>(QLatin1String(name)))
            box->setCurrentIndex(box->findData(value));
    auto* customers = window->findChild<QComboBox*>(QStringLiteral("cbxCustomer"));
    if (!customers)
        return;
    customers->setCurrentIndex(customers->findText(customer));
    Q_EMIT customers->activated(customers->currentIndex());
    if (auto* show = window->findChild<QPushButton*>(QStringLiteral("btnShow")))
        show->click();
    QApplication::processEvents();
}

void chooseSeededCustomer(QWidget* window, const QDate& month)
{
    chooseCustomer(window, month, kSeededCustomer);
}

// The seeded customer's history of this month.
void showSeededCustomer(QWidget* window)
{
    chooseCustomer(window, QDate::currentDate(), kSeededCustomer);
}

// The statement of last month of a customer of the demo shop, who buys on account and pays every
// month.
void showDemoStatement(QWidget* window)
{
    chooseCustomer(window, QDate::currentDate().addMonths(-1), QStringLiteral("Bengkel Ah Kow Motor"));
}

// The seeded customer's invoices of the closed month's year, or its statement.
void showSeededLedger(QWidget* window)
{
    chooseSeededCustomer(window, seededMonth().firstDay());
}

// The first supplier's products listed, and the first of them in the return grid.
void listFirstSupplier(QWidget* window)
{
    auto* supplier = window->findChild<QComboBox*>(QStringLiteral("cbxSupplier"));
    if (!supplier || supplier->count() == 0)
        return;
    supplier->setCurrentIndex(0);
    if (auto* list = window->findChild<QPushButton*>(QStringLiteral("btnList")))
        list->click();
    QTest::qWait(200);
    if (auto* add = window->findChild<QPushButton*>(QStringLiteral("bbnAdd"))) {
        auto* result = window->findChild<QTreeWidget*>(QStringLiteral("lvwResult"));
        if (result && result->topLevelItemCount() > 0)
            result->setCurrentItem(result->topLevelItem(0));
        add->click();
    }
    QApplication::processEvents();
}

// The POS screen's pick lists (Review), modal.
void openPickLists()
{
    ZO_SL(ShowPos, qApp);
    QWidget* pos = windowNamed(QStringLiteral("SaleInvoiceFrm"));
    if (auto* review = pos ? pos->findChild<QPushButton*>(QStringLiteral("btnReviewHistory")) : nullptr)
        review->click();
}

// The User Manager's Set Password dialog of a new user. Both are modal: the User Manager is driven
// once it shows, and closed once the dialog has been looked at.
void openSetPassword()
{
    auto* driver = new QTimer;
    driver->setInterval(10);
    QObject::connect(driver, &QTimer::timeout, [driver] {
        QWidget* users = windowNamed(QStringLiteral("frmUserManager"));
        if (!users)
            return;
        driver->stop();
        driver->deleteLater();
        startNew(users);
        if (auto* id = users->findChild<QLineEdit*>(QStringLiteral("edtUserID")))
            QTest::keyClicks(id, QStringLiteral("clerk2"));
        if (auto* set = users->findChild<QPushButton*>(QStringLiteral("bbSetPwd")))
            set->click();
        closes(users);
    });
    driver->start();
    ZO_US(UserManager, qApp);
}

// The Inventory Reports window with the first category's stock listed and every page filled.
void fillInventoryReports(QWidget* window)
{
    listFirstCategory(window);
    fillReports(window);
}

TFrmToolBar* g_toolBar = nullptr;

// The windows looked over, in the order they are opened. The login dialog comes last: answering
// it ends the session.
QList<WindowCase> windowTable()
{
    return {
        { "Splash",
            [] {
                auto* splash = new TFrmSplash;
                splash->setAttribute(Qt::WA_DeleteOnClose);
                splash->showAndPaint();
            },
            QStringLiteral("FrmSplash"), {} },
        { "Main window", [] { g_toolBar->show(); }, QStringLiteral("FrmToolBar"), QSize(1366, 52) },
        { "About", [] { g_toolBar->AboutClick(); }, {}, {} },
        { "System Settings", [] { g_toolBar->SystemSettingsClick(); }, {}, {} },
        { "POS", [] { ZO_SL(ShowPos, qApp); }, {}, QSize(969, 617), sellThree },
        { "Payment", payForOneUnit, QStringLiteral("frmPayment"), {}, typeReceived },
        { "Sale side bar", [] { ZO_SL(ShowSale, qApp); }, {}, {} },
        { "Product search", [] { ZO_SL(ShowSearch, qApp); }, {}, QSize(800, 475) },
        { "Sale history", [] { ZO_SL(ShowSaleHistory, qApp); }, {}, kModule, {}, { "lvwList" } },
        { "Pick list", openPickLists, QStringLiteral("fPickList"), {}, {}, { "lstPickList" } },
        { "Sale reports", [] { ZO_SL(ShowSaleReport, qApp); }, {}, kModule, refreshDailySales },
        { "Sale reports filled", [] { ZO_SL(ShowSaleReport, qApp); }, {}, kModule, fillReports },
        { "Stock", [] { ZO_IN(ShowStock, qApp); }, {}, QSize(800, 538), {}, { "tvwList" } },
        { "Stock with a product", [] { ZO_IN(ShowStock, qApp); }, {}, QSize(800, 538), chooseLongestProduct },
        { "Stock history", openStockHistory, QStringLiteral("frmStockHistory"), {}, showHistory },
        { "Stock return", [] { ZO_IN(ShowReturn, qApp); }, {}, QSize(800, 493), listFirstSupplier },
        { "Add Product", [] { ZO_IN(ShowAdd, qApp); }, {}, kModule },
        { "Edit Product", [] { ZO_IN(ShowEdit, qApp); }, QStringLiteral("frmEditProduct"), QSize(1010, 501),
            {}, { "tvwList" } },
        { "Edit Product with a product", [] { ZO_IN(ShowEdit, qApp); }, QStringLiteral("frmEditProduct"),
            QSize(1010, 501), chooseLongestProduct },
        { "Double Confirm", askToDeleteProduct, QStringLiteral("frmDoubleConfirm"), {} },
        { "Credit note viewer", showCreditNote, QStringLiteral("frmCreditNote"), {} },
        { "Vehicle", [] { ZO_IN(ShowVehicle, qApp); }, {}, kModule, {}, { "DBGrid1" } },
        { "Supplier", [] { ZO_IN(ShowSupplier, qApp); }, {}, kModule, startNew, { "lbExploreList" } },
        { "Master Table", [] { ZO_IN(ShowMaster, qApp); }, {}, kModule },
        { "Inventory reports", [] { ZO_IN(ShowInvReports, qApp); }, {}, kModule, fillInventoryReports,
            { "lbxDebit" } },
        { "Please wait",
            [] {
                ZO_IN(ShowWait, qApp, QStringLiteral("Please wait..."),
                    QStringLiteral("Processing, please wait..."), true);
            },
            {}, {} },
        { "Customer", [] { ZO_CM(ShowCustomer, qApp); }, {}, kModule, startNew, { "lbExploreList" } },
        { "Customer payment", [] { ZO_CM(ShowPayment, qApp); }, {}, kModule, {}, { "dbgList" } },
        { "Customer history", [] { ZO_CM(ShowCusHistory, qApp); }, {}, QSize(800, 486), showSeededCustomer,
            { "lvwHistory" } },
        { "Customer reports", [] { ZO_CM(ShowCusReports, qApp); }, {}, kModule, fillReports },
        { "Invoice", [] { ZO_FN(ShowInvoice, qApp); }, {}, {}, showSeededLedger, { "lvwHistory" } },
        { "Statement", [] { ZO_FN(ShowStatement, qApp); }, {}, {}, showSeededLedger, { "lvwHistory" } },
        { "Statement of the demo shop", [] { ZO_FN(ShowStatement, qApp); }, {}, {}, showDemoStatement },
        { "UBS", [] { ZO_FN(ShowUBS, qApp); }, {}, kModule },
        { "EMAS", [] { ZO_FN(ShowEMAS, qApp); }, {}, kModule },
        { "User Manager", [] { ZO_US(UserManager, qApp); }, {}, {}, {}, { "lbExploreList" } },
        { "Set Password", openSetPassword, QStringLiteral("SetPasswordDlg"), {} },
        { "Permission Manager", [] { ZO_SC(Permission, qApp); }, {}, {}, {}, { "tvFeature", "lbAllLevel" } },
        { "User Level", [] { ZO_SC(UserLevel, qApp); }, {}, {}, {}, { "dbgBrand" } },
        { "Event Log", [] { ZO_SC(EventLog, qApp); }, {}, {}, fillReports },
        { "Change Password", [] { ZO_SC(ChangePassword, qApp); }, {}, {} },
        { "Login", [] { ZO_SC(ShowLogin, qApp); }, {}, {} },
    };
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
    std::unique_ptr<test::MessageRecorder> m_messages;
    test::TestWorkspace m_workspace;
    zo::app::SharedConnectionOwner m_connection;
    std::unique_ptr<TFrmToolBar> m_toolBar;
    QTemporaryDir m_pdfDir;

private Q_SLOTS:
    void initTestCase()
    {
        // The run is made with the font it names for Arial (a font made to Arial's metrics, or the
        // fallback of a machine without one).
        if (const QString font = qEnvironmentVariable("ZENTORO_WINDOWFIT_FONT"); !font.isEmpty())
            QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), font);
        m_messages = std::make_unique<test::MessageRecorder>();
        // The application folder, where templates and pictures lie, is the current folder.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("ZENTORO_BIN_DIR")));
        // Documents are written as PDF files (into the folder given, else a temporary one).
        if (qEnvironmentVariableIsEmpty("ZENTORO_REPORT_PDF_DIR"))
            qputenv("ZENTORO_REPORT_PDF_DIR", QFile::encodeName(m_pdfDir.path()));
        zoDa::binding().load();
        const QString demo = test::CreateDemoTestDatabase(m_workspace);
        QVERIFY(!demo.isEmpty());
        QVERIFY(test::ConnectShared(demo));
        QVERIFY(test::LogInAsAdmin());
        QVERIFY(seedHistory());
        for (LibraryBinding* b :
            { &zoIn::binding(), &zoFn::binding(), &zoCm::binding(), &zoSl::binding(), &zoUs::binding() })
            QVERIFY((b->load(), b->isLoaded()));
        m_toolBar = std::make_unique<TFrmToolBar>(qApp, m_connection);
        g_toolBar = m_toolBar.get();
    }

    void windowFits_data()
    {
        QTest::addColumn<int>("index");
        const QList<WindowCase> table = windowTable();
        for (int i = 0; i < table.size(); ++i)
            QTest::newRow(table[i].name) << i;
    }
    void windowFits()
    {
        QFETCH(int, index);
        const WindowCase c = windowTable().at(index);
        const QSet<QWidget*> before = test::VisibleTopLevels();
        m_messages->clear();

        // The window is looked at as soon as it shows, so that a modal one is seen while it runs.
        bool seen = false;
        QStringList problems, listProblems;
        QTimer watcher;
        watcher.setInterval(10);
        connect(&watcher, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || before.contains(w) || qobject_cast<QMenu*>(w))
                    continue;
                if (!c.objectName.isEmpty() ? w->objectName() != c.objectName
                                            : w->inherits("QToolTip") || w->inherits("QTipLabel"))
                    continue;
                watcher.stop();
                seen = true;
                // Where the program placed them: the window and those it opened with it (the
                // window a dialog was opened from).
                QStringList placed;
                for (QWidget* shown : QApplication::topLevelWidgets())
                    if (shown->isVisible() && !before.contains(shown) && !qobject_cast<QMenu*>(shown)
                        && !shown->inherits("QTipLabel"))
                        placed += placementProblems(shown);
                if (c.client.isValid() && w->minimumSize() != w->maximumSize())
                    w->resize(c.client);
                if (c.prepare)
                    c.prepare(w);
                problems = placed + inspect(w, QString::fromLatin1(c.name));
                for (const QString& list : c.lists)
                    listProblems += test::ListDrivesFormProblems(w, list);
                if (w->isModal())
                    closes(w);
                return;
            }
        });
        watcher.start();
        c.open();
        // A command that answers with a message instead of its window fails at once.
        const auto refused = [&] {
            for (const QString& t : m_messages->texts())
                if (t.endsWith(QLatin1String(" is not available.")))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(seen || refused(), 5000);
        watcher.stop();

        // Everything the case opened closes again.
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && w != g_toolBar)
                opened << w;
        for (const QPointer<QWidget>& w : std::as_const(opened))
            if (w && w->isVisible())
                closes(w);
        if (c.name == QByteArray("Please wait"))
            ZO_IN(CloseWait);
        QVERIFY2(seen,
            qPrintable(QStringLiteral("the window did not open; said: ") + m_messages->texts().join(" / ")));
        const QStringList cuts = problems.filter(QRegularExpression(QStringLiteral("^(cut|column): ")));
        for (const QString& cut : cuts)
            problems.removeOne(cut);
        const auto listed = [](const QStringList& lines) {
            return QStringLiteral("\n  ") + lines.join(QStringLiteral("\n  "));
        };
        QVERIFY2(problems.isEmpty(), qPrintable(listed(problems)));
        QVERIFY2(listProblems.isEmpty(), qPrintable(listed(listProblems)));
        QVERIFY2(cuts.isEmpty(), qPrintable(listed(cuts)));
    }

    // Dialogs the main window opens stand in the middle of the screen, not over the toolbar.
    void dialogsOpenCentred_data()
    {
        QTest::addColumn<bool>("about");
        QTest::newRow("About") << true;
        QTest::newRow("System Settings") << false;
    }
    void dialogsOpenCentred()
    {
        QFETCH(bool, about);
        QPoint centre;
        QTimer::singleShot(0, this, [&] {
            if (QWidget* d = QApplication::activeModalWidget()) {
                centre = d->geometry().center();
                closes(d);
            }
        });
        if (about)
            g_toolBar->AboutClick();
        else
            g_toolBar->SystemSettingsClick();
        const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2((centre - screen).manhattanLength() <= 4,
            qPrintable(QStringLiteral("centred at %1,%2, the screen's middle is %3,%4")
                           .arg(centre.x())
                           .arg(centre.y())
                           .arg(screen.x())
                           .arg(screen.y())));
    }

    // On the demo shop a cash sale is paid by typing the amount and Enter; its cash bill prints.
    void cashSaleIsPaidByTypingTheAmount()
    {
        const QDir pdfs(qEnvironmentVariable("ZENTORO_REPORT_PDF_DIR"));
        const QStringList billsBefore = pdfs.entryList({ "print-receipt-*.pdf" });
        const int salesBefore
            = test::Shared()->queryValue(QStringLiteral("SELECT COUNT(*) FROM SALE")).toInt();
        ZO_SL(ShowPos, qApp);
        QWidget* pos = windowNamed(QStringLiteral("SaleInvoiceFrm"));
        QVERIFY(pos);
        sellThree(pos);
        bool typed = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* payment = QApplication::activeModalWidget();
            if (!payment || payment->objectName() != QLatin1String("frmPayment"))
                return;
            QWidget* focus = payment->focusWidget();
            if (!focus || focus->objectName() != QLatin1String("edtReceived"))
                return;
            typed = true;
            QTest::keyClicks(focus, QStringLiteral("1000"));
            QTest::keyClick(focus, Qt::Key_Return);
        });
        pos->findChild<QPushButton*>(QStringLiteral("bbnCloseSale"))->click();
        QVERIFY2(typed, "the payment window did not take the amount at once");
        QCOMPARE(
            test::Shared()->queryValue(QStringLiteral("SELECT COUNT(*) FROM SALE")).toInt(), salesBefore + 1);
        QCOMPARE(test::Shared()
                     ->queryValue(QStringLiteral("SELECT TOTAL_PAYMENT FROM SALE ORDER BY ID DESC ROWS 1"))
                     .toString(),
            QStringLiteral("1000"));
        QCOMPARE(pdfs.entryList({ "print-receipt-*.pdf" }).size(), billsBefore.size() + 1);
        closes(pos);
    }

    void cleanupTestCase()
    {
        g_toolBar = nullptr;
        m_toolBar.reset();
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
