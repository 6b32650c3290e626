#pragma once

#include "common/qt_forward.h"
#include "instruments/isolating/isolator_range_dialog.h"
#include "instruments/isolating/range_model.h"
#include "instruments/isolating/range_run.h"

#include <array>

class Controls;

// Programs one of the standard input and output types into an isolating
// amplifier: the range word and a linear table pair. The load preselects the
// types the instrument holds and tells when its range is none of them; while
// the link works offline it preselects the types chosen last and judges no
// range. The
// generations differ only in their name and in what their recognition counts
// as a standard range.
class StandardRangeWindow : public IsolatorRangeDialog {
    Q_OBJECT
protected:
    StandardRangeWindow(QWidget* owner, const QString& name, RangeGeneration generation);

private:
    void load();
    void program();
    // The chosen types are kept for the next opening.
    void before_leaving() override { store_types(); }
    void store_types();

    Controls* ui;
    std::array<QRadioButton*, 6> m_in{};
    std::array<QRadioButton*, 5> m_out{};
    QCheckBox* Chk_Limit;
    QPushButton* But_Programmieren;
    QLineEdit* Txt_Programmieren;
    RangeGeneration m_generation;
};
