/*
 * Lets the user view and edit a pH/mV controller's parameters, which are read from the instrument
 * as the dialog opens and then programmed, saved to a file or loaded from one. Tables of the v6172
 * namespace drive it: boxes, option pairs, demo values and transfer orders come from there, so
 * building, filling and reading back loop over the same entries. A read runs through
 * Geraet_auslesen into show_param, which fills boxes and bit sets; window_values gathers them
 * again for programming and saving. The read, program, load and save handlers hold m_busy while
 * they work.
 */
#include "instruments/ph/frm_6172.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/entry_rules.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/status_line.h"
#include "common/texts.h"
#include "common/wait_cursor.h"
#include "common/window_registry.h"
#include "instruments/ph/controller_fields.h"
#include "instruments/ph/controller_options.h"
#include "link/port_mode.h"
#include "link/program_run.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <limits>

namespace {

// The boxes of each block, top to bottom, in columns side by side.
const QList<const char*> kMeasuring = {"Txt_mV_min",  "Txt_mV_max",       "Txt_pH_min",
                                       "Txt_pH_max",  "Txt_out_min",      "Txt_out_max",
                                       "Txt_tempman", "Txt_digitalfilter"};
// Relay 1 beside relay 2: the limit relays' boxes or the controller's (a
// layout shows one set), the limit relays' common hysteresis under relay 1.
const QList<const char*> kRelay1 = {
    "Txt_rel1phsollwert",   "Txt_rel1mvsollwert",   "Txt_rel1einschaltver", "Txt_rel1ausschaltver",
    "Txt_rel1_ph_sollwert", "Txt_rel1_mv_sollwert", "Txt_rel1_ph_xpband",   "Txt_rel1_mv_xpband",
    "Txt_rel1_xtan",        "Txt_rel1_xtaus",       "Txt_rel1_xtan_mV",     "Txt_rel1_xtaus_mV",
    "Txt_rel1_minvent",     "Txt_rel12_hysterese"};
// Both relay columns share one grid, so entry n here stands beside entry n of kRelay1. Keep the
// two lists in step: a row that a layout hides in both columns then closes up, while a shifted
// entry would stand beside another quantity.
const QList<const char*> kRelay2 = {
    "Txt_rel2phsollwert",   "Txt_rel2mvsollwert",   "Txt_rel2einschaltver", "Txt_rel2ausschaltver",
    "Txt_rel2_ph_sollwert", "Txt_rel2_mv_sollwert", "Txt_rel2_ph_xpband",   "Txt_rel2_mv_xpband",
    "Txt_rel2_xtan",        "Txt_rel2_xtaus",       "Txt_rel2_xtan_mV",     "Txt_rel2_xtaus_mV",
    "Txt_rel2_minvent"};
const QList<const char*> kRelays34 = {
    "Txt_rel3phsollwert",   "Txt_rel3mvsollwert",   "Txt_rel3einschaltver",
    "Txt_rel3ausschaltver", "Txt_rel4phsollwert",   "Txt_rel4mvsollwert",
    "Txt_rel4einschaltver", "Txt_rel4ausschaltver", "Txt_rel34_hysterese"};
// Two of these names contain an umlaut, so the source has to stay UTF-8 and the names have to pass
// through QString::fromUtf8, as build_fields does, to match the field table.
const QList<const char*> kAlarms = {
    "Txt_alarm1_mV", "Txt_alarm1_pH",         "Txt_alarm1verzögerung", "Txt_alarm2_mV",
    "Txt_alarm2_pH", "Txt_alarm2verzögerung", "Txt_alarm12_hysterese", "Txt_alarmzeit"};

// The option frames stand in rows of this many.
constexpr int kOptionColumns = 6;
// Room between two blocks of boxes.
constexpr int kBlockGap = 12;

// A block: its title (or the titles a layout switches between) over its
// boxes, its columns' ends at the top.
QVBoxLayout* titled(const QList<QLabel*>& titles, QWidget* boxes) {
    auto* block = new QVBoxLayout;
    // A Qt box layout gives hidden widgets no room, so alternative titles stacked here take the
    // space of one when apply_layout shows just one of them.
    for (QLabel* title : titles)
        block->addWidget(title);
    block->addWidget(boxes);
    block->addStretch();
    return block;
}

} // namespace

// The order matters: open_load fills boxes and switches buttons that build has to create first,
// and it talks to the instrument before the constructor returns.
Frm_6172::Frm_6172(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    build();
    ui->place(600);
    open_load();
}

// Creates all controls and registers those that depend on the layout; nothing goes to the
// instrument here. The three calls at the end work through the pointers and hashes filled above
// them, so they have to stay last.
void Frm_6172::build() {
    ui->name_window(QStringLiteral("Frm_6172"), {"V6172"});
    // Has to be set before build_fields runs, because the entry rule of each box is given this
    // text there.
    msg_value_adjusted =
        lang(QStringLiteral("Werte ausserhalb des möglichen Bereiches oder ungültig, wird "
                            "angepasst!"),
             QStringLiteral("Values out of the range or invalid, will be adjusted!"));
    msg_transfer_prompt =
        lang(QStringLiteral("Daten werden übertragen, Gerät bitte anschliessen und einschalten!"),
             QStringLiteral("Data will be transferred, please connect the instrument and turn it "
                            "on!"));
    msg_programmed = lang(QStringLiteral("Daten wurden programmiert!"),
                          QStringLiteral("Data have been programmed!"));
    msg_loaded = lang(QStringLiteral("Daten wurden geladen!"), QStringLiteral("Data were loaded!"));

    // Identification line, version and serial number
    auto* head = new QHBoxLayout;
    head->addWidget(ui->label(QStringLiteral("Lbl_version"), {"Gerät:"}));
    auto* limitName = ui->label(QStringLiteral("Lbl_ver_gw"), {"V6172"});
    auto* controllerName = ui->label(QStringLiteral("Lbl_ver_regler"), {"V6172R"});
    // Both names are put into the line; apply_layout later walks m_switched and sets the
    // visibility of each.
    m_switched << qMakePair(v6172::Layout::Limit, static_cast<QWidget*>(limitName))
               << qMakePair(v6172::Layout::Controller, static_cast<QWidget*>(controllerName));
    head->addWidget(limitName);
    head->addWidget(controllerName);
    Txt_Schirm = ui->field(QStringLiteral("Txt_Schirm"));
    Txt_Schirm->setReadOnly(true);
    Txt_Schirm->setFocusPolicy(Qt::NoFocus);
    head->addWidget(Txt_Schirm, 1);
    head->addWidget(ui->label(QStringLiteral("Lbl_Serienummer"), {"S/N:"}));
    Lbl_Serienummer_ausgelesen = ui->label(QStringLiteral("Lbl_Serienummer_ausgelesen"));
    Lbl_Serienummer_ausgelesen->setMinimumWidth(60);
    head->addWidget(Lbl_Serienummer_ausgelesen);

    // The blocks of boxes
    auto* limitTitle =
        ui->label(QStringLiteral("Lbl_rel1rel2settings"), {"Relais 1+2 Einstellungen:"});
    auto* controllerTitle =
        ui->label(QStringLiteral("Lbl_regler_einstellungen"), {"Regler Einstellungen:"});
    m_switched << qMakePair(v6172::Layout::Limit, static_cast<QWidget*>(limitTitle))
               << qMakePair(v6172::Layout::Controller, static_cast<QWidget*>(controllerTitle));
    auto* blocks = new QHBoxLayout;
    blocks->setSpacing(kBlockGap);
    blocks->addLayout(
        titled({ui->label(QStringLiteral("Lbl_messeinstellungen"), {"Messeinstellungen:"})},
               build_fields({kMeasuring})));
    blocks->addLayout(titled({limitTitle, controllerTitle}, build_fields({kRelay1, kRelay2})));
    blocks->addLayout(
        titled({ui->label(QStringLiteral("Lbl_rel3rel4settings"), {"Relais 3+4 Einstellungen:"})},
               build_fields({kRelays34})));
    blocks->addLayout(
        titled({ui->label(QStringLiteral("Lbl_alarm_einstellungen"), {"Alarm 1+2 Einstellungen:"})},
               build_fields({kAlarms})));

    // Buttons
    auto* read = ui->button(QStringLiteral("Cmd_Auslesen"), {"Daten &auslesen"});
    // This button and the save button are members because set_read_complete switches them. Reading
    // and loading stay available after a failed read, since neither takes its values from the
    // boxes.
    Cmd_programmieren = ui->button(QStringLiteral("Cmd_programmieren"), {"Daten &programmieren"});
    auto* load = ui->button(QStringLiteral("Cmd_daten_laden"), {"Daten &laden"});
    Cmd_daten_speichern = ui->button(QStringLiteral("Cmd_daten_speichern"), {"Daten &speichern"});
    auto* quit = ui->button(QStringLiteral("Cmd_beenden"), {"&Beenden"});
    connect(read, &QPushButton::clicked, this, &Frm_6172::read_clicked);
    connect(Cmd_programmieren, &QPushButton::clicked, this, &Frm_6172::program);
    connect(load, &QPushButton::clicked, this, &Frm_6172::load_file);
    connect(Cmd_daten_speichern, &QPushButton::clicked, this, &Frm_6172::save_file);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {read, Cmd_programmieren, load, Cmd_daten_speichern, quit})
        buttons->addWidget(b);

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(head);
    layout->addLayout(blocks);
    layout->addWidget(build_options());
    layout->addLayout(buttons);

    // No word has been read yet, so the window starts with programming and saving off and in the
    // layout that the members' starting values give, variant code 11 among them.
    set_read_complete(false);
    apply_layout();
    apply_time_groups();
}

// Makes one block of label and box pairs and enters each pair in m_fields and m_labels under the
// control's name. Every entry of v6172::fields() has to appear in one of the lists passed in:
// show_param, the layout methods and window_values look boxes up by name and use the result
// without a null check.
QWidget* Frm_6172::build_fields(const QList<QList<const char*>>& columns) {
    auto* block = new QWidget(this);
    auto* grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int column = 0; column < columns.size(); ++column) {
        // A label, its box and the room before the next column.
        const int first = 3 * column;
        // Each column takes three grid columns: label 0 and box 1 for the first, label 3 and box 4
        // for the second, with grid column 2 left empty as the gap.
        if (column > 0)
            grid->setColumnMinimumWidth(first - 1, kBlockGap);
        int row = 0;
        for (const char* control : columns[column]) {
            const v6172::Field* f = v6172::field(QString::fromUtf8(control));
            // A name without an entry in the field table gives no row, and as row is not advanced,
            // no hole either.
            if (!f)
                continue;
            const QString name = QString::fromUtf8(f->control);
            QLabel* label = ui->label(QString::fromUtf8(f->label), {f->caption});
            QLineEdit* box = ui->field(name);
            // Whatever the controller holds is shown whole: room for the
            // widest number of the parameter's word.
            const bool wide = v6172::param(f->param)->wide && f->half == v6172::Half::None;
            // A half of a packed range is sized as a 16-bit number even if its parameter is wide.
            // The minimum is used because its sign makes it the longest text: -32768, or
            // -2147483648 for a full wide value, with the field's decimals.
            make_room(box, {v6172::shown_text(*f, wide ? std::numeric_limits<qint32>::min()
                                                       : std::numeric_limits<qint16>::min())});
            // Minimum and maximum are now equal, so the box keeps its width when the window is
            // resized.
            box->setMaximumWidth(box->minimumWidth());
            watch_number(box,
                         v6172::entry_rule(*f, msg_value_adjusted, shared().texts.g_adjust_title));
            grid->addWidget(label, row, first);
            grid->addWidget(box, row, first + 1);
            ++row;
            m_fields.insert(name, box);
            m_labels.insert(name, label);
        }
    }
    return block;
}

// Builds the sensor frame and one frame for each option pair, and spreads them over the grid. The
// handlers change only the window's own state, which window_values turns into words later.
QWidget* Frm_6172::build_options() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // A frame of one layout takes the place of the other layout's frame of
    // the same rank, so that neither layout leaves a hole in the rows.
    int index = 0;
    // Holds, for each layout, the grid places its own frames have taken so far, in order of rank.
    QHash<v6172::Layout, QList<int>> places;
    // Example: the sensor frame takes place 0. If a Limit frame comes next, it takes place 1 and
    // the index moves to 2. The first Controller frame after it finds rank 0 of the other layout
    // at place 1 and goes there too, leaving the index at 2.
    const auto place = [&](QGroupBox* frame, v6172::Layout layout = v6172::Layout::Both) {
        auto* box = static_cast<QVBoxLayout*>(frame->layout());
        box->setSpacing(2);
        box->setContentsMargins(6, 2, 6, 2);
        int at = index;
        if (layout == v6172::Layout::Both) {
            ++index;
        } else {
            // QHash::value returns a copy, which this reference keeps alive. It therefore stays
            // valid when the operator[] below inserts a new entry and the hash is rearranged.
            const QList<int>& other = places.value(
                layout == v6172::Layout::Limit ? v6172::Layout::Controller : v6172::Layout::Limit);
            QList<int>& own = places[layout];
            if (own.size() < other.size())
                at = other[own.size()];
            else
                ++index;
            own << at;
        }
        // With six columns, place 7 becomes row 1, column 1.
        grid->addWidget(frame, at / kOptionColumns, at % kOptionColumns);
    };

    // Sensor type: three codes, any other code leaves the options alone.
    QGroupBox* sensor = ui->frame(QStringLiteral("Fra_sensortyp"), {"Sensortyp"});
    auto* sensorLayout = new QVBoxLayout(sensor);
    const char* sensorNames[][2] = {
        {"Opt_analog", "Analog"}, {"Opt_1wire", "1-Wire"}, {"Opt_2draht", "2-Draht"}};
    // The code is also the option's position in m_sensorOptions, which show_param indexes with the
    // value read. A new type has to be added at the position of its code.
    for (int code = 0; code < 3; ++code) {
        QRadioButton* o =
            ui->option(QString::fromUtf8(sensorNames[code][0]), {sensorNames[code][1]});
        sensorLayout->addWidget(o);
        ui->on_click(o, [this, code] { sensor_type = code; });
        m_sensorOptions << o;
    }
    place(sensor);

    for (const v6172::OptionPair& p : v6172::option_pairs()) {
        QGroupBox* frame = ui->frame(QString::fromUtf8(p.frame), {p.title});
        auto* box = new QVBoxLayout(frame);
        QRadioButton* set = ui->option(QString::fromUtf8(p.setName), {p.setCaption});
        QRadioButton* clear = ui->option(QString::fromUtf8(p.clearName), {p.clearCaption});
        box->addWidget(set);
        box->addWidget(clear);
        // Word and bit are copied out so that the handlers, which run long after this loop, hold
        // plain numbers and no reference to the loop's entry.
        const int word = p.word;
        const int bit = p.bit;
        // A click edits the bit only; the instrument gets it when programmed.
        const auto put = [this, word, bit](bool on) {
            // Word 1 means iflag_bits and any other number igw_bits; show_options makes the same
            // choice, and the two have to agree.
            if (word == 1)
                iflag_bits.set(static_cast<size_t>(bit), on);
            else
                igw_bits.set(static_cast<size_t>(bit), on);
        };
        // A click on the measuring-mode option does not switch the time-group boxes at once. They
        // follow when the flag word is next read, which a successful programming run leads to by
        // itself.
        ui->on_click(set, [put] { put(true); });
        ui->on_click(clear, [put] { put(false); });
        if (p.layout != v6172::Layout::Both)
            m_switched << qMakePair(p.layout, static_cast<QWidget*>(frame));
        place(frame, p.layout);
    }
    return panel;
}

// Prepares the line and starts the first read-all. Without a port the reopening is skipped and the
// reads still run. If reopening fails, the window stays open with programming and saving off.
void Frm_6172::open_load() {
    LinkState& l = shared().link;
    // The controller talks at 9600 baud four-wire; the read-all below already
    // needs that line, whatever window used the port before.
    if (!l.g_no_port && !reopen_port_or_tell(kSettings9600))
        return;
    l.g_two_wire_mode = false;
    Geraet_auslesen();
}

// The flag and the two buttons change only here, so they cannot drift apart; program and save_file
// test the flag again themselves.
void Frm_6172::set_read_complete(bool complete) {
    m_readComplete = complete;
    Cmd_programmieren->setEnabled(complete);
    Cmd_daten_speichern->setEnabled(complete);
}

// Reads every parameter in the table's order and shows each as it arrives. It does not take
// m_busy, because program and load_file call it while they already hold that flag.
bool Frm_6172::Geraet_auslesen() {
    set_read_complete(false);
    // Forgotten before the first read, so that a run broken off early does not leave the identity
    // of an instrument connected before; confirm_identity then asks when online.
    m_identity.reset();
    ProgramRun run(RunKind::Read);
    for (const int number : v6172::read_all_order()) {
        // Every number in read_all_order needs an entry in the parameter table, since the lookup
        // is dereferenced unchecked.
        const v6172::Param p = *v6172::param(number);
        if (!(p.wide ? run.read_long(number, p.demo) : run.read(number, p.demo)))
            break;
        show_param(number, shared().link.g_reply_value);
    }
    // After a break, some boxes hold new values and others old ones. The early return leaves the
    // buttons off, so that mixture cannot be programmed or saved.
    if (!run.finish())
        return false;
    set_read_complete(true);
    return true;
}

// Sends one value read to the place where it is shown. Identity, variant, serial number, the two
// flag words and the sensor type have cases of their own; everything else goes through the field
// table.
void Frm_6172::show_param(int number, qint32 value) {
    switch (number) {
    case v6172::kIdentityParam: {
        m_identity = value;
        // A copy is changed and handed back through setPalette; changing the copy alone would not
        // recolour the box.
        QPalette palette = Txt_Schirm->palette();
        // Offline the value is a demo value (or the 0 a read gives without a
        // port): no instrument's code, judged neither way.
        if (link_offline()) {
            Txt_Schirm->setText(read_back_text({}));
            // Takes the default text colour, so that red or green from an earlier online read does
            // not remain.
            palette.setColor(QPalette::Text, QPalette().color(QPalette::Text));
            Txt_Schirm->setPalette(palette);
            return;
        }
        const bool match = value == v6172::kIdentity;
        Txt_Schirm->setText(match ? QStringLiteral("Gerät identifiziert!!!")
                                  : QStringLiteral(" Falsches Gerät!!!"));
        palette.setColor(QPalette::Text, match ? QColor(0, 192, 0) : QColor(255, 0, 0));
        Txt_Schirm->setPalette(palette);
        return;
    }
    case v6172::kVariantParam:
        variant_code = value;
        apply_layout();
        return;
    // The cast undoes the sign of a 16-bit value: a reply of -25536 is shown as 40000.
    case v6172::kSerialParam:
        // The serial number is an unsigned word.
        Lbl_Serienummer_ausgelesen->setText(
            read_back_text(QString::number(static_cast<quint16>(value))));
        return;
    case v6172::kFlags1Param:
        // The bits have to be stored first, because both calls below read them. show_options also
        // shows the second flag word, which may still be the old one; that word's own case shows
        // the options again.
        iflag_bits = v6172::read_iflags(value);
        apply_time_groups();
        show_options();
        return;
    case v6172::kFlags2Param:
        igw_bits = v6172::read_igwbereich(value);
        show_options();
        return;
    case v6172::kSensorParam:
        // A code outside the three options is kept here although no option is checked for it, so
        // programming writes it back unchanged unless the user picks a type.
        sensor_type = value;
        if (value >= 0 && value < m_sensorOptions.size())
            m_sensorOptions[value]->setChecked(true);
        return;
    default:
        break;
    }
    // Unpacked for every parameter, but used only by fields marked as a half. One packed word
    // fills two boxes, so the loop runs on after the first match.
    const v6172::Range range = v6172::unpack_range(value);
    for (const v6172::Field& f : v6172::fields()) {
        if (f.param != number)
            continue;
        const qint32 v = f.half == v6172::Half::Min   ? range.min
                         : f.half == v6172::Half::Max ? range.max
                                                      : value;
        m_fields.value(QString::fromUtf8(f.control))->setText(shown_text(f, v));
    }
}

// Checks one option of each pair; the other goes off by itself, as radio buttons in the same frame
// exclude each other. The lookup relies on the names build_options gave the options.
void Frm_6172::show_options() {
    for (const v6172::OptionPair& p : v6172::option_pairs()) {
        const bool on = p.word == 1 ? iflag_bits.test(static_cast<size_t>(p.bit))
                                    : igw_bits.test(static_cast<size_t>(p.bit));
        findChild<QRadioButton*>(QString::fromUtf8(on ? p.setName : p.clearName))->setChecked(true);
    }
}

// Shows or hides the boxes and titles that depend on the variant. Fields of ControllerPh and
// ControllerMv are left as they are, so after a change of variant they need apply_time_groups as
// well.
void Frm_6172::apply_layout() {
    const bool mv = iflag_bits.test(0);
    for (const v6172::Field& f : v6172::fields()) {
        const v6172::Layout layout = v6172::param(f.param)->layout;
        if (layout == v6172::Layout::ControllerPh || layout == v6172::Layout::ControllerMv)
            continue; // settled with the measuring mode
        const QString name = QString::fromUtf8(f.control);
        const bool shown = v6172::shown_in(layout, variant_code, mv);
        m_fields.value(name)->setVisible(shown);
        m_labels.value(name)->setVisible(shown);
    }
    // Titles and option frames that exist in one layout only; they have no entry in the field
    // table.
    for (const auto& [layout, control] : m_switched)
        control->setVisible(shown_in(layout, variant_code, mv));
}

// The counterpart of apply_layout: settles just the fields it skips. Bit 0 of the first flag word,
// set for mV, chooses between the pH and the mV group, together with the variant code.
void Frm_6172::apply_time_groups() {
    const bool mv = iflag_bits.test(0);
    for (const v6172::Field& f : v6172::fields()) {
        const v6172::Layout layout = v6172::param(f.param)->layout;
        if (layout != v6172::Layout::ControllerPh && layout != v6172::Layout::ControllerMv)
            continue;
        const QString name = QString::fromUtf8(f.control);
        const bool shown = v6172::shown_in(layout, variant_code, mv);
        m_fields.value(name)->setVisible(shown);
        m_labels.value(name)->setVisible(shown);
    }
}

// Walks all fields, hidden ones included, so the result covers both layouts. One box without a
// number makes the whole result empty; no partial set of values gets out.
std::optional<v6172::Values> Frm_6172::window_values() const {
    v6172::Values values;
    std::map<int, v6172::Range> ranges;
    for (const v6172::Field& f : v6172::fields()) {
        const std::optional<qint32> v =
            v6172::text_value(m_fields.value(QString::fromUtf8(f.control))->text(), f.decimals);
        if (!v)
            return std::nullopt;
        // The halves of a range sit in two boxes, so they are collected under the parameter's
        // number and packed only after the loop, when both are known.
        if (f.half == v6172::Half::Min)
            ranges[f.param].min = *v;
        else if (f.half == v6172::Half::Max)
            ranges[f.param].max = *v;
        else
            values[f.param] = *v;
    }
    for (const auto& [number, range] : ranges)
        values[number] = v6172::pack_range(range.min, range.max);
    // The option bits go back through the counterparts of the functions show_param decoded them
    // with.
    values[v6172::kFlags1Param] = v6172::write_iflags(iflag_bits);
    values[v6172::kFlags2Param] = v6172::write_igwbereich(igw_bits);
    values[v6172::kSensorParam] = sensor_type;
    return values;
}

// Offline there is no instrument to judge, so the answer is yes at once. Online a wrong identity
// word and one never read are treated alike: the user is asked, with No as the default.
bool Frm_6172::confirm_identity() const {
    if (link_offline() || m_identity == v6172::kIdentity)
        return true;
    return prompts().message(lang(QStringLiteral("Das Gerät wurde nicht als V6172 identifiziert. "
                                                 "Trotzdem programmieren?"),
                                  QStringLiteral("The instrument was not identified as a V6172. "
                                                 "Program anyway?")),
                             QStringLiteral("V6172"), PromptIcon::Question,
                             PromptButtons::YesNoDefaultNo) == PromptAnswer::Yes;
}

namespace {

// Has to choose the same width as the read in Geraet_auslesen, from the same wide flag. The number
// needs an entry in the parameter table.
void write_param(ProgramRun& run, int number, qint32 value) {
    if (v6172::param(number)->wide)
        run.write_long(number, value);
    else
        run.write(number, value);
}

} // namespace

void Frm_6172::read_clicked() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    Geraet_auslesen();
}

// Takes all values from the window before anything is sent, so a box without a number stops the
// action with the instrument untouched.
void Frm_6172::program() {
    const auto busy = m_busy.enter();
    if (!busy || !m_readComplete)
        return;
    const std::optional<v6172::Values> values = window_values();
    if (!values || !confirm_identity())
        return;
    bool programmed = false;
    {
        // The unlock command has to come before the writes and the lock after them. The inner
        // block ends this run before Geraet_auslesen starts its own.
        ProgramRun run;
        run.command(kUnlockCommand, Config::write_unlock_word_6172());
        // program_order may name only parameters that window_values fills, as at() has no fallback
        // for a missing one.
        for (const int number : v6172::program_order())
            write_param(run, number, values->at(number));
        run.lock();
        programmed = run.finish();
    }
    // A run fails only where the user ended it in the link's failure box
    // (staying online or going to demo mode): nothing more is asked of the
    // controller then, and the window keeps the values as typed.
    if (!programmed)
        return;
    // The window shows what the controller holds now.
    if (Geraet_auslesen())
        tell_run_success(msg_programmed, {}, PromptIcon::None);
}

// Replaces the instrument's parameters with those of a file, in the order unlock, choose, check,
// write, read back, lock. It does not ask for a complete read-all, since the values come from the
// file; the boxes change only through the read-back.
void Frm_6172::load_file() {
    const auto busy = m_busy.enter();
    if (!busy || !confirm_identity())
        return;
    {
        // Unlocking is a run of its own before the file dialog, so if it fails the user is not
        // asked for a file at all.
        ProgramRun unlock;
        unlock.command(kUnlockCommand, Config::write_unlock_word_6172());
        if (!unlock.finish())
            return;
    }
    FileExchangeState& exchange = shared().exchange;
    InstrumentState& instrument = shared().instrument;
    if (!window_registry().show_modal_or_explain(QStringLiteral("Frm_OpenTabelle"), this))
        return;
    if (exchange.g_open_cancelled) {
        // Reset once it has been seen, or the next opening would count as cancelled too.
        exchange.g_open_cancelled = false;
        instrument.g_poll_enabled = true;
        return;
    }
    // A view of the shared table, not a copy: it shows what the table holds at the time of use.
    const std::span<const qint32> elements = shared().tables.g_table_params;
    // A file without the controller's parameters, or with one the controller
    // would not take, goes nowhere: not one word is written.
    if (const std::optional<QString> refusal =
            v6172::record_refusal(elements, exchange.g_table_params_read)) {
        prompts().message(
            *refusal,
            lang(QStringLiteral("Daten nicht geladen"), QStringLiteral("Data not loaded")),
            PromptIcon::Critical);
        instrument.g_poll_enabled = true;
        return;
    }
    prompts().message(msg_transfer_prompt, {}, PromptIcon::None);
    const v6172::Values values = v6172::record_to_values(elements);
    bool written = false;
    {
        // Writes the file's values in an order of their own, file_load_order, and sends neither
        // unlock nor lock within this run.
        ProgramRun run;
        for (const int number : v6172::file_load_order())
            write_param(run, number, values.at(number));
        written = run.finish();
    }
    // As in programming: a run the user ended reads nothing back.
    const bool readBack = written && Geraet_auslesen();
    bool loaded = false;
    // The lock goes out only after the values were written and read back completely. The success
    // message needs all three steps, because loaded stays false if one is missing.
    if (written && readBack) {
        ProgramRun lock(RunKind::Write, false);
        lock.lock();
        loaded = lock.finish();
    }
    instrument.g_poll_enabled = true;
    if (loaded)
        tell_run_success(msg_loaded, {}, PromptIcon::None);
}

// Saves what the boxes show, including changes not yet programmed, as the values come from
// window_values and not from the instrument.
void Frm_6172::save_file() {
    const auto busy = m_busy.enter();
    if (!busy || !m_readComplete || refuse_offline_file())
        return;
    // Declared outside the block so that the hourglass ends with the gathering and is gone before
    // the save dialog opens.
    std::optional<v6172::Values> values;
    {
        WaitCursor hourglass;
        values = window_values();
    }
    if (!values)
        return;
    // The record has to be in the shared table before the dialog opens, since the dialog is given
    // nothing but its owner.
    v6172::values_to_record(*values, shared().tables.g_table_params);
    window_registry().show_modal_or_explain(QStringLiteral("Frm_SaveTabelle"), this);
}
