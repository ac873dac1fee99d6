#include "foundation/General.h"

#include "foundation/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QVariant>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace zo {

// The globals are constructed ahead of every other static object of the deliverable (priority
// 200 comes before the default one). The load unit's static object runs while the library loads:
// it sets AppFolder and ReportDBPath, and a library it cannot load is reported with a message that
// reads AppFolder. The order between translation units is otherwise unspecified, and a global
// constructed after the load unit ran would wipe the value it wrote.
__attribute__((init_priority(200))) QString AppFolder;
__attribute__((init_priority(200))) QString ReportDBPath;
// The login given to report templates: empty until the program sets it (start-up), and then the
// defaults file's login (DefaultDatabaseUser) serves, read when needed: a static initialiser
// reads no file and never asks the dynamic linker where the deliverable lies.
__attribute__((init_priority(200))) QString DatabaseUser;
__attribute__((init_priority(200))) QString DatabasePassword;
__attribute__((init_priority(200))) const QStringList MonthNames = { "January", "February", "March", "April",
    "May", "June", "July", "August", "September", "October", "November", "December" };

// ---------------------------------------------------------------- messages

namespace {

// Kept on the application object: every deliverable carries its own copy of this unit, and the
// application object is the one thing they all share.
const char* const kResponderProperty = "zentoro.messageResponder";
const char* const kPresenterProperty = "zentoro.messagePresenter";

template <typename Fn> Fn installedFunction(const char* property)
{
    if (!qApp)
        return nullptr;
    const QVariant v = qApp->property(property);
    return v.isValid() ? reinterpret_cast<Fn>(v.value<quintptr>()) : nullptr;
}

template <typename Fn> void installFunction(const char* property, Fn fn)
{
    if (qApp)
        qApp->setProperty(property, fn ? QVariant::fromValue(reinterpret_cast<quintptr>(fn)) : QVariant());
}

int dispatch(
    const QString& msg, MsgKind kind, MsgButtons buttons, MsgButtons defaultButton, const QString& soundFile)
{
    if (const MessageResponder responder = installedFunction<MessageResponder>(kResponderProperty))
        return responder(msg, kind, buttons, defaultButton);
    if (const MessagePresenter presenter = installedFunction<MessagePresenter>(kPresenterProperty))
        return presenter(msg, kind, buttons, defaultButton, soundFile);
    // Nobody can see a window (a command-line tool): say it on the error stream.
    std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
    return DefaultAnswer(defaultButton ? defaultButton : buttons);
}

// The answer of a destructive question that leaves everything as it is; 0 when none is offered.
MsgButtons keepingButton(MsgButtons buttons)
{
    if (buttons & mbNo)
        return mbNo;
    return buttons & mbCancel;
}

} // namespace

void InstallMessageResponder(MessageResponder responder)
{
    installFunction(kResponderProperty, responder);
}

void InstallMessagePresenter(MessagePresenter presenter)
{
    installFunction(kPresenterProperty, presenter);
}

MessagePresenter InstalledMessagePresenter()
{
    return installedFunction<MessagePresenter>(kPresenterProperty);
}

int DefaultAnswer(MsgButtons buttons)
{
    static const struct {
        MsgButton button;
        ModalResult result;
    } order[] = {
        { mbYes, mrYes },
        { mbNo, mrNo },
        { mbOK, mrOk },
        { mbCancel, mrCancel },
        { mbAbort, mrAbort },
        { mbRetry, mrRetry },
        { mbIgnore, mrIgnore },
        { mbAll, mrAll },
        { mbNoToAll, mrNoToAll },
        { mbYesToAll, mrYesToAll },
        { mbHelp, mrNone },
    };
    for (const auto& o : order)
        if (buttons & o.button)
            return o.result;
    return mrOk;
}

QString SoundFile(const QString& fileName)
{
    return AppFolder + "/Sounds/" + fileName;
}

QString SoundFileFor(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning:
        return SoundFile(QStringLiteral("OK.wav"));
    case MsgKind::Error:
        return SoundFile(QStringLiteral("Error.wav"));
    case MsgKind::Information:
        return SoundFile(QStringLiteral("Success.wav"));
    case MsgKind::Confirmation:
        return SoundFile(QStringLiteral("Context.wav"));
    case MsgKind::Custom:
        break;
    }
    return {};
}

int SoundMessageDlg(const QString& msg, MsgKind kind, MsgButtons buttons, int /*helpContext*/)
{
    return dispatch(msg, kind, buttons, 0, SoundFileFor(kind));
}

int PlainMessageDlg(const QString& msg, MsgKind kind, MsgButtons buttons)
{
    return dispatch(msg, kind, buttons, 0, QString());
}

int SoundDestructiveDlg(const QString& msg, MsgKind kind, MsgButtons buttons)
{
    return dispatch(msg, kind, buttons, keepingButton(buttons), SoundFileFor(kind));
}

int PlainDestructiveDlg(const QString& msg, MsgKind kind, MsgButtons buttons)
{
    return dispatch(msg, kind, buttons, keepingButton(buttons), QString());
}

// ---------------------------------------------------------------- lists

template <typename T, typename Convert>
static void splitList(const QString& s, QVector<T>& a, Convert convert)
{
    a.clear();
    if (s.isEmpty())
        return;
    const QChar sep = s.at(0);
    a.reserve(int(s.count(sep)));
    int pos = 1;
    while (pos <= s.size()) {
        int next = s.indexOf(sep, pos);
        if (next < 0)
            next = int(s.size());
        a.append(convert(s.mid(pos, next - pos)));
        pos = next + 1;
        if (next == s.size())
            break;
    }
}

void SplitToIntArray(const QString& s, TDynamicArrayInt& a)
{
    splitList(s, a, [](const QString& e) {
        bool ok = false;
        const int v = e.trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument("'" + e.toStdString() + "' is not a valid integer value");
        return v;
    });
}

void SplitToStrArray(const QString& s, TDynamicArrayStr& a)
{
    splitList(s, a, [](const QString& e) { return e; });
}

QString IntArrayToStr(const TDynamicArrayInt& a, QChar sep)
{
    QString out;
    for (int v : a)
        out += sep + QString::number(v);
    return out;
}

void DeleteArrayItem(TDynamicArrayDbl& a, int index)
{
    if (index >= 0 && index < a.size())
        a.remove(index);
}

bool IsAlphaNumeric(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- words

static QString wordsBelowThousand(qint64 n)
{
    static const char* const ones[]
        = { "", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Eleven",
              "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen" };
    static const char* const tens[]
        = { "", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety" };
    if (n < 20)
        return QString::fromLatin1(ones[n]);
    if (n < 100) {
        QString w = QString::fromLatin1(tens[n / 10]);
        if (n % 10)
            w += ' ' + QString::fromLatin1(ones[n % 10]);
        return w;
    }
    QString w = wordsBelowThousand(n / 100) + " Hundred";
    if (n % 100)
        w += ' ' + wordsBelowThousand(n % 100);
    return w;
}

QString NumberToWords(qint64 n)
{
    if (n <= 0)
        return {};
    if (n < 1000)
        return wordsBelowThousand(n);
    static const char* const scales[]
        = { "", "Thousand", "Million", "Billion", "Trillion", "Quadrillion", "Quintillion" };
    QStringList pieces;
    int group = 0;
    while (n > 0) {
        const qint64 part = n % 1000;
        if (part) {
            QString w = wordsBelowThousand(part);
            if (group > 0)
                w += ' ' + QString::fromLatin1(scales[group]);
            pieces.prepend(w);
        }
        n /= 1000;
        ++group;
    }
    return pieces.join(' ');
}

QString AmountToWords(double amount)
{
    // Round to whole cents first (halves to even), so 0.2 + 0.7 + 0.1 reads "One Only".
    const double totalCents = std::nearbyint(amount * 100.0);
    if (!std::isfinite(totalCents) || totalCents < 0)
        return {};
    const auto cents = qint64(totalCents);
    QString words = NumberToWords(cents / 100);
    if (cents % 100 > 0) {
        if (!words.isEmpty())
            words += " And ";
        words += "Cents " + NumberToWords(cents % 100);
    }
    if (!words.isEmpty())
        words += " Only";
    return words;
}

// ---------------------------------------------------------------- load block

QString ReadReportDBPath()
{
    const QString server = ReadIniString("GENERAL", "SERVERNAME");
    const QString path = ReadIniString("GENERAL", "DBPATH");
    return server.isEmpty() ? path : server + ":" + path;
}

void LoadLibraryGlobals()
{
    AppFolder = QDir::currentPath();
    ReportDBPath = ReadReportDBPath();
}

} // namespace zo
