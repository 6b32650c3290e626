#pragma once

#include "common/qt_forward.h"
#include "common/texts.h"
#include "instruments/display/range_model.h"

#include <QString>
#include <functional>

class BusyFlag;
class Controls;
class PollTimer;
class QObject;
class StatusLamp;

// The four range fields, numbered as RangeEdit::at and RangeFieldTexts count
// them.
enum class RangeField { InputMin = 0, InputMax = 1, DisplayMin = 2, DisplayMax = 3 };
inline constexpr RangeField kRangeFields[] = {RangeField::InputMin, RangeField::InputMax,
                                              RangeField::DisplayMin, RangeField::DisplayMax};
inline int index_of(RangeField f) {
    return static_cast<int>(f);
}
inline bool is_input(RangeField f) {
    return f == RangeField::InputMin || f == RangeField::InputMax;
}

// How one range window's panel looks: the generations name and size a few of
// the same controls differently.
struct RangeFieldsLook {
    // The speed bar: its caption label, the labels at its fast and slow ends
    // and the bar itself.
    struct SpeedNames {
        const char* label;
        const char* fast;
        const char* slow;
        const char* bar;
    };
    SpeedNames speed;
    TextPair speedCaption;
    // The element of Lbl_Bis in the input row; the display row has the other.
    int inputBisElement = 2;
    int fieldWidth = 110; // the four range fields
    int speedBarWidth = 140;
    int speedBarStart = 0; // the bar's position before a filter is read
    TextPair measuredCaption{"Aktueller Messwert", "Actual measuring value"};
    int measuredWidth = 130;
    int decimals = 3;         // the most decimals Fra_DP offers (4 adds Opt_1P0000)
    bool kindsInGrid = false; // Fra_Einheit's options two by two instead of one below the other
};

// The range fields of the linear range windows: the input and display ends
// (Txt_WertUE, Txt_WertOE, Txt_WertUA, Txt_WertOA) with the caption of the
// display bounds (Lbl_Anzeige), the input kind (Fra_Einheit) and decimal point
// (Fra_DP) options, the speed bar of the display filter, the range status line
// (Txt_Bereichsanzeige) and the measured value with its transfer lamp
// (Txt_Messwert, Shp_TX_RX). It keeps the range being edited and the rules it
// is checked by. A window lays the parts out, connects the options to its
// own rules and adds what its generation has besides.
class RangeFieldsPanel {
public:
    RangeFieldsPanel(Controls* ui, RangeFieldsLook look);
    RangeFieldsPanel(const RangeFieldsPanel&) = delete;
    RangeFieldsPanel& operator=(const RangeFieldsPanel&) = delete;

    // The controls, in three steps so that a window's own controls between
    // them keep their place in the tab order: the range fields and
    // Lbl_Anzeige; Fra_Einheit and Fra_DP with their options; the speed bar,
    // the status line and the measured value.
    void add_range_fields();
    void add_options();
    void add_rows();

    RangeEdit range;
    RangeRules rules;

    QLineEdit* field(RangeField which) const { return m_fields[index_of(which)]; }
    RangeValue& value(RangeField which) { return range.at(index_of(which)); }
    // The option of `decimals` decimals (0 to the most the panel offers).
    QRadioButton* decimals_option(int decimals) const { return m_decimals[decimals]; }

    // A click on the voltage, current or frequency option runs `kindChosen`
    // (a disabled option takes none), one on a decimal option
    // `decimalsChosen`, both in the context of `window`.
    void on_choices(QObject* window, const std::function<void(InputKind)>& kindChosen,
                    const std::function<void(int)>& decimalsChosen);
    // Each field's check runs as it loses the focus (and on Enter where the
    // look says so).
    void watch_fields(const std::function<void(RangeField)>& check);
    // The check of a range field (input ends are not checked for a
    // temperature range); `invalid` replaces the field's own box text for a
    // text that is no number. The caption follows a checked value.
    void check_field(RangeField which, const TextPair* invalid = nullptr);

    // Whether the four values passed their fields' checks. A run stops on one
    // that did not before its first frame: the field's invalid box says why
    // again (`invalid` gives its text, the panel's own texts without it) and
    // the field takes the focus.
    bool fields_checked(const std::function<TextPair(RangeField)>& invalid = {});

    // The range's values in the four fields.
    void show_fields();
    void enable_fields(bool on);
    void show_status(const QString& text);
    // Rebuilds the range caption and shows it in the status line.
    void show_caption();
    // The voltage, current and frequency options as `kind` stands; the
    // temperature option cleared.
    void show_kind(InputKind kind);
    // The option of `decimals` checked, the others cleared, and the range's
    // decimals set.
    void select_decimals(int decimals);
    // The bar at the filter's position, and the shared filter as the bar
    // shows it.
    void set_filter(qint32 filter);

    // The measured-value poll of the window every `ms`, kept out while `busy`
    // is set and while g_poll_enabled is off.
    PollTimer* make_poll(QWidget* window, int ms, BusyFlag* busy, std::function<void()> tick);

    // Layout parts.
    // Rows 0 to 4: Lbl_Eingang, the input ends, Lbl_Ausgang, the display
    // ends, Lbl_Anzeige; a window's own rows go below.
    QGridLayout* range_grid() const;
    // Fra_Einheit beside Fra_DP.
    QHBoxLayout* frames_row() const;
    // The fast label, the bar and the slow label.
    QHBoxLayout* speed_row() const;
    // Lbl_Bereichsanzeige and the status line.
    QHBoxLayout* status_row() const;
    // Lbl_Aktuelle_Anzeige, the measured value and the lamp; a window adds
    // what follows them.
    QHBoxLayout* measured_row() const;
    // The lower part of a window's column: the status row, the measured row,
    // the free space and the window's buttons at the bottom.
    void add_lower_rows(QVBoxLayout* column, QHBoxLayout* measured, QLayout* buttons) const;

    QLabel* Lbl_Anzeige = nullptr;
    QRadioButton* Opt_V = nullptr;
    QRadioButton* Opt_mA = nullptr;
    QRadioButton* Opt_temp = nullptr;
    QRadioButton* Opt_Hz = nullptr;
    QGroupBox* Fra_Einheit = nullptr;
    QGroupBox* Fra_DP = nullptr;
    QLabel* speedLabel = nullptr;
    QScrollBar* speedBar = nullptr;
    QLineEdit* Txt_Bereichsanzeige = nullptr;
    QLineEdit* Txt_Messwert = nullptr;
    StatusLamp* Shp_TX_RX = nullptr;

private:
    Controls* ui = nullptr;
    RangeFieldsLook m_look;
    QLineEdit* m_fields[4] = {};
    QRadioButton* m_decimals[5] = {};
    QLabel* Lbl_Eingang = nullptr;
    QLabel* Lbl_Ausgang = nullptr;
    QLabel* m_fast = nullptr;
    QLabel* m_slow = nullptr;
    QLabel* Lbl_Bereichsanzeige = nullptr;
    QLabel* Lbl_Aktuelle_Anzeige = nullptr;
};

// Leaving a range window: the poll stops for good, the instrument is locked
// again ("T7") and the window closes; nothing while another run is under way.
void leave_range_window(QDialog* window, BusyFlag& busy, PollTimer* poll);
