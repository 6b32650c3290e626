#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_window.h"

#include <QList>
#include <optional>

// Factory calibration of the V5307 and V5376 conductivity meters, also the
// V5768's with its conductive and its inductive probe: the AD captures of
// the input stages and the Pt100 input, the two-point correction of three
// output rows, the K factor, the model in word 0, the V5768's probe and the
// erase dialog. Opening shows what the instrument holds and writes only the
// factory defaults of an instrument that has none. Only its caption, its
// exit button and its heading follow the language.
class Frm_5307Initialisieren : public CalibrationWindow {
    Q_OBJECT
public:
    explicit Frm_5307Initialisieren(QWidget* owner);

private:
    void build() override;
    QLayout* build_captures();
    QLayout* build_temperature_and_k_factor();
    QWidget* build_outputs();

    void load() override;
    void load_captures(int base);
    void load_defaults();
    void load_k_factor();
    void show_for_model();

    bool inductive() const;
    void show_probe(bool inductive);
    void capture_range(int range);
    void capture_minimum();
    void switch_probe(bool inductive);
    void send_k_factor();

    QLabel* Lbl_Eingang;
    QPushButton* But_uSmin;
    QList<QLineEdit*> Txt_uSmin; // by index; 10 and 11 are not made
    QList<QPushButton*> m_rangeButtons;
    QList<QLineEdit*> m_rangeBoxes;
    QList<QLineEdit*> m_secondBoxes;
    QList<QWidget*> m_inductiveOnly; // the V5768's inductive boxes and labels
    QList<QLineEdit*> m_temperatureBoxes;
    QLineEdit* Txt_LinWert;
    QPushButton* But_KFsend;
    QList<QWidget*> m_temperatureOutput; // output row 1 with its heading
    QCheckBox* Chk_Induktiv;
    QGroupBox* Fra_Typ;
    QRadioButton* Opt_5307;
    QRadioButton* Opt_5376;

    std::optional<qint32> m_identity; // word 0 as read at opening
    bool m_configRead = false;        // g_config_word holds word 1 as read here
};
