/*
 * Builds the window that offers three ways to program a curve and prepares the shared state before
 * the editor opens. A press runs recognise_range, then take_standard_side if one side is a
 * standard signal, then creates the editor, selects its types, locks the standard side and has it
 * filled. That order matters, because the flags and type codes in shared() written by the first
 * two steps are what the editor is set from. A failure in reading or filling ends the press with
 * no editor shown.
 */
#include "instruments/isolating/curve_chooser.h"
#include "common/control_type.h"
#include "common/curve_table_words.h"

#include "common/controls.h"
#include "common/linear_tables.h"
#include "common/shared.h"
#include "common/twips.h"
#include "common/wait_cursor.h"
#include "common/window_host.h"
#include "instruments/isolating/curve_editor.h"
#include "instruments/isolating/curve_fill.h"
#include "instruments/isolating/curve_points.h"
#include "instruments/isolating/range_model.h"
#include "link/load_reads.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The values travel as plain ints through press and prepare into fill_curve_editor, so they must
// stay in step with what that function expects.
enum Mode { InputByTable = 0, OutputByTable = 1, BothByTable = 2 };

QFrame* band_line(Controls* ui, const QString& name) {
    auto* line = ui->make<QFrame>(name);
    line->setFrameShape(QFrame::HLine);
    line->setLineWidth(2);
    return line;
}

} // namespace

CurveChooser::CurveChooser(QWidget* owner, const QString& name, EditorFactory makeEditor)
    : QDialog(owner), ui(new Controls(this)), m_makeEditor(std::move(makeEditor)) {
    ui->name_window(name, {"Programmieren einer unlinearen Kurve", "program unlinear curve"});

    QGroupBox* stdIn = ui->frame(QStringLiteral("Fra_StdEingang"),
                                 {"Eingangssignal Standard", "Signal Input standard"});
    auto* inBox = new QVBoxLayout(stdIn);
    for (size_t i = 0; i < m_in.size(); ++i) {
        // The chooser's own caption of the 5 V input.
        m_in[i] = ui->option(QString::fromLatin1(kInputTypes[i].option),
                             i == 1 ? "0 ...5V" : kInputTypes[i].caption);
        inBox->addWidget(m_in[i]);
    }
    QGroupBox* stdOut = ui->frame(QStringLiteral("Fra_StdAusgang"),
                                  {"Ausgangssignal Standard", "Signal output standard"});
    auto* outBox = new QVBoxLayout(stdOut);
    for (size_t i = 0; i < m_out.size(); ++i) {
        m_out[i] = ui->option(QString::fromLatin1(kOutputTypes[i].option), kOutputTypes[i].caption);
        outBox->addWidget(m_out[i]);
    }
    // The first option of each group is the fallback: it stays checked if no flag is set when the
    // flags are applied at the end of the constructor.
    m_in[0]->setChecked(true);
    m_out[0]->setChecked(true);

    QPushButton* outTable = ui->button(
        QStringLiteral("Cmd_Ausgangstabelle"),
        {"Ausgangstabelle erfassen, bestehende Tabelle laden", "Output table, load output table"});
    QPushButton* inTable = ui->button(
        QStringLiteral("But_Eingangstabelle"),
        {"Eingangstabelle erfassen, bestehende Tabelle laden", "Input table, load input table"});
    QPushButton* bothTables = ui->button(QStringLiteral("Cmd_EATabelle"),
                                         {"Ein-/Ausgangstabelle erfassen, bestehende Tabelle laden",
                                          "In-/Output table, load In-/Output table"});
    for (QPushButton* b : {outTable, inTable, bothTables})
        b->setMinimumHeight(twips_to_px(735));
    Txt_Status = ui->field(QStringLiteral("Txt_Status"));
    Txt_Status->setReadOnly(true);
    QPushButton* exit = ui->button(QStringLiteral("But_Beenden"), {"&Beenden", "E&xit"});
    connect(inTable, &QPushButton::clicked, this, [this] { press(InputByTable); });
    connect(outTable, &QPushButton::clicked, this, [this] { press(OutputByTable); });
    connect(bothTables, &QPushButton::clicked, this, [this] { press(BothByTable); });
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(in_bold(ui->label(QStringLiteral("Label1"),
                                      {"Eingangssignal Standard - Ausgangssignal nach Tabelle",
                                       "Signal input standad - Signal output from table"})),
                    0, 0, 1, 2);
    grid->addWidget(stdIn, 1, 0);
    grid->addWidget(outTable, 1, 1, Qt::AlignVCenter);
    grid->addWidget(band_line(ui, QStringLiteral("Line1")), 2, 0, 1, 2);
    grid->addWidget(in_bold(ui->label(QStringLiteral("Label2"),
                                      {"Eingangssignal nach Tabelle - Ausgangssignal Standard",
                                       "Signal input from table - Signal output standard"})),
                    3, 0, 1, 2);
    grid->addWidget(inTable, 4, 0, Qt::AlignVCenter);
    grid->addWidget(stdOut, 4, 1);
    grid->addWidget(band_line(ui, QStringLiteral("Line2")), 5, 0, 1, 2);
    grid->addWidget(
        in_bold(ui->label(QStringLiteral("Label3"), {"Ein- und Ausgangssignal nach Tabelle",
                                                     "Signal In- and Output from table"})),
        6, 0, 1, 2);
    auto* end = new QVBoxLayout;
    end->addWidget(Txt_Status);
    end->addWidget(exit);
    grid->addWidget(bothTables, 7, 0);
    grid->addLayout(end, 7, 1);
    ui->layout()->addLayout(grid);
    ui->place(600, {5520, 6105});

    // The result is not tested: after a failed read the flags keep their earlier state, and the
    // loops below show that state instead. Checking one radio button unchecks the others of its
    // group, so a single set flag moves the choice away from the fallback.
    recognise_range();
    const auto& opts = shared().options;
    for (size_t i = 0; i < m_in.size(); ++i)
        if (opts.g_std_input_types[i])
            m_in[i]->setChecked(true);
    for (size_t i = 0; i < m_out.size(); ++i)
        if (opts.g_std_output_types[i])
            m_out[i]->setChecked(true);
}

// All five words are read before anything shared is written, so a read that fails halfway leaves
// the configuration word, the flags and the type codes as they were.
bool CurveChooser::recognise_range() {
    using namespace curve_table_words;
    LoadReads reads;
    std::array<qint32, 5> read{};
    const std::array<std::pair<int, qint32>, 5> words{
        {{1, 0}, {kTableIn, 0}, {kTableInLast, 0}, {kTableOut, 0}, {kTableOutLast, 10000}}};
    for (size_t i = 0; i < words.size(); ++i) {
        read[i] = reads.read(words[i].first, words[i].second);
        if (!reads.complete())
            return false;
    }
    shared().instrument.g_config_word = read[0];
    // The recognised types come back as list indexes. Each flag becomes true only at its own
    // index: with t.input equal to 2, the third input flag is set and the other five are cleared.
    const CurveTypes t = recognise_curve_types(read[0], read[1], read[2], read[3], read[4]);
    auto& opts = shared().options;
    for (size_t i = 0; i < opts.g_std_input_types.size(); ++i)
        opts.g_std_input_types[i] = static_cast<int>(i) == t.input;
    for (size_t i = 0; i < opts.g_std_output_types.size(); ++i)
        opts.g_std_output_types[i] = static_cast<int>(i) == t.output;
    auto& params = shared().tables.g_table_params;
    // Entry 1 holds the input type's code and entry 2 the output type's, taken from the type lists
    // and not the list index itself.
    params[1] = kInputTypes[static_cast<size_t>(t.input)].code;
    params[2] = kOutputTypes[static_cast<size_t>(t.output)].code;
    return true;
}

// The busy token lives until the function returns, so it covers both the preparation and the modal
// editor; a second press meanwhile returns at once.
void CurveChooser::press(int mode) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    CurveEditor* editor = nullptr;
    {
        // The inner block ends the wait cursor before the editor is shown; without it the cursor
        // would stay busy for as long as the modal window is open.
        const WaitCursor wait;
        editor = prepare(mode);
        Txt_Status->clear();
    }
    if (editor)
        window_host().showModal(editor);
}

// Replaces the recognised type of the standard side with the one checked in this window; the table
// side keeps what recognise_range found. It must therefore run after that call, which would
// otherwise overwrite the choice.
void CurveChooser::take_standard_side(int mode) {
    auto& opts = shared().options;
    auto& params = shared().tables.g_table_params;
    const IsolatingState& r = shared().isolating;
    // Drops the word that recognise_range has just read, so a mode with a standard side starts
    // from 0, while BothByTable goes on with the word from the instrument.
    shared().instrument.g_config_word = 0;
    if (mode == InputByTable) {
        for (size_t i = 0; i < m_out.size(); ++i) {
            opts.g_std_output_types[i] = m_out[i]->isChecked();
            if (m_out[i]->isChecked())
                params[2] = kOutputTypes[i].code;
        }
        // The flags and the code must be set before this call, and the tables are built after it.
        // As r is a reference, the start, end and full-scale values are read as they stand once
        // the type has been applied.
        apply_output_standard_type();
        build_linear_tables(0, 0, r.g_out_start, r.g_out_end, 1, r.g_out_full);
    } else {
        for (size_t i = 0; i < m_in.size(); ++i) {
            opts.g_std_input_types[i] = m_in[i]->isChecked();
            if (m_in[i]->isChecked())
                params[1] = kInputTypes[i].code;
        }
        apply_input_standard_type();
        build_linear_tables(r.g_in_start, r.g_in_end, 0, 0, r.g_in_full, 1);
    }
}

CurveEditor* CurveChooser::prepare(int mode) {
    if (!recognise_range())
        return nullptr;
    // With both sides by table there is no standard side to take over, so the recognised types
    // stand.
    if (mode != BothByTable)
        take_standard_side(mode);

    // The smart pointer deletes the editor if filling fails; only a filled one is released to
    // press as a raw pointer.
    std::unique_ptr<CurveEditor> editor(m_makeEditor(this));
    editor->set_input_enabled(true);
    editor->set_output_enabled(true);
    const auto& opts = shared().options;
    for (size_t i = 0; i < opts.g_std_input_types.size(); ++i)
        if (opts.g_std_input_types[i])
            editor->select_input(static_cast<int>(i));
    for (size_t i = 0; i < opts.g_std_output_types.size(); ++i)
        if (opts.g_std_output_types[i])
            editor->select_output(static_cast<int>(i));
    // The locks come after the types are selected, so a locked side still shows its type.
    // BothByTable meets neither condition and leaves both sides open.
    if (mode == InputByTable)
        editor->set_output_enabled(false);
    if (mode == OutputByTable)
        editor->set_input_enabled(false);
    if (!fill_curve_editor(*editor, mode, Txt_Status))
        return nullptr;
    return editor.release();
}
