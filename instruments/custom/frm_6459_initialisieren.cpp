/*
 * Builds the V6459 window and writes its parameter words. The boxes are created first under object
 * names; buttons, click handlers and entry checks then find them by those names through box(). A
 * click hands one entry of the v6459 step tables to write_parameter or write_range, and both end
 * in write_and_read_back, which turns the text into a number, sends it, and shows what the module
 * then holds. The lamp, the status text and the Txt_EEPROM column made here are filled by the
 * memory methods. m_busy keeps two exchanges from overlapping on the line.
 */
#include "instruments/custom/frm_6459_initialisieren.h"

#include "common/control_type.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "instruments/calibration/module_waits.h"
#include "instruments/calibration/output_row.h"
#include "instruments/calibration/step_highlight.h"
#include "link/port_mode.h"
#include "link/program_run.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The start texts of the entry boxes.
const struct {
    // The object name under which build_parameters creates the box. The steps and the entry checks
    // look it up by the same spelling, upper and lower case included.
    const char* box;
    const char* text;
} kStartTexts[] = {
    {"Txt_pHMin", "0"},          {"Txt_pHMax", "14"},        {"Txt_mvMin", "-1000"},
    {"Txt_mvMax", "1000"},       {"Txt_SollGain_1", "4,00"}, {"Txt_SollZero", "7,00"},
    {"Txt_SollGain_2", "10,00"}, {"Txt_Filter", "60"},       {"Txt_outtype", "3"},
    {"Txt_hwtype", "4"},         {"Txt_NTC_Beta", "3480"},
};

// The meanings of a box's codes: its title, then each code with its meaning
// in a label of its own, in columns, so that no code is read with another's
// meaning and no line breaks between a code and its meaning.
QLayout* legend(Controls* ui, const QString& name, const char* title,
                const QList<const char*>& codes) {
    constexpr int kColumns = 3;
    auto* grid = new QGridLayout;
    grid->addWidget(ui->label(name, title), 0, 0);
    // Fills row by row, with column 0 kept for the title. Of the five codes of the hardware types,
    // i = 2 lands in row 0, column 3, and i = 3 starts row 1 at column 1.
    for (int i = 0; i < codes.size(); ++i)
        grid->addWidget(ui->label(Controls::element(name, i + 1), codes[i]), i / kColumns,
                        1 + i % kColumns);
    // Column 4 holds nothing. It takes the spare width, so that the codes stay close together
    // beside their title.
    grid->setColumnStretch(kColumns + 1, 1);
    return grid;
}

// The parameter step of the button named `name`; every caller names one.
const v6459::ParameterStep& v6459_parameter_step(const char* name) {
    // The click handlers keep the reference found here, so the table behind parameter_steps() must
    // live at least as long as the window.
    for (const v6459::ParameterStep& s : v6459::parameter_steps())
        if (qstrcmp(s.button, name) == 0)
            return s;
    // A name missing from the table is undefined behaviour, not an error that is reported. A new
    // add_parameter call therefore needs its entry in parameter_steps() first.
    Q_UNREACHABLE();
}

} // namespace

Frm_6459_Initialisieren::Frm_6459_Initialisieren(QWidget* owner)
    : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_6459_Initialisieren"), "V6459 Initialisieren");

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(build_memory_check());
    auto* columns = new QHBoxLayout;
    columns->addLayout(build_calibration());
    columns->addLayout(build_parameters(), 1);
    auto* right = new QVBoxLayout;
    right->addLayout(build_measurements());
    right->addLayout(build_readout());
    right->addStretch();
    columns->addLayout(right);
    layout->addLayout(columns);

    // Must follow build_parameters: box() gives null for a box that does not exist yet, and the
    // pointer is used without a check.
    watch_entries();
    watch_readings();
    // The port is opened last. When that fails the window is still complete and opens all the
    // same.
    load();
    // The window system chooses the place.
    ui->place();
}

Frm_6459_Initialisieren::~Frm_6459_Initialisieren() {
    // Deleting null does nothing, so a window without a step highlight is fine here. The header
    // only declares StepHighlight; the delete needs the full type, which is why step_highlight.h
    // is included above.
    delete m_steps;
}

QLineEdit* Frm_6459_Initialisieren::box(const char* name) const {
    // Searches all descendants of the window and gives null for an unknown name. parameter_button
    // calls this before the grid belongs to a frame, so a box must be a child of the window from
    // its creation on.
    return findChild<QLineEdit*>(QString::fromUtf8(name));
}

QPushButton* Frm_6459_Initialisieren::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromUtf8(name));
}

QLayout* Frm_6459_Initialisieren::build_memory_check() {
    QPushButton* check = ui->button(QStringLiteral("But_chek_EEPROM_init"), "check init");
    QPushButton* init = ui->button(QStringLiteral("But_EEPROM_init"), "init EEPROM");
    Ind_init_status = ui->make<QFrame>(QStringLiteral("Ind_init_status"));
    Ind_init_status->setFrameShape(QFrame::Box);
    // A QFrame paints its own background colour only with this set, and check_init reports its
    // result as nothing but the colour of this lamp: green or red.
    Ind_init_status->setAutoFillBackground(true);
    Ind_init_status->setFixedSize(24, 24);
    Txt_init_EEPROM = ui->field(QStringLiteral("Txt_init_EEPROM"));
    Txt_init_EEPROM->setReadOnly(true);
    Txt_init_EEPROM->setText(QStringLiteral(" "));
    // Room for the longest status, "Checking...", with a few characters to spare; "Done" is
    // shorter.
    Txt_init_EEPROM->setMaximumWidth(
        Txt_init_EEPROM->fontMetrics().horizontalAdvance(QStringLiteral("Checking......")) + 12);
    connect(check, &QPushButton::clicked, this, &Frm_6459_Initialisieren::check_init);
    connect(init, &QPushButton::clicked, this, &Frm_6459_Initialisieren::init_eeprom);

    auto* row = new QHBoxLayout;
    row->addWidget(check);
    row->addWidget(ui->label(QStringLiteral("Lbl_Ok"), "Ok?"));
    row->addWidget(Ind_init_status);
    row->addWidget(init);
    row->addWidget(Txt_init_EEPROM);
    row->addStretch();
    return row;
}

QLayout* Frm_6459_Initialisieren::build_parameters() {
    // All boxes are made before the first grid row, because parameter_button fetches its box by
    // name and does not create it.
    for (const auto& s : kStartTexts) {
        QLineEdit* entry = ui->field(QString::fromUtf8(s.box));
        entry->setText(QString::fromUtf8(s.text));
        entry->setMinimumWidth(entry->fontMetrics().horizontalAdvance(QStringLiteral("-10000,00")) +
                               12);
    }

    auto* grid = new QGridLayout;
    // Each of the two builders returns the first row it left free, so rows can be added to one
    // without renumbering the other or the two notes below.
    int row = add_type_parameters(grid);
    row = add_calibration_parameters(grid, row);
    grid->addWidget(wrapped(ui->label(QStringLiteral("Lbl_Achtung"),
                                      "ACHTUNG: Ab Version 3.20 wurde der Faktor von mV Min und "
                                      "mV Max von 10 entfernt!")),
                    row++, 0, 1, 4);
    grid->addWidget(wrapped(ui->label(QStringLiteral("Lbl_Hinweis"),
                                      "Hinweis: -Gerät kann nur wärend den ersten 3 Sekunden in "
                                      "den Kommunikationsmodus versetzt werden.")),
                    row++, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    auto* frame = ui->frame(QStringLiteral("Fra_Parameter"), "Parameter");
    frame->setLayout(grid);
    auto* column = new QVBoxLayout;
    column->addWidget(frame);
    column->addStretch();
    return column;
}

// A parameter's button in `column` and, in the first column, its box beside it.
QPushButton* Frm_6459_Initialisieren::parameter_button(QGridLayout* grid, int row,
                                                       const char* buttonName, const char* caption,
                                                       const char* boxName, int column) {
    QPushButton* b = ui->button(QString::fromUtf8(buttonName), caption);
    // A button in column 2 is the second one of its row. The box is already in place there, put in
    // column 1 by the button of column 0.
    if (column == 0)
        grid->addWidget(box(boxName), row, 1);
    grid->addWidget(b, row, column);
    return b;
}

// The button of the parameter step named `name`, writing that step.
void Frm_6459_Initialisieren::add_parameter(QGridLayout* grid, int row, const char* name,
                                            int column) {
    const v6459::ParameterStep& s = v6459_parameter_step(name);
    QPushButton* b = parameter_button(grid, row, s.button, s.caption, s.box, column);
    // `s` refers to the table entry itself, not to a local copy, so the handler may use it long
    // after this method has returned.
    connect(b, &QPushButton::clicked, this, [this, &s] { write_parameter(s); });
}

// The hardware and probe types, the filter and the NTC; the row after them.
int Frm_6459_Initialisieren::add_type_parameters(QGridLayout* grid) {
    int row = 0;
    add_parameter(grid, row, "But_hwType");
    grid->addLayout(
        legend(ui, QStringLiteral("Lbl_HwTyp"), "HW Typ:",
               {"1 = Modbus", "2 = 1W - mA", "3 = 1W - mV", "4 = Analog - mA", "5 = Analog - mV"}),
        row++, 2, 1, 2);
    add_parameter(grid, row, "But_outtyp");
    grid->addLayout(legend(ui, QStringLiteral("Lbl_SondeTyp"), "Sonde Typ:",
                           {"1 = pH (25°C)", "2 = mV (Redox)", "3 = pH (temp. komp)"}),
                    row++, 2, 1, 2);
    grid->addWidget(wrapped(ui->label(QStringLiteral("Lbl_SondeTypHinweis"),
                                      "Sonde Typ pH gebrauchen den cal Knopf, heisst dass der "
                                      "Deckel die 3 Löcher haben muss.")),
                    row++, 0, 1, 4);
    add_parameter(grid, row, "But_Filter");
    // Spans three rows and two columns: with the filter in row 3 the text covers rows 3 to 5,
    // beside the NTC button in row 4.
    grid->addWidget(wrapped(ui->label(
                        QStringLiteral("Lbl_FilterInfo"),
                        "Info zu Anz.Filter (Tiefpassfilter): a = Anz. Filter / 100 Messwert = "
                        "MesswertALT * (1-a) + MesswertNEU*a  Samplingrate: all 2s neuer mV und "
                        "Temp Sample   Beispiel: a = 100 = all 2 Sekunden Wert am Ausgang          "
                        "      a = 60 = Wert nach ca 12s bei 99% (default)                a = 70 = "
                        "Wert nach ca 10s bei 99%")),
                    row, 2, 3, 2);
    ++row;
    add_parameter(grid, row, "But_NTC_Beta");
    ++row;
    // Skips row 5, which the filter text still covers. The target points thus start in row 6; with
    // one step less their first button would sit beside the end of that text.
    ++row;
    return row;
}

// The target points, the ranges and the mV limits from `row` on; the row after them.
int Frm_6459_Initialisieren::add_calibration_parameters(QGridLayout* grid, int row) {
    add_parameter(grid, row, "But_SollGain_1");
    ++row;
    add_parameter(grid, row, "But_SollZero");
    ++row;
    add_parameter(grid, row, "But_SollGain_2");
    ++row;
    // The ranges have a table of their own because they are written by a command of their own,
    // through write_range instead of write_parameter. `r` refers to the table entry, which must
    // outlive the window as the parameter steps must.
    for (const v6459::RangeStep& r : v6459::range_steps()) {
        QPushButton* b = parameter_button(grid, row, r.button, r.caption, r.box);
        connect(b, &QPushButton::clicked, this, [this, &r] { write_range(r); });
        ++row;
    }
    add_parameter(grid, row, "But_mvMin");
    // Shares the row with But_mvMin but is a step of its own: its word, scale and box come from
    // its own table entry.
    add_parameter(grid, row, "but_mVMinneu", 2);
    ++row;
    add_parameter(grid, row, "But_mvMax");
    add_parameter(grid, row, "but_mvMaxneu", 2);
    ++row;
    return row;
}

QLayout* Frm_6459_Initialisieren::build_readout() {
    auto* frame = ui->frame(QStringLiteral("Fra_EEPROM"), "EEPROM");
    auto* grid = new QGridLayout(frame);
    QPushButton* get = ui->button(QStringLiteral("But_GetAllCalPoints"), "Get EEPROM");
    QPushButton* clear = ui->button(QStringLiteral("But_ClearData"), "Clear Data");
    connect(get, &QPushButton::clicked, this, &Frm_6459_Initialisieren::get_eeprom);
    connect(clear, &QPushButton::clicked, this, &Frm_6459_Initialisieren::clear_data);
    grid->addWidget(get, 0, 0);
    grid->addWidget(clear, 0, 1);
    const QList<v6459::ReadoutRow>& rows = v6459::readout_rows();
    for (int i = 0; i < rows.size(); ++i) {
        // Box i belongs to rows[i], and get_eeprom relies on it: it walks the same list and fills
        // Txt_EEPROM by the same index. The grid row is i + 1 because the two buttons take row 0.
        QLineEdit* b = ui->field(Controls::element(QStringLiteral("Txt_EEPROM"), i));
        b->setReadOnly(true);
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("-888888")) + 12);
        Txt_EEPROM << b;
        grid->addWidget(b, i + 1, 0);
        grid->addWidget(
            ui->label(QStringLiteral("Lbl_EEPROM_%1").arg(i), QString::fromUtf8(rows[i].caption)),
            i + 1, 1);
    }
    auto* column = new QVBoxLayout;
    column->addWidget(frame);
    return column;
}

void Frm_6459_Initialisieren::load() {
    // Two-wire mode is set only once the port is open at this speed. After a failure it stays as
    // the previous window left it.
    if (!reopen_port_or_tell(kSettings19200))
        return;
    shared().link.g_two_wire_mode = true;
}

// --- Parameter words -------------------------------------------------------------

std::optional<qint32> Frm_6459_Initialisieren::entry_value(QLineEdit* entry, int scale) const {
    // An empty result means that the user has already been told, so callers just return.
    const std::optional<qint32> value = v6459::parameter_value(entry->text(), scale);
    if (!value)
        prompts().message(v6459::parameter_refusal(scale), calibration_texts::kWrongEntryTitle,
                          PromptIcon::Critical);
    return value;
}

void Frm_6459_Initialisieren::write_and_read_back(
    QLineEdit* entry, int scale, int word, const std::function<bool(ProgramRun&, qint32)>& write,
    double low, double below, int divisor) {
    // Held until the method returns, the wait of a second included. A click that arrives meanwhile
    // gets no guard and ends at once.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Checked before the run is created, so that a refused entry does not even unlock the module.
    const std::optional<qint32> value = entry_value(entry, scale);
    if (!value)
        return;
    ProgramRun run;
    run.unlock();
    if (!write(run, *value)) {
        // The run is closed after a failed write too. Its result no longer matters, as the method
        // gives up either way.
        run.finish();
        return;
    }
    wait_ms(1000);
    // The run must also end well before the box is touched, so a value appears only after the
    // whole exchange has succeeded.
    if (!run.read(word, 33) || !run.finish())
        return; // the box keeps what the user typed: nothing was read
    // The reply lies in shared link state that the next read may overwrite. It is taken here while
    // the busy guard still keeps the window's other exchanges out.
    entry->setText(
        read_back_text(v6459::readback_text(shared().link.g_reply_value, low, below, divisor)));
}

void Frm_6459_Initialisieren::write_parameter(const v6459::ParameterStep& step) {
    // "T1" only into the word that "T0" selected: after a failed "T0" it
    // would land in whatever word was selected before.
    write_and_read_back(
        box(step.box), step.scale, step.word,
        [&step](ProgramRun& run, qint32 value) { return run.write(step.word, value); }, step.low,
        step.below, step.divisor);
}

void Frm_6459_Initialisieren::write_range(const v6459::RangeStep& step) {
    // On this module "T3" and "T4" are plain 16-bit writes of the two range
    // words: four digits, the ordinary acknowledgement, no "T0" before them.
    write_and_read_back(
        box(step.box), 100, step.word,
        [&step](ProgramRun& run, qint32 value) {
            // The word number of the step serves only for reading back; the command alone decides
            // where the value goes. An entry of 14 is sent as 1400, and the divisor of 100 turns
            // the word back into the unit of the box.
            return run.command(QString::fromLatin1(step.command), value);
        },
        -16384, -16384, 100);
}

void Frm_6459_Initialisieren::watch_entries() {
    // Boxes not listed here, such as Txt_mvMin, are not adjusted by this method; entry_value still
    // checks them when their button is pressed.
    const struct {
        const char* box;
        v6459::EntryCheck check;
    } checked[] = {
        {"Txt_SollGain_1", v6459::EntryCheck::SetGain1},
        {"Txt_SollGain_2", v6459::EntryCheck::SetGain2},
        {"Txt_SollZero", v6459::EntryCheck::SetZero},
        {"Txt_Filter", v6459::EntryCheck::Filter},
        {"Txt_NTC_Beta", v6459::EntryCheck::NtcBeta},
    };
    for (const auto& c : checked) {
        QLineEdit* entry = box(c.box);
        // Copied because the table is local and gone when the handler runs. The handler therefore
        // captures by value, the box as a pointer.
        const v6459::EntryCheck check = c.check;
        EntryField::watch(entry, [entry, check] {
            if (const std::optional<v6459::EntryAdjustment> a =
                    v6459::adjust_entry(check, entry->text())) {
                // The text is replaced before the message opens, so the user sees the new value in
                // the box while reading why it changed. An entry that needs no adjustment is left
                // as typed.
                entry->setText(a->text);
                prompts().message(a->message, calibration_texts::kAdjustTitle,
                                  PromptIcon::Information);
            }
        });
    }
}
