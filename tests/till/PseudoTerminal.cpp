#include "tests/till/PseudoTerminal.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return;
    m_slavePath = QFile::decodeName(::ptsname(m_master));
    // Held open so the master never reads end-of-file while the display closes and opens its port.
    m_slave = ::open(QFile::encodeName(m_slavePath).constData(), O_RDWR | O_NOCTTY);
    termios settings{};
    if (m_slave >= 0 && ::tcgetattr(m_slave, &settings) == 0) {
        settings.c_oflag |= OPOST | OCRNL;
        ::tcsetattr(m_slave, TCSANOW, &settings);
    }
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
}

QByteArray PseudoTerminal::read(int count)
{
    QByteArray bytes;
    while (bytes.size() < count) {
        pollfd ready{m_master, POLLIN, 0};
        if (::poll(&ready, 1, 5000) <= 0) break; // a safety net against a hang, not a timing check
        char buffer[256];
        const ssize_t n = ::read(m_master, buffer, size_t(std::min<qsizetype>(count - bytes.size(), 256)));
        if (n <= 0) break;
        bytes.append(buffer, n);
    }
    return bytes;
}
