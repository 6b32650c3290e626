#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"

#include <QDialog>
#include <array>
#include <functional>

class Controls;
class CurveEditor;

// The curve mode chooser of an isolating amplifier, one window for the V7537
// and the V6203/V7203 (each family names it and gives its own curve editor).
// Its load reads the range word and the end points of both stored tables and
// preselects the standard types they match. Each of its three buttons reads
// them again, prepares the shared curve state for its mode, has the editor's
// table side read from the instrument and shows the editor modally:
//  - But_Eingangstabelle: input by table, the output standard as chosen here;
//  - Cmd_Ausgangstabelle: output by table, the input standard as chosen here;
//  - Cmd_EATabelle: both by table, as recognised.
// The flags name the types before the editor's options are selected, so the
// editor re-encodes nothing; its standard side is locked. A read that fails
// is told with g_last_error_text, and the press opens no editor.
class CurveChooser : public QDialog {
    Q_OBJECT
public:
    using EditorFactory = std::function<CurveEditor*(QWidget* owner)>;

    CurveChooser(QWidget* owner, const QString& name, EditorFactory makeEditor);

    // Reads word 1 into g_config_word and the end points of both tables, and
    // makes the standard types they match current (flags and type codes).
    // False after a failed read, told in its box.
    bool recognise_range();

private:
    void press(int mode);
    CurveEditor* prepare(int mode);
    void take_standard_side(int mode);

    Controls* ui;
    EditorFactory m_makeEditor;
    std::array<QRadioButton*, 6> m_in{};
    std::array<QRadioButton*, 5> m_out{};
    QLineEdit* Txt_Status;
    BusyFlag m_busy;
};
