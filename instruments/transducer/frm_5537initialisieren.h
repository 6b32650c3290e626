#pragma once

#include "common/qt_forward.h"
#include "instruments/calibration/calibration_window.h"
#include "instruments/transducer/v5537_calibration.h"

#include <QHash>
#include <QList>
#include <optional>

// Factory calibration of the V5537: the zero and gain captures of the five
// input ranges, the four frequency-output words and the reset of the linear
// range. German only. A capture that failed, or whose word could not be read
// back, says "Fehler" in its box, never an older value; the frequency words
// are written only after a complete load.
class Frm_5537Initialisieren : public CalibrationWindow {
    Q_OBJECT
public:
    explicit Frm_5537Initialisieren(QWidget* owner);

    void reject() override;

private:
    void build() override;
    QGridLayout* build_input_grid();
    QGridLayout* build_output_grid();
    QHBoxLayout* build_end_buttons();
    QLabel* text_label(const char* name, const char* text);
    QPushButton* named_button(const char* name, const char* caption);
    void load() override;
    void run_steps(const QList<v5537::CalibrationStep>& steps);
    void check_frequency(int index);
    void write_frequency(int index);
    void program(bool thenClose);
    QLineEdit* box(const char* name) const;

    QHash<QString, QLineEdit*> m_boxes;
    QList<QLineEdit*> m_frequencyBoxes;      // by frequency_boxes()
    QList<qint32> m_frequencies{0, 0, 0, 0}; // what the buttons write
    QList<QPushButton*> m_writers;           // buttons that write frequency words
    bool m_loadComplete = false;
};
