/*
 * Builds the two meter points of a current output and keeps what was typed into them. The create
 * calls must come before guided(), place_rows() and watch(), which use the control pointers they
 * set. watch() then feeds each checked entry into a reading and a no-number flag, and
 * readings_are_numbers() consults only those flags before the codes are computed.
 */
#include "instruments/calibration/output_points.h"

#include "common/controls.h"
#include "instruments/calibration/module_entry.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

void OutputPoints::create(Controls& ui) {
    create_rows(ui);
    create_measure(ui);
}

void OutputPoints::create_rows(Controls& ui) {
    But_20mA = ui.button(QStringLiteral("But_20mA"), "20mA");
    Txt_20mA = ui.field(QStringLiteral("Txt_20mA"));
    But_4mA = ui.button(QStringLiteral("But_4mA"), "4mA");
    Txt_4mA = ui.field(QStringLiteral("Txt_4mA"));
}

void OutputPoints::create_measure(Controls& ui) {
    But_Messen = ui.button(QStringLiteral("But_Messen"), "Messen");
}

QList<QWidget*> OutputPoints::guided() const {
    return {But_20mA, But_4mA, But_Messen, Txt_20mA, Txt_4mA};
}

// With row 3 the 20 mA pair goes into row 3 and the 4 mA pair into row 4, and 5 is returned.
int OutputPoints::place_rows(QGridLayout* grid, int row) const {
    grid->addWidget(But_20mA, row, 0);
    grid->addWidget(Txt_20mA, row++, 1);
    grid->addWidget(But_4mA, row, 0);
    grid->addWidget(Txt_4mA, row++, 1);
    return row;
}

// The handlers capture this object, so it must stay at its address while the boxes live.
void OutputPoints::watch(StepHighlight& steps, QWidget* after4) {
    ModuleEntry current = meter_current_entry(QStringLiteral("0.###0"));
    watch_module_reading(Txt_20mA, current, steps, But_4mA, [this](const ModuleCheck& c) {
        reading20 = c.reading();
        // Kept apart from the reading because an untouched box has no reading either, yet holds no
        // refused text.
        noNumber20 = !c.typedNumber;
    });
    current.pattern = QStringLiteral("0.##0");
    watch_module_reading(Txt_4mA, current, steps, after4, [this](const ModuleCheck& c) {
        reading4 = c.reading();
        noNumber4 = !c.typedNumber;
    });
    // A text the program puts into a box (the "20." a step offers) is no
    // refused entry of the user's.
    QObject::connect(Txt_20mA, &QLineEdit::textChanged, Txt_20mA, [this] {
        // setText() clears the modified flag and typing sets it, which tells the two apart.
        if (!Txt_20mA->isModified())
            noNumber20 = false;
    });
    QObject::connect(Txt_4mA, &QLineEdit::textChanged, Txt_4mA, [this] {
        if (!Txt_4mA->isModified())
            noNumber4 = false;
    });
}

bool OutputPoints::readings_are_numbers() const {
    // When both boxes hold refused text, the 20 mA box is told first and the 4 mA box at the next
    // try.
    QLineEdit* box = noNumber20 ? Txt_20mA : noNumber4 ? Txt_4mA : nullptr;
    if (!box)
        return true;
    tell_no_number(meter_current_entry(QString()));
    box->setFocus();
    box->selectAll();
    return false;
}
