#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair standing in for a serial line: the program opens the
// slave device by its path, the test drives the master side. Both sides are
// raw (no echo, no line editing, 8-bit clean); the master is non-blocking.
// The pair keeps its own slave descriptor open so the line stays up while the
// program's port is closed.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_master >= 0; }
    QString error() const { return m_error; }

    int masterFd() const { return m_master; }
    QString slavePath() const { return m_slavePath; }
    // The pair's own descriptor of the slave: shows the terminal settings the
    // program's port applied. Tests only read its attributes.
    int slaveFd() const { return m_slave; }

    // The test's end of the line: what the program sent (waiting up to
    // timeoutMs for `want` bytes) and bytes for the program to receive.
    QByteArray readMaster(int want, int timeoutMs = 1000);
    bool writeMaster(const QByteArray& bytes);

    // Drops the line: the program's side sees its device vanish.
    void closeMaster();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_error;
};
