/*
 * Helpers shared by the windows: the database connection and feature checks, module window setup
 * with the window-system close swallowed, captions whose '&' markers are kept only for labels with
 * a buddy, key filters and select-on-entry for line edits, year, month and week dates, column
 * widths fitted to captions, memo height and CRLF storage, id-valued combo boxes where kNoId means
 * none, and a busy cursor. Each event filter is created as a child of the widget it watches, so it
 * is destroyed with that widget.
 */
#include "foundation/ui/FormCommon.h"

#include "foundation/General.h"
#include "foundation/Money.h"
#include "foundation/binding/zoDaHeader.h"
#include "foundation/binding/zoScHeader.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

namespace zo::ui {

namespace {

// Returning true from the filter drops the key: a printable key passes only when it is a digit or
// a point allowed by the mode, and modes other than the two point modes refuse every point.
class KeyFilter : public QObject {
public:
    KeyFilter(QLineEdit* edit, KeyFilterMode mode)
        : QObject(edit)
        , m_edit(edit)
        , m_mode(mode)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (text.isEmpty() || key->key() == Qt::Key_Backspace || !text.at(0).isPrint())
                return false; // editing and navigation keys
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false; // copy, paste and other shortcuts
            const QChar c = text.at(0);
            if (c >= '0' && c <= '9')
                return false;
            if (c == '.') {
                if (m_mode == KeyFilterMode::DigitsAndPoints)
                    return false;
                // In DigitsOnePoint "12" takes a point while "12.5" refuses a second one.
                if (m_mode == KeyFilterMode::DigitsOnePoint && !m_edit->text().contains('.'))
                    return false;
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_edit;
    KeyFilterMode m_mode;
};

} // namespace

// May return null; ConnectionToOpen treats that as no connection and tells the user.
ZoConnection* Connection()
{
    return ZO_DA(GetConnection);
}

namespace {

// Swallows the close that comes from the window system (Alt+F4, a task bar's close): the window's
// own Close button closes it with close(), which is not spontaneous and passes.
class WindowSystemCloseFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // parent() is the window, since RemoveCloseCommand creates the filter as its child;
        // ignoring the event keeps the window open.
        if (event->type() == QEvent::Close && event->spontaneous() && watched == parent()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void RemoveCloseCommand(QWidget* w)
{
    // Leaving out the close-button hint removes the title bar's close button; the filter then
    // handles the other close routes.
    w->setWindowFlags(
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    w->installEventFilter(new WindowSystemCloseFilter(w));
}

void SetUpModuleWindow(QWidget* w, const QString& objectName, const QString& title, int height)
{
    w->setObjectName(objectName);
    // The window object is destroyed once it closes.
    w->setAttribute(Qt::WA_DeleteOnClose);
    RemoveCloseCommand(w);
    w->setWindowTitle(title);
    w->resize(800, height);
    w->setMinimumSize(800, 470);
}

// Drops '&' markers and turns "&&" into one '&': "Save && &Exit" becomes "Save & Exit", and a
// trailing lone '&' is dropped.
QString PlainCaption(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            out += caption.at(i);
        else if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
            out += caption.at(++i);
    }
    return out;
}

QLabel* CaptionLabel(const QString& caption, QWidget* parent, QWidget* buddy)
{
    // A label with a buddy keeps its '&' so the mnemonic moves focus to the buddy; without one the
    // text is shown plainly.
    auto* l = new QLabel(buddy ? caption : PlainCaption(caption), parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

void PlainCaptions(QWidget* root)
{
    for (QLabel* l : root->findChildren<QLabel*>()) {
        // Rich text is skipped, where '&' starts an entity.
        if (!l->buddy() && l->textFormat() != Qt::RichText && l->text().contains(QLatin1Char('&'))
            && !Qt::mightBeRichText(l->text()))
            l->setText(PlainCaption(l->text()));
    }
}

namespace {

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease)
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    }
};

} // namespace

QDateEdit* DatePicker(QWidget* parent, const char* objectName)
{
    auto* d = Named(new QDateEdit(parent), objectName);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

void FillYearMonthLists(QComboBox* year, QComboBox* month, int chosenMonth)
{
    year->clear();
    // Lists years from kFirstListedYear up to this year, and the latest is selected.
    for (int y = kFirstListedYear; y <= QDate::currentDate().year(); ++y)
        year->addItem(QString::number(y), y);
    year->setCurrentIndex(year->count() - 1);
    month->clear();
    for (int m = 1; m <= 12; ++m)
        month->addItem(MonthNames.value(m - 1), m);
    month->setCurrentIndex(chosenMonth - 1);
}

QDate WeekMonday()
{
    const QDate today = QDate::currentDate();
    // dayOfWeek runs 1 (Monday) to 7 (Sunday): on a Wednesday (3) Monday is today minus 2, and
    // WeekSunday gives today plus 4.
    return today.addDays(1 - today.dayOfWeek());
}

QDate WeekSunday()
{
    const QDate today = QDate::currentDate();
    return today.addDays(7 - today.dayOfWeek());
}

void SelectAllOnEntry(QLineEdit* edit)
{
    edit->installEventFilter(new SelectAllFilter(edit));
}

void SetTabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

int ColumnWidthFor(const QHeaderView* header, const QString& text)
{
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A header that highlights draws the section of a selected column in bold.
    QFont font = header->font();
    if (header->highlightSections())
        font.setBold(true);
    // The caption's width plus the header margin on each side plus 4 pixels.
    return QFontMetrics(font).horizontalAdvance(text) + 2 * margin + 4;
}

void WidenToCaptions(QHeaderView* header)
{
    const QAbstractItemModel* model = header->model();
    if (!model)
        return;
    for (int i = 0; i < header->count(); ++i) {
        const QString caption = model->headerData(i, header->orientation(), Qt::DisplayRole).toString();
        const int needed = ColumnWidthFor(header, caption);
        // Only widens, and never for an empty caption.
        if (!caption.isEmpty() && header->sectionSize(i) < needed)
            header->resizeSection(i, needed);
    }
}

void SetMemoLines(QPlainTextEdit* memo, int lines)
{
    const int frame = 2 * memo->frameWidth();
    const int margins = int(2 * memo->document()->documentMargin()) + memo->contentsMargins().top()
        + memo->contentsMargins().bottom();
    // Height is lines times the line spacing plus the frame on both sides, the document margin on
    // both sides and the top and bottom contents margins.
    memo->setFixedHeight(lines * memo->fontMetrics().lineSpacing() + frame + margins);
}

QLabel* BoldLabel(const QString& text, QWidget* parent, const char* objectName)
{
    auto* l = new QLabel(text, parent);
    if (objectName)
        l->setObjectName(QString::fromLatin1(objectName));
    MakeBold(l);
    return l;
}

void MakeBold(QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

QLabel* AddTotalCount(QBoxLayout* row, QWidget* parent, const QString& caption, const QString& objectName)
{
    row->addWidget(new QLabel(caption, parent));
    auto* count = new QLabel(QStringLiteral("0"), parent);
    count->setObjectName(objectName);
    row->addWidget(count);
    row->addStretch();
    return count;
}

void InstallKeyFilter(QLineEdit* edit, KeyFilterMode mode)
{
    edit->installEventFilter(new KeyFilter(edit, mode));
}

QString MemoText(const QPlainTextEdit* memo)
{
    const QString t = memo->toPlainText();
    if (t.isEmpty())
        return {};
    QString out;
    // Stored text ends every line with CRLF, the last included: "a\nb" becomes "a\r\nb\r\n", and
    // SetMemoText turns it back into "a\nb".
    for (const QString& line : t.split('\n'))
        out += line + "\r\n";
    return out;
}

void SetMemoText(QPlainTextEdit* memo, const QString& stored)
{
    QString t = stored;
    t.replace("\r\n", "\n");
    if (t.endsWith('\n'))
        t.chop(1);
    memo->setPlainText(t);
}

void FillCombo(QComboBox* combo, const zo::IdNameList& items, LeadEntry lead)
{
    // Blocks signals so refilling raises no index change; the combo is left with no selection.
    const QSignalBlocker block(combo);
    combo->clear();
    if (lead == LeadEntry::Blank)
        combo->addItem(QString(), kNoId);
    else if (lead == LeadEntry::Dash)
        combo->addItem(QStringLiteral("-"), kNoId);
    for (const zo::IdName& item : items)
        combo->addItem(item.name, item.id);
    combo->setCurrentIndex(-1);
}

int ComboValue(const QComboBox* combo)
{
    // No selection or data that is not an integer both give kNoId.
    if (combo->currentIndex() < 0)
        return kNoId;
    bool ok = false;
    const int v = combo->currentData().toInt(&ok);
    return ok ? v : kNoId;
}

void SelectComboValue(QComboBox* combo, int value)
{
    // findData gives -1 for a value not listed, which leaves no selection.
    combo->setCurrentIndex(combo->findData(value));
}

QString HashDot00(const QString& decimal)
{
    const auto m = Money::parse(decimal);
    if (!m)
        return decimal;
    QString t = m->toText();
    if (t.startsWith("0."))
        t.remove(0, 1);
    else if (t.startsWith("-0."))
        t.remove(1, 1);
    return t;
}

QProgressBar* BusyIndicator(QWidget* parent, const char* objectName)
{
    auto* bar = Named(new QProgressBar(parent), objectName);
    // A 0..0 range makes the bar show a busy animation instead of progress.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(60);
    bar->hide();
    return bar;
}

bool WaitForOtherWorkstation(QWidget* w, const QString& title)
{
    w->setWindowTitle(title + QStringLiteral(" - waiting for another workstation..."));
    // Lets the new title paint while keeping user input out.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

QPushButton* AddButton(QBoxLayout* row, QWidget* parent, const QString& text, const char* objectName)
{
    auto* b = Named(new QPushButton(text, parent), objectName);
    row->addWidget(b);
    return b;
}

int ListRowOf(const QListWidget* list, int id)
{
    // -1 when no item carries id as its UserRole data.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == id)
            return i;
    return -1;
}

QLabel* SunkenPanel(QWidget* parent, const char* objectName, Qt::Alignment align, const QString& text)
{
    auto* p = new QLabel(text, parent);
    p->setObjectName(QString::fromLatin1(objectName));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(align | Qt::AlignVCenter);
    return p;
}

BusyCursor::BusyCursor(PendingEvents pending)
{
    // The destructor restores the cursor; with Run, pending events are processed so the cursor
    // shows before the work starts.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (pending == PendingEvents::Run)
        QApplication::processEvents();
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

bool FeatureGranted(const char* featureCode)
{
    // Read before the access check: the refusal message is only shown when a user is logged in.
    const bool loggedIn = !ZO_SC(GetSessionUserID).isEmpty();
    if (ZO_SC(CheckFeatureAccess, QString::fromLatin1(featureCode)))
        return true;
    if (loggedIn)
        SoundMessageDlg(
            QStringLiteral("You are not permitted to use this function."), MsgKind::Warning, mbOK);
    return false;
}

void LogEvent(const QString& text, const QString& module, int type)
{
    ZO_SC(NewEvent, text, module, type);
}

void ShowNoConnection()
{
    SoundMessageDlg(QStringLiteral("There is no connection to the database."), MsgKind::Error, mbOK);
}

ZoConnection* ConnectionToOpen(bool windowOpen, const char* featureCode)
{
    // Null with no message of its own when the window is already open or the feature is refused,
    // since FeatureGranted shows its own message.
    if (windowOpen || (featureCode && !FeatureGranted(featureCode)))
        return nullptr;
    ZoConnection* db = Connection();
    if (!db)
        ShowNoConnection();
    return db;
}

} // namespace zo::ui
