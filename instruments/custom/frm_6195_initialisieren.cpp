/*
 * Builds the V6195 setup window and runs its register traffic. Construction lays out the fields
 * and stores each one by name in m_fields, then attaches the entry checks, connects the link's
 * signals and fills fields from the settings. The register buttons take the m_busy guard, send
 * their writes, pauses and reads through a V6195Sequence and show the value read back. Meanwhile
 * the link's signals refresh the measured values and register group 200, which m_editingRangeGroup
 * holds back while it is being typed in. The calibration steps draw on the references kept in
 * m_reference.
 */
#include "instruments/custom/frm_6195_initialisieren.h"

#include "common/config.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "common/status_lamp.h"
#include "common/wait_cursor.h"
#include "instruments/custom/v6195_link.h"
#include "instruments/custom/v6195_sequence.h"
#include "link/modbus_rtu_master.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

const QString kConnect = QStringLiteral("Verbindung mit V6195 aufbauen");
const QString kDisconnect = QStringLiteral("Verbindung mit V6195 trennen");

// label and field are object names, caption is the visible text, and design is what the field
// shows until the settings or the module replace it.
struct IdentityRow {
    const char* label;
    const char* caption;
    const char* field;
    const char* design;
};

// The registers the connect button reads, in its order, each into its field.
struct ReadRow {
    int reg;
    const char* field;
};
// Row 0 also serves as the probe in toggle_link(), and read_out() carries on from row 1. A failed
// read empties the rows after it, so this order decides which fields keep a value.
const ReadRow kReadAll[] = {
    {100, "Txt_HwVersion"},     {101, "Txt_FwVersion"}, {102, "Txt_Typ"},
    {103, "Txt_SerialNumber"},  {104, "Txt_TempNull"},  {105, "Txt_TempMax"},
    {106, "Txt_Min200uS"},      {107, "Txt_Min2mS"},    {108, "Txt_Min20mS"},
    {109, "Txt_Min200mS"},      {116, "Txt_10P200uS"},  {117, "Txt_10P2mS"},
    {118, "Txt_10P20mS"},       {119, "Txt_10P200mS"},  {110, "Txt_Max200uS"},
    {111, "Txt_Max2mS"},        {112, "Txt_Max20mS"},   {113, "Txt_Max200mS"},
    {114, "Txt_Zellkonstante"}, {115, "Txt_Lock"},      {311, "Txt_Gain200uS"},
    {312, "Txt_Gain2mS"},       {313, "Txt_Gain20mS"},  {314, "Txt_Gain200mS"},
    {317, "Txt_Einheiten"},
};

} // namespace

Frm_6195_initialisieren::Frm_6195_initialisieren(QWidget* owner)
    : QDialog(owner), ui(new Controls(this)), m_link(new V6195Link(new ModbusRtuMaster, this)) {
    // build() has to come first: watch_entries() and load() fetch the fields through control(),
    // which gives null for a name not yet registered.
    build();
    watch_entries();
    connect(m_link, &V6195Link::group_read, this, &Frm_6195_initialisieren::on_group);
    connect(m_link, &V6195Link::measured, this, &Frm_6195_initialisieren::on_measured);
    connect(m_link, &V6195Link::group_failed, this, &Frm_6195_initialisieren::on_group_failed);
    connect(m_link, &V6195Link::measured_failed, this,
            &Frm_6195_initialisieren::on_measured_failed);
    connect(m_link, &V6195Link::log_error, this, &Frm_6195_initialisieren::log_error);
    connect(m_link, &V6195Link::lost, this, &Frm_6195_initialisieren::show_link_closed);
    load();
    // The window system chooses the place.
    ui->place();
}

Frm_6195_initialisieren::~Frm_6195_initialisieren() {
    // The module is left before the port goes back to the ASCII link.
    m_link->close();
}

QLineEdit* Frm_6195_initialisieren::field(const QString& name, const QString& design) {
    QLineEdit* f = ui->field(name);
    // Room for every register value and every measured value.
    f->setMinimumWidth(f->fontMetrics().horizontalAdvance(QStringLiteral("-32768.000")) + 12);
    f->setText(design);
    // control() finds a field only through this entry. Names must be unique, because a second
    // insert under the same name would hide the first field.
    m_fields.insert(name, f);
    return f;
}

QPushButton* Frm_6195_initialisieren::button(const QString& name, const TextPair& caption) {
    return ui->button(name, caption);
}

// An unknown name gives a null pointer, and the callers use the result untested, so a name in one
// of the tables has to match the one given to field() letter for letter.
QLineEdit* Frm_6195_initialisieren::control(const char* name) const {
    return m_fields.value(QString::fromLatin1(name));
}

void Frm_6195_initialisieren::build() {
    ui->name_window(QStringLiteral("Frm_6195_initialisieren"), "V6195 Initialisieren",
                    Controls::DemoMark::Spared);
    // The link's rows and the register rows share one grid, so that all their
    // fields stand in one column.
    auto* grid = new QGridLayout;
    const int next = build_link_frame(grid);
    build_identity(grid, next);
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addLayout(build_references());
    middle->addLayout(build_protocol());
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(build_calibration());
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(12);
    columns->addLayout(middle);
    columns->addSpacing(12);
    columns->addLayout(right);

    QLabel* Lbl_Log = ui->label(QStringLiteral("Lbl_Log"), "Logdatei der Kommunikation");
    Txt_Log = ui->make<QPlainTextEdit>(QStringLiteral("Txt_Log"));
    Txt_Log->setReadOnly(true);
    // Four lines at least, so that the window fits a laptop screen's free
    // height whole; it grows with the window.
    Txt_Log->setMinimumHeight(Txt_Log->fontMetrics().lineSpacing() * 4);

    QVBoxLayout* layout = ui->layout();
    layout->addLayout(columns);
    layout->addWidget(Lbl_Log);
    layout->addWidget(Txt_Log, 1);
}

int Frm_6195_initialisieren::build_link_frame(QGridLayout* grid) {
    But_Verbindung = button(QStringLiteral("But_Verbindung"), kConnect);
    Shp_Verbindung = ui->make<StatusLamp>(QStringLiteral("Shp_Verbindung"));
    Shp_Verbindung->set_dark_color(QColor(220, 0, 0));
    connect(But_Verbindung, &QPushButton::clicked, this, &Frm_6195_initialisieren::connect_button);

    auto* connection = new QHBoxLayout;
    connection->addWidget(But_Verbindung, 1);
    connection->addWidget(Shp_Verbindung);
    grid->addLayout(connection, 0, 0, 1, 3);
    const IdentityRow rows[] = {
        {"Lbl_SlaveAddress", "Adresse Slave:", "Txt_SlaveAddress", "127"},
        {"Lbl_Leitwert", "Leitwert[uS]:", "Txt_Leitwert", "0"},
        {"Lbl_Temperatur", "Temperatur[C]", "Txt_Temperatur", "0"},
    };
    // Row 0 holds the connect button. The three fields take rows 1 to 3 and the gap row 4, so the
    // caller gets 5 back as the next free row.
    int r = 1;
    for (const IdentityRow& row : rows) {
        grid->addWidget(ui->label(QString::fromLatin1(row.label), row.caption), r, 0);
        QLineEdit* f = field(QString::fromLatin1(row.field), QString::fromLatin1(row.design));
        // The window takes nothing from these: the checks read what the module sent.
        f->setReadOnly(true);
        grid->addWidget(f, r++, 1);
    }
    Txt_SlaveAddress = control("Txt_SlaveAddress");
    Txt_Leitwert = control("Txt_Leitwert");
    Txt_Temperatur = control("Txt_Temperatur");
    grid->setRowMinimumHeight(r++, 6);
    return r;
}

void Frm_6195_initialisieren::build_identity(QGridLayout* grid, int r) {
    // The table is static because each button's click handler keeps a reference to its entry, and
    // the handlers run long after this function has returned.
    static const RegisterButton kButtons[] = {
        {"But_Hardware", "Hardware setzen", "Txt_HwVersion", 100, false, false, nullptr},
        {"But_Firmware", "Firmware setzen", "Txt_FwVersion", 101, false, false, nullptr},
        {"But_Typ", "Typ setzen", "Txt_Typ", 102, false, false, nullptr},
        {"But_Serienummer", "Serienummer setzen", "Txt_SerialNumber", 103, false, false, nullptr},
        {"But_Messbereich", "Messbereich setzen", "Txt_Reg200_0", 200, false, false, nullptr},
        {"But_Mittelwert", "Mittelwertbildung", "Txt_Reg200_1", 201, false, false, nullptr},
        {"But_AnzMessw", "Anzahl Messwerte", "Txt_Reg200_2", 202, false, false, nullptr},
        {"But_KompStandard", "Komp. Standard", "Txt_Reg200_3", 203, false, false, nullptr},
        {"But_Einheiten", "Einheiten setzen", "Txt_Einheiten", 317, false, false, nullptr},
        {"But_Zellkonstante", "Zellkonst. setzen", "Txt_Zellkonstante", 114, false, false, "AA"},
        {"But_Lock", "EEProm Sicherung", "Txt_Lock", 115, true, true, nullptr},
        {"But_Gain200uS_0", "Gain 200uS setzen", "Txt_Gain200uS", 311, true, false, "AF"},
        {"But_Gain2mS_1", "Gain 2mS setzen", "Txt_Gain2mS", 312, true, false, "AG"},
        {"But_Gain20mS_2", "Gain 20mS setzen", "Txt_Gain20mS", 313, true, false, "AH"},
        {"But_Gain200mS_3", "Gain 200mS setzen", "Txt_Gain200mS", 314, true, false, "AI"},
    };
    // Labels and design texts, in the order of the buttons.
    static const IdentityRow kRows[] = {
        {"Lbl_HwVersion", "Hardware Version:", "Txt_HwVersion", "10000"},
        {"Lbl_FwVersion", "Firmware Version:", "Txt_FwVersion", "10100"},
        {"Lbl_Typ", "Typ:", "Txt_Typ", "0"},
        {"Lbl_SerialNumber", "Serie Nummer:", "Txt_SerialNumber", "111"},
        {"Lbl_Reg200_0", "R 200 Messbereich:", "Txt_Reg200_0", ""},
        {"Lbl_Reg200_1", "R 201 Mittelwertbldg:", "Txt_Reg200_1", ""},
        {"Lbl_Reg200_2", "R 202 Anz.Messw.Mitt:", "Txt_Reg200_2", ""},
        {"Lbl_Reg200_3", "R 203 Komp. Standard:", "Txt_Reg200_3", ""},
        {"Lbl_Einheiten", "Einheiten[17236 = C,uS]:", "Txt_Einheiten", ""},
        {"Lbl_Zellkonstante", "Zellkonstante:", "Txt_Zellkonstante", "9999"},
        // The protection's opening value is the module's secret: the label
        // names it without showing it.
        {"Lbl_Lock", "EEProm Schutz[Öffnungswert = offen]:", "Txt_Lock", "0"},
        {"Lbl_Gain200uS_0", "Gain 200uS:", "Txt_Gain200uS", "10000"},
        {"Lbl_Gain2mS_1", "Gain 2mS:", "Txt_Gain2mS", "10000"},
        {"Lbl_Gain20mS_2", "Gain20mS:", "Txt_Gain20mS", "10000"},
        {"Lbl_Gain200mS_3", "Gain 200mS:", "Txt_Gain200mS", "10000"},
    };
    // Rows and buttons are paired by index alone. This stops a table that is one entry short, but
    // not two entries in a different order, which would put a button beside the wrong field.
    static_assert(std::size(kButtons) == std::size(kRows));

    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const IdentityRow& row = kRows[i];
        // Index 4 is the first field of register group 200, which gets a heading as well as a gap;
        // 8 starts the units, cell constant and protection, and 11 the gains. A row inserted above
        // them shifts these numbers.
        if (i == 4) {
            grid->addWidget(ui->label(QStringLiteral("Lbl_RegGruppe200"), "Registergruppe 200:"),
                            r++, 0, 1, 3);
        }
        if (i == 4 || i == 8 || i == 11)
            grid->setRowMinimumHeight(r++, 6);
        grid->addWidget(ui->label(QString::fromLatin1(row.label), row.caption), r, 0);
        grid->addWidget(field(QString::fromLatin1(row.field), QString::fromLatin1(row.design)), r,
                        1);
        const RegisterButton& spec = kButtons[i];
        QPushButton* b = button(QString::fromLatin1(spec.button), spec.caption);
        connect(b, &QPushButton::clicked, this, [this, &spec] { register_button(spec); });
        grid->addWidget(b, r++, 2);
    }
    grid->setRowMinimumHeight(r++, 6);
    QPushButton* idone = button(QStringLiteral("But_IDone"), "Erststart Idone freischalten");
    connect(idone, &QPushButton::clicked, this, &Frm_6195_initialisieren::first_start);
    grid->addWidget(idone, r, 0, 1, 3);

    for (int i = 0; i < 4; ++i) {
        // Slot i holds the field of register 200 + i, the order in which on_group() fills them.
        // The temporary byte array lives to the end of the statement, long enough for control() to
        // build its own string from it.
        Txt_Reg200[i] = control(QStringLiteral("Txt_Reg200_%1").arg(i).toLatin1().constData());
        // While one of the group's fields is being typed in, task 1 leaves the
        // group alone.
        Txt_Reg200[i]->installEventFilter(this);
    }
}

QLayout* Frm_6195_initialisieren::build_references() {
    static const char* const kLabels[v6195::kReferenceCount][2] = {
        {"Lbl_Ist20uS", "Eingabe Istw. 20uS:"}, {"Label2", "Eingabe Istw. 200uS:"},
        {"Label1", "Eingabe Istw. 2mS:"},       {"Label3", "Eingabe Istw. 20mS:"},
        {"Label4", "Eingabe Istw. 200mS:"},
    };
    auto* grid = new QGridLayout;
    for (int i = 0; i < v6195::kReferenceCount; ++i) {
        // The loop index is cast to the enum, so kLabels has to follow the order of
        // v6195::Reference. The fields start empty and get their text in load_settings().
        const auto which = static_cast<v6195::Reference>(i);
        const v6195::ReferenceField& ref = reference_field(which);
        grid->addWidget(ui->label(QString::fromLatin1(kLabels[i][0]), kLabels[i][1]), i, 0);
        QLineEdit* f = field(QString::fromLatin1(ref.field), QString());
        EntryField::watch(f, [this, which] { on_reference_left(which); });
        grid->addWidget(f, i, 1);
    }
    return grid;
}

QLayout* Frm_6195_initialisieren::build_calibration() {
    static const char* const kCaptions[v6195::kStepCount][2] = {
        {"R104: Abgleich Temperatur 0C", "39000"}, {"R105: Abgleich Temperatur 100C", "55000"},
        {"R106: Abgleich Null 200uS", "0"},        {"R107: Abgleich Null 2mS", "0"},
        {"R108: Abgleich Null 20mS", "0"},         {"R109: Abgleich Null 200mS", "0"},
        {"R110: Abgleich Max. 200uS", "0"},        {"R111: Abgleich Max.2mS", "0"},
        {"R112: Abgleich Max. 20mS", "0"},         {"R113: Abgleich Max. 200mS", "0"},
        {"R116: Abgleich 10% 200uS", "0"},         {"R117: Abgleich 10% 2mS", "0"},
        {"R118: Abgleich 10% 20mS", "0"},          {"R119: Abgleich 10% 200mS", "0"},
    };
    auto* grid = new QGridLayout;
    int r = 0;
    for (int i = 0; i < v6195::kStepCount; ++i) {
        // kCaptions is matched to the steps by index, and the click handler keeps a reference to
        // this entry, so the step table must outlive the window.
        const v6195::CalibrationStep& step = v6195::steps()[i];
        // The gaps part the steps into temperature (0 and 1), zero (2 to 5), maximum (6 to 9) and
        // 10 % (10 to 13).
        if (i == 2 || i == 6 || i == 10)
            grid->setRowMinimumHeight(r++, 6);
        QPushButton* b = button(QString::fromLatin1(step.button), kCaptions[i][0]);
        connect(b, &QPushButton::clicked, this, [this, &step] { run_step(step); });
        grid->addWidget(b, r, 0);
        grid->addWidget(
            field(QString::fromLatin1(step.resultField), QString::fromLatin1(kCaptions[i][1])), r,
            1);
        // This step also gets a field and button for a value typed by hand. The text is compared,
        // not the pointer, since two equal literals need not share an address. watch_entries() and
        // manual_20mS() rely on Txt_20mS_Max_Man, which is created here, so the table must keep an
        // A8 step.
        if (QLatin1String(step.command) == QLatin1String("A8")) {
            Txt_20mS_Max_Man = field(QStringLiteral("Txt_20mS_Max_Man"), QStringLiteral("18000"));
            QPushButton* manual = button(QStringLiteral("But_M20mS_Manuell"), "Manuell >>");
            connect(manual, &QPushButton::clicked, this, &Frm_6195_initialisieren::manual_20mS);
            auto* row = new QHBoxLayout;
            row->addWidget(Txt_20mS_Max_Man);
            row->addWidget(manual);
            grid->addLayout(row, r, 2);
        }
        ++r;
    }
    return grid;
}

QLayout* Frm_6195_initialisieren::build_protocol() {
    static const char* const kRows[3][4] = {
        {"But_Prot0C", "0C einstellen, für das Protokoll", "Txt_Prot0C", "0.0"},
        {"But_Prot40C", "40C einstellen, für das Protokoll", "Txt_Prot40C", "40.0"},
        {"But_Prot80C", "80C einstellen, für das Protokoll", "Txt_Prot80C", "80.0"},
    };
    auto* grid = new QGridLayout;
    grid->setRowMinimumHeight(0, 12);
    // The index ties three things together: grid row i + 1, the slot in Txt_Prot and the point
    // that temperature_point() checks against.
    for (int i = 0; i < 3; ++i) {
        QPushButton* b = button(QString::fromLatin1(kRows[i][0]), kRows[i][1]);
        connect(b, &QPushButton::clicked, this, [this, i] { temperature_point(i); });
        grid->addWidget(b, i + 1, 0);
        Txt_Prot[i] = field(QString::fromLatin1(kRows[i][2]), QString::fromLatin1(kRows[i][3]));
        grid->addWidget(Txt_Prot[i], i + 1, 1);
    }
    grid->setRowMinimumHeight(4, 6);
    QPushButton* report =
        button(QStringLiteral("But_Protokoll"), "Protokoll erstellen und speichern");
    connect(report, &QPushButton::clicked, this, &Frm_6195_initialisieren::make_report);
    grid->addWidget(report, 5, 0, 1, 2);
    return grid;
}

// Load

void Frm_6195_initialisieren::load() {
    // The link gets the design address 127 first, so it has one even when no address can be taken
    // from the settings. When m_loan.closed() is false, load_settings() is skipped and the fields
    // keep their design texts. Both failures show the same message, and the window stays usable.
    m_link->set_slave(Txt_SlaveAddress->text().toInt());
    if (!m_loan.closed() || !load_settings())
        prompts().message(QStringLiteral("Fehler Comm Port!"),
                          QStringLiteral("Kommunikationsfehler"), PromptIcon::Critical);
}

// Applies the settings one after another and stops at the first that does not parse or lies
// outside its range. What was applied before that stays, the later fields keep their earlier
// texts, and the link's line settings, which come last, are not set.
bool Frm_6195_initialisieren::load_settings() {
    // The 64-bit parse lets one helper serve limits from a slave address up to the full 32-bit
    // range. out is written only when the number passes.
    const auto whole = [](const char* key, const char* fallback, qint64 low, qint64 high,
                          qint64* out) {
        bool ok = false;
        const qint64 v =
            settings()
                .get(v6195::kSection, QString::fromLatin1(key), QString::fromLatin1(fallback))
                .trimmed()
                .toLongLong(&ok);
        if (!ok || v < low || v > high)
            return false;
        *out = v;
        return true;
    };
    qint64 v = 0;
    // Slave 0 is the broadcast, which no module answers and every module obeys.
    if (!whole("Target Slave Address", "127", 1, 247, &v))
        return false;
    m_link->set_slave(int(v));
    Txt_SlaveAddress->setText(QString::number(v));
    if (!whole("Target Hardware Version", "10002", std::numeric_limits<qint32>::min(),
               std::numeric_limits<qint32>::max(), &v))
        return false;
    control("Txt_HwVersion")->setText(QString::number(v));
    if (!whole("Target Firmware Version", "10100", std::numeric_limits<qint32>::min(),
               std::numeric_limits<qint32>::max(), &v))
        return false;
    control("Txt_FwVersion")->setText(QString::number(v));
    if (!whole("Target Serial Number", "111", -32768, 32767, &v))
        return false;
    control("Txt_SerialNumber")->setText(QString::number(v));
    for (int i = 0; i < v6195::kReferenceCount; ++i) {
        const v6195::ReferenceField& ref = v6195::reference_field(static_cast<v6195::Reference>(i));
        const std::optional<double> value = parse_number(
            settings()
                .get(v6195::kSection, QString::fromLatin1(ref.key), format_plain(ref.fallback))
                .trimmed());
        if (!value)
            return false;
        m_reference[i] = *value;
        control(ref.field)->setText(format_pattern(*value, QString::fromLatin1(ref.pattern)));
    }
    const std::optional<V6195Line> line = read_v6195_line();
    if (!line)
        return false;
    m_link->set_line(*line);
    return true;
}

void Frm_6195_initialisieren::on_reference_left(v6195::Reference which) {
    const v6195::ReferenceField& ref = reference_field(which);
    QLineEdit* f = control(ref.field);
    // A value put in place of the one typed is told in its box, which ends
    // the button's action that left the field: the module is calibrated only
    // against a reference the operator has seen.
    const NumberRule rule = v6195::reference_rule(which);
    const NumberCheck c = evaluate_number(f->text(), rule);
    // The checked value is taken over whatever the outcome was, and then shown and saved, so that
    // m_reference, the field and the setting agree before the box opens.
    m_reference[static_cast<int>(which)] = c.value;
    const QString shown = format_plain(c.value);
    f->setText(shown);
    settings().save(v6195::kSection, QString::fromLatin1(ref.key), shown);
    tell_number_check(c, rule);
}

void Frm_6195_initialisieren::watch_entries() {
    // A register field holds what the button writes: a text that is no whole
    // 16-bit number is told when the field is left, and the button refuses it.
    for (const char* name :
         {"Txt_HwVersion", "Txt_FwVersion", "Txt_Typ", "Txt_SerialNumber", "Txt_Reg200_0",
          "Txt_Reg200_1", "Txt_Reg200_2", "Txt_Reg200_3", "Txt_Einheiten", "Txt_Zellkonstante",
          "Txt_Lock", "Txt_Gain200uS", "Txt_Gain2mS", "Txt_Gain20mS", "Txt_Gain200mS"}) {
        QLineEdit* f = control(name);
        EntryField::watch(f, [this, f] { register_value(f); });
    }
    watch_number(Txt_20mS_Max_Man, v6195::manual_20ms_rule());
}

std::optional<quint16> Frm_6195_initialisieren::register_value(const QLineEdit* field) const {
    // One check serves both leaving a field and pressing its button. An empty result means the box
    // has been shown, so callers need not tell it again.
    const std::optional<quint16> value = v6195::register_entry(field->text());
    if (!value)
        prompts().message(v6195::kRegisterEntryText, v6195::kRegisterEntryTitle,
                          PromptIcon::Critical);
    return value;
}

// The link's reports

void Frm_6195_initialisieren::on_group(const std::array<qint16, 4>& values) {
    // Without this the next group read would overwrite what the operator is typing before the
    // button could write it.
    if (m_editingRangeGroup)
        return;
    for (int i = 0; i < 4; ++i)
        Txt_Reg200[i]->setText(QString::number(values[i]));
}

void Frm_6195_initialisieren::on_measured(float conductivity, float temperature) {
    // A pair of registers that holds no number leaves the display as it was.
    if (std::isfinite(conductivity))
        Txt_Leitwert->setText(format_pattern(conductivity, QStringLiteral("0.#0")));
    if (std::isfinite(temperature))
        Txt_Temperatur->setText(format_pattern(temperature, QStringLiteral("0.#0")));
}

// A failed read leaves no value: an older one would be taken for the module's
// present one, by the operator and by the calibration checks.
void Frm_6195_initialisieren::on_group_failed() {
    if (m_editingRangeGroup)
        return;
    for (QLineEdit* f : Txt_Reg200)
        f->clear();
}

void Frm_6195_initialisieren::on_measured_failed() {
    Txt_Leitwert->clear();
    Txt_Temperatur->clear();
}

void Frm_6195_initialisieren::log_error(const QString& text) {
    Txt_Log->setPlainText(v6195::with_error_line(Txt_Log->toPlainText(), text));
    // setPlainText() puts the view back to the top, so it is moved to the end again after each
    // line.
    Txt_Log->verticalScrollBar()->setValue(Txt_Log->verticalScrollBar()->maximum());
}

void Frm_6195_initialisieren::log_protocol(const QString& line) {
    Txt_Log->setPlainText(v6195::with_protocol_line(Txt_Log->toPlainText(), line));
    Txt_Log->verticalScrollBar()->setValue(Txt_Log->verticalScrollBar()->maximum());
}

bool Frm_6195_initialisieren::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Going from one of the four fields to another sends FocusOut before FocusIn, so the flag
        // ends up true. The event is only watched here: the base class decides its result, and the
        // field handles it as usual.
        for (QLineEdit* f : Txt_Reg200)
            if (watched == f)
                m_editingRangeGroup = event->type() == QEvent::FocusIn;
    }
    return QDialog::eventFilter(watched, event);
}

// Leaving

void Frm_6195_initialisieren::done(int result) {
    // Escape arrives here through reject(). Ending the dialog in the middle of a sequence would
    // close the window under a button that still uses its fields and link.
    if (m_busy.busy())
        return; // the running button ends first
    QDialog::done(result);
}

void Frm_6195_initialisieren::closeEvent(QCloseEvent* event) {
    if (m_busy.busy()) {
        // The event must be ignored explicitly, because a close event left accepted hides the
        // window.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Connection and register buttons

void Frm_6195_initialisieren::connect_button() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    toggle_link();
}

// Takes no m_busy guard of its own, because first_start() and make_report() call it while holding
// theirs and a second enter() would be turned away. An open link is closed; a closed one is
// opened, probed and read out. Lamp and caption change only after the probe has answered, so the
// failure path has nothing to put back.
void Frm_6195_initialisieren::toggle_link() {
    if (m_link->is_open()) {
        m_link->close();
        show_link_closed();
        return;
    }
    if (!m_link->open())
        return;
    const WaitCursor hourglass;
    {
        // Connected is shown only once the module has answered: its first
        // register of the read-out tells. One that does not answer is told
        // at once, and nothing else is asked of it.
        V6195Sequence probe(*m_link, QStringLiteral("Keine Verbindung mit dem V6195 (Adresse "
                                                    "%1), die Register werden nicht gelesen.")
                                         .arg(m_link->slave()));
        if (!read_into(probe, kReadAll[0].reg, control(kReadAll[0].field))) {
            m_link->close();
            // With no answer, the fields of all 25 registers are emptied, so that no value from
            // the settings or an earlier module looks like one read from this one.
            for (const ReadRow& row : kReadAll)
                control(row.field)->clear();
            return;
        }
    }
    m_link->start_tasks();
    Shp_Verbindung->set_lit(true);
    But_Verbindung->setText(kDisconnect);
    V6195Sequence run(*m_link, QStringLiteral("Auslesen des V6195 abgebrochen, die nicht "
                                              "gelesenen Register bleiben leer."));
    // Row 0 was read by the probe. A read-out that stops early leaves the link open and the lamp
    // lit, and the resets below still run.
    read_out(run, 1);
    for (QLineEdit* f : Txt_Prot)
        f->clear();
    // The recorded temperatures may belong to the module connected before. Readings and results
    // are reset together, so that the report cannot carry a pass whose reading is gone.
    m_temperaturePassed = {};
}

void Frm_6195_initialisieren::show_link_closed() {
    Shp_Verbindung->set_lit(false);
    But_Verbindung->setText(kConnect);
}

void Frm_6195_initialisieren::read_out(V6195Sequence& run, int first) {
    const int rows = int(std::size(kReadAll));
    for (int i = first; i < rows; ++i) {
        if (!read_into(run, kReadAll[i].reg, control(kReadAll[i].field))) {
            // read_into() has already emptied row i; this empties the rest. If register 105 in row
            // 5 fails, rows 0 to 4 keep their values and rows 5 to 24 are empty.
            for (int j = i + 1; j < rows; ++j)
                control(kReadAll[j].field)->clear();
            return;
        }
    }
}

bool Frm_6195_initialisieren::read_into(V6195Sequence& run, int reg, QLineEdit* target) {
    // The word is shown unsigned, so 0xFFFF appears as 65535. The result tells the caller whether
    // the read succeeded.
    const std::optional<quint16> v = run.read(reg);
    if (v)
        target->setText(QString::number(*v));
    else
        target->clear();
    return v.has_value();
}

QString Frm_6195_initialisieren::stopped(const char* button) const {
    // The button is looked up by its object name to quote the caption the operator sees, without
    // the mnemonic mark. text() returns a copy, so the button keeps its own caption. The object
    // name stands in when no such button exists.
    const auto* b = findChild<QPushButton*>(QString::fromLatin1(button));
    return QStringLiteral("\"%1\" abgebrochen, es wurde nichts weiter geschrieben.")
        .arg(b ? b->text().remove(QLatin1Char('&')) : QString::fromLatin1(button));
}

// Writes one field to its register in a fixed order: the unlock word if the entry asks for it, the
// value, the command if there is one, and last the read-back. The text is checked before the first
// write, so a refused one sends nothing. The single calls are not tested; run.ok() answers for
// them at the end.
void Frm_6195_initialisieren::register_button(const RegisterButton& spec) {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    if (!m_link->is_open())
        return;
    QLineEdit* f = control(spec.field);
    const std::optional<quint16> value = register_value(f);
    if (!value)
        return;
    const WaitCursor hourglass;
    const V6195Timing& t = v6195_timing();
    V6195Sequence run(*m_link, stopped(spec.button));
    if (spec.unlock) {
        run.write(v6195::kRegUnlock, Config::write_unlock_word());
        if (spec.pauseAfterUnlock)
            run.pause(t.short_ms);
    }
    run.write(spec.reg, *value);
    run.pause(t.short_ms);
    // Entries without a command have a null pointer here. For the cell constant the value goes to
    // register 114 first and command AA follows, so the new value is already in its register when
    // the command arrives.
    if (spec.command) {
        run.write(v6195::kRegCommand, v6195::command_word(spec.command));
        run.pause(t.short_ms);
    }
    // A value not written keeps the field as typed; a read-back that failed
    // leaves it empty.
    if (run.ok())
        read_into(run, spec.reg, f);
}

// Acts by the state of the link. When it is open, the unlock word and then a 1 for the first-start
// register are written, and toggle_link() closes the link. When it is closed, nothing is written
// and toggle_link() only connects, so the button has to be pressed again for the first start.
void Frm_6195_initialisieren::first_start() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    if (m_link->is_open()) {
        const WaitCursor hourglass;
        V6195Sequence run(*m_link, stopped("But_IDone"));
        run.write(v6195::kRegUnlock, Config::write_unlock_word());
        run.write(v6195::kRegFirstStart, 1);
        // The link stays open for another try.
        if (!run.ok())
            return;
    }
    toggle_link();
}
