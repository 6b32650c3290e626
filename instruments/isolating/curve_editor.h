#pragma once

#include "common/qt_forward.h"
#include "instruments/isolating/curve_points.h"
#include "instruments/isolating/isolator_range_dialog.h"

#include <array>
#include <optional>

class Controls;

// The grid editor of a non-linear 33-point curve of an isolating amplifier,
// the same window for the V7537 and the V6203/V7203 (each family names it):
// the cells Txt_E_i / Txt_A_i in the picture box Pic_7537Tabelle show the
// points of g_table_in / g_table_out as percentages of the signal range
// selected in Fra_Eingang / Fra_Ausgang.
//
// - A range option, clicked or selected by set_checked, re-encodes its side's
//   table from the type the current-type flags name to the clicked one (the
//   cells keep their percentages), then takes the side's flags from the
//   options and its type code into the range-code record. A caller that has
//   set the flags first re-encodes nothing.
// - Leaving a cell checks its whole column and stores every point from the
//   cells' texts (check_input_point / check_output_point).
// - Programming writes the range word of the options ("T4"), the tables with
//   read-back and "T7"; a failure ends the run and is told in a box.
// - Save and load go through Frm_SaveTabelle / Frm_OpenTabelle; a loaded file
//   selects its types without re-encoding and is shown in every cell.
// - But_Beenden sends "T0" 0 and "T7" 0; the close box sends nothing.
// - Smaller than designed, the window shows scroll bars that move the grid.
//
// The curve chooser prepares it (options, locked side, cells) before it is
// shown; it reads nothing from the instrument itself.
class CurveEditor : public IsolatorRangeDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 33;

    CurveEditor(QWidget* owner, const QString& name);

    QLineEdit* input_cell(int row) const { return m_cellE[static_cast<size_t>(row)]; }
    QLineEdit* output_cell(int row) const { return m_cellA[static_cast<size_t>(row)]; }
    QRadioButton* input_option(int index) const { return m_in[static_cast<size_t>(index)]; }
    QRadioButton* output_option(int index) const { return m_out[static_cast<size_t>(index)]; }

    // Selects a range option with the effect of a user's click.
    void select_input(int index);
    void select_output(int index);
    // A side's frame, options and cells on or off (the chooser locks the
    // standard side).
    void set_input_enabled(bool on);
    void set_output_enabled(bool on);

    // The encoding of each column by the selected options.
    PointScale input_point_scale() const;
    PointScale output_point_scale() const;

    // The range word and the range-code record of the selected options into
    // g_config_word and g_table_params elements 0 to 2.
    void store_range_code() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QGridLayout* build_grid();
    QWidget* build_controls(QWidget* picture);
    void take_layout();
    void arrange_bars();
    void move_picture();
    void input_clicked(int index);
    void output_clicked(int index);
    void check_column(bool input);
    void program();
    void save();
    void load_table();

    Controls* ui;
    QWidget* Pic_7537Tabelle;
    QScrollBar* Scr_H1;
    QScrollBar* Scr_V1;
    std::array<QLineEdit*, kRows> m_cellE{};
    std::array<QLineEdit*, kRows> m_cellA{};
    std::array<QRadioButton*, 6> m_in{};
    std::array<QRadioButton*, 5> m_out{};
    QGroupBox* Fra_Eingang;
    QGroupBox* Fra_Ausgang;
    QPushButton* But_Programmieren;
    QLineEdit* Txt_Programmieren;
};
