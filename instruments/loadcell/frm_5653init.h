#pragma once

#include "common/qt_forward.h"
#include "instruments/loadcell/loadcell_calibration.h"

// The factory calibration of a V5653 load-cell module of one known hardware
// version (Frm_5653Init_V8_22Bit, Frm_5653Init_V8_12Bit, Frm_5653Init_V5):
// no target choice and no settings of targets, the target's nominal codes,
// converter width and configuration word built in.
class Frm_5653Init : public LoadCellCalibration {
    Q_OBJECT
public:
    enum class Variant { V8_22Bit, V8_12Bit, V5 };

    Frm_5653Init(QWidget* owner, Variant variant);

protected:
    Profile profile() const override;
    void build_own() override;
    void load() override;
    void before_20mA(ProgramRun& run) override;
    void after_20mA() override;

private:
    qint32 configuration() const;

    Variant m_variant;
    bool m_externalSupply = false;
    QCheckBox* Chk_ExtPowerSupply = nullptr;
};
