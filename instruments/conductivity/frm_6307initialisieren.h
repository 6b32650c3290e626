#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_window.h"
#include "instruments/calibration/option_frames.h"

#include <QHash>
#include <QList>
#include <optional>

// Factory calibration of the V6307 conductivity meter and the R6573 in its
// conductivity version: the AD captures of the input ("AA" to "AE") and the
// Pt100 input, the two-point correction of the current output over its full
// and its half range, type, hardware options, serial number, standard values
// and the erase dialog. It opens the instrument for changes when it loads;
// only its caption, its exit button and one label follow the language.
class Frm_6307Initialisieren : public CalibrationWindow {
    Q_OBJECT
public:
    explicit Frm_6307Initialisieren(QWidget* owner);

private:
    void build() override;
    QLayout* build_captures();
    QWidget* build_outputs();
    QLayout* build_options();

    void load() override;
    void load_options();
    // One option pair of a word's bit: `on` is selected when the bit is set.
    struct BitChoice {
        int bit;
        QRadioButton* on;
        QRadioButton* off;
    };
    void load_bits(int word, const QList<BitChoice>& choices);
    void load_captures();
    QLineEdit* point_box(const char* name) const;

    void capture_minimum();
    void capture_range(int step);
    void take_serial();

    QLabel* Lbl_Eingang;
    QLabel* Lbl_FW;
    QPushButton* But_uSmin;
    QList<QLineEdit*> Txt_uSmin;
    QHash<QString, QLineEdit*> m_pointBoxes; // range-point boxes by name
    QList<QPushButton*> m_stepButtons;
    QList<QLineEdit*> m_temperatureBoxes;
    QLineEdit* m_outputLowCode;
    QLineEdit* m_outputHighCode;
    QGroupBox* Fra_Typ;
    QRadioButton* Opt_6307;
    QRadioButton* Opt_6573LW;
    HardwareFrames m_hardware;
    QLineEdit* Txt_Serial;
    QPushButton* But_Serial_set;

    std::optional<qint32> m_serial; // word 132 as read or as last typed
};
