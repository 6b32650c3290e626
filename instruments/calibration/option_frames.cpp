/*
 * Ties radio buttons to words in the instrument, so that a frame shows what the instrument holds
 * and not merely what was clicked. A click goes through run(), which takes the window's busy flag,
 * performs the change and then sets the frame to the new option or back to the held one. m_held
 * remembers that option per frame and is updated only by show_held. The add_ methods supply the
 * change itself: a device type, a whole word or a single bit.
 */
#include "instruments/calibration/option_frames.h"

#include "common/busy_flag.h"
#include "common/controls.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "link/program_run.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

OptionFrames::OptionFrames(Controls* ui, BusyFlag& busy)
    : QObject(ui->window()), ui(ui), m_busy(busy) {}

QGroupBox* OptionFrames::frame(const char* name, const char* title,
                               const QList<QRadioButton*>& options) {
    QGroupBox* f = ui->frame(QString::fromUtf8(name), QString::fromUtf8(title));
    auto* l = new QVBoxLayout(f);
    for (QRadioButton* o : options)
        l->addWidget(o);
    l->addStretch();
    // Until show_held names an option the frame holds none, so a change that fails before that
    // clears the frame.
    m_held.insert(f, nullptr);
    return f;
}

void OptionFrames::show_held(QGroupBox* frame, QRadioButton* chosen) {
    m_held[frame] = chosen;
    for (QRadioButton* o : frame->findChildren<QRadioButton*>()) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while the states are set. Without this, a null `chosen` could not clear the
        // frame.
        o->setAutoExclusive(false);
        o->setChecked(o == chosen);
        o->setAutoExclusive(true);
    }
}

QGroupBox* OptionFrames::frame_of(QRadioButton* option) const {
    // Works because the layout in frame() makes the group box the direct parent of its options; an
    // option nested in another widget would give null.
    return qobject_cast<QGroupBox*>(option->parentWidget());
}

void OptionFrames::run(QRadioButton* option, const std::function<bool()>& change) {
    QGroupBox* frame = frame_of(option);
    const auto busy = m_busy.enter();
    // When the window is busy, `change` is not called at all. The click has already moved the mark
    // by then, so the next line is needed in that case too, to put it back.
    const bool changed = busy && change();
    show_held(frame, changed ? option : m_held.value(frame).data());
}

void OptionFrames::add_type(QRadioButton* option, qint32 type) {
    ui->on_click(option, [this, option, type] {
        run(option, [type] {
            ProgramRun run;
            bool holdsType = false;
            // The type is read first so that choosing the one already held writes nothing and asks
            // nothing. After a failed read or write holdsType stays false and run() restores the
            // former option.
            if (run.read(0, 2)) {
                holdsType = shared().link.g_reply_value == type;
                if (!holdsType && run.write(0, type)) {
                    holdsType = true;
                    // Asked only once the new type is written, with No as the default. The busy
                    // flag stays taken while the question is open.
                    const PromptAnswer reset = prompts().message(
                        QStringLiteral("Wurde der Gerätetyp (Anzeige/pH/LW) umgestellt? -> Ja "
                                       "führt Factory Reset aus!"),
                        QStringLiteral("Factory Reset?"), PromptIcon::Exclamation,
                        PromptButtons::YesNoDefaultNo);
                    if (reset == PromptAnswer::Yes)
                        run.command(QStringLiteral("TD"), 0);
                }
            }
            run.finish();
            // A failed factory reset does not take the written type back.
            return holdsType;
        });
    });
}

void OptionFrames::add_value(QRadioButton* option, int word, qint32 value, bool unlock) {
    ui->on_click(option, [this, option, word, value, unlock] {
        run(option, [word, value, unlock] {
            ProgramRun run;
            if (unlock)
                run.unlock();
            run.write(word, value);
            // The option is held only if the run as a whole succeeded, the unlock included.
            return run.finish();
        });
    });
}

void OptionFrames::add_bit(QRadioButton* option, int word, int bit, bool on) {
    ui->on_click(option, [this, option, word, bit, on] {
        // Cleared before run() is entered, so a step that fails or is turned away as busy leaves
        // no value from an earlier click.
        m_lastBitRead.reset();
        run(option, [this, word, bit, on] {
            ProgramRun run;
            if (run.read(word, 0)) {
                // The word carries other options as well, so it is read and only one bit changed.
                // The mask removes the sign: a reply of -32768 becomes 0x8000, and setting bit 14
                // writes 0xC000. Clearing bit 15 instead would write 0.
                const qint32 value = shared().link.g_reply_value & 0xFFFF;
                if (run.write(word, on ? value | (1 << bit) : value & ~(1 << bit)))
                    m_lastBitRead = value;
            }
            return run.finish();
        });
    });
}

QGroupBox* OptionFrames::bit_frame(const char* name, const char* title, QRadioButton* first,
                                   QRadioButton* second, int word, int bit, bool firstSets) {
    QGroupBox* f = frame(name, title, {first, second});
    // Both options act on the same bit with opposite values; firstSets says which of them sets it.
    add_bit(first, word, bit, firstSets);
    add_bit(second, word, bit, !firstSets);
    return f;
}

// Builds five pairs on two words: converter and digits share kFlagsWord, the other three share
// kOptionWord. The pairs can be switched independently only because add_bit reads the word afresh
// at each click.
HardwareFrames add_hardware_frames(Controls* ui, OptionFrames& frames) {
    using namespace hardware_bits;
    HardwareFrames h{};
    const auto option = [ui](const char* name, const char* caption) {
        return ui->option(QString::fromUtf8(name), caption);
    };
    h.Opt_ADCEXT = option("Opt_ADCEXT", "ADC extern");
    h.Opt_ADCINT = option("Opt_ADCINT", "ADC intern");
    h.Fra_ADC = frames.bit_frame("Fra_ADC", "ADC", h.Opt_ADCEXT, h.Opt_ADCINT, kFlagsWord,
                                 kExternalConverter);
    h.Opt_5Digit = option("Opt_5Digit", "5 Digit");
    h.Opt_4Digit = option("Opt_4Digit", "4 Digit");
    h.Fra_Digit = frames.bit_frame("Fra_Digit", "Digit Anzeige", h.Opt_5Digit, h.Opt_4Digit,
                                   kFlagsWord, kFiveDigits);
    h.Opt_GW = option("Opt_GW", "GW ein");
    h.Opt_noGW = option("Opt_noGW", "GW aus");
    h.Fra_Grenzwerte = frames.bit_frame("Fra_Grenzwerte", "Grenzwerte", h.Opt_GW, h.Opt_noGW,
                                        kOptionWord, kLimitContacts);
    h.Opt_USB = option("Opt_USB", "mit USB");
    h.opt_noUSB = option("opt_noUSB", "ohne USB");
    h.Fra_USB = frames.bit_frame("Fra_USB", "USB", h.Opt_USB, h.opt_noUSB, kOptionWord, kUsb);
    h.Opt_Modbus = option("Opt_Modbus", "mit Modbus");
    h.Opt_noModbus = option("Opt_noModbus", "ohne Modbus");
    h.Fra_Modbus = frames.bit_frame("Fra_Modbus", "Modbus", h.Opt_Modbus, h.Opt_noModbus,
                                    kOptionWord, kModbus);
    return h;
}
