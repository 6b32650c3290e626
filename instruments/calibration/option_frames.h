#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_values.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtGlobal>
#include <functional>
#include <optional>

class BusyFlag;
class Controls;

// The option frames of a calibration window (type, logo, hardware options).
// A frame shows the option that the instrument holds, or none; a user's click
// changes the instrument, and a click whose change failed puts the frame back
// to what the instrument holds. The instrument is open for changes since the
// window opened: no option sends "T8" unless its window says so.
class OptionFrames : public QObject {
    Q_OBJECT
public:
    OptionFrames(Controls* ui, BusyFlag& busy);

    // A frame of the window with its options, one below the other.
    QGroupBox* frame(const char* name, const char* title, const QList<QRadioButton*>& options);

    // Shows `chosen` (or none) as what the instrument holds; writes nothing.
    void show_held(QGroupBox* frame, QRadioButton* chosen);

    // An option that writes the identity word: when the instrument holds
    // another type, the type is written and the user asked whether to run the
    // factory reset ("TD").
    void add_type(QRadioButton* option, qint32 type);
    // An option that writes `value` into `word` (after "T8" where `unlock`).
    void add_value(QRadioButton* option, int word, qint32 value, bool unlock = false);
    // An option that sets (`on`) or clears one bit of a word: the word is read
    // and written back with only that bit changed.
    void add_bit(QRadioButton* option, int word, int bit, bool on);
    // A frame of two options for one bit of a word (frame() and add_bit()):
    // `first` sets the bit where `firstSets`, else clears it; `second` does
    // the other.
    QGroupBox* bit_frame(const char* name, const char* title, QRadioButton* first,
                         QRadioButton* second, int word, int bit, bool firstSets = true);

    // The word as the last bit option's action read it, or nothing when its
    // read or write failed (the frame then shows what it showed before). An
    // option selected through Controls::set_checked runs its action as the
    // user's click does.
    std::optional<qint32> last_bit_read() const { return m_lastBitRead; }

private:
    // Runs `change` for the option's click: the frame shows the option when
    // it returns true, else what the instrument held before.
    void run(QRadioButton* option, const std::function<bool()>& change);
    QGroupBox* frame_of(QRadioButton* option) const;

    Controls* ui;
    BusyFlag& m_busy;
    QHash<QGroupBox*, QPointer<QRadioButton>> m_held;
    std::optional<qint32> m_lastBitRead;
};

// The hardware option frames of the V6281 and V6307 families (hardware_bits).
struct HardwareFrames {
    QGroupBox* Fra_ADC;
    QRadioButton* Opt_ADCEXT;
    QRadioButton* Opt_ADCINT;
    QGroupBox* Fra_Digit;
    QRadioButton* Opt_5Digit;
    QRadioButton* Opt_4Digit;
    QGroupBox* Fra_Grenzwerte;
    QRadioButton* Opt_GW;
    QRadioButton* Opt_noGW;
    QGroupBox* Fra_USB;
    QRadioButton* Opt_USB;
    QRadioButton* opt_noUSB;
    QGroupBox* Fra_Modbus;
    QRadioButton* Opt_Modbus;
    QRadioButton* Opt_noModbus;
};
// Makes the five frames with their options and bit actions.
HardwareFrames add_hardware_frames(Controls* ui, OptionFrames& frames);
