#pragma once

#include "common/qt_forward.h"
#include "instruments/ph/meter_settings_window.h"

#include <QList>
#include <optional>

class PollTimer;

// The user settings of the V6294/V6549 pH/rH meter: measuring mode with its
// pH and mV ranges, signal output, manual temperature and the limit contacts,
// read once at opening and programmed in one change; the measured value is
// shown once a second while the window waits for the user.
class Frm_6294Einstellen : public MeterSettingsWindow {
    Q_OBJECT
public:
    explicit Frm_6294Einstellen(QWidget* owner);

private:
    // One range field: what it shows and the word programming writes.
    struct Range {
        QLineEdit* text = nullptr;
        // The word as read or as the field last took it; none after a failed
        // read until the user enters a value, so that programming never
        // writes a number the field does not show.
        std::optional<qint32> word;
    };

    void build();
    QGroupBox* range_frame(const QString& name, const TextPair& title, int first);
    void load();
    void show_range(int index, qint32 word);
    void take_range(int index);
    void choose_mode(bool ph);
    void poll();
    void leave();

    MeterLimits limits() const override;
    void write_values(ProgramRun& run) override;
    bool offers_limits() const override;

    qint32 m_optionWord = 0; // word 39
    QList<Range> m_ranges;   // in the order of the range table
    QGroupBox* Fra_Bereich_mV = nullptr;
    QGroupBox* Fra_Bereich_pH = nullptr;
    QLabel* Lbl_Firmware = nullptr;
    PollTimer* Tmr_Messwert = nullptr;
};
