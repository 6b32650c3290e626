/*
 * Lets the user pick one input and one output type by option button and programs the matching
 * range into the instrument. The constructor builds the controls and ends in load(), which
 * preselects the types: online from the range word and the table ends, offline from the choice
 * kept in the shared options. program() stores the choice, builds the range word anew from zero
 * and hands it to a ProgramRun. A type's position in kInputTypes or kOutputTypes is its number
 * throughout: for the buttons, the stored flags and the recognition's result.
 */
#include "instruments/isolating/standard_range_window.h"
#include "common/control_type.h"
#include "common/curve_table_words.h"

#include "common/button_off.h"
#include "common/controls.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "instruments/isolating/range_model.h"
#include "link/link.h"
#include "link/load_reads.h"
#include "link/program_run.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

StandardRangeWindow::StandardRangeWindow(QWidget* owner, const QString& name,
                                         RangeGeneration generation)
    : IsolatorRangeDialog(owner), ui(new Controls(this)), m_generation(generation) {
    ui->name_window(name,
                    {"Programmieren eines Standardbereiches", "Programming a standard range"});
    auto* explain = ui->label(
        QStringLiteral("Lbl_Erklärung"),
        {"Wählen Sie einen Ein- und einen Ausgangsbereich:", "Choose input and output range:"});
    QGroupBox* in = ui->frame(QStringLiteral("Fra_Eingang"), {"Eingangsbereich", "Inputrange"});
    auto* inBox = new QVBoxLayout(in);
    for (size_t i = 0; i < m_in.size(); ++i) {
        m_in[i] = ui->option(QString::fromLatin1(kInputTypes[i].option), kInputTypes[i].caption);
        // Adding the button to the box's layout makes the group box its parent. Radio buttons
        // exclude each other among siblings, so the input choice and the output choice stay
        // independent.
        inBox->addWidget(m_in[i]);
    }
    QGroupBox* out = ui->frame(QStringLiteral("Fra_Ausgang"), {"Ausgangsbereich", "Outputrange"});
    auto* outBox = new QVBoxLayout(out);
    for (size_t i = 0; i < m_out.size(); ++i) {
        m_out[i] = ui->option(QString::fromLatin1(kOutputTypes[i].option), kOutputTypes[i].caption);
        outBox->addWidget(m_out[i]);
    }
    outBox->addStretch();
    m_in[0]->setChecked(true);
    m_out[0]->setChecked(true);

    Chk_Limit =
        ui->check(QStringLiteral("Chk_Limit"), {"Ausgang limitiert auf die oben eingegebenen Werte",
                                                "Output limited to the values entered above"});
    // This follows the user's clicks; load() sets the flag itself after it has set the box.
    ui->on_click(Chk_Limit,
                 [this] { shared().instrument.g_limit_output = Chk_Limit->isChecked(); });
    But_Programmieren =
        ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    But_Programmieren->setDefault(true);
    Txt_Programmieren = ui->field(QStringLiteral("Txt_Programmieren"));
    Txt_Programmieren->setReadOnly(true);
    make_room(Txt_Programmieren, range_status_texts());
    QPushButton* exit = ui->button(QStringLiteral("But_Beenden"), {"&Beenden", "E&xit"});
    QPushButton* cancel = ui->button(QStringLiteral("But_Abbrechen"), {"&Abbrechen", "&Cancel"});
    connect(But_Programmieren, &QPushButton::clicked, this, &StandardRangeWindow::program);
    connect(exit, &QPushButton::clicked, this, &StandardRangeWindow::leave);
    connect(cancel, &QPushButton::clicked, this, &StandardRangeWindow::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(in, 0, 0);
    auto* arrow = new QLabel(QStringLiteral("\u27A1"), this);
    arrow->setAlignment(Qt::AlignCenter);
    scaled_type(arrow, 3);
    grid->addWidget(arrow, 0, 1);
    grid->addWidget(out, 0, 2);
    grid->addWidget(Chk_Limit, 1, 2);
    grid->addWidget(But_Programmieren, 2, 0);
    grid->addWidget(Txt_Programmieren, 2, 1, 1, 2);
    grid->addWidget(exit, 3, 0);
    grid->addWidget(cancel, 3, 2);
    Chk_Limit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QVBoxLayout* layout = ui->layout();
    layout->addWidget(explain);
    layout->addLayout(grid);

    // load() has to come last: it checks option buttons and the limit box, which must exist by
    // then.
    ui->place(600, {5250, 4905});
    load();
}

namespace {

// The type a set of flags names: its first set flag, the first type when none is.
template <size_t N> int chosen_type(const std::array<bool, N>& flags) {
    // The flags {false, false, true, false, false} give 2. Without a set flag the search ends at
    // end(), and 0 keeps the result usable as an index into the buttons.
    const auto set = std::find(flags.begin(), flags.end(), true);
    return set == flags.end() ? 0 : static_cast<int>(set - flags.begin());
}

} // namespace

void StandardRangeWindow::load() {
    const auto busy = m_busy.enter();
    if (link_offline()) {
        // Demo values tell nothing of the range the instrument holds: the
        // types chosen last stand, the output unlimited, and no box judges
        // the range.
        const OptionState& o = shared().options;
        // These flags were written by store_types() when the user last programmed or left, so a
        // reopened window shows that choice again.
        const int input = chosen_type(o.g_std_input_types);
        const int output = chosen_type(o.g_std_output_types);
        select_input_type(input);
        select_output_type(output);
        ui->set_checked(m_in[input], true);
        ui->set_checked(m_out[output], true);
        shared().instrument.g_limit_output = Chk_Limit->isChecked();
        return;
    }
    // Nothing read here is written back: programming writes the chosen types.
    LoadReads reads;
    // A reference, so the word read here lands in the shared state at once; program() later clears
    // and rebuilds the same variable.
    qint32& word = shared().instrument.g_config_word;
    word = reads.read(1, 0, false);
    const qint32 in0 = reads.read(curve_table_words::kTableIn, 0, false);
    const qint32 in32 = reads.read(curve_table_words::kTableInLast, 10000, false);
    const qint32 out0 = reads.read(curve_table_words::kTableOut, 0, false);
    const qint32 out32 = reads.read(curve_table_words::kTableOutLast, 10000, false);
    // A limited table repeats its first output point.
    const qint32 out1 = reads.read(curve_table_words::kTableOut + 1, 300, false);
    // Output points 0 and 0 check the box; 0 and 300 leave it clear.
    ui->set_checked(Chk_Limit, out1 == out0);
    // The flag follows the box, whatever another range window left in it.
    shared().instrument.g_limit_output = Chk_Limit->isChecked();

    const StandardRecognition found =
        recognise_standard_range(word, in0, in32, out0, out32, m_generation);
    // The recognition's types are shown for a non-standard range as well. Both numbers index the
    // button arrays below, so they must stay under 6 for the input and 5 for the output.
    select_input_type(found.input);
    select_output_type(found.output);
    if (found.nonStandard)
        prompts().message(
            lang("Der momentan im Gerät gespeicherte Bereich ist kein Standardbereich! Wählen "
                 "Sie 'Lineartyp' oder 'Spezialtyp nach Tabelle' um die aktuell gespeicherten "
                 "Daten auszulesen.",
                 "The programmed range is not a standard range! Please choose 'Linear "
                 "conversion' or 'Special conversion table' to read the actual stored values."),
            lang("Information zum Bereich", "Information concerning the programmed range"),
            PromptIcon::None);
    ui->set_checked(m_in[found.input], true);
    ui->set_checked(m_out[found.output], true);
    // Sent after the last read, as it ends the change session of the load. The offline branch has
    // returned before this point and sends nothing.
    link().send_command(QStringLiteral("T7"), 0, 0);
}

// Writes each flag, set or not, so the previous choice is cleared along with storing the new one.
void StandardRangeWindow::store_types() {
    for (size_t i = 0; i < m_in.size(); ++i)
        shared().options.g_std_input_types[i] = m_in[i]->isChecked();
    for (size_t i = 0; i < m_out.size(); ++i)
        shared().options.g_std_output_types[i] = m_out[i]->isChecked();
}

void StandardRangeWindow::program() {
    const auto busy = m_busy.enter();
    // A second start while the window is busy ends here, before the stored types or the shared
    // range word are touched.
    if (!busy)
        return;
    const ButtonOff button(But_Programmieren);
    store_types();
    // Clearing first keeps parts of the loaded range out of the new word. Both apply steps must be
    // done before program_range() below, which is given the word as it stands at that call.
    shared().instrument.g_config_word = 0;
    apply_input_standard_type();
    apply_output_standard_type();
    // A table file saved next describes the tables built here.
    store_range_code_record();
    ProgramRun run;
    program_range(run, {}, shared().instrument.g_config_word, Txt_Programmieren, range_run_texts());
}
