/*
 * Adds the choice of hardware and software target to the shared load-cell calibration steps and
 * keeps that choice in the settings. The base class builds the common widgets first and then calls
 * build_own(), which puts the option buttons above them. load() opens the link and restores
 * m_target and m_config; profile() turns these into the codes, ranges and demo values the base
 * steps ask for. Option buttons and check boxes change this state in memory, and the module
 * receives the configuration word from write_configuration() or from the base's measure(). done()
 * stores the state, provided load() got far enough to read it.
 */
#include "instruments/loadcell/frm_5653waegezelle.h"

#include "common/controls.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "common/shared.h"
#include "instruments/calibration/step_highlight.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct HardwareKey {
    loadcell::Hardware hardware;
    const char* key;
    bool fallback;
};
// With nothing stored the fallbacks apply, and as V03 alone has true the scan in load() ends on
// V03. The order matters when several keys are true, because the last match wins: V03 and V05 both
// true select V05.
const HardwareKey kHardwareKeys[] = {
    {loadcell::Hardware::V03, "Target Hardware Version 03", true},
    {loadcell::Hardware::V05, "Target Hardware Version 05", false},
    {loadcell::Hardware::V08_12Bit, "Target Hardware Version 08 12Bit", false},
    {loadcell::Hardware::V08_22Bit, "Target Hardware Version 08 22Bit", false},
};
struct SoftwareKey {
    loadcell::Software software;
    const char* key;
    bool fallback;
};
// Scanned like kHardwareKeys, with V100 as the choice when no key is stored.
const SoftwareKey kSoftwareKeys[] = {
    {loadcell::Software::V100, "Target Version 00", true},
    {loadcell::Software::V101, "Target Version 01", false},
    {loadcell::Software::V200, "Target Version 20", false},
};

} // namespace

Frm_5653Waegezelle::Frm_5653Waegezelle(QWidget* owner)
    : LoadCellCalibration(
          owner, QStringLiteral("Frm_5653Waegezelle"),
          QStringLiteral("V5653 Wägezelle initialisieren"),
          {true,
           readout_rows({loadcell::words::kAdcMin, loadcell::words::kAdcMiddle,
                         loadcell::words::kAdcMax, loadcell::words::kDac4mA,
                         loadcell::words::kDac20mA, loadcell::words::kPoti, loadcell::words::kZero,
                         loadcell::words::kGain, loadcell::words::kIntegration})}) {
    // Called from this constructor and not from the base's: a virtual call made while the base
    // part is being constructed would not reach the overrides of this class.
    assemble({900, {}});
}

void Frm_5653Waegezelle::build_own() {
    QGroupBox* hardware = ui->frame(QStringLiteral("Fra_HWTarget"), "Hardware Target");
    Opt_HWV08_22Bit = ui->option(QStringLiteral("Opt_HWV08_22Bit"), "Hw Version 08 22Bit");
    Opt_HWV08_12Bit = ui->option(QStringLiteral("Opt_HWV08_12Bit"), "Hw Version 08 12Bit");
    Opt_HWV05 = ui->option(QStringLiteral("Opt_HWV05"), "Hw Version 05");
    Opt_HWV03 = ui->option(QStringLiteral("Opt_HWV03"), "Hw Version 03");
    auto* hw = new QVBoxLayout(hardware);
    for (QRadioButton* o : {Opt_HWV08_22Bit, Opt_HWV08_12Bit, Opt_HWV05, Opt_HWV03})
        hw->addWidget(o);
    QGroupBox* software = ui->frame(QStringLiteral("Fra_SWTarget"), "Software Target");
    Opt_Ver2 = ui->option(QStringLiteral("Opt_Ver2"), "Ab Ver 2.00");
    Opt_Ver01 = ui->option(QStringLiteral("Opt_Ver01"), "Ab Ver 1.01");
    Opt_Ver00 = ui->option(QStringLiteral("Opt_Ver00"), "Version 1.00");
    auto* sw = new QVBoxLayout(software);
    for (QRadioButton* o : {Opt_Ver2, Opt_Ver01, Opt_Ver00})
        sw->addWidget(o);
    Chk_ExtPowerSupply = ui->check(QStringLiteral("Chk_ExtPowerSupply"), "External Power Supply");
    Chk_Offset = ui->check(QStringLiteral("Chk_Offset"), "Poti Offsetabgleich vorhanden");
    But_HWConfig =
        ui->button(QStringLiteral("But_HWConfig"), "Hardwarekonfiguration V08 schreiben!");

    auto* targets = new QHBoxLayout;
    targets->addWidget(hardware);
    targets->addWidget(software);
    auto* config = new QVBoxLayout;
    config->addWidget(Chk_ExtPowerSupply);
    config->addWidget(Chk_Offset);
    config->addWidget(But_HWConfig);
    config->addStretch();
    targets->addLayout(config);
    // build_shared() has already filled m_left, so inserting at 0 and 1 pushes the capture steps,
    // the raw-data frame and the measure button down below the targets and their heading.
    m_left->insertLayout(0, targets);
    m_left->insertWidget(
        1, ui->label(QStringLiteral("Lbl_Standard"), "Variante Standard & Rodaten mes.:"));

    const std::pair<QRadioButton*, loadcell::Hardware> hardwareOptions[] = {
        {Opt_HWV03, loadcell::Hardware::V03},
        {Opt_HWV05, loadcell::Hardware::V05},
        {Opt_HWV08_12Bit, loadcell::Hardware::V08_12Bit},
        {Opt_HWV08_22Bit, loadcell::Hardware::V08_22Bit}};
    // Clicks are ignored while m_loading is set. It is true from construction on and cleared at
    // both exits of load(), so the buttons also respond when the port could not be opened.
    for (const auto& [option, target] : hardwareOptions)
        ui->on_click(option, [this, target] {
            if (!m_loading)
                choose_hardware(target);
        });
    const std::pair<QRadioButton*, loadcell::Software> softwareOptions[] = {
        {Opt_Ver00, loadcell::Software::V100},
        {Opt_Ver01, loadcell::Software::V101},
        {Opt_Ver2, loadcell::Software::V200}};
    for (const auto& [option, target] : softwareOptions)
        ui->on_click(option, [this, target] {
            if (!m_loading)
                choose_software(target);
        });
    // Takes the supply flag from the box and feeds the 22-bit and poti flags back from the present
    // word, so a click here leaves those two as they were. Nothing is sent to the module yet.
    ui->on_click(Chk_ExtPowerSupply, [this] {
        m_config = loadcell::configuration_word(m_config, m_config & loadcell::config_bits::k22Bit,
                                                Chk_ExtPowerSupply->isChecked(),
                                                m_config & loadcell::config_bits::kOffsetPoti);
    });
    ui->on_click(Chk_Offset, [this] {
        m_config = loadcell::configuration_word(m_config, m_config & loadcell::config_bits::k22Bit,
                                                m_config & loadcell::config_bits::kExternalSupply,
                                                Chk_Offset->isChecked());
    });
    connect(But_HWConfig, &QPushButton::clicked, this, &Frm_5653Waegezelle::write_configuration);
}

// Built anew on each call, so a newly chosen target counts from the next step on. A 22-bit target
// raises the raw limit from 32767, the largest signed 16-bit value, to kAdc22Max. config is filled
// whatever its value, so measure() writes the word even when it is 0.
LoadCellCalibration::Profile Frm_5653Waegezelle::profile() const {
    Profile p;
    p.nominal = nominal_dac_codes(m_target);
    p.wide22 = is_22bit(m_target.hardware);
    p.rawHigh = p.wide22 ? loadcell::kAdc22Max : 32767;
    p.rawDefault = p.wide22 ? 2095000 : 3800;
    p.demoMin = 234;
    p.demoMax = 3890;
    p.demoRawBack = 3890;
    p.readsCaptures = offers_raw_data(m_target.software);
    p.config = m_config;
    p.rawBackToMaxBox = false;
    return p;
}

void Frm_5653Waegezelle::load() {
    m_loading = true;
    if (!open_link()) {
        // Nothing read: the stored targets stay as they are at closing.
        m_loading = false;
        return;
    }
    start_steps();

    Settings& s = settings();
    for (const HardwareKey& k : kHardwareKeys)
        if (s.getBool(loadcell::settings_keys::kSection, QString::fromUtf8(k.key), k.fallback))
            m_target.hardware = k.hardware;
    for (const SoftwareKey& k : kSoftwareKeys)
        if (s.getBool(loadcell::settings_keys::kSection, QString::fromUtf8(k.key), k.fallback))
            m_target.software = k.software;
    Chk_ExtPowerSupply->setChecked(s.getBool(loadcell::settings_keys::kSection,
                                             loadcell::settings_keys::kExternalSupply, false));
    Chk_Offset->setChecked(
        s.getBool(loadcell::settings_keys::kSection, loadcell::settings_keys::kOffset, false));
    m_config = s.getInt(loadcell::settings_keys::kSection, loadcell::settings_keys::kConfig, 0);
    // Both calls bring the buttons and the enabled fields into line with the restored targets.
    // choose_hardware() also recalculates the 22-bit flag in m_config, which is why the stored
    // word is read a second time after them.
    choose_hardware(m_target.hardware);
    choose_software(m_target.software);
    // The configuration value is the stored one until an option changes it.
    m_config = s.getInt(loadcell::settings_keys::kSection, loadcell::settings_keys::kConfig, 0);
    // From here on save_settings() may overwrite the stored targets.
    m_loaded = true;
    m_loading = false;
}

// Keeps three things in step with the target: the checked button, the middle capture, which some
// hardware does not offer, and the 22-bit flag. load() calls it as well, so it must not rely on a
// click having checked the button.
void Frm_5653Waegezelle::choose_hardware(loadcell::Hardware hardware) {
    m_target.hardware = hardware;
    QRadioButton* option = hardware == loadcell::Hardware::V03         ? Opt_HWV03
                           : hardware == loadcell::Hardware::V05       ? Opt_HWV05
                           : hardware == loadcell::Hardware::V08_12Bit ? Opt_HWV08_12Bit
                                                                       : Opt_HWV08_22Bit;
    option->setChecked(true);
    const bool middle = offers_middle_capture(hardware);
    But_EMitte->setEnabled(middle);
    Txt_EMitte->setEnabled(middle);
    // Supply and poti flags are passed back unchanged; the hardware decides the 22-bit flag alone.
    m_config = loadcell::configuration_word(m_config, is_22bit(hardware),
                                            m_config & loadcell::config_bits::kExternalSupply,
                                            m_config & loadcell::config_bits::kOffsetPoti);
}

// Raw data depends on the software version, so the fields and buttons listed here are switched
// with it. The same offers_raw_data() test decides in profile() whether a capture is read back.
void Frm_5653Waegezelle::choose_software(loadcell::Software software) {
    m_target.software = software;
    QRadioButton* option = software == loadcell::Software::V100   ? Opt_Ver00
                           : software == loadcell::Software::V101 ? Opt_Ver01
                                                                  : Opt_Ver2;
    option->setChecked(true);
    const bool raw = offers_raw_data(software);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Txt_Eingang_Rohdaten, But_Rohdaten, Txt_EndGewicht,
                                         Txt_RohdatenX, But_RohdatenRechnen})
        w->setEnabled(raw);
}

// Shares m_busy with the steps of the base class, so it does not start while one of them is using
// the link.
void Frm_5653Waegezelle::write_configuration() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    ProgramRun run;
    run.unlock();
    // The supply and poti flags come from the boxes here, not from m_config. A restored word that
    // disagreed with the restored boxes is thereby brought into line before it is sent and stored.
    m_config =
        loadcell::configuration_word(m_config, is_22bit(m_target.hardware),
                                     Chk_ExtPowerSupply->isChecked(), Chk_Offset->isChecked());
    run.write(loadcell::words::kConfig, m_config);
    run.lock();
    const bool ok = run.finish();
    // Runs after a failed transfer too; just the success message depends on the result.
    save_settings();
    if (ok)
        tell_run_success(QStringLiteral("Übertragung erfolgreich, Gerät bitte neu starten!"),
                         QStringLiteral("Übertragung erfolgreich"), PromptIcon::None);
}

void Frm_5653Waegezelle::save_settings() {
    // Targets never loaded (the port failed at opening) are not the user's
    // choice: the stored ones stay.
    if (!m_loaded)
        return;
    Settings& s = settings();
    // Each key is written, the false ones included, so the previous target's key does not stay
    // true and win the scan in load().
    for (const HardwareKey& k : kHardwareKeys)
        s.saveBool(loadcell::settings_keys::kSection, QString::fromUtf8(k.key),
                   m_target.hardware == k.hardware);
    for (const SoftwareKey& k : kSoftwareKeys)
        s.saveBool(loadcell::settings_keys::kSection, QString::fromUtf8(k.key),
                   m_target.software == k.software);
    s.saveBool(loadcell::settings_keys::kSection, loadcell::settings_keys::kExternalSupply,
               Chk_ExtPowerSupply->isChecked());
    s.saveBool(loadcell::settings_keys::kSection, loadcell::settings_keys::kOffset,
               Chk_Offset->isChecked());
    s.save(loadcell::settings_keys::kSection, loadcell::settings_keys::kConfig, m_config);
}

// The two-wire flag lives in the shared link state and would outlast this window. open_link() sets
// it before trying the port, so it has to be cleared even when loading failed.
void Frm_5653Waegezelle::done(int result) {
    shared().link.g_two_wire_mode = false;
    save_settings();
    LoadCellCalibration::done(result);
}
