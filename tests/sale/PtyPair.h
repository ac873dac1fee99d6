#pragma once
// A pseudo-terminal pair standing in for the pole display's serial port: the program opens the
// slave as its device, the test reads what arrives on the master.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

class PtyPair {
public:
    PtyPair()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        m_slave = QString::fromLocal8Bit(ptsname(m_master));
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    bool ok() const { return m_master >= 0 && !m_slave.isEmpty(); }
    QString slavePath() const { return m_slave; }

    // Everything that arrived, waiting until nothing more comes for a short while.
    QByteArray readAll(int quietMs = 150)
    {
        QByteArray out;
        char buf[4096];
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < quietMs) {
            pollfd p { m_master, POLLIN, 0 };
            if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
                const ssize_t n = ::read(m_master, buf, sizeof buf);
                if (n > 0) {
                    out.append(buf, int(n));
                    quiet.restart();
                    continue;
                }
            }
        }
        return out;
    }

private:
    int m_master = -1;
    QString m_slave;
};

// The pole display's commands as they arrive on the master: ESC followed by the command's text,
// and the prefix of a line written to the display.
inline QByteArray esc(const char* s)
{
    return QByteArray(1, 0x1B) + QByteArray(s);
}
inline const QByteArray kWrite = QByteArray("\x1B\x60\x01", 3);
