#pragma once
// The customer pole display: a two-line display on a serial port (9600 baud, 8 data bits, no
// parity, 1 stop bit, no flow control). The program only writes to it; a port that cannot be
// opened, or a display that stops taking bytes, never interrupts the sale.

#include <QByteArray>
#include <QSerialPort>
#include <QString>

class ZoConnection;

namespace zo::sale {

// The workstation's pole display device: kv7.ini section SALE, key POLE_DISPLAY_DEVICE;
// /dev/ttyS0 (the first serial port) when absent or empty.
QString PoleDevicePath();

// True when the last banner read found a non-empty POLE_BANNER; every command but the banner
// start is sent only then. Kept for the life of the library, false when it loads.
bool& PoleEnabled();

// "Welcome", 20 blanks and "Selamat Datang".
QString DefaultPoleBanner();

class PoleDisplay {
public:
    static constexpr int kLine1Width = 18;
    static constexpr int kLine2Width = 20;
    static constexpr int kWriteTimeoutMs = 500;

    PoleDisplay();
    ~PoleDisplay();

    // Opens the device silently: false when it is missing or busy.
    bool open(const QString& device = PoleDevicePath());
    bool isOpen() const { return m_port.isOpen(); }
    void close();

    // StartScrollPole: with the port open, clear (while enabled), read POLE_BANNER, enable when
    // it is not empty, and scroll it (or the default banner).
    void startScroll(ZoConnection* c);
    void stopScroll();
    void clear();
    // The write command, then the text.
    void display(const QString& text);
    // Stop scrolling, clear, line 1 cut to 18 characters with LF CR, line 2 cut to 20.
    void displayItem(const QString& line1, const QString& line2);

private:
    void write(const QByteArray& bytes);
    QSerialPort m_port;
};

} // namespace zo::sale
