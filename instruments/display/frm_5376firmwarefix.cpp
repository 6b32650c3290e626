/*
 * Asks for a firmware version, packs it into one word and writes that word to the instrument
 * between unlock and lock. firmware_word() does both the checking and the packing, so leaving the
 * field and pressing OK apply the same rule. m_told links these two paths, so that one wrong entry
 * is not reported twice.
 */
#include "instruments/display/frm_5376firmwarefix.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "instruments/display/display_words.h"
#include "link/program_run.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

Frm_5376Firmwarefix::Frm_5376Firmwarefix(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_5376Firmwarefix"), "V5376 Firmwarefix");
    auto* Lbl_Firmwarefix =
        ui->label(QStringLiteral("Lbl_Firmwarefix"),
                  "Bitte geben Sie die Firmware ein, und drücken anschliessend ok:");
    Txt_Firmware = ui->field(QStringLiteral("Txt_Firmware"));
    scaled_type(Txt_Firmware, 2);
    auto* Lbl_Beispiel = ui->label(QStringLiteral("Lbl_Beispiel"), "Bsp: 9.12");
    auto* But_Ok = ui->button(QStringLiteral("But_Ok"), "OK");
    // Enter in the field writes, as OK does.
    But_Ok->setDefault(true);

    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Lbl_Firmwarefix);
    layout->addWidget(Txt_Firmware);
    layout->addWidget(Lbl_Beispiel);
    layout->addWidget(But_Ok, 0, Qt::AlignRight);

    // Leaving the field checks the entry and remembers in m_told whether an error was shown, for
    // ok() to consult.
    EntryField::watch(Txt_Firmware, [this] { m_told = !check(); });
    // textEdited is emitted for the user's typing but not for the clear() in check(), so clearing
    // a wrong entry does not reset m_told.
    connect(Txt_Firmware, &QLineEdit::textEdited, this, [this] { m_told = false; });
    connect(But_Ok, &QPushButton::clicked, this, &Frm_5376Firmwarefix::ok);
    // The window system chooses the place.
    ui->place();
}

std::optional<qint32> Frm_5376Firmwarefix::firmware_word(const QString& typed) {
    const std::optional<double> version = parse_number(typed);
    // The size limit comes before the scaling, which keeps the scaled number far within 64 bits.
    if (!version || !std::isfinite(*version) || std::fabs(*version) > 1e6)
        return std::nullopt;
    // Two decimals are kept as a whole number: 9.12 becomes 912.
    const qint64 n = scale_to_int(*version, 2);
    // X.YZ: X in bits 8 and up (at most 255), Y and Z a nibble each.
    if (n < 0 || n > 25599)
        return std::nullopt;
    // For 912 this gives x = 9, y = 1 and z = 2, packed as 0x912 or 2322. The largest entry,
    // 255.99, gives 65433 and still fits 16 bits.
    const qint64 x = n / 100;
    const qint64 y = (n - 100 * x) / 10;
    const qint64 z = n - 100 * x - 10 * y;
    return static_cast<qint32>(x * 256 + y * 16 + z);
}

bool Frm_5376Firmwarefix::check() {
    if (firmware_word(Txt_Firmware->text()))
        return true;
    // The refused text is removed before the message appears, so the field is empty when the user
    // returns to it.
    Txt_Firmware->clear();
    prompts().message(QStringLiteral("Bitte eine korrekte Firmware eingeben"),
                      QStringLiteral("Ungültige Eingabe"), PromptIcon::Critical);
    return false;
}

void Frm_5376Firmwarefix::ok() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const std::optional<qint32> word = firmware_word(Txt_Firmware->text());
    if (!word) {
        // Leaving the field for this button told it already.
        if (!m_told)
            check();
        // Resetting this lets the next press of OK report the error again if nothing has been
        // typed since.
        m_told = false;
        return;
    }
    ProgramRun run;
    run.unlock();
    run.write(display_words::kFirmware, *word);
    run.lock();
    // The window stays while a step failed, so the user can try again.
    if (run.finish())
        accept();
}
