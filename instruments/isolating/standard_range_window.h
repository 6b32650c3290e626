#pragma once

#include "common/busy_flag.h"
#include "instruments/isolating/range_model.h"
#include "instruments/isolating/range_run.h"

#include <QDialog>
#include <array>

class Controls;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Programs one of the standard input and output types into an isolating
// amplifier: the range word and a linear table pair. The load preselects the
// types the instrument holds and tells when its range is none of them. The
// generations differ only in their name and in what their recognition counts
// as a standard range.
class StandardRangeWindow : public QDialog {
    Q_OBJECT
public:
    void reject() override;

protected:
    StandardRangeWindow(QWidget* owner, const QString& name, RangeGeneration generation);

private:
    void load();
    void program();
    void leave();
    void store_types();

    Controls* ui;
    std::array<QRadioButton*, 6> m_in{};
    std::array<QRadioButton*, 5> m_out{};
    QCheckBox* Chk_Limit;
    QPushButton* But_Programmieren;
    QLineEdit* Txt_Programmieren;
    RangeGeneration m_generation;
    BusyFlag m_busy;
};
