#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal standing in for the display's serial port: the display opens the slave, the test reads
// what arrives on the master. The slave starts with CR translated to NL, which only raw mode undoes.
class PseudoTerminal {
  public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    QString slavePath() const { return m_slavePath; }
    // Reads until `count` bytes arrived (or nothing more comes for a long while).
    QByteArray read(int count);

  private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
