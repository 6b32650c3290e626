/*
 * Makes the widgets that the special-range windows have in common and lays out their shared rows.
 * The constructor creates everything through the window's Controls, and place_rows later puts most
 * of it into the window's grid. The value fields are tied to the shared range texts by values(),
 * through which a window stores accepted entries. The limit box is the one control wired up here;
 * it writes g_limit_output directly.
 */
#include "instruments/isolating/special_range_controls.h"
#include "common/control_type.h"
#include "common/controls.h"
#include "common/shared.h"
#include "common/twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The designed widths as a minimum: the grid would otherwise squeeze a field
// below its text ("20.00" showing as "0.00"), and never narrower than the
// longest value it shows.
void keep_value_field_widths(QLineEdit* inStart, QLineEdit* inEnd, QLineEdit* outStart,
                             QLineEdit* outEnd) {
    // The larger of the designed width and the measured text wins, with 10 pixels to spare: a text
    // of 80 pixels gives a field of at least 90.
    for (const auto& [field, width] :
         {std::pair{inStart, 735}, {inEnd, 855}, {outStart, 735}, {outEnd, 855}}) {
        // The designed widths fitted the designed font; a wider font must not
        // hide the sign of "-10.000" or a digit of "10000.000".
        const int text = field->fontMetrics().horizontalAdvance(QStringLiteral("-10000.000"));
        field->setMinimumWidth(std::max(twips_to_px(width), text + 10));
    }
}

} // namespace

SpecialRangeControls::SpecialRangeControls(Controls* ui, const QList<Kind>& kindList) {
    input = ui->label(Controls::element(QStringLiteral("Lbl_Eingang"), 0),
                      {"Eingang:", "Input Signal:"});
    output = ui->label(QStringLiteral("Lbl_Ausgang"), {"Ausgang:", "Output Signal:"});
    as_heading(input);
    as_heading(output);
    Txt_WertUE = ui->field(QStringLiteral("Txt_WertUE"));
    Txt_WertOE = ui->field(QStringLiteral("Txt_WertOE"));
    Txt_WertUA = ui->field(QStringLiteral("Txt_WertUA"));
    Txt_WertOA = ui->field(QStringLiteral("Txt_WertOA"));
    keep_value_field_widths(Txt_WertUE, Txt_WertOE, Txt_WertUA, Txt_WertOA);
    to0 = ui->label(Controls::element(QStringLiteral("Lbl_Bis"), 0), {"bis", "to"});
    to1 = ui->label(Controls::element(QStringLiteral("Lbl_Bis"), 1), {"bis", "to"});

    kindFrame = ui->frame(QStringLiteral("Fra_Eingang"));
    // Adding an option to this layout makes it a child of the frame. Radio buttons exclude each
    // other within one parent, so the input kinds and the V/mA options below form two independent
    // groups.
    auto* kindBox = new QVBoxLayout(kindFrame);
    for (const Kind& k : kindList) {
        kinds << ui->option(QString::fromLatin1(k.option), k.caption);
        kindBox->addWidget(kinds.back());
    }
    // The list must hold at least one kind, because front() needs an element.
    kinds.front()->setChecked(true);
    outputFrame = ui->frame(QStringLiteral("Fra_Ausgang"));
    auto* outBox = new QVBoxLayout(outputFrame);
    Opt_VA = ui->option(QStringLiteral("Opt_VA"), "V");
    Opt_mAA = ui->option(QStringLiteral("Opt_mAA"), "mA");
    outBox->addWidget(Opt_VA);
    outBox->addWidget(Opt_mAA);
    // Takes up the spare height, so the two options stay at the top of a frame that may be as tall
    // as the one with the input kinds.
    outBox->addStretch();
    Opt_VA->setChecked(true);

    rangeLabel =
        ui->label(QStringLiteral("Lbl_Bereichsanzeige"), {"Aktueller Bereich:", "Actual range:"});
    Txt_Bereichsanzeige = ui->field(QStringLiteral("Txt_Bereichsanzeige"));
    // Read-only because the program writes it: the range line and the status of a programming run
    // both appear here.
    Txt_Bereichsanzeige->setReadOnly(true);
    But_Programmieren =
        ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    exit = ui->button(QStringLiteral("But_Beenden"), {"&Beenden", "E&xit"});
    Chk_Limit =
        ui->check(QStringLiteral("Chk_Limit"), {"Ausgang limitiert auf die oben eingegebenen Werte",
                                                "Output limited to the values entered above"});
    // The handler captures the widget pointer rather than this struct, so it does not depend on
    // where the struct lives.
    QCheckBox* limit = Chk_Limit;
    ui->on_click(limit, [limit] { shared().instrument.g_limit_output = limit->isChecked(); });
}

// Pairs each field with a pointer into the shared state, not a copy, so an entry stored through it
// is what later readers of the shared range texts get. Lower and upper values must stay with their
// own side, as the pairs are the only link between a field and its text.
std::array<std::pair<QLineEdit*, QString*>, 4> SpecialRangeControls::values() const {
    IsolatingState& r = shared().isolating;
    return {{
        {Txt_WertUE, &r.g_range_in_min},
        {Txt_WertOE, &r.g_range_in_max},
        {Txt_WertUA, &r.g_range_out_min},
        {Txt_WertOA, &r.g_range_out_max},
    }};
}

// Columns 0 to 2 hold the input values and 4 to 6 the output values, with the option frames beside
// them in 3 and 7. The frames span rows 1 and 2, so row 2 is taken in those columns. The exit
// button and the limit box are not placed here.
void SpecialRangeControls::place_rows(QGridLayout* grid) const {
    grid->addWidget(input, 0, 0, 1, 3);
    grid->addWidget(output, 0, 4, 1, 3);
    grid->addWidget(Txt_WertUE, 1, 0);
    grid->addWidget(to0, 1, 1);
    grid->addWidget(Txt_WertOE, 1, 2);
    grid->addWidget(kindFrame, 1, 3, 2, 1);
    grid->addWidget(Txt_WertUA, 1, 4);
    grid->addWidget(to1, 1, 5);
    grid->addWidget(Txt_WertOA, 1, 6);
    grid->addWidget(outputFrame, 1, 7, 2, 1);
    grid->addWidget(rangeLabel, 3, 0, 1, 4);
    // Spans columns 0 to 6 and so leaves column 7 of the same row to the program button.
    grid->addWidget(Txt_Bereichsanzeige, 4, 0, 1, 7);
    grid->addWidget(But_Programmieren, 4, 7);
}
