#pragma once

#include "common/qt_forward.h"
#include "link/halvik_session.h"

#include <QDialog>
#include <optional>

class Controls;

// The PC in place of the phase module of the V6217 application board: the
// board asks for measured values over the bus (the program answers as
// address 3 at 57600 baud) and gets the values set here. The values live on
// in the bus's simulator block when the window closes.
class Frm_6217_PhasenmodulSimulator : public QDialog {
    Q_OBJECT
public:
    explicit Frm_6217_PhasenmodulSimulator(QWidget* owner);

private:
    static constexpr int kValues = 6; // PhaseF to Temperature, in answer order

    void take_value(int index);
    void take_status();
    void set_default_values(); // But_SetDefault
    // Takes the line as the phase module: own address 3, the board at 1.
    void claim_line();

    Controls* const ui;
    QLineEdit* m_values[kValues] = {};
    QLineEdit* Txt_Status = nullptr;
    std::optional<HalvikSession> m_session;
};
