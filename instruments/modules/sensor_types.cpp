/*
 * Builds the group of three sensor-type fields, keeps their texts valid while they are edited and
 * passes them one by one to a caller's write function. An edit leads to check(), which corrects
 * the text and repaints the field normal, so a green field loses its colour once its content is
 * checked again. The button is only created here; the window connects it and supplies the write
 * function.
 */
#include "instruments/modules/sensor_types.h"

#include "common/controls.h"
#include "common/entry_checks.h"
#include "common/entry_field.h"
#include "common/numbers.h"
#include "instruments/calibration/calibration_steps.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The same type that type() returns for a text that is no number; the two have to stay equal.
const QString kNoType = QStringLiteral("1");

} // namespace

SensorTypeFields::SensorTypeFields(Controls* ui, QWidget* window, const char* initial)
    : QObject(window) {
    m_frame = ui->frame(QStringLiteral("Fra_Sensoren"));
    m_button = ui->button(QStringLiteral("But_registrieren"), "Registrieren");
    auto* grid = new QGridLayout(m_frame);
    grid->addWidget(
        ui->label(QStringLiteral("Lbl_Sensoren"), "Unterstützte Sensoren registrieren:"), 0, 0, 1,
        4);
    grid->addWidget(ui->label(QStringLiteral("Lbl_BT"), "-BT:"), 1, 1);
    grid->addWidget(ui->label(QStringLiteral("Lbl_BR"), "-BR:"), 1, 2);
    const char* bt[] = {"1", "5", "0"};
    const char* br[] = {"2", "3", "0"};
    for (int i = 0; i < 3; ++i) {
        m_fields[i] = ui->field(QStringLiteral("Txt_Sens%1").arg(i + 1));
        // Set before the signals are connected below, so the initial text does not run through
        // check().
        m_fields[i]->setText(QString::fromUtf8(initial));
        grid->addWidget(m_fields[i], i + 2, 0);
        grid->addWidget(ui->label(QStringLiteral("Lbl_BT%1").arg(i + 1), bt[i]), i + 2, 1);
        grid->addWidget(ui->label(QStringLiteral("Lbl_BR%1").arg(i + 1), br[i]), i + 2, 2);
    }
    grid->addWidget(m_button, 5, 0, 1, 3);

    EntryField::watch(m_fields[0], [this] { check(0); });
    // check() may itself set the text inside this signal. The replacement "1" is in range, so a
    // repeated pass changes nothing and the nesting ends.
    for (int i = 1; i < 3; ++i)
        connect(m_fields[i], &QLineEdit::textChanged, this,
                [this, i] { EntryField::run_nested([this, i] { check(i); }); });
}

void SensorTypeFields::check(int i) {
    EntryValue text = m_fields[i]->text();
    if (!in_range(text, 0, 7))
        m_fields[i]->setText(kNoType);
    paint_normal(i);
}

// 2.5 gives 2 and 3.5 gives 4. The range 0 to 7 is not tested here but in check().
qint32 SensorTypeFields::type(int i) const {
    const EntryValue text = m_fields[i]->text();
    if (!is_number(text))
        return 1;
    return static_cast<qint32>(round_half_even(entry_number(text)));
}

void SensorTypeFields::paint_registered(int i) {
    paint_box(m_fields[i], Qt::darkGreen, Qt::white);
}

void SensorTypeFields::paint_normal(int i) {
    paint_box(m_fields[i], Qt::white, Qt::black);
}

void SensorTypeFields::paint_all_normal() {
    for (int i = 0; i < 3; ++i)
        paint_normal(i);
}

// If the second write fails, the first field stays green, the second turns normal and the third
// keeps whatever colour it had; paint_all_normal() clears colours of an earlier run.
bool SensorTypeFields::register_each(const std::function<bool(int i)>& write) {
    for (int i = 0; i < 3; ++i) {
        if (!write(i)) {
            paint_normal(i);
            return false;
        }
        paint_registered(i);
    }
    return true;
}
