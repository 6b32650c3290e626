#pragma once

#include "common/entry_rules.h"
#include "common/qt_forward.h"
#include "instruments/calibration/calibration_values.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class BusyFlag;

// The calibration windows' own message texts, German in every language.
namespace calibration_texts {
inline const QString kWrongEntryTitle = QStringLiteral("Falscheingabe");
inline const QString kAdjustTitle = QStringLiteral("Wertanpassen");
inline const QString kTooHigh = QStringLiteral("Der Wert ist zu hoch, er wird angepasst");
inline const QString kTooLow = QStringLiteral("Der Wert ist zu klein, er wird angepasst");
// The title of a refused output correction (output_correction_refusal).
inline const QString kOutputCodeTitle = QStringLiteral("Fehler Ausgangscode");
} // namespace calibration_texts

// The check of a reading or value that the service user types into a
// calibration window: bounded with the window's own messages, shown with four
// decimals ("0.###0"); a text that is no number becomes `fallback` and is told
// with `invalidText`.
NumberRule calibration_rule(double low, double high, double fallback, const QString& invalidText);
// A current reading from 0 mA to `high`: "Es sind nur Werte zwischen 0.00 und
// <high> möglich!" for a text.
NumberRule current_reading_rule(double high, double fallback);
// A reading of a current output calibrated for 0 to 20 mA: up to 25 mA are
// taken (an output driven past its end), the message names the calibrated
// range.
NumberRule overrange_reading_rule(double fallback);

// Opens a box for a reading: whatever stood there (a code read at opening in
// the highlight colours) gives way to the plain box.
void open_for_reading(QLineEdit* box);
// Qt hands the focus of a control it disables to the next control of the
// window, whose focus-out check would then run although the user never went
// there (the minimum time of a calibration, say). A calibration step moves
// the focus itself.
void switch_off(QWidget* control);

// One current-output row of a calibration window, the two-point correction as
// the service user runs it: the low button drives the output with the low set
// point and opens the low box for the current measured with a meter; the high
// button drives the high set point and opens the high box. From the two
// readings of this row the codes for the two target currents are computed and
// sent with the same two commands.
//
// A reading counts only when it was typed as a number: a text that is none
// shows the rule's substitute, which is never computed with, and the box stays
// open for the reading. Readings that give no codes (equal, or a code outside
// 0 to 65535) send nothing and say why.
// While the link works offline no step of the row goes on: a drive opens no
// box and codes written offline lead nowhere (finish_step).
class OutputRow : public QObject {
    Q_OBJECT
public:
    struct Spec {
        QString lowCommand;  // drives the low set point, then carries the low code
        QString highCommand; // drives the high set point, then carries the high code
        std::function<OutputSetPoints()> setPoints; // asked at every step
        double lowTarget = 0;
        double highTarget = 20;
        NumberRule lowRule;
        NumberRule highRule;
        // The high button is there from the start and after every reading; a
        // high reading without a low reading of this row computes nothing.
        // Otherwise the high button waits for the low reading.
        bool highAnytime = false;
        // Enter in the low box takes the reading and, for a number, drives
        // the high set point at once; Enter in the high box takes its reading
        // and then disables the high button. Otherwise Enter only takes the
        // reading, as leaving the box does.
        bool enterDrivesHigh = false;
    };

    // The controls are the window's; the row wires them.
    OutputRow(QPushButton* lowButton, QLineEdit* lowBox, QPushButton* highButton,
              QLineEdit* highBox, Spec spec, BusyFlag& busy, QObject* parent);

    // Runs once the codes were sent (the window moves the focus on).
    void on_codes_sent(std::function<void()> next) { m_next = std::move(next); }

private:
    void drive_low();
    void take_low();
    void drive_high();
    void take_high();
    bool drive(const QString& command, qint32 setPoint);
    void send_codes(double high);

    QPushButton* m_lowButton;
    QLineEdit* m_lowBox;
    QPushButton* m_highButton;
    QLineEdit* m_highBox;
    Spec m_spec;
    BusyFlag& m_busy;
    std::function<void()> m_next;

    std::optional<double> m_low; // the low reading of this row
    // A box is checked once per entry: when it was opened or typed in.
    bool m_lowPending = false;
    bool m_highPending = false;
};
