#pragma once

#include <QString>
#include <array>
#include <optional>

// Settings read at start-up: port, language, main-window placement and the
// standard signal types offered by the isolating-amplifier range windows.
struct OptionState {
    int g_comm_port = 1; // 1 to 255
    int g_language = 1;  // 1 German, 2 English; 3 and 4 exist only as disabled choices

    // Start position of the main window in twips as read at start-up; unset on a
    // first start, where it counts as 0 for the placement of other windows.
    std::optional<int> g_main_left;
    std::optional<int> g_main_top;
    std::optional<int> g_main_width;
    std::optional<int> g_main_height;

    // "E0...1V", "E0...5V", "E0...10V", "E0...100V", "E0...20mA", "E4...20mA"
    std::array<bool, 6> g_std_input_types{true, false, false, false, false, false};
    // "A0...1V", "A0...5V", "A0...10V", "A0...20mA", "A4...20mA"
    std::array<bool, 5> g_std_output_types{true, false, false, false, false};
};

// Message texts and titles chosen by language at start (see assign_shared_texts).
struct SharedTexts {
    QString g_invalid_title;
    QString g_adjust_title;
    QString g_txt_no_serial_port;
    QString g_txt_serial_port_error;
    QString g_txt_comm_error;
    QString g_txt_values_programmed;
    QString g_txt_save;
    QString g_txt_file_exists;
};
