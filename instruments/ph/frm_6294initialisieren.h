#pragma once

#include "common/qt_forward.h"
#include "instruments/ph/meter_calibration_window.h"

#include <optional>

// Factory calibration of the V6294 pH/rH meter and its variant V6549: the
// converter captures at -1000, 0 and +1000 mV and of the Pt100 input, the
// two-point correction of the current output, the personality (V6294 or
// V6549) with its factory reset, the option bits, standard values, serial
// number and firmware version. Only its caption, its exit button and one
// label follow the language.
//
// The erase dialog knows only the V5294's words 0 to 127: this meter keeps
// its calibration far above them, so "Initialisierung löschen" stays off.
class Frm_6294Initialisieren : public MeterCalibrationWindow {
    Q_OBJECT
public:
    explicit Frm_6294Initialisieren(QWidget* owner);

private:
    void build() override;
    QLayout* build_output();
    QLayout* build_options();
    void load() override;
    void load_options();
    void take_serial();

    QLabel* Lbl_FW = nullptr;
    QGroupBox* Fra_Typ = nullptr;
    QRadioButton* Opt_6294 = nullptr;
    QRadioButton* Opt_6549 = nullptr;
    QGroupBox* Fra_ADC = nullptr;
    QRadioButton* Opt_ADCINT = nullptr;
    QRadioButton* Opt_ADCEXT = nullptr;
    QGroupBox* Fra_Modbus = nullptr;
    QRadioButton* Opt_Modbus = nullptr;
    QRadioButton* Opt_noModbus = nullptr;
    QGroupBox* Fra_Grenzwerte = nullptr;
    QRadioButton* Opt_GW = nullptr;
    QRadioButton* Opt_noGW = nullptr;
    QGroupBox* Fra_USB = nullptr;
    QRadioButton* Opt_USB = nullptr;
    QRadioButton* opt_noUSB = nullptr;
    QLineEdit* Txt_Serial = nullptr;
    QPushButton* But_Serial_set = nullptr;

    std::optional<qint32> m_serial; // word 132 as read or as last typed
};
