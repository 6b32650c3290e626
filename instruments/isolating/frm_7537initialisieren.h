#pragma once

#include "instruments/calibration/calibration_window.h"
#include "instruments/calibration/step_highlight.h"

#include <QList>
#include <array>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QScrollBar;

// Factory calibration of the V7537 isolating amplifier: the zero and
// full-scale captures of its four input ranges, the two-point calibration of
// its three output ranges with the next step marked in cyan, and its serial
// number, which a scroll bar writes at every change. Leaving with "Beenden"
// sets gain 100 % and zero 0 before the change ends.
class Frm_7537Initialisieren : public CalibrationWindow {
    Q_OBJECT
public:
    explicit Frm_7537Initialisieren(QWidget* owner);

    void done(int result) override;

private:
    void build() override;
    void load() override;
    void before_lock(ProgramRun& run) override;

    void load_serial();
    void set_position(int number);
    void give_serial(int number);
    void capture_zeros();
    void capture_full_scale(int range);
    void start_output_step(int point);
    void evaluate_output(int point);
    void write_pair(int pair);

    std::array<QLineEdit*, 4> m_zeroBoxes{};
    std::array<QPushButton*, 4> m_fullButtons{};
    std::array<QLineEdit*, 4> m_fullBoxes{};
    std::array<QPushButton*, 6> m_outButtons{};
    std::array<QLineEdit*, 6> m_outBoxes{};
    QScrollBar* Scr_Serieno = nullptr;
    QLineEdit* Txt_Serieno = nullptr;
    QLineEdit* Txt_Version = nullptr;
    std::unique_ptr<StepHighlight> m_highlight;

    // The output step in progress (an index into the output points), none at
    // opening and once its pair's codes were written.
    std::optional<int> m_step;
    std::array<double, 6> m_measured{}; // a value never entered counts as 0
    std::optional<int> m_serial;        // the number this window found or gave
    bool m_closed = false;
};
