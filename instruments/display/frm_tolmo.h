#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"

#include <QDialog>

class Controls;

// The live values of the Tolmo customer variant of the display instrument:
// start and stop its measurement, print, fetch the measured value, the
// measuring current and the status, read one stored data record and set a
// current. German only; it opens no change session of its own.
class Frm_Tolmo : public QDialog {
    Q_OBJECT
public:
    explicit Frm_Tolmo(QWidget* owner);

    // The record number word and the first word of record 0.
    static constexpr int kRecordNumberWord = 31;
    static constexpr int kFirstRecordWord = 110;
    static constexpr int kRecordWords = 4;

private:
    void send(const QString& command);
    void fetch(const QString& command, QLineEdit* box);
    void read_record();
    void set_current();

    Controls* ui;
    BusyFlag m_busy;
    qint32 m_current = 0; // 0 to 200

    QLineEdit* Txt_Messwert;
    QLineEdit* Txt_Messstrom;
    QLineEdit* Txt_Status;
    QLineEdit* Txt_EEDaten;
    QLineEdit* Txt_Strom;
};
