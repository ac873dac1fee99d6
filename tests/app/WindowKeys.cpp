/*
 * Three checks over a window as it stands now: clashing access keys, a Tab order that departs from
 * the reading order, and a list whose rows show one thing by mouse and another by the arrow keys.
 * AccessKeyProblems gathers every owner of each Alt letter in a map and reports the letters owned
 * more than once. TabOrderProblems walks the focus chain and compares it with the order
 * ReadingOrder builds by recursing through layouts and child widgets and cutting their pieces into
 * rows. ListDrivesFormProblems moves between two adjacent rows by click and by key, taking a
 * snapshot of everything outside the list each time, and compares the snapshots. All three look
 * only at widgets that shownIn accepts.
 */
#include "WindowKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>

namespace zo::test {

namespace {

// An object with no name is shown as its class in parentheses, such as "(QPushButton)", so a fault
// still points at something.
QString nameOf(const QObject* o)
{
    return o->objectName().isEmpty() ? QStringLiteral("(%1)").arg(QLatin1String(o->metaObject()->className()))
                                     : o->objectName();
}

// The key a caption's "&" marks, in lower case; none when it marks none ("&&" is a plain "&").
QChar accessKeyOf(const QString& text)
{
    // The loop stops one short of the end, so a trailing "&" marks nothing. For "Save && &Close",
    // the first "&" meets a second one and both are skipped; the next "&" is followed by "C",
    // which gives 'c'.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// The letter of an Alt+letter shortcut; none for any other key.
QChar altLetterOf(const QKeySequence& key)
{
    // Only a sequence of one key counts; a chord of two keys gives none.
    if (key.count() != 1)
        return {};
    const QKeyCombination k = key[0];
    if (k.keyboardModifiers() != Qt::AltModifier || k.key() < Qt::Key_0 || k.key() > Qt::Key_Z)
        return {};
    // Qt's codes for digits and capital letters equal their character codes, so the key converts
    // straight to its character; lower case matches what accessKeyOf returns.
    return QChar(int(k.key())).toLower();
}

// Another window, such as a dialog or popup, is left out even when it is visible, so its keys and
// stops are not mixed with this window's.
bool shownIn(const QWidget* w, const QWidget* window)
{
    return w == window || (!w->isWindow() && w->isVisibleTo(window));
}

} // namespace

QStringList AccessKeyProblems(QWidget* window)
{
    // Each key maps to every control that claims it; a key with more than one owner is a clash.
    QMap<QChar, QStringList> owners;
    QStringList out;
    const auto add = [&](QChar key, const QString& who) {
        if (!key.isNull())
            owners[key] << who;
    };
    QList<QWidget*> all = window->findChildren<QWidget*>();
    // The window itself is checked too, ahead of its children.
    all.prepend(window);
    for (QWidget* w : std::as_const(all)) {
        if (!shownIn(w, window))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const QString text = b->text();
            const QChar key = accessKeyOf(text);
            add(key, QStringLiteral("%1 \"%2\"").arg(nameOf(b), text));
            const bool hasWord
                = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
            // Only push buttons must have an access key. A button whose text has no letter or
            // digit, such as "...", is exempt, and check boxes or tool buttons without one are
            // simply not counted.
            if (key.isNull() && hasWord && qobject_cast<QPushButton*>(b))
                out << QStringLiteral("button %1 \"%2\" has no access key").arg(nameOf(b), text);
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            add(accessKeyOf(l->text()), QStringLiteral("%1 \"%2\"").arg(nameOf(l), l->text()));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            add(accessKeyOf(g->title()), QStringLiteral("%1 \"%2\"").arg(nameOf(g), g->title()));
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            // Hidden tabs are skipped, so a letter is free again once its tab is hidden.
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    add(accessKeyOf(bar->tabText(i)), QStringLiteral("tab \"%1\"").arg(bar->tabText(i)));
        } else if (auto* menus = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : menus->actions())
                if (a->isVisible())
                    add(accessKeyOf(a->text()), QStringLiteral("menu \"%1\"").arg(a->text()));
        }
    }
    // A shortcut counts only while its parent widget is shown, and only its Alt+letter keys.
    for (QShortcut* s : window->findChildren<QShortcut*>())
        if (auto* parent = qobject_cast<QWidget*>(s->parent()); parent && shownIn(parent, window))
            for (const QKeySequence& key : s->keys())
                add(altLetterOf(key), QStringLiteral("shortcut %1").arg(key.toString()));
    // Actions whose parent is a menu are left out; only actions on shown widgets add their
    // Alt+letter shortcuts.
    for (QAction* a : window->findChildren<QAction*>())
        if (auto* parent = qobject_cast<QWidget*>(a->parent());
            parent && shownIn(parent, window) && !qobject_cast<QMenu*>(parent))
            for (const QKeySequence& key : a->shortcuts())
                add(altLetterOf(key), QStringLiteral("action %1 %2").arg(nameOf(a), key.toString()));
    // QMap keeps keys sorted, so clashes are reported in letter order.
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            out << QStringLiteral("Alt+%1 belongs to %2")
                       .arg(it.key().toUpper(), it.value().join(QStringLiteral(", ")));
    return out;
}

namespace {

// A control Tab stops at: shown, enabled, taking focus by Tab, standing for itself (no focus
// proxy) and not a part of a control (the editor of a combo or spin box, a view's viewport).
bool isTabStop(const QWidget* w, const QWidget* window)
{
    // The window itself is never a stop, and a widget that hands its focus to a proxy does not
    // count itself.
    if (w == window || !shownIn(w, window) || !w->isEnabled() || w->focusProxy()
        || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        return false;
    // A widget inside an ancestor that takes Tab focus itself is treated as a part of that
    // control. A plain scroll area is the exception, because the controls in its viewport are
    // stops of their own; item views are not an exception.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if ((p->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !p->focusProxy()
            && (qobject_cast<const QAbstractItemView*>(p) || !qobject_cast<const QAbstractScrollArea*>(p)))
            return false;
    return true;
}

// A piece of a block: a control Tab stops at, a widget or a layout holding some, with its place
// on the window.
struct Piece {
    // The place on the window, in window coordinates, by which pieces are sorted into rows.
    QRect rect;
    // Exactly one of the three pointers below is set: a stop, a widget block or a layout block.
    QWidget* stop = nullptr;
    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
};

// Builds the order a reader meets the stops in, block by block. Only widgets in the given set of
// stops appear in the result.
class ReadingOrder {
public:
    ReadingOrder(QWidget* window, const QList<QWidget*>& stops)
        : m_window(window)
        , m_stops(stops.cbegin(), stops.cend())
    { }

    // Reading starts from the window's own block.
    QList<QWidget*> of() { return read(piecesOfWidget(m_window)); }

private:
    QWidget* m_window;
    QSet<QWidget*> m_stops;

    QRect onWindow(const QWidget* w) const
    {
        // The window's own rectangle starts at the origin, since it maps to itself.
        return QRect(w == m_window ? QPoint() : w->mapTo(m_window, QPoint()), w->size());
    }

    bool holdsStop(const QWidget* w) const
    {
        for (QWidget* s : m_stops)
            if (w->isAncestorOf(s))
                return true;
        return false;
    }

    // Gathers the widgets a layout places, including those of nested layouts but not the children
    // of those widgets; spacers add nothing.
    void widgetsOfLayout(const QLayout* layout, QSet<QWidget*>& out) const
    {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget())
                out.insert(item->widget());
            else if (item->layout())
                widgetsOfLayout(item->layout(), out);
        }
    }

    void addWidget(QWidget* w, QList<Piece>& out) const
    {
        // A stop becomes a leaf piece; a shown widget that holds stops becomes a block that is
        // read later; any other widget is dropped.
        if (m_stops.contains(w))
            out << Piece { onWindow(w), w, nullptr, nullptr };
        else if (shownIn(w, m_window) && holdsStop(w))
            out << Piece { onWindow(w), nullptr, w, nullptr };
    }

    QList<Piece> piecesOfLayout(QLayout* layout) const
    {
        QList<Piece> out;
        const QWidget* owner = layout->parentWidget();
        // Layout geometry is relative to the layout's widget, so nested layouts are shifted by
        // that widget's place on the window.
        const QPoint origin = owner == m_window ? QPoint() : owner->mapTo(m_window, QPoint());
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget())
                addWidget(item->widget(), out);
            else if (QLayout* inner = item->layout()) {
                QSet<QWidget*> held;
                widgetsOfLayout(inner, held);
                // A nested layout becomes a block only if some widget it places is a stop or holds
                // one; otherwise it adds no piece.
                const bool any = std::any_of(held.cbegin(), held.cend(),
                    [this](QWidget* w) { return m_stops.contains(w) || holdsStop(w); });
                if (any)
                    out << Piece { inner->geometry().translated(origin), nullptr, nullptr, inner };
            }
        }
        return out;
    }

    // The pieces of a widget's block: its layout's, then the children the layout does not place.
    QList<Piece> piecesOfWidget(QWidget* w) const
    {
        QList<Piece> out;
        QSet<QWidget*> placed;
        if (QLayout* layout = w->layout()) {
            out = piecesOfLayout(layout);
            widgetsOfLayout(layout, placed);
        }
        // Children the layout does not place (moved by hand, or added without the layout) are
        // still read; child windows are not.
        for (QObject* o : w->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (child && !placed.contains(child) && !child->isWindow())
                addWidget(child, out);
        }
        return out;
    }

    QList<QWidget*> read(QList<Piece> pieces) const
    {
        // A stable sort keeps layout order among pieces whose tops are equal.
        std::stable_sort(pieces.begin(), pieces.end(),
            [](const Piece& a, const Piece& b) { return a.rect.top() < b.rect.top(); });
        QList<QList<Piece>> rows;
        for (const Piece& p : std::as_const(pieces)) {
            if (!rows.isEmpty()) {
                const Piece& first = rows.last().first();
                // Each piece is compared with the first piece of the current row. With a first top
                // of 10 and height 20: a piece at top 18 and height 24 differs by 8, within
                // min(20,24)/2 = 10, so it joins the row; a piece at top 25 differs by 15 and
                // starts a new row.
                if (p.rect.top() - first.rect.top() <= std::min(p.rect.height(), first.rect.height()) / 2) {
                    rows.last() << p;
                    continue;
                }
            }
            rows << QList<Piece> { p };
        }
        QList<QWidget*> out;
        for (QList<Piece>& row : rows) {
            // Within a row, pieces go left to right, ties kept in their earlier order.
            std::stable_sort(row.begin(), row.end(),
                [](const Piece& a, const Piece& b) { return a.rect.left() < b.rect.left(); });
            for (const Piece& p : std::as_const(row)) {
                // A block is expanded in place, so all of it is read before the piece to its
                // right.
                if (p.stop)
                    out << p.stop;
                else if (p.widget)
                    out += read(piecesOfWidget(p.widget));
                else
                    out += read(piecesOfLayout(p.layout));
            }
        }
        return out;
    }
};

QStringList names(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (const QWidget* w : widgets)
        out << nameOf(w);
    return out;
}

} // namespace

QStringList TabOrderProblems(QWidget* window)
{
    QList<QWidget*> chain;
    // The chain is walked once round back to the window; the contains check drops a widget met
    // twice.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (isTabStop(w, window) && !chain.contains(w))
            chain << w;
    // With fewer than two stops, no order can be wrong.
    if (chain.size() < 2)
        return {};
    const QList<QWidget*> reading = ReadingOrder(window, chain).of();
    // Tab goes round: the chain is read from the control read first.
    const qsizetype start = chain.indexOf(reading.value(0));
    // Example: chain B, C, A with reading A, B, C gives start 2, so the chain becomes A, B, C and
    // matches. An empty reading gives -1, and the chain is left as it is.
    if (start > 0)
        chain = chain.mid(start) + chain.first(start);
    // Whole lists are compared, so a stop that the reading never reaches also shows up as a
    // mismatch.
    if (chain == reading)
        return {};
    return { QStringLiteral("Tab goes %1;\n    reading order is %2")
                 .arg(names(chain).join(QStringLiteral(", ")), names(reading).join(QStringLiteral(", "))) };
}

namespace {

// What the window shows outside the list: every control's text, check mark and enabled state,
// and the rows of the other lists.
QStringList shown(QWidget* window, const QWidget* list)
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The list and everything inside it are left out; the snapshot covers only what the list
        // drives.
        if (!shownIn(w, window) || w == list || list->isAncestorOf(w))
            continue;
        QString value;
        // QPlainTextEdit is tested before QTextEdit and every specific type before
        // QAbstractButton; the first match decides what counts as the value.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            value = e->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            value = l->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            value = c->currentText();
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            value = m->toPlainText();
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            value = t->toPlainText();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            value = b->isCheckable() ? QString::number(b->isChecked()) : QString();
        else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* model = v->model();
            // At most 50 rows of another view, every column, with each cell followed by "|".
            for (int r = 0; r < std::min(model->rowCount(), 50); ++r)
                for (int col = 0; col < model->columnCount(); ++col)
                    value += model->index(r, col).data().toString() + QLatin1Char('|');
        } else
            continue;
        // One line per widget, such as "edtName (disabled): Tea". Snapshots taken in the same
        // window line up by position.
        out << QStringLiteral("%1%2: %3")
                   .arg(nameOf(w), w->isEnabled() ? QString() : QStringLiteral(" (disabled)"), value);
    }
    return out;
}

QModelIndex below(const QAbstractItemView* view, const QModelIndex& index)
{
    // In a tree, indexBelow follows the opened branches across levels; in any other view it is
    // simply the next row. Past the last row, the index is invalid.
    if (auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->indexBelow(index);
    return index.sibling(index.row() + 1, index.column());
}

// The first of two rows one below the other that the list shows and a form loads: in a tree, two
// leaves (every branch opened), since a branch names a group and loads nothing.
QModelIndex firstOfTwoRows(QAbstractItemView* view)
{
    const QModelIndex top = view->model()->index(0, 0);
    auto* tree = qobject_cast<QTreeView*>(view);
    // A flat list only needs a second row.
    if (!tree)
        return below(view, top).isValid() ? top : QModelIndex();
    // Each branch opened as a click on its arrow opens it (a list that loads a branch as it opens
    // then fills it).
    for (QModelIndex i = top; i.isValid(); i = tree->indexBelow(i))
        if (tree->model()->hasChildren(i) && !tree->isExpanded(i))
            tree->expand(i);
    // Lets branches that fill as they open get their rows before leaves are looked for.
    QApplication::processEvents();
    const auto isLeaf = [&](const QModelIndex& i) { return i.isValid() && !tree->model()->hasChildren(i); };
    // Picks the first leaf whose next shown row is also a leaf; a branch lying between two leaves
    // disqualifies the pair.
    for (QModelIndex i = top; i.isValid(); i = tree->indexBelow(i))
        if (isLeaf(i) && isLeaf(tree->indexBelow(i)))
            return i;
    return {};
}

// Brings the tab pages that hold the widget to the front.
void showPageOf(QWidget* widget, QWidget* window)
{
    // A tab page's parent is the tab widget's inner stack, whose parent is the QTabWidget, so the
    // grandparent is tested and indexOf confirms that w is one of its pages. Walking outward
    // brings forward every level of nested tabs.
    for (QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (auto* tabs
            = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    QApplication::processEvents();
}

void clickOn(QAbstractItemView* view, const QModelIndex& index)
{
    // Scrolled first so the row has a place on the viewport.
    view->scrollTo(index);
    QApplication::processEvents();
    // On the part of the row the list shows: a row may be wider than the list.
    const QRect shownPart = view->visualRect(index).intersected(view->viewport()->rect());
    // The click lands on the centre of the part of the row that shows, which stays inside the
    // viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, shownPart.center());
    QApplication::processEvents();
}

} // namespace

QStringList ListDrivesFormProblems(QWidget* window, const QString& listName)
{
    auto* view = window->findChild<QAbstractItemView*>(listName);
    // The page is brought forward before the visibility test, since a list on a hidden page is not
    // visible to the window.
    if (view)
        showPageOf(view, window);
    if (!view || !view->isVisibleTo(window))
        return { QStringLiteral("no list %1 shown").arg(listName) };
    const QModelIndex first = firstOfTwoRows(view);
    if (!first.isValid())
        return { QStringLiteral("list %1 has fewer than two rows").arg(listName) };
    view->setFocus();
    clickOn(view, first);
    const QStringList firstByMouse = shown(window, view);
    // The row below is taken after the click: a click that the platform reads as the second of a
    // double click may open or close a branch of a tree, and Down then moves within it.
    const QModelIndex clicked = view->currentIndex();
    const QModelIndex second = below(view, clicked);
    if (!second.isValid())
        return { QStringLiteral("list %1 has no row below the clicked one").arg(listName) };
    clickOn(view, second);
    const QStringList secondByMouse = shown(window, view);
    // Up from the second row must return exactly to the clicked row; otherwise the key snapshots
    // would not be of the same rows.
    QTest::keyClick(view, Qt::Key_Up);
    QApplication::processEvents();
    if (view->currentIndex() != clicked)
        return { QStringLiteral("Up in %1 did not move back to the first row").arg(listName) };
    const QStringList firstByKey = shown(window, view);
    QTest::keyClick(view, Qt::Key_Down);
    QApplication::processEvents();
    if (view->currentIndex() != second)
        return { QStringLiteral("Down in %1 did not move to its second row").arg(listName) };
    const QStringList secondByKey = shown(window, view);
    // And a click after the keys: the first row again.
    clickOn(view, clicked);
    const QStringList firstAgain = shown(window, view);
    QStringList out;
    // If a click gives the same snapshot for both rows while the keys give different ones, the
    // click does not load the row.
    if (firstByMouse == secondByMouse && firstByKey != secondByKey)
        out << QStringLiteral("a click on the second row of %1 shows just what a click on the first showed, "
                              "while the arrow keys show each row: the window does not load the clicked row")
                   .arg(listName);
    // Lines are paired by position, and a missing line reads as empty. At most four differing
    // lines are reported per comparison.
    const auto compare = [&](const QString& what, const QStringList& byKey, const QStringList& byMouse,
                             const QString& keyName, const QString& mouseName) {
        if (byKey == byMouse)
            return;
        out << QStringLiteral("%1 in %2:").arg(what, listName);
        int lines = 0;
        for (qsizetype i = 0; i < std::max(byKey.size(), byMouse.size()) && lines < 4; ++i)
            if (byKey.value(i) != byMouse.value(i)) {
                out << QStringLiteral("    %1 \"%2\", %3 \"%4\"")
                           .arg(keyName, byKey.value(i), mouseName, byMouse.value(i));
                ++lines;
            }
    };
    compare(QStringLiteral("the first row shows one thing by Up and another by a click"), firstByKey,
        firstByMouse, QStringLiteral("by key"), QStringLiteral("by mouse"));
    compare(QStringLiteral("the second row shows one thing by Down and another by a click"), secondByKey,
        secondByMouse, QStringLiteral("by key"), QStringLiteral("by mouse"));
    // The snapshot of the first click is compared with that of the click after the keys, so state
    // left behind by the keys shows up.
    compare(QStringLiteral("a click on the first row after the keys does not show it"), firstByMouse,
        firstAgain, QStringLiteral("first click"), QStringLiteral("click after the keys"));
    return out;
}

} // namespace zo::test
