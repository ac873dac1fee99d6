/*
 * Drives the customer pole display by writing byte commands to a QSerialPort opened write-only.
 * The flag behind PoleEnabled() is shared by every instance and gates every command except the
 * banner that startScroll sends. startScroll is also the only code here that sets the flag, so
 * nothing else reaches the display until a non-empty POLE_BANNER has been read. All output passes
 * through write(), which drops bytes while the port is closed and clears the port's error after
 * each attempt.
 */
#include "sale/core/PoleDisplay.h"

#include "dataaccess/Connection.h"
#include "foundation/IniFile.h"

namespace zo::sale {

namespace {

// Every command sent below begins with this ASCII escape byte.
constexpr char ESC = 0x1B;

// Texts go to the display as single-byte characters; what Latin-1 cannot hold shows as '?'.
QByteArray singleByte(const QString& s)
{
    return s.toLatin1();
}

} // namespace

QString PoleDevicePath()
{
    const QString device
        = zo::ReadIniString(QStringLiteral("SALE"), QStringLiteral("POLE_DISPLAY_DEVICE")).trimmed();
    // The ini value is trimmed, so a value made only of blanks falls back to the default device.
    return device.isEmpty() ? QStringLiteral("/dev/ttyS0") : device;
}

bool& PoleEnabled()
{
    // A function-local static, so every PoleDisplay object reads and sets the same flag.
    static bool enabled = false;
    return enabled;
}

QString DefaultPoleBanner()
{
    return QStringLiteral("Welcome") + QString(20, QLatin1Char(' ')) + QStringLiteral("Selamat Datang");
}

PoleDisplay::PoleDisplay() = default;

PoleDisplay::~PoleDisplay()
{
    close();
}

bool PoleDisplay::open(const QString& device)
{
    // Opening a port that is already open keeps its existing settings and reports success.
    if (m_port.isOpen())
        return true;
    m_port.setPortName(device);
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_port.setReadBufferSize(2048);
    if (!m_port.open(QIODevice::WriteOnly))
        return false;
    // Modem lines: a pseudo-terminal or a simple adapter may refuse them; the display works
    // without them.
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(true);
    // Clears any error left by the modem-line calls, so it is not read later as a write failure.
    m_port.clearError();
    return true;
}

void PoleDisplay::close()
{
    if (m_port.isOpen())
        m_port.close();
}

void PoleDisplay::write(const QByteArray& bytes)
{
    if (!m_port.isOpen())
        return;
    // A write that fails at once is abandoned without waiting.
    if (m_port.write(bytes) < 0) {
        m_port.clearError();
        return;
    }
    // Gives up when the display takes no byte for the output time-out; the result is ignored.
    while (m_port.bytesToWrite() > 0)
        if (!m_port.waitForBytesWritten(kWriteTimeoutMs))
            break;
    m_port.clearError();
}

void PoleDisplay::startScroll(ZoConnection* c)
{
    if (!m_port.isOpen())
        return;
    // The clear is sent only if an earlier banner enabled the display, because clear() checks the
    // flag itself.
    if (PoleEnabled())
        clear();
    QString banner;
    if (c) {
        auto ds = c->query(
            QStringLiteral("SELECT SETTING_VALUE FROM SETTINGS WHERE ITEM = 'POLE_BANNER' ORDER BY ID"));
        // With several POLE_BANNER rows, the last one by ID is used.
        if (!ds->isEmpty()) {
            ds->last();
            banner = ds->field("SETTING_VALUE").asString();
        }
    }
    // Only a stored banner sets the flag. The default banner still scrolls, but while the flag is
    // false, later clear, display and item calls send nothing.
    PoleEnabled() = !banner.isEmpty();
    if (banner.isEmpty())
        banner = DefaultPoleBanner();
    write(QByteArray(1, ESC) + "(1 " + singleByte(banner) + "\n\r");
    write(QByteArray(1, ESC) + ")0141");
}

void PoleDisplay::stopScroll()
{
    if (PoleEnabled())
        write(QByteArray(1, ESC) + "%0");
}

void PoleDisplay::clear()
{
    if (PoleEnabled())
        write(QByteArray(1, ESC) + ":");
}

void PoleDisplay::display(const QString& text)
{
    if (!PoleEnabled())
        return;
    write(QByteArray(1, ESC) + QByteArray("\x60\x01", 2));
    write(singleByte(text));
}

void PoleDisplay::displayItem(const QString& line1, const QString& line2)
{
    if (!PoleEnabled())
        return;
    stopScroll();
    clear();
    display(line1.left(kLine1Width) + QStringLiteral("\n\r"));
    display(line2.left(kLine2Width));
}

} // namespace zo::sale
