/*
 * Adapts the shared linear range window to this family by adding a bus address row and overriding
 * the steps in which the instruments differ. The address lives in shared().display.g_bus_address:
 * the watched field and the read from the instrument set it, and write_after_table() sends it.
 * has_bus_address() decides both whether the row is visible and whether the address is written, so
 * the two agree for a given firmware version.
 */
#include "instruments/display/frm_5281linear.h"

#include "common/controls.h"
#include "common/entry_rules.h"
#include "common/shared.h"
#include "instruments/display/display_words.h"
#include "link/link.h"
#include "link/program_run.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace dw = display_words;

namespace {

// Only the Modbus firmware has a bus address.
bool has_bus_address(qint32 firmware) {
    // The version is held as X.YZ with a nibble for each decimal, so this accepts 9.10 to 9.19;
    // 9.20 is 0x920 and falls outside.
    return firmware >= 0x910 && firmware <= 0x919;
}

NumberRule address_rule() {
    // One text serves for an entry that is invalid, too low or too high. The language is picked
    // when the constructor calls this function.
    const QString text = lang(QStringLiteral("Die Einganbe im Feld Adresse ist ungültig"),
                              QStringLiteral("Address within the address field invalid"));
    NumberRule r;
    r.low = 1;
    r.high = 127;
    r.fallback = 1;
    r.halfEven = true; // 12.5 is address 12, 13.5 is 14
    r.invalidText = text;
    r.invalidTitle = shared().texts.g_invalid_title;
    r.belowText = text;
    r.aboveText = text;
    r.adjustTitle = shared().texts.g_adjust_title;
    return r;
}

} // namespace

Frm_5281Linear::Frm_5281Linear(QWidget* owner)
    : DisplayLinearWindow(owner, {.name = QStringLiteral("Frm_5281Linear"),
                                  .sizeTwips = {6640, 5150},
                                  .wide = false,
                                  .limitDialog = QStringLiteral("Frm_Grenzwerte"),
                                  .outputDialog = QStringLiteral("Frm_Signalausgang"),
                                  .temperatureDialog = QStringLiteral("Frm_Tempsensor"),
                                  .readoutWindow = QStringLiteral("Frm_5281Gerätedatenlesen")}) {
    Lbl_Adresse = ui->label(QStringLiteral("Lbl_Adresse"), {"Adresse", "Address"});
    Txt_Adresse = ui->field(QStringLiteral("Txt_Adresse"));
    Txt_Adresse->setMaximumWidth(110);
    Txt_Adresse->setAlignment(Qt::AlignRight);
    m_rangeGrid->addWidget(Lbl_Adresse, 5, 0, 1, 2);
    m_rangeGrid->addWidget(Txt_Adresse, 5, 2);
    // The accepted entry goes straight into the shared state, where write_after_table() picks it
    // up.
    watch_number(Txt_Adresse, address_rule(), [](const NumberCheck& c) {
        shared().display.g_bus_address = static_cast<qint32>(c.parts);
    });
    // This must come last, since the overrides use the address label and field created above.
    // Called from this constructor, virtual calls reach this class's overrides, which they would
    // not do from the base constructor.
    load();
}

void Frm_5281Linear::read_after_firmware() {
    const bool modbus = has_bus_address(shared().instrument.g_firmware_version);
    Lbl_Adresse->setVisible(modbus);
    Txt_Adresse->setVisible(modbus);
    qint32& address = shared().display.g_bus_address;
    if (!modbus) {
        // Without a bus address the shared value is set to 1, so that none is left over from
        // another instrument.
        address = 1;
        return;
    }
    // A failed read keeps the address the window had.
    if (const auto v = read_word_value(dw::kBusAddress, 1, status_line()))
        address = bounded_bus_address(*v);
    Txt_Adresse->setText(QString::number(address));
}

void Frm_5281Linear::prepare_range() {
    // These limits and the caption below state the same range and must be changed together.
    m_panel.rules.displayLow = -2000;
    m_panel.rules.displayHigh = 10000;
    ui->set_caption(m_panel.Lbl_Anzeige,
                    {"(-2000 bis 10000 Teile möglich)", "(-2000 to 10000 parts possible)"});
}

std::optional<qint64> Frm_5281Linear::read_measured() {
    // A failed command returns no value, so that an older reply is not taken for a new
    // measurement.
    if (!link().send_command(dw::kCmdMeasured16, 0, 1234))
        return std::nullopt;
    return shared().link.g_reply_value;
}

bool Frm_5281Linear::write_after_table(ProgramRun& run) {
    // Having no address to write counts as success; returning false would report a failed step for
    // firmware without Modbus.
    if (!has_bus_address(shared().instrument.g_firmware_version))
        return true;
    return run.write(dw::kBusAddress, shared().display.g_bus_address);
}

void Frm_5281Linear::fill_limit_context(LimitDialogContext& c) {
    c.g_device_type = kDeviceType;
}

void Frm_5281Linear::range_fields_filled() {
    // Shows the address from the shared state, even while the field is hidden.
    Txt_Adresse->setText(QString::number(shared().display.g_bus_address));
}
