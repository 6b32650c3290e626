#pragma once

#include "instruments/display/display_linear_window.h"

// The linear range window of the V6281/R6573: 32-bit limits and table points,
// the five-digit display, the unit text and the option word that says
// whether the instrument has limit contacts.
class Frm_6281Linear : public DisplayLinearWindow {
    Q_OBJECT
public:
    explicit Frm_6281Linear(QWidget* owner);

private:
    void opening_reads() override;
    void read_after_response_time() override;
    void prepare_range() override;
    std::optional<qint64> read_measured() override;
    bool write_after_table(ProgramRun& run) override;
    void temperature_programmed() override;

    void check_unit();

    qint32 m_options = 0; // copy of word 39
    bool m_fiveDigit = false;
    UnitWords m_unit;
    QLineEdit* Txt_Einheit;
};
