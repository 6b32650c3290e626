#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_window.h"
#include "instruments/limitswitch/v5362_words.h"

#include <QtGlobal>
#include <initializer_list>

// Factory calibration of the V5362 limit switch, one pass per instrument:
// F2 and F3 capture the input zero and full scale of the fitted amplifier as
// the average of ten captures; the output is calibrated from two meter
// readings (the lower point driven at the end of F3 or by "Min. Ausg.", the
// upper by F4, F5 ends the step); F6 writes the test defaults and ends the
// change session; F7 prepares the next instrument. The function keys run
// their step whether or not its button is enabled; the enabled states guide
// the mouse user. Its texts are German only.
//
// A capture that fails writes nothing and can be repeated; readings that give
// no output codes are refused and send nothing.
class Frm_5362Initialisieren : public CalibrationWindow {
    Q_OBJECT
public:
    explicit Frm_5362Initialisieren(QWidget* owner);

private:
    void build() override;
    void connect_steps();
    void lay_out_steps();
    void load() override;

    // The stored words shown for the amplifier fitted (opening and F7).
    struct Demo {
        qint32 zero, fullScale, lowCode, highCode;
    };
    void show_stored(const Demo& demo);
    // Word 8 into the interference box: 0 or 1 stands, anything else is
    // written back as 0; setting the box from here writes nothing more.
    void load_interference();
    void interference_clicked();

    bool function_key(int number);
    void capture(bool zero);
    bool drive(const QString& command, qint32 code);
    void drive_low();
    void drive_high();
    void take_low();
    void take_high();
    void finish_output();
    void test_defaults();
    void next_instrument();
    void set_states(std::initializer_list<QWidget*> on, std::initializer_list<QWidget*> off);

    v5362::Amplifier chosen_amplifier() const;

    bool m_loading = false;
    qint32 m_interference = 0;
    // The meter readings in mA: 0 until first entered, kept from one
    // instrument to the next.
    double m_lowReading = 0;
    double m_highReading = 0;
    // A reading box is checked once per entry: when it was opened or typed in.
    bool m_lowPending = false;
    bool m_highPending = false;
    bool m_codesSent = false; // by the last check of Txt_MaxI

    QGroupBox* Fra_Eingang;
    QRadioButton* Opt_Pt100;
    QRadioButton* Opt_Strom;
    QCheckBox* Chk_interferenz;
    QPushButton* But_Null;
    QLineEdit* Txt_Null;
    QPushButton* But_Max;
    QLineEdit* Txt_Gain;
    QPushButton* But_MinI;
    QLineEdit* Txt_MinI;
    QPushButton* But_MaxI;
    QLineEdit* Txt_MaxI;
    QPushButton* But_Abschluss;
    QPushButton* But_TestGW;
    QPushButton* But_NeuesGeraet;
    QPushButton* But_beenden;
};
