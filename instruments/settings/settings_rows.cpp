/*
 * Builds the rows, option frames and buttons of the settings windows and wraps their programming
 * run. The returned structs only hold pointers to the controls, so a window can copy and keep
 * them. The Pt100 box and the temperature field are kept in step from two sides: show_source after
 * a load and follow_box on a click.
 */
#include "instruments/settings/settings_rows.h"

#include "common/controls.h"
#include "common/shared.h"
#include "instruments/settings/settings_fields.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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

TemperatureRow make_temperature_row(Controls* ui, SettingsField::Rule rule) {
    TemperatureRow r;
    // Fills only the inherited label, text and field; the box is added after it.
    static_cast<FieldRow&>(r) =
        make_field_row(ui, QStringLiteral("Lbl_Temperatur"), {"Temperatur °C", "Temperature °C"},
                       QStringLiteral("Txt_Temperatur"), std::move(rule));
    r.pt100 = ui->check(QStringLiteral("Chk_Pt100"), "Pt-100");
    return r;
}

void TemperatureRow::show_source(Controls* ui, bool manual) const {
    ui->set_checked(pt100, !manual);
    // Set here as well, because a box that already has the right state changes nothing and so runs
    // no click action.
    text->setEnabled(manual);
}

void TemperatureRow::follow_box(qint32* word, qint32 bit) const {
    const bool measured = pt100->isChecked();
    text->setEnabled(!measured);
    if (!word)
        return;
    // A set bit means manual temperature: with bit 0x80, ticking the box turns 0x181 into 0x101,
    // and clearing it restores 0x181.
    if (measured)
        *word &= ~bit;
    else
        *word |= bit;
}

QGroupBox* make_option_frame(Controls* ui, const QString& name, const TextPair& title,
                             std::span<const OptionChoice> choices, QList<QRadioButton*>& options,
                             const std::function<void(int)>& clicked) {
    QGroupBox* frame = ui->frame(name, title);
    auto* layout = new QVBoxLayout(frame);
    for (size_t i = 0; i < choices.size(); ++i) {
        QRadioButton* option =
            ui->option(QString::fromLatin1(choices[i].option), choices[i].caption);
        // Both captures are copies: the button outlives this call, and each one needs its own
        // position.
        ui->on_click(option, [clicked, i] { clicked(static_cast<int>(i)); });
        layout->addWidget(option);
        // A button's place in `options` equals its choice's position only if the list was empty
        // before the call.
        options << option;
    }
    return frame;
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

SettingsButtons make_settings_buttons(Controls* ui, bool withLimits,
                                      const SettingsButtonNames& names) {
    SettingsButtons b;
    // Without limits the pointer stays null, which row() tests before it adds the button.
    if (withLimits)
        b.limits =
            ui->button(names.limits, {"&Einstellen der Grenzwerte", "&Adjust the limit contacts"});
    b.program = ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    b.quit = ui->button(names.quit, {"&Beenden", "E&xit"});
    return b;
}

// `writes` gets a run that is already unlocked, and should only add its writes: lock and finish
// follow here. The button ends up enabled whatever the outcome, so call this only for a window
// that may program.
void program_settings(QPushButton* button, const std::function<void(ProgramRun&)>& writes) {
    button->setEnabled(false);
    {
        // The inner block destroys the run before the button is enabled again.
        ProgramRun run;
        run.unlock();
        writes(run);
        run.lock();
        run.finish(lang("Neue Werte programmiert", "New values programmed"),
                   shared().texts.g_txt_values_programmed);
    }
    button->setEnabled(true);
}
