/*
 * Shows and edits a curve of 33 input and output points in percent, and programs, saves or loads
 * it. The points live in the shared tables in the encoding of the chosen type, and the cells hold
 * their text. Checking a column writes its cells into its table, while a click on a range option
 * converts the table from the flagged type to the new one and only then moves the flag. Grid and
 * controls sit on one fixed-size picture that two scroll bars shift when the window is too small.
 * The busy flag keeps programming, loading, saving and closing apart.
 */
#include "instruments/isolating/curve_editor.h"

#include "common/button_off.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/twips.h"
#include "common/window_registry.h"
#include "instruments/isolating/curve_cell_check.h"
#include "instruments/isolating/curve_fill.h"
#include "instruments/isolating/range_model.h"
#include "instruments/isolating/range_run.h"
#include "link/link.h"
#include "link/program_run.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The grid's place in the window as designed, and the margins around it up to
// the window's edges (twips).
constexpr int kPictureLeft = 210;
constexpr int kPictureTop = 150;
constexpr int kRightMargin = 480;
constexpr int kBottomMargin = 390;
constexpr QSize kPictureDesign{10815, 8295};
// The bars end this far before the window's far edges as designed.
constexpr int kBarShort = 240;
constexpr int kBarThickness = 255;

// Rows 0 to 15 form the left half of the grid, 16 to 32 the right one.
int grid_row(int point) {
    // Grid row 0 holds the headings, so both halves start at row 1: point 15 lands in row 16,
    // point 16 in row 1 again and point 32 in row 17, one row further down than the left half
    // reaches.
    return 1 + (point <= 15 ? point : point - 16);
}
// Each half takes six columns, 0 to 5 and 7 to 12; column 6 between them is left for the dividing
// line.
int block_column(int point) {
    return point <= 15 ? 0 : 7;
}

// Qt pulls a value above the new maximum back to it and then emits valueChanged, so shrinking the
// range can already move the picture.
void set_range(QScrollBar* bar, const ScrollRange& r) {
    bar->setRange(0, r.max);
    bar->setPageStep(r.large);
    bar->setSingleStep(r.small);
}

} // namespace

CurveEditor::CurveEditor(QWidget* owner, const QString& name)
    : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(name,
                    {"Programmieren einer unlinearen Kurve", "Programming a unlinear courve"});
    // The picture is a plain child that is moved by hand, so take_layout and move_picture decide
    // its place and it can lie partly outside the window.
    Pic_7537Tabelle = ui->make<QWidget>(QStringLiteral("Pic_7537Tabelle"));
    auto* rows = new QVBoxLayout(Pic_7537Tabelle);
    rows->addLayout(build_grid());
    rows->addWidget(build_controls(Pic_7537Tabelle));

    Scr_H1 = ui->scroll(QStringLiteral("Scr_H1"), Qt::Horizontal);
    Scr_V1 = ui->scroll(QStringLiteral("Scr_V1"), Qt::Vertical);
    for (QScrollBar* bar : {Scr_H1, Scr_V1}) {
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] { move_picture(); });
    }
    // The design sizes must be known before the bars are arranged, because curve_bars works from
    // the layout that take_layout stores.
    take_layout();
    arrange_bars();
}

QGridLayout* CurveEditor::build_grid() {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    for (int half = 0; half < 2; ++half) {
        const int c = half * 7;
        grid->addWidget(ui->label(Controls::element(QStringLiteral("Lbl_Eingang"), half),
                                  {"Eingangswerte in [%]", "Input values [%]"}),
                        0, c, 1, 3);
        grid->addWidget(ui->label(Controls::element(QStringLiteral("Lbl_entspricht"), half),
                                  {"entspricht", "is equivalent to"}),
                        0, c + 3);
        grid->addWidget(ui->label(Controls::element(QStringLiteral("Lbl_Ausgangswerte"), half),
                                  {"Ausgangswerte in [%]", "Output values [%]"}),
                        0, c + 4, 1, 2);
    }
    for (int i = 0; i < kRows; ++i) {
        const int r = grid_row(i);
        const int c = block_column(i);
        // The end points have labels of their own. Row 32 differs in both columns, row 0 only in
        // the input column; its output label is the numbered one, Nr.0.
        QLabel* in = i == 0    ? ui->label(QStringLiteral("Label1"), {"U. Wert", "f. value"})
                     : i == 32 ? ui->label(Controls::element(QStringLiteral("Lbl_NrE"), i),
                                           QStringLiteral("O. Wert"))
                               : ui->label(Controls::element(QStringLiteral("Lbl_NrE"), i),
                                           QStringLiteral("Nr.%1").arg(i));
        QLabel* out = i == 32 ? ui->label(QStringLiteral("Label132"), {"Obst. Wert", "last value"})
                              : ui->label(Controls::element(QStringLiteral("Lbl_NrA"), i),
                                          QStringLiteral("Nr.%1").arg(i));
        m_cellE[static_cast<size_t>(i)] = ui->field(Controls::element(QStringLiteral("Txt_E"), i));
        m_cellA[static_cast<size_t>(i)] = ui->field(Controls::element(QStringLiteral("Txt_A"), i));
        grid->addWidget(in, r, c);
        grid->addWidget(m_cellE[static_cast<size_t>(i)], r, c + 1);
        grid->addWidget(
            ui->label(Controls::element(QStringLiteral("Lbl_ProzentE"), i), QStringLiteral("[%]")),
            r, c + 2);
        grid->addWidget(out, r, c + 3, Qt::AlignRight);
        grid->addWidget(m_cellA[static_cast<size_t>(i)], r, c + 4);
        grid->addWidget(
            ui->label(Controls::element(QStringLiteral("Lbl_ProzentA"), i), QStringLiteral("[%]")),
            r, c + 5);
        for (QLineEdit* cell : {m_cellE[static_cast<size_t>(i)], m_cellA[static_cast<size_t>(i)]}) {
            cell->setFixedWidth(twips_to_px(1215));
            cell->setAlignment(Qt::AlignRight);
        }
        // The callback carries no row, so an entry in one cell has its whole column checked again;
        // the bool selects the input or the output column.
        EntryField::watch(m_cellE[static_cast<size_t>(i)], [this] { check_column(true); });
        EntryField::watch(m_cellA[static_cast<size_t>(i)], [this] { check_column(false); });
    }
    auto* line = ui->make<QFrame>(QStringLiteral("Line2"));
    line->setFrameShape(QFrame::VLine);
    grid->addWidget(line, 1, 6, 17, 1);
    return grid;
}

QWidget* CurveEditor::build_controls(QWidget* picture) {
    auto* below = new QWidget(picture);
    auto* row = new QHBoxLayout(below);
    row->setContentsMargins(0, twips_to_px(240), 0, 0);

    Fra_Eingang = ui->frame(QStringLiteral("Fra_Eingang"), {"Eingangsbereich", "Input range"});
    auto* inGrid = new QGridLayout(Fra_Eingang);
    for (size_t i = 0; i < m_in.size(); ++i) {
        m_in[i] = ui->option(QString::fromLatin1(kInputTypes[i].option), kInputTypes[i].caption);
        // Options fill the first column and then the second: input option 5 goes to row 1 of
        // column 1. The output frame below breaks after three, so its option 4 lands in the same
        // place.
        inGrid->addWidget(m_in[i], i < 4 ? static_cast<int>(i) : static_cast<int>(i) - 4,
                          i < 4 ? 0 : 1);
        ui->on_click(m_in[i], [this, i] { input_clicked(static_cast<int>(i)); });
    }
    Fra_Ausgang = ui->frame(QStringLiteral("Fra_Ausgang"), {"Ausgangsbereich", "Output range"});
    auto* outGrid = new QGridLayout(Fra_Ausgang);
    for (size_t i = 0; i < m_out.size(); ++i) {
        m_out[i] = ui->option(QString::fromLatin1(kOutputTypes[i].option), kOutputTypes[i].caption);
        outGrid->addWidget(m_out[i], i < 3 ? static_cast<int>(i) : static_cast<int>(i) - 3,
                           i < 3 ? 0 : 1);
        ui->on_click(m_out[i], [this, i] { output_clicked(static_cast<int>(i)); });
    }
    // The output options use rows 0 to 2 only; the empty row 3 takes the spare height and keeps
    // them together at the top.
    outGrid->setRowStretch(3, 1);
    m_in[0]->setChecked(true);
    m_out[0]->setChecked(true);

    But_Programmieren =
        ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
    Txt_Programmieren = ui->field(QStringLiteral("Txt_Programmieren"));
    Txt_Programmieren->setReadOnly(true);
    make_room(Txt_Programmieren, range_status_texts());
    show_line(Txt_Programmieren, QStringLiteral("Status"));
    QPushButton* save =
        ui->button(QStringLiteral("But_Speichern"), {"Tabelle &speichern", "&Save table"});
    QPushButton* load =
        ui->button(QStringLiteral("But_TabLaden"), {"Tabelle &laden", "&Load table"});
    QPushButton* exit = ui->button(QStringLiteral("But_Beenden"), {"&Beenden", "E&xit"});
    connect(But_Programmieren, &QPushButton::clicked, this, &CurveEditor::program);
    connect(save, &QPushButton::clicked, this, &CurveEditor::save);
    connect(load, &QPushButton::clicked, this, &CurveEditor::load_table);
    connect(exit, &QPushButton::clicked, this, &CurveEditor::leave);

    auto* program = new QVBoxLayout;
    program->addWidget(But_Programmieren);
    program->addWidget(Txt_Programmieren);
    auto* files = new QVBoxLayout;
    files->addWidget(save);
    files->addWidget(load);
    row->addWidget(Fra_Eingang);
    row->addWidget(Fra_Ausgang);
    row->addSpacing(twips_to_px(240));
    row->addLayout(program);
    row->addLayout(files);
    row->addStretch();
    row->addWidget(exit, 0, Qt::AlignBottom);
    return below;
}

void CurveEditor::take_layout() {
    // The grid keeps its design size at least; a font that needs more makes
    // the design larger, never the cells smaller.
    Pic_7537Tabelle->adjustSize();
    const QSize need = Pic_7537Tabelle->sizeHint().expandedTo(
        QSize(twips_to_px(kPictureDesign.width()), twips_to_px(kPictureDesign.height())));
    Pic_7537Tabelle->resize(need);
    Pic_7537Tabelle->move(twips_to_px(kPictureLeft), twips_to_px(kPictureTop));

    // All lengths are in twips. With the picture at its design size and apart from pixel rounding,
    // the width is 210 + 10815 + 480 = 11505 and the height 150 + 8295 + 390 = 8835; the bars then
    // get 240 less, 11265 and 8595. The layout is stored before the window is placed, since every
    // resize reads it.
    CurveEditorLayout& l = shared().isolating.g_curve_editor_layout;
    l.designWidth = kPictureLeft + px_to_twips(need.width()) + kRightMargin;
    l.designHeight = kPictureTop + px_to_twips(need.height()) + kBottomMargin;
    l.hscrollWidth = l.designWidth - kBarShort;
    l.vscrollHeight = l.designHeight - kBarShort;
    ui->place(900, {l.designWidth, l.designHeight});
}

void CurveEditor::showEvent(QShowEvent* event) {
    // Never smaller than a third of the screen in either direction.
    if (const QScreen* s = screen())
        setMinimumSize(s->size() / 3);
    QDialog::showEvent(event);
}

void CurveEditor::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A minimised window has no useful size; skipping it keeps the bars and the scroll position
    // for when it is restored.
    if (!isMinimized())
        arrange_bars();
}

void CurveEditor::arrange_bars() {
    // The window size goes in as twips and the result is turned back into pixels, so layout and
    // bars share one unit whatever the screen resolution.
    const CurveBars b = curve_bars(shared().isolating.g_curve_editor_layout, px_to_twips(width()),
                                   px_to_twips(height()));
    const int thickness = twips_to_px(kBarThickness);
    // In a small window the computed length can drop below zero, which is no valid widget size, so
    // it ends at 0.
    const int vHeight = std::max(twips_to_px(b.vHeight), 0);
    const int hWidth = std::max(twips_to_px(b.hWidth), 0);
    // The bars place each other: the vertical one gets its height first, the horizontal one goes
    // directly under its lower end, and the vertical one then moves to the horizontal one's right
    // end. Only the left edge of Scr_H1 and the top of Scr_V1 stay fixed, so changing this order
    // would use outdated positions.
    Scr_V1->setGeometry(Scr_V1->x(), Scr_V1->y(), thickness, vHeight);
    Scr_H1->setGeometry(Scr_H1->x(), Scr_V1->y() + vHeight, hWidth, thickness);
    Scr_V1->move(Scr_H1->x() + hWidth, Scr_V1->y());
    set_range(Scr_H1, b.h);
    set_range(Scr_V1, b.v);
    // A bar that goes leaves the grid where it was designed.
    if (!b.hVisible)
        Scr_H1->setValue(0);
    if (!b.vVisible)
        Scr_V1->setValue(0);
    Scr_H1->setVisible(b.hVisible);
    Scr_V1->setVisible(b.vVisible);
    Scr_H1->raise();
    Scr_V1->raise();
    // A bar whose value did not change emits no signal, so the picture is placed explicitly here,
    // with both bars in their final state.
    move_picture();
}

void CurveEditor::move_picture() {
    // The bar values are twips as well and count against the design position: a horizontal value
    // of 300 puts the left edge at 210 - 300 = -90 twips.
    Pic_7537Tabelle->move(twips_to_px(kPictureLeft - Scr_H1->value()),
                          twips_to_px(kPictureTop - Scr_V1->value()));
}

// The caller sets the flag of this type first; with another type still flagged, selecting the
// option can convert points that are already in the right encoding.
void CurveEditor::select_input(int index) {
    ui->set_checked(input_option(index), true);
}

void CurveEditor::select_output(int index) {
    ui->set_checked(output_option(index), true);
}

// Range options and cells of the side are switched together, so a locked side can neither change
// its type nor its points by hand.
void CurveEditor::set_input_enabled(bool on) {
    Fra_Eingang->setEnabled(on);
    for (QRadioButton* o : m_in)
        o->setEnabled(on);
    for (QLineEdit* c : m_cellE)
        c->setEnabled(on);
}

void CurveEditor::set_output_enabled(bool on) {
    Fra_Ausgang->setEnabled(on);
    for (QRadioButton* o : m_out)
        o->setEnabled(on);
    for (QLineEdit* c : m_cellA)
        c->setEnabled(on);
}

// Depends on the order of kInputTypes: option 1 is encoded as ZeroToFive, option 5 as FourToTwenty
// and the other four as Percent. Reordering that list means changing these indexes too.
PointScale CurveEditor::input_point_scale() const {
    if (m_in[1]->isChecked())
        return PointScale::ZeroToFive;
    if (m_in[5]->isChecked())
        return PointScale::FourToTwenty;
    return PointScale::Percent;
}

// The output list has five entries, so its FourToTwenty option is index 4, not 5 as on the input
// side.
PointScale CurveEditor::output_point_scale() const {
    if (m_out[1]->isChecked())
        return PointScale::ZeroToFive;
    if (m_out[4]->isChecked())
        return PointScale::FourToTwenty;
    return PointScale::Percent;
}

// Passes on the checked index of each group; a group with nothing checked gives an empty optional
// and not index 0.
void CurveEditor::store_range_code() const {
    std::optional<int> in;
    std::optional<int> out;
    for (size_t i = 0; i < m_in.size(); ++i)
        if (m_in[i]->isChecked())
            in = static_cast<int>(i);
    for (size_t i = 0; i < m_out.size(); ++i)
        if (m_out[i]->isChecked())
            out = static_cast<int>(i);
    store_curve_range_code(in, out);
}

// Converts every stored input point to the clicked type's encoding. The old encoding is known only
// from the flags, so it must be taken before they are overwritten; afterwards they would already
// name the new type. The cells are left alone, as the percentages they show do not depend on the
// encoding.
void CurveEditor::input_clicked(int index) {
    auto& flags = shared().options.g_std_input_types;
    const FlaggedScales from = flagged_input_scales(flags);
    const PointScale to = input_scale(kInputTypes[static_cast<size_t>(index)].code);
    for (qint32& p : shared().tables.g_table_in)
        p = reencode_point(p, from, to);
    // The flags copy the buttons, so this relies on the clicked option being checked by now.
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = m_in[i]->isChecked();
    shared().tables.g_table_params[1] = kInputTypes[static_cast<size_t>(index)].code;
}

// The same sequence as input_clicked for the output side: old scale from the flags, points, flags,
// then the code in entry 2.
void CurveEditor::output_clicked(int index) {
    auto& flags = shared().options.g_std_output_types;
    const FlaggedScales from = flagged_output_scales(flags);
    const PointScale to = output_scale(kOutputTypes[static_cast<size_t>(index)].code);
    for (qint32& p : shared().tables.g_table_out)
        p = reencode_point(p, from, to);
    for (size_t i = 0; i < flags.size(); ++i)
        flags[i] = m_out[i]->isChecked();
    shared().tables.g_table_params[2] = kOutputTypes[static_cast<size_t>(index)].code;
}

// Runs each cell of one column through the cell check, with the scale of the option checked now.
// Storing a valid cell again changes nothing of substance, but each rejected cell brings up its
// own box. The check rewrites entry in place, and that text goes back into the cell, so a rejected
// one shows its replacement.
void CurveEditor::check_column(bool input) {
    const PointScale scale = input ? input_point_scale() : output_point_scale();
    for (const int row : kCellCheckOrder) {
        QLineEdit* cell = input ? input_cell(row) : output_cell(row);
        QString entry = cell->text();
        if (input)
            check_input_point(entry, row, scale);
        else
            check_output_point(entry, row, scale);
        cell->setText(entry);
    }
}

// The busy token and the disabled button both last until the run has returned. While it goes on,
// save, load_table, leave and reject all turn back at the busy flag.
void CurveEditor::program() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const ButtonOff button(But_Programmieren);
    // Must come before the run, which is handed g_config_word as it stands after the current
    // choice has been stored.
    store_range_code();
    ProgramRun run;
    program_curve(run, shared().instrument.g_config_word, Txt_Programmieren, range_run_texts());
}

// Only tests the busy flag and does not hold it. The range code is stored before the window opens,
// so the saving window meets the types selected here.
void CurveEditor::save() {
    if (m_busy.busy())
        return;
    store_range_code();
    window_registry().show_modal_or_explain(QStringLiteral("Frm_SaveTabelle"), this);
}

// Takes over a table that the open window has put into the shared state. The busy flag is held
// throughout, so this editor cannot be closed or start a run in the meantime.
void CurveEditor::load_table() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    if (!window_registry().show_modal_or_explain(QStringLiteral("Frm_OpenTabelle"), this))
        return;
    FileExchangeState& exchange = shared().exchange;
    // The cancel mark is cleared once seen, otherwise the next load would be taken for cancelled
    // too. Polling is switched on again, and the curve stays as it was.
    if (exchange.g_open_cancelled) {
        exchange.g_open_cancelled = false;
        shared().instrument.g_poll_enabled = true;
        return;
    }
    const auto& params = shared().tables.g_table_params;
    shared().instrument.g_config_word = params[0];
    auto& inFlags = shared().options.g_std_input_types;
    auto& outFlags = shared().options.g_std_output_types;
    // All flags are cleared first so that exactly one per side is true afterwards; the old
    // encoding of a later conversion is derived from them.
    inFlags.fill(false);
    outFlags.fill(false);
    // A code outside the lists is the 1 V range. The flag names the type
    // before its option is selected, so the loaded points stay as stored.
    const int in = params[1] >= 1 && params[1] <= 6 ? params[1] - 1 : 0;
    // Codes count from 1 and flags from 0: code 6 sets flag 5, while 0 or 7 falls back to flag 0.
    // The output side does the same with codes 1 to 5.
    inFlags[static_cast<size_t>(in)] = true;
    select_input(in);
    const int out = params[2] >= 1 && params[2] <= 5 ? params[2] - 1 : 0;
    outFlags[static_cast<size_t>(out)] = true;
    select_output(out);
    // Mode 3 lies outside the chooser's modes 0 to 2, and there is no status field to pass along
    // here.
    fill_curve_editor(*this, 3, nullptr);
}

// Sends the two closing commands before the dialog ends; during a run it does nothing, so they
// cannot fall in between the run's own traffic.
void CurveEditor::leave() {
    if (m_busy.busy())
        return;
    link().send_command(QStringLiteral("T0"), 0, 0);
    link().send_command(QStringLiteral("T7"), 0, 0);
    accept();
}

// Qt leads both the Esc key and the window's close button through reject, so this one test covers
// them. accept does not pass here, which is why leave checks the flag itself.
void CurveEditor::reject() {
    // A run writes into this window until it ends.
    if (m_busy.busy())
        return;
    QDialog::reject();
}
