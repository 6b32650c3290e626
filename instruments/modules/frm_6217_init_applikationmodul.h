#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"
#include "instruments/modules/application_board.h"
#include "link/halvik_session.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <array>
#include <functional>
#include <optional>

class Controls;
class StatusLamp;
class TraceBox;

// The factory calibration of the V6217 oxygen application board over the bus
// (the program at 1, the board at 3): its nA and NTC reference codes, its
// current output, the PT1000 point of its phase module, sample rate and
// factory reset, and the read-outs of the PT1000 settings, the magnitudes and
// phase and temperatures. The bus trace and the link lamp show in the window.
class Frm_6217_Init_Applikationmodul : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6217_Init_Applikationmodul(QWidget* owner);

private:
    // One calibration point: its reference code, its reading and its command.
    struct Point {
        const char* name; // "0nA", ... the buttons' and fields' names
        const char* quickCaption;
        const char* defaultCode;
        BoardCommand command;
        CodeWidth width;
        QLineEdit* code = nullptr;    // Txt_<name>_Eichwert
        QLineEdit* reading = nullptr; // Txt_<name>
        QPushButton* set = nullptr;   // But_Set_<name>
    };
    enum PointIndex { P0nA, P20nA, P250nA, P5000nA, P10C, P100C, kPointCount };

    void build();
    QWidget* build_calibration();
    QWidget* build_settings();
    QWidget* build_readouts();
    void watch_readings();
    void load();

    // Reopens the port and sends the request with `data`; false when nothing
    // went out (the box has told why).
    bool send(const BoardCommand& command, const QByteArray& data = {});
    bool set_point(int index);
    void quick_set(int index);
    void set_output(qint32 code);
    void set_pt1000_point(int point);
    void set_sample_rate();
    void factory_reset();
    void default_codes();
    void calibrate();

    // The reply's data, when `command`'s reply came intact within `ms`.
    std::optional<QByteArray> read_out(const BoardCommand& command, int dataBytes, int ms,
                                       const QList<QLineEdit*>& blank);
    void get_pt1000();
    void get_magnitude();
    void get_o2();
    void paint_readings(int cyan);
    void refuse(const QString& text);

    Controls* ui;
    BusyFlag m_busy;
    HalvikSession m_session;
    std::array<Point, kPointCount> m_points;
    QLineEdit* Txt_Samplerate = nullptr;
    QLineEdit* Txt_PT1000_0 = nullptr;
    QLineEdit* Txt_PT1000_100 = nullptr;
    QLineEdit* Txt_PT1000_AD_VALUE = nullptr;
    QLineEdit* Txt_PT1000_Alpha = nullptr;
    QLineEdit* Txt_PT1000_Integration = nullptr;
    QLineEdit* Txt_AD_Soll_50 = nullptr;
    QLineEdit* Txt_MagnitudeF = nullptr;
    QLineEdit* Txt_MagnitudeR = nullptr;
    QLineEdit* Txt_Phi_raw_filtered = nullptr;
    QLineEdit* Txt_Tm = nullptr;
    QLineEdit* Txt_Tb = nullptr;
    TraceBox* Txt_Trace = nullptr;
    StatusLamp* Led_ComState = nullptr;
};
