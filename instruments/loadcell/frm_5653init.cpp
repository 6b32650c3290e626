/*
 * Adapts the general load-cell calibration to one hardware variant fixed at construction. The
 * variant picks the window's name and caption, the readout rows, the converter profile and the
 * configuration word; the base class gets them through the overridden hooks. Only the 12-bit V8
 * has a choice of its own, the external supply, which passes from the settings to the checkbox,
 * into the configuration word and, after the 20 mA step, back to the settings.
 */
#include "instruments/loadcell/frm_5653init.h"

#include "common/controls.h"
#include "common/settings.h"
#include "instruments/loadcell/loadcell_model.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

struct Target {
    const char* name;
    const char* caption;
    loadcell::Hardware hardware;
};

// The enum value is the index into the table, so the rows must stay in the order of Variant:
// V8_22Bit, V8_12Bit, V5. A new variant needs its row at the same position.
const Target& target(Frm_5653Init::Variant v) {
    static const Target targets[] = {
        {"Frm_5653Init_V8_22Bit", "V5653 Wägezelle V8 22/14Bit", loadcell::Hardware::V08_22Bit},
        {"Frm_5653Init_V8_12Bit", "V5653 Wägezelle V8 12/14Bit", loadcell::Hardware::V08_12Bit},
        {"Frm_5653Init_V5", "V5653 Wägezelle V5", loadcell::Hardware::V05},
    };
    return targets[static_cast<int>(v)];
}

QList<LoadCellCalibration::ReadoutRow> readout(Frm_5653Init::Variant v) {
    using namespace loadcell::words;
    QList<LoadCellCalibration::ReadoutRow> rows = LoadCellCalibration::readout_rows(
        {kAdcMin, kAdcMax, kDac4mA, kDac20mA, kZero, kGain, kIntegration});
    // V5 gets no configuration row, in step with profile(), which leaves its config unset, and
    // before_20mA(), which writes none.
    if (v != Frm_5653Init::Variant::V5)
        rows << LoadCellCalibration::readout_rows({kConfig});
    return rows;
}

} // namespace

Frm_5653Init::Frm_5653Init(QWidget* owner, Variant variant)
    : LoadCellCalibration(owner, QString::fromUtf8(target(variant).name),
                          QString::fromUtf8(target(variant).caption), {false, readout(variant)}),
      m_variant(variant) {
    // Stands in the constructor body because the overrides of this class take effect only once the
    // base part is built, and they read m_variant.
    assemble({900, {}});
}

void Frm_5653Init::build_own() {
    if (m_variant == Variant::V8_12Bit) {
        Chk_ExtPowerSupply =
            ui->check(QStringLiteral("Chk_ExtPowerSupply"), "External Power Supply");
        m_left->insertWidget(0, Chk_ExtPowerSupply);
        // The flag is kept in the settings by the "20mA" step only.
        ui->on_click(Chk_ExtPowerSupply,
                     [this] { m_externalSupply = Chk_ExtPowerSupply->isChecked(); });
    }
}

void Frm_5653Init::load() {
    if (!open_link())
        return; // usable, but without the stored flag
    start_steps();
    // The pointer stays null for the variants without the checkbox, so it doubles as the test for
    // them.
    if (Chk_ExtPowerSupply)
        ui->set_checked(Chk_ExtPowerSupply,
                        settings().getBool(loadcell::settings_keys::kSection,
                                           loadcell::settings_keys::kExternalSupply, false));
}

// Both profile() and before_20mA() take the word from here, so they agree on it. For the 12-bit V8
// it follows the checkbox at the time of the call.
qint32 Frm_5653Init::configuration() const {
    switch (m_variant) {
    case Variant::V8_22Bit:
        return loadcell::config_bits::k22Bit;
    case Variant::V8_12Bit:
        return m_externalSupply ? loadcell::config_bits::kExternalSupply : 0;
    case Variant::V5:
        break;
    }
    return 0;
}

LoadCellCalibration::Profile Frm_5653Init::profile() const {
    Profile p;
    const loadcell::Hardware hw = target(m_variant).hardware;
    p.nominal = loadcell::nominal_dac_codes({hw, loadcell::Software::V200});
    p.wide22 = loadcell::is_22bit(hw);
    p.rawHigh = loadcell::adc_max(hw);
    // The starting raw value has to suit the converter width: 2095000 for 22 bits, 3800 for the
    // narrower ones.
    p.rawDefault = p.wide22 ? 2095000 : 3800;
    p.demoMin = 234;
    p.demoMax = 3789;
    p.demoRawBack = 3890;
    p.readsCaptures = true;
    if (m_variant != Variant::V5)
        p.config = configuration();
    p.rawBackToMaxBox = true;
    return p;
}

// The configuration is written ahead of the 20 mA step. The 22-bit V8 follows it with a take-over
// command, the 12-bit V8 with a lock, and V5 adds nothing to the run.
void Frm_5653Init::before_20mA(ProgramRun& run) {
    switch (m_variant) {
    case Variant::V8_22Bit:
        run.write(loadcell::words::kConfig, configuration());
        run.command(loadcell::commands::kTakeOver, 0);
        break;
    case Variant::V8_12Bit:
        run.write(loadcell::words::kConfig, configuration());
        run.lock();
        break;
    case Variant::V5:
        break;
    }
}

void Frm_5653Init::after_20mA() {
    if (m_variant == Variant::V8_12Bit)
        settings().saveBool(loadcell::settings_keys::kSection,
                            loadcell::settings_keys::kExternalSupply, m_externalSupply);
}
