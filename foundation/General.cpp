#include "foundation/General.h"

#include "foundation/IniFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSoundEffect>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace zo {

__attribute__((init_priority(200))) QString AppFolder;
__attribute__((init_priority(200))) QString ReportDBPath;
__attribute__((init_priority(200))) QString DatabaseUser = DefaultDatabaseUser();
__attribute__((init_priority(200))) QString DatabasePassword = DefaultDatabasePassword();
__attribute__((init_priority(200))) const QStringList MonthNames = { "January", "February", "March", "April", "May", "June", "July",
                                 "August", "September", "October", "November", "December" };

// ---------------------------------------------------------------- messages

namespace {

const char* const kResponderProperty = "zentoro.messageResponder";

MessageResponder installedResponder()
{
    if (!qApp)
        return nullptr;
    const QVariant v = qApp->property(kResponderProperty);
    return v.isValid() ? reinterpret_cast<MessageResponder>(v.value<quintptr>()) : nullptr;
}

}  // namespace

void PlaySoundAsync(const QString& file)
{
    if (file.isEmpty() || !QFileInfo::exists(file) || !qobject_cast<QGuiApplication*>(qApp))
        return;
    auto* effect = new QSoundEffect(qApp);
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(file));
    effect->play();
}

namespace {

struct ButtonMap {
    MsgButton button;
    QMessageBox::StandardButton standard;
    ModalResult result;
};

const ButtonMap kButtons[] = {
    { mbYes, QMessageBox::Yes, mrYes }, { mbNo, QMessageBox::No, mrNo },
    { mbOK, QMessageBox::Ok, mrOk }, { mbCancel, QMessageBox::Cancel, mrCancel },
    { mbAbort, QMessageBox::Abort, mrAbort }, { mbRetry, QMessageBox::Retry, mrRetry },
    { mbIgnore, QMessageBox::Ignore, mrIgnore }, { mbAll, QMessageBox::YesToAll, mrAll },
    { mbNoToAll, QMessageBox::NoToAll, mrNoToAll }, { mbYesToAll, QMessageBox::YesToAll, mrYesToAll },
    { mbHelp, QMessageBox::Help, mrNone },
};

int showDialog(const QString& msg, MsgKind kind, MsgButtons buttons)
{
    if (const MessageResponder responder = installedResponder())
        return responder(msg, kind, buttons);
    if (!qobject_cast<QApplication*>(qApp)) {
        // No window system (a command-line tool): say it on the error stream.
        std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        for (const ButtonMap& b : kButtons)
            if (buttons & b.button)
                return b.result;
        return mrOk;
    }
    QMessageBox box;
    switch (kind) {
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); box.setWindowTitle(QObject::tr("Warning")); break;
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); box.setWindowTitle(QObject::tr("Error")); break;
    case MsgKind::Information: box.setIcon(QMessageBox::Information); box.setWindowTitle(QObject::tr("Information")); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); box.setWindowTitle(QObject::tr("Confirm")); break;
    case MsgKind::Custom: box.setWindowTitle(QApplication::applicationDisplayName()); break;
    }
    box.setText(msg);
    QMessageBox::StandardButtons standard;
    for (const ButtonMap& b : kButtons)
        if (buttons & b.button)
            standard |= b.standard;
    if (!standard)
        standard = QMessageBox::Ok;
    box.setStandardButtons(standard);
    const int pressed = box.exec();
    for (const ButtonMap& b : kButtons)
        if (b.standard == pressed && (buttons & b.button))
            return b.result;
    return pressed == QMessageBox::Ok ? mrOk : mrCancel;
}

}  // namespace

void InstallMessageResponder(MessageResponder responder)
{
    if (qApp)
        qApp->setProperty(kResponderProperty, QVariant::fromValue(reinterpret_cast<quintptr>(responder)));
}

QString SoundFileFor(MsgKind kind)
{
    const char* name = nullptr;
    switch (kind) {
    case MsgKind::Warning: name = "OK.wav"; break;
    case MsgKind::Error: name = "Error.wav"; break;
    case MsgKind::Information: name = "Success.wav"; break;
    case MsgKind::Confirmation: name = "Context.wav"; break;
    case MsgKind::Custom: return {};
    }
    return AppFolder + "/Sounds/" + QLatin1String(name);
}

int SoundMessageDlg(const QString& msg, MsgKind kind, MsgButtons buttons, int /*helpContext*/)
{
    PlaySoundAsync(SoundFileFor(kind));
    return showDialog(msg, kind, buttons);
}

int PlainMessageDlg(const QString& msg, MsgKind kind, MsgButtons buttons)
{
    return showDialog(msg, kind, buttons);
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
    static const char* const ones[] = { "", "One", "Two", "Three", "Four", "Five", "Six", "Seven",
        "Eight", "Nine", "Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen",
        "Seventeen", "Eighteen", "Nineteen" };
    static const char* const tens[] = { "", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty",
        "Seventy", "Eighty", "Ninety" };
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
    static const char* const scales[] = { "", "Thousand", "Million", "Billion", "Trillion",
        "Quadrillion", "Quintillion" };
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

}  // namespace zo
