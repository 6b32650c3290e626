#pragma once

#include "common/qt_forward.h"
#include "instruments/ph/meter_settings_window.h"

// The user settings of the V5294 pH/rH meter: measuring mode, signal output
// and its pH span, manual temperature and the limit contacts, read once at
// opening and programmed in one change. The instrument reports no measured
// value to this window: its box stays empty.
class Frm_5294Einstellen : public MeterSettingsWindow {
    Q_OBJECT
public:
    explicit Frm_5294Einstellen(QWidget* owner);

private:
    void build();
    // An option pair of a bit of the flags word: `set` sets it, `clear`
    // clears it, every other bit stays.
    void follow_bit(QRadioButton* set, QRadioButton* clear, int bit);
    // A frame with an option pair, the first above the second.
    QGroupBox* pair_frame(const QString& name, const TextPair& title, QRadioButton* first,
                          QRadioButton* second);
    void load();
    void leave();

    MeterLimits limits() const override;
    void write_values(ProgramRun& run) override;

    QRadioButton* Opt_4_20mA = nullptr;
    QRadioButton* Opt_0_20mA = nullptr;
    QRadioButton* Opt_0_14pH = nullptr;
    QRadioButton* Opt_2_12pH = nullptr;
    qint32 m_firmware = 0; // word 20, kept as read
};
