#pragma once

#include "common/qt_forward.h"
#include "instruments/loadcell/loadcell_calibration.h"
#include "instruments/loadcell/loadcell_model.h"

// The factory calibration of the V5653 load-cell module for every hardware
// and software version: the targets are chosen with option buttons and kept
// in the settings section "V5653", with the hardware configuration word.
class Frm_5653Waegezelle : public LoadCellCalibration {
    Q_OBJECT
public:
    explicit Frm_5653Waegezelle(QWidget* owner);

    void done(int result) override;

protected:
    Profile profile() const override;
    void build_own() override;
    void load() override;

private:
    void choose_hardware(loadcell::Hardware hardware);
    void choose_software(loadcell::Software software);
    void write_configuration();
    void save_settings();

    bool m_loading = true;
    bool m_loaded = false; // the targets were read from the settings
    loadcell::LoadCellTarget m_target;
    qint32 m_config = 0;

    QRadioButton* Opt_HWV08_22Bit;
    QRadioButton* Opt_HWV08_12Bit;
    QRadioButton* Opt_HWV05;
    QRadioButton* Opt_HWV03;
    QRadioButton* Opt_Ver2;
    QRadioButton* Opt_Ver01;
    QRadioButton* Opt_Ver00;
    QCheckBox* Chk_ExtPowerSupply;
    QCheckBox* Chk_Offset;
    QPushButton* But_HWConfig;
};
