#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_steps.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class BusyFlag;
class Controls;

// The key under which a calibration window's settings section keeps the last
// serial number used.
inline const QString kSerialSettingsKey = QStringLiteral("Serienummer");

// The serial number of the calibration windows that give it by a scroll bar:
// every change of the bar sends "T3" with the number and reads the word back
// into the box beside it. At opening an instrument that keeps a number shows
// it; one without is offered the number after the last one used, which the
// window's settings section keeps ("Serienummer") and which is written only
// once the user took it. After "Nein", or when none can be offered, the box
// shows the last number used and the bar stands at it, so that its first step
// is seen to go on from there. Only a number an instrument took or reported
// counts as given: in demo mode or without a port none is, and none is kept
// as the last one used. The window places the bar and the box.
class SerialBar {
public:
    struct Rules {
        QString section;    // the settings section that keeps the last number used
        int word = 0;       // where the instrument keeps its number
        int first = 100;    // the lowest number handed out
        int highest = 3000; // the bar's end and the highest number offered
        // Whether the instrument's word holds a number it keeps.
        bool (*keeps)(qint32 word) = nullptr;
        // The instrument's number found at opening is given again, as the
        // bar's step gives it (written and read back).
        bool giveFoundAgain = false;
        // Where set, what it makes of the stored text is what counts; a text
        // it refuses counts as none stored. Without it a stored text that is
        // no number stops the offer.
        std::optional<QString> (*usableStored)(const std::optional<QString>& stored) = nullptr;
        QString placeholder;                   // the box's text until the number is read
        WordRead shownAs = WordRead::Unsigned; // how the word read back is shown
    };

    // Makes the bar and the box (Scr_Serieno, Txt_Serieno) with `ui`; a step
    // of the bar waits while `busy` is up.
    SerialBar(Controls* ui, BusyFlag& busy, Rules rules);

    QScrollBar* bar() const { return m_bar; }
    QLineEdit* box() const { return m_box; }

    // Reads the instrument's number and, where it has none, offers one.
    void load();
    // Keeps the number given or found in this window as the last one used
    // (never lower than what is kept already); nothing when there is none.
    void remember() const;

private:
    void take_found(qint32 found);
    void offer(qint32 found);
    void give(int number);
    void set_position(int number);
    void count(int number);
    std::optional<QString> stored() const;

    BusyFlag& m_busy;
    const Rules m_rules;
    QScrollBar* m_bar = nullptr;
    QLineEdit* m_box = nullptr;
    // The number an online instrument took or reported in this window.
    std::optional<int> m_given;
};
