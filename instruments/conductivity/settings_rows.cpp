#include "instruments/conductivity/settings_rows.h"

#include "common/controls.h"
#include "instruments/conductivity/settings_fields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void FieldRow::add_to(QGridLayout* grid, int row) const {
    grid->addWidget(label, row, 0);
    grid->addWidget(text, row, 1);
}

FieldRow make_field_row(Controls* ui, const QString& label, const TextPair& caption,
                        const QString& field, SettingsField::Rule rule) {
    FieldRow r;
    r.label = ui->label(label, caption);
    r.text = ui->field(field);
    // Every number field the same width, wide enough for any of its values.
    r.text->setFixedWidth(r.text->fontMetrics().horizontalAdvance(QStringLiteral("00000.000")) +
                          12);
    r.field = new SettingsField(r.text, std::move(rule));
    r.label->setBuddy(r.text);
    return r;
}

TemperatureRow make_temperature_row(Controls* ui) {
    TemperatureRow r;
    static_cast<FieldRow&>(r) =
        make_field_row(ui, QStringLiteral("Lbl_Temperatur"), {"Temperatur °C", "Temperature °C"},
                       QStringLiteral("Txt_Temperatur"), temperature_rule());
    r.pt100 = ui->check(QStringLiteral("Chk_Pt100"), "Pt-100");
    return r;
}

FieldRow make_slope_row(Controls* ui) {
    return make_field_row(ui, QStringLiteral("Lbl_Steilheit"), {"Steilheit %/°C", "Slope %/°C"},
                          QStringLiteral("Txt_Steilheit"), slope_rule());
}

FieldRow make_probe_factor_row(Controls* ui) {
    return make_field_row(ui, QStringLiteral("Lbl_Cell"), {"Sondenfaktor", "Cell facor"},
                          QStringLiteral("Txt_Sondenfaktor"), probe_factor_rule());
}

void CurrentOutputRows::add_to(QGridLayout* grid, int row) const {
    grid->addWidget(frame, row, 0, 1, 3);
    grid->addWidget(limitCaption, row + 1, 0, 1, 3);
    grid->addWidget(limit.text, row + 2, 1);
    grid->addWidget(limit.label, row + 2, 2);
}

CurrentOutputRows make_current_output_rows(Controls* ui, SettingsField::Bound limitLow) {
    CurrentOutputRows r;
    r.frame = ui->frame(QStringLiteral("Fra_Stromausgangneu"), {"Stromausgang", "Current output"});
    r.min = make_field_row(ui, QStringLiteral("Lbl_Imin"), "min", QStringLiteral("Txt_Imin"),
                           current_rule(0.0, 21.0, 0.0, QStringLiteral("21.0")));
    r.max = make_field_row(ui, QStringLiteral("Lbl_Imax"), "max", QStringLiteral("Txt_Imax"),
                           current_rule(0.0, 21.0, 20.0, QStringLiteral("21.0")));
    auto* grid = new QGridLayout(r.frame);
    r.min.add_to(grid, 0);
    r.max.add_to(grid, 1);
    r.limitCaption = ui->label(QStringLiteral("Lbl_Limitieren"),
                               {"Stromausgang begrenzen, bei Werten grösser als:",
                                "Limit current output, when value larger than:"});
    r.limitCaption->setWordWrap(true);
    r.limit = make_field_row(ui, QStringLiteral("Lbl_Einheit"), "mA", QStringLiteral("Txt_ILimit"),
                             current_rule(std::move(limitLow), 22.0, 20.0, QStringLiteral("22.0")));
    return r;
}

QHBoxLayout* SettingsButtons::row() const {
    auto* r = new QHBoxLayout;
    if (limits)
        r->addWidget(limits);
    r->addStretch();
    r->addWidget(program);
    r->addWidget(quit);
    return r;
}

SettingsButtons make_settings_buttons(Controls* ui, bool withLimits) {
    SettingsButtons b;
    if (withLimits)
        b.limits = ui->button(QStringLiteral("But_Grenzwerte"),
                              {"&Einstellen der Grenzwerte", "&Adjust the limit contacts"});
    b.program = ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    b.quit = ui->button(QStringLiteral("But_beenden"), {"&Beenden", "E&xit"});
    return b;
}

TextPair new_values_programmed() {
    return {"Neue Werte programmiert", "New values programmed"};
}
