#pragma once

#include "common/qt_forward.h"
#include "instruments/display/display_linear_window.h"

// The linear range window of the V5281/V5376: 16-bit limits and table points,
// display ends from -2000 to 10000 parts, the measured value as one 16-bit
// word, and the bus address of the Modbus firmware.
class Frm_5281Linear : public DisplayLinearWindow {
    Q_OBJECT
public:
    // The limit dialog knows the V5281 by its model number written as a
    // decimal.
    static constexpr qint32 kDeviceType = 5281;

    explicit Frm_5281Linear(QWidget* owner);

private:
    void read_after_firmware() override;
    void prepare_range() override;
    std::optional<qint64> read_measured() override;
    bool write_after_table(ProgramRun& run) override;
    void fill_limit_context(LimitDialogContext& c) override;
    void range_fields_filled() override;

    QLabel* Lbl_Adresse;
    QLineEdit* Txt_Adresse;
};
