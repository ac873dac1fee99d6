#pragma once
// The general unit every deliverable carries: its globals, the message dispatch, separator-led
// lists and amounts in words. It needs Qt Core only: windows come from the presenter that the
// widget part (foundation/ui) registers.

#include <QString>
#include <QStringList>
#include <QVector>

namespace zo {

// ---- Globals: one set per deliverable (foundation units are compiled into each). ----
extern QString AppFolder; // current folder when the deliverable loaded, no trailing '/'
extern QString ReportDBPath; // [server:]path given to report templates
extern QString DatabaseUser; // login given to report templates
extern QString DatabasePassword;
extern const QStringList MonthNames; // "January" .. "December"

// ---- Messages ----
enum class MsgKind { Warning, Error, Information, Confirmation, Custom };

enum MsgButton : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10
};
using MsgButtons = unsigned;

enum ModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};

// Shows a message with the kind's sound from AppFolder/Sounds and returns the modal result of
// the button pressed. The message goes to the installed responder when there is one, else to
// the installed presenter (a modal box that plays the sound first); with neither (a tool
// without windows) the text goes to the error stream and the answer is DefaultAnswer(buttons).
int SoundMessageDlg(const QString& msg, MsgKind kind, MsgButtons buttons, int helpContext = 0);

// The same message without sound, for the few windows that do not use the sound box.
int PlainMessageDlg(const QString& msg, MsgKind kind, MsgButtons buttons);

// A question asked before something is destroyed or undone (a payment or a discount cancelled,
// a record deleted, a sale voided, stock removed, a file replaced): the box SoundMessageDlg
// shows, whose default button is the answer that leaves everything as it is (No when offered,
// else Cancel), so Enter alone never confirms it; Escape gives that answer too, and so does a
// tool nobody sees.
int SoundDestructiveDlg(const QString& msg, MsgKind kind, MsgButtons buttons);
// The same question without sound, for the windows that use PlainMessageDlg.
int PlainDestructiveDlg(const QString& msg, MsgKind kind, MsgButtons buttons);

// Every message of every deliverable in the process passes through this responder when one is
// installed (tests answer messages with it; nothing then blocks on a modal dialog). The
// responder is kept on the application object, which all deliverables share; without an
// application object it cannot be installed. defaultButton is the button Enter presses, or 0
// for the box's usual one (the first that accepts).
using MessageResponder
    = int (*)(const QString& msg, MsgKind kind, MsgButtons buttons, MsgButtons defaultButton);
void InstallMessageResponder(MessageResponder responder);

// Shows a message on screen: plays soundFile first unless it is empty; defaultButton as for the
// responder. The widget part installs one on the application object (see
// foundation/ui/MessageBoxes.h); nullptr removes it.
using MessagePresenter = int (*)(
    const QString& msg, MsgKind kind, MsgButtons buttons, MsgButtons defaultButton, const QString& soundFile);
void InstallMessagePresenter(MessagePresenter presenter);
MessagePresenter InstalledMessagePresenter();

// The answer of a message nobody can see: the first offered button in the order Yes, No, OK,
// Cancel, Abort, Retry, Ignore, All, No to all, Yes to all (Help alone: mrNone); OK when none
// is offered.
int DefaultAnswer(MsgButtons buttons);

// A sound file of the program: AppFolder/Sounds/fileName.
QString SoundFile(const QString& fileName);
// The sound file a message kind plays, or empty text for the custom kind.
QString SoundFileFor(MsgKind kind);

// ---- Dynamic arrays and separator-led lists (";3;7") ----
using TDynamicArrayInt = QVector<int>;
using TDynamicArrayStr = QVector<QString>;
using TDynamicArrayDbl = QVector<double>;

// Throws std::invalid_argument when an element is not a whole number.
void SplitToIntArray(const QString& s, TDynamicArrayInt& a);
void SplitToStrArray(const QString& s, TDynamicArrayStr& a);
QString IntArrayToStr(const TDynamicArrayInt& a, QChar sep);
void DeleteArrayItem(TDynamicArrayDbl& a, int index);

bool IsAlphaNumeric(const QString& s);

// ---- Amounts in words ----
QString NumberToWords(qint64 n);
QString AmountToWords(double amount);

// Loads this deliverable's globals as a library does when it loads: the application folder is
// the current folder; the report database path comes from kv7.ini.
void LoadLibraryGlobals();
// [SERVERNAME + ":"] + DBPATH from kv7.ini.
QString ReadReportDBPath();

} // namespace zo
