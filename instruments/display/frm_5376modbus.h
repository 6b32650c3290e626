#pragma once

#include "common/qt_forward.h"

#include <QByteArray>
#include <QDialog>

class Controls;
class QEventLoop;

// Tests the Modbus-ASCII interface of an instrument on the serial line at
// 9600 baud: sends a typed frame as it stands, shows whatever came back, and
// can send two fixed response frames over and over. It talks to the port
// directly, past the instrument link.
class Frm_5376Modbus : public QDialog {
    Q_OBJECT
public:
    // Function-3 responses of addresses 10 and 11, with their LRC.
    static inline const QByteArray kFrame1 = QByteArrayLiteral(":0A030A006500660100000100100C");
    static inline const QByteArray kFrame2 = QByteArrayLiteral(":0B030C006500660100000100101234C3");
    // Continuous sending refills the output once fewer bytes than this wait.
    static constexpr int kRefillBelow = 10;
    // The wait between two looks at the output (10 bytes last 10 ms at 9600 baud).
    static constexpr int kIdleMs = 5;

    explicit Frm_5376Modbus(QWidget* owner);
    ~Frm_5376Modbus() override;

    bool sending() const { return m_sending; }

    void done(int result) override;

private:
    void load();
    void send_frame();
    void fetch_answer();
    void start_sending();
    void stop_sending();
    void wait_for_port();
    bool port_ready() const;

    Controls* ui;
    bool m_portUsable = true;
    bool m_sending = false;
    QEventLoop* m_wait = nullptr;

    QLabel* Lbl_Protokoll;
    QLabel* Lbl_Doppelpunkt;
    QLineEdit* Txt_Befehl;
    QLabel* Lbl_CRLF;
    QPushButton* But_uebertragen;
    QPushButton* But_Antworthohlen;
    QLabel* Lbl_Antwort;
    QLineEdit* Txt_Antwort;
    QPushButton* But_SendenStart;
    QPushButton* But_SendenStop;
};
