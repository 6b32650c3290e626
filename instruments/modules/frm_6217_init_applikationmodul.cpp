/*
 * Builds the window that calibrates a sensor board over a bus and reads values back from it. Six
 * calibration points pair a reading with a code; the code fields are the working copy, and a code
 * goes out only when set_point() takes it from its field. The requests pass through send(), which
 * opens the port, fills the shared bus buffer and picks one of two ways of sending. Read-outs add
 * read_out(), which blanks the fields, sends and waits for the matching reply. The widgets have to
 * exist before load() and the reading checks run, as both use them.
 */
#include "instruments/modules/frm_6217_init_applikationmodul.h"

#include "common/back_color.h"
#include "common/controls.h"
#include "common/entry_field.h"
#include "common/prompts.h"
#include "common/shared.h"
#include "common/status_lamp.h"
#include "instruments/modules/trace_box.h"
#include "link/halvik_frame.h"
#include "link/halvik_port.h"
#include "link/halvik_receiver.h"
#include "link/halvik_trace.h"
#include "link/port_mode.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Stands in a read-out field that has no valid value. read_out() writes it before asking, so a
// request that fails or gets no reply leaves it showing.
const QString kNotRead = QStringLiteral("----");
const QColor kCyan(0, 255, 255);

// Joins the parts of a widget name: "Txt_", "10C" and "_Eichwert" give "Txt_10C_Eichwert". The
// parts are taken as UTF-8, so umlauts and the degree sign would come through intact.
QString name_of(const char* prefix, const char* point, const char* suffix = "") {
    return QString::fromUtf8(prefix) + QString::fromUtf8(point) + QString::fromUtf8(suffix);
}

} // namespace

// The entries of m_points must stand in the order of PointIndex, because the points are picked by
// P0nA to P100C throughout. The three widget pointers of each entry stay null until
// build_calibration() fills them.
Frm_6217_Init_Applikationmodul::Frm_6217_Init_Applikationmodul(QWidget* owner)
    : QDialog(owner),
      ui(new Controls(this)), m_points{{
                                  {"0nA", "0nA", "250", board::kSet0nA, CodeWidth::Bits32},
                                  {"20nA", "20nA", "180", board::kSet20nA, CodeWidth::Bits32},
                                  {"250nA", "250nA", "44250", board::kSet250nA, CodeWidth::Bits32},
                                  {"5000nA", "5000nA", "44580", board::kSet5000nA,
                                   CodeWidth::Bits32},
                                  {"10C", "NTC 10°C", "235", board::kSet10C, CodeWidth::Bits16},
                                  {"100C", "NTC 100°C", "5750", board::kSet100C, CodeWidth::Bits16},
                              }} {
    ui->name_window(QStringLiteral("Frm_6217_Init_Applikationmodul"),
                    "V6217 Applikationsboard Initialisieren", Controls::DemoMark::Spared);
    // build() comes before load(), which writes into fields and hands on a trace box that build()
    // creates.
    build();
    load();
    ui->place(0);
}

// Puts calibration and settings on the left, the read-outs on the right, and the lamp and trace
// below them. The lamp is made before the trace box because the box is given a pointer to it.
void Frm_6217_Init_Applikationmodul::build() {
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(build_calibration());
    left->addWidget(build_settings());
    left->addStretch(1);
    columns->addLayout(left);
    columns->addWidget(build_readouts());
    ui->layout()->addLayout(columns);

    auto* status = new QHBoxLayout;
    status->addWidget(ui->label(QStringLiteral("Lbl_ComState"), "Status Kommunikation:"));
    Led_ComState = ui->make<StatusLamp>(QStringLiteral("Led_ComState"));
    status->addWidget(Led_ComState);
    status->addStretch(1);
    ui->layout()->addLayout(status);

    Txt_Trace = ui->make<TraceBox>(QStringLiteral("Txt_Trace"));
    Txt_Trace->setReadOnly(true);
    Txt_Trace->set_lamp(Led_ComState);
    Txt_Trace->setMinimumHeight(110);
    ui->layout()->addWidget(Txt_Trace, 1);

    // Comes last because it looks the reading fields up by name, so they must have been made and
    // named by then.
    watch_readings();
}

// Lays the points out in one grid: quick button, reading, code, Set button. The widgets are stored
// back into m_points, which is where all later access to them starts.
QWidget* Frm_6217_Init_Applikationmodul::build_calibration() {
    QGroupBox* frame = ui->frame(QStringLiteral("Fra_Kalibrierung"), "Kalibrierung");
    auto* grid = new QGridLayout(frame);
    // Labels the reading and code columns only; columns 0 and 3 hold buttons. The name of the
    // second label is derived from the first, as in "Lbl_DVM" and "Lbl_DVM_Eichwert".
    const auto heading = [&](int row, const char* name, const char* text) {
        grid->addWidget(ui->label(QString::fromUtf8(name), text), row, 1);
        grid->addWidget(
            ui->label(QString::fromUtf8(name) + QStringLiteral("_Eichwert"), "Eichwert"), row, 2);
    };
    // Starting readings in the order of PointIndex: four currents in nA, then two resistances in
    // kOhm. The resistance falls with temperature, hence 42.0 at 10°C but 1.74 at 100°C.
    static const char* const kReadingTexts[kPointCount] = {"0.00",   "20.00", "250.00",
                                                           "5000.0", "42.0",  "1.74"};
    // Counts grid rows apart from the point index, since the two headings take rows of their own.
    // The currents land on rows 1 to 4, the second heading on row 5, the NTC points on rows 6 and
    // 7 and the buttons on row 8.
    int row = 0;
    for (int i = 0; i < kPointCount; ++i) {
        if (i == P0nA)
            heading(row++, "Lbl_DVM", "DVM-Wert[nA]");
        if (i == P10C)
            heading(row++, "Lbl_V417", "V417[kOhm]");
        // A reference, not a copy: the widget pointers assigned below have to end up in the member
        // array.
        Point& p = m_points[i];
        QPushButton* quick = ui->button(name_of("But_", p.name), p.quickCaption);
        p.reading = ui->field(name_of("Txt_", p.name));
        p.reading->setText(QString::fromUtf8(kReadingTexts[i]));
        p.code = ui->field(name_of("Txt_", p.name, "_Eichwert"));
        p.code->setText(QString::fromUtf8(p.defaultCode));
        p.set = ui->button(name_of("But_Set_", p.name),
                           QStringLiteral("Set %1").arg(QString::fromUtf8(p.name)));
        grid->addWidget(quick, row, 0);
        grid->addWidget(p.reading, row, 1);
        grid->addWidget(p.code, row, 2);
        grid->addWidget(p.set, row, 3);
        ++row;
        // The index is captured by value, as the loop variable is gone by the time a button is
        // clicked.
        connect(quick, &QPushButton::clicked, this, [this, i] { quick_set(i); });
        connect(p.set, &QPushButton::clicked, this, [this, i] { set_point(i); });
    }
    auto* buttons = new QHBoxLayout;
    QPushButton* defaults =
        ui->button(QStringLiteral("But_EichwerteZurücksetzen"), "Default Eichwerte");
    QPushButton* cal = ui->button(QStringLiteral("But_Cal"), "Kalibrieren");
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(cal);
    grid->addLayout(buttons, row, 0, 1, 4);
    connect(defaults, &QPushButton::clicked, this, &Frm_6217_Init_Applikationmodul::default_codes);
    connect(cal, &QPushButton::clicked, this, &Frm_6217_Init_Applikationmodul::calibrate);
    return frame;
}

// The two output buttons share set_output() and differ only in the code they pass. The sample rate
// field is read when its button is clicked, so typing in it sends nothing.
QWidget* Frm_6217_Init_Applikationmodul::build_settings() {
    QGroupBox* frame = ui->frame(QStringLiteral("Fra_Ausgang"), "Ausgang / Einstellungen");
    auto* grid = new QGridLayout(frame);
    QPushButton* out20 = ui->button(QStringLiteral("But_20mA"), "20mA");
    QPushButton* out4 = ui->button(QStringLiteral("But_4mA"), "4mA");
    grid->addWidget(out4, 0, 0);
    grid->addWidget(out20, 0, 1);
    Txt_Samplerate = ui->field(QStringLiteral("Txt_Samplerate"));
    Txt_Samplerate->setText(QStringLiteral("1200.0"));
    QPushButton* rate = ui->button(QStringLiteral("But_Set_SampleRateS133"), "Set Sample Rate");
    grid->addWidget(Txt_Samplerate, 1, 0);
    grid->addWidget(rate, 1, 1);
    QPushButton* reset = ui->button(QStringLiteral("But_FacotryReset_S502"), "Set Factory Reset");
    grid->addWidget(reset, 2, 1);
    grid->setColumnStretch(2, 1); // the buttons keep their size
    connect(out20, &QPushButton::clicked, this, [this] { set_output(board::kOutput20mA); });
    connect(out4, &QPushButton::clicked, this, [this] { set_output(board::kOutput4mA); });
    connect(rate, &QPushButton::clicked, this, &Frm_6217_Init_Applikationmodul::set_sample_rate);
    connect(reset, &QPushButton::clicked, this, &Frm_6217_Init_Applikationmodul::factory_reset);
    return frame;
}

// Describes each frame as data and lets one lambda build it. The lambda returns the buttons in the
// order they were listed, and the connections at the end rely on that order.
QWidget* Frm_6217_Init_Applikationmodul::build_readouts() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    struct ButtonText {
        const char* name;
        const char* caption;
    };
    struct Readout {
        // A reference to the member pointer, so that creating the field in the loop below sets the
        // member itself.
        QLineEdit*& field;
        const char* name; // its label is named "Lbl..." for "Txt..."
        const char* caption;
    };
    // A frame of read-outs: the buttons that fetch them on its top row (one
    // button in the first column), then each read-only field with its label.
    const auto readout_frame = [&](const char* name, const char* title,
                                   std::initializer_list<ButtonText> buttons,
                                   std::initializer_list<Readout> readouts) {
        QGroupBox* frame = ui->frame(QString::fromUtf8(name), title);
        auto* grid = new QGridLayout(frame);
        QList<QPushButton*> made;
        for (const ButtonText& b : buttons)
            made << ui->button(QString::fromUtf8(b.name), b.caption);
        if (made.size() == 1) {
            grid->addWidget(made.first(), 0, 0);
        } else {
            auto* row = new QHBoxLayout;
            for (QPushButton* b : made)
                row->addWidget(b);
            grid->addLayout(row, 0, 0, 1, 2);
        }
        for (const Readout& r : readouts) {
            // The next free row. The buttons occupy row 0, so the first read-out gets row 1, and
            // each one added moves the count on.
            const int row = grid->rowCount();
            r.field = ui->field(QString::fromUtf8(r.name));
            r.field->setReadOnly(true);
            // Swaps the first three characters of the field name, so "Txt_Tm" gets the label
            // "Lbl_Tm". A field name therefore has to start with a three-letter prefix.
            grid->addWidget(
                ui->label(QString::fromUtf8(r.name).replace(0, 3, QStringLiteral("Lbl")),
                          r.caption),
                row, 0);
            grid->addWidget(r.field, row, 1);
        }
        column->addWidget(frame);
        return made;
    };

    const QList<QPushButton*> pt =
        readout_frame("Fra_PT1000", "Phasenmodul PT1000 Messung (Ab AppFW 3.14 PhFW 0.20)",
                      {{"But_PT1000_0C", "Set PT1000 0°C"},
                       {"But_PT1000_100C", "Set PT1000 100°C"},
                       {"But_Get_PT1000_Setting", "Get PT1000 Settings"}},
                      {{Txt_PT1000_0, "Txt_PT1000_0", "Kalibrationswert 0°C (ungleich 260)"},
                       {Txt_PT1000_100, "Txt_PT1000_100", "Kalibrationswert 100°C (ungleich 3500)"},
                       {Txt_PT1000_AD_VALUE, "Txt_PT1000_AD_VALUE", "Aktueller AD Wert"},
                       {Txt_AD_Soll_50, "Txt_AD_Soll_50", "Soll bei 50°C"},
                       {Txt_PT1000_Alpha, "Txt_PT1000_Alpha", "Tiefpasskonstante Alpha"},
                       {Txt_PT1000_Integration, "Txt_PT1000_Integration", "Integrationszahl"}});
    const QList<QPushButton*> mag =
        readout_frame("Fra_Magnitude", "Magnitude", {{"But_GetMagn", "Get Magnitude"}},
                      {{Txt_MagnitudeF, "Txt_MagnitudeF", "MagnitudeF (15-60*E6)"},
                       {Txt_MagnitudeR, "Txt_MagnitudeR", "MagnitudeR (50-140*E6)"}});
    const QList<QPushButton*> o2 =
        readout_frame("Fra_O2", "O2", {{"But_GetO2_G100", "Get O2"}},
                      {{Txt_Phi_raw_filtered, "Txt_Phi_raw_filtered", "Phi_Raw"},
                       {Txt_Tm, "Txt_Tm", "Tm (Phasenmodul)"},
                       {Txt_Tb, "Txt_Tb", "Tb (Applikationsboard)"}});
    column->addStretch(1);

    // The positions follow the button list above: 0 and 1 set the PT1000 points, 2 fetches the
    // settings. Reordering that list means changing these indexes too.
    connect(pt[0], &QPushButton::clicked, this, [this] { set_pt1000_point(0); });
    connect(pt[1], &QPushButton::clicked, this, [this] { set_pt1000_point(1); });
    connect(pt[2], &QPushButton::clicked, this, &Frm_6217_Init_Applikationmodul::get_pt1000);
    connect(mag[0], &QPushButton::clicked, this, &Frm_6217_Init_Applikationmodul::get_magnitude);
    connect(o2[0], &QPushButton::clicked, this, &Frm_6217_Init_Applikationmodul::get_o2);
    return panel;
}

// Ties each entry of kBoardReadings to its field through the object name. findChild() gives null
// for a name that no field carries, so renaming a point in m_points means renaming it in that
// table as well.
void Frm_6217_Init_Applikationmodul::watch_readings() {
    for (const BoardReading& r : kBoardReadings) {
        QLineEdit* field = findChild<QLineEdit*>(QString::fromUtf8(r.field));
        EntryField::watch(field, [field, r] {
            NumberCheck outcome;
            // Works out the corrected text and the outcome of the check together. The field is
            // rewritten only if the text differs, and the outcome is reported after that, so the
            // field already holds the accepted text when a message appears.
            const QString text = board_reading_text(field->text(), r, &outcome);
            if (text != field->text())
                field->setText(text);
            tell_number_check(outcome, board_reading_rule(r));
        });
    }
}

void Frm_6217_Init_Applikationmodul::load() {
    for (QLineEdit* f : {Txt_MagnitudeF, Txt_MagnitudeR, Txt_Phi_raw_filtered, Txt_Tm, Txt_Tb})
        f->setText(kNotRead);
    // This window's box and lamp show the bus trace.
    talk_to_module(kTraceApplicationBoard, Txt_Trace);
}

// The length passed on is that of the command, not the size of `data`, so the two have to agree.
// `data` must also fit into the shared byte buffer, because the copy takes its extent from `data`
// alone.
bool Frm_6217_Init_Applikationmodul::send(const BoardCommand& command, const QByteArray& data) {
    // A port that does not open has told so in its box; nothing goes out.
    if (!open_halvik_port())
        return false;
    BusState& bus = shared().bus;
    std::copy(data.begin(), data.end(), bus.g_byte_buffer.begin());
    // Cleared before the request goes out, so that a flag left by an earlier reply cannot count as
    // the answer to this one.
    bus.g_halvik_reply_ok = false;
    bool sent = false;
    // The style of the command selects the way of sending. For FlushFirst the receive threshold is
    // set before the request, so it is already in force when the reply starts to arrive.
    if (command.style == BoardStyle::FlushFirst) {
        set_halvik_receive_threshold(command.threshold);
        sent = send_halvik_request_nowait(command.command, command.length);
    } else {
        sent = send_halvik_request(command.command, command.length);
    }
    if (!sent)
        tell_port_lost();
    return sent;
}

void Frm_6217_Init_Applikationmodul::refuse(const QString& text) {
    prompts().message(text, board_refusal_title(), PromptIcon::Critical);
}

// Sends the code as it stands in the field, whoever put it there: the user, quick_set() or
// calibrate(). A code that does not fit the width of the point is refused before anything is sent.
// False covers both a refusal and a failed send.
bool Frm_6217_Init_Applikationmodul::set_point(int index) {
    const Point& p = m_points[index];
    const std::optional<qint64> code = board_code(p.code->text(), p.width);
    if (!code) {
        refuse(board_code_refusal(p.code->text(), p.width));
        return false;
    }
    return send(p.command, board_code_bytes(*code, p.width));
}

// Marks one reading at most, since the others lose their colour in the same pass. An index that
// matches no point, such as -1, clears them all.
void Frm_6217_Init_Applikationmodul::paint_readings(int cyan) {
    for (int i = 0; i < kPointCount; ++i)
        set_back_color(m_points[i].reading, i == cyan ? std::optional(kCyan) : std::nullopt);
}

// Prepares a point for measuring: its default code is put in the field and sent, then the reading
// is marked, emptied and focused for the measured value. For 20nA that means code 180 goes out and
// the 20nA reading waits for input.
void Frm_6217_Init_Applikationmodul::quick_set(int index) {
    // Held in a local until the method returns. If it tests false, another action is still running
    // and the click is dropped without a message.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    Point& p = m_points[index];
    p.code->setText(QString::fromUtf8(p.defaultCode));
    set_point(index);
    paint_readings(index);
    p.reading->clear();
    p.reading->setFocus();
}

void Frm_6217_Init_Applikationmodul::set_output(qint32 code) {
    const auto busy = m_busy.enter();
    if (busy)
        send(board::kOutput, board_code_bytes(code, CodeWidth::Bits32));
}

// The point number is the single data byte: 0 for the 0°C button, 1 for the 100°C button.
void Frm_6217_Init_Applikationmodul::set_pt1000_point(int point) {
    const auto busy = m_busy.enter();
    if (busy)
        send(board::kPt1000Point, QByteArray(1, static_cast<char>(point)));
}

void Frm_6217_Init_Applikationmodul::set_sample_rate() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // Converts the text before anything is sent; text that gives no value is refused with a
    // message and the board is not addressed.
    const std::optional<QByteArray> rate = board_single_bytes(Txt_Samplerate->text());
    if (!rate) {
        refuse(board_sample_rate_refusal(Txt_Samplerate->text()));
        return;
    }
    send(board::kSampleRate, *rate);
}

void Frm_6217_Init_Applikationmodul::factory_reset() {
    const auto busy = m_busy.enter();
    if (busy)
        send(board::kFactoryReset, board_factory_reset_data());
}

// Changes fields only and sends nothing: the default codes reach the board when a Set button or
// the calibration sends them. The readings and the PT1000 fields keep their text.
void Frm_6217_Init_Applikationmodul::default_codes() {
    for (Point& p : m_points)
        p.code->setText(QString::fromUtf8(p.defaultCode));
    for (QLineEdit* f : {Txt_Phi_raw_filtered, Txt_Tm, Txt_Tb, Txt_MagnitudeF, Txt_MagnitudeR})
        f->setText(kNotRead);
}

// Works in stages: compute new codes from the typed codes and readings, check all six, write them
// to the fields, then send them. A refusal in the first two stages leaves both fields and board as
// they were.
void Frm_6217_Init_Applikationmodul::calibrate() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const auto& p = m_points;
    // Filled by position: six codes, then six readings, each group in the order of PointIndex.
    // Swapping two entries would still compile, as they are all texts.
    const BoardCalibrationInput in{
        p[P0nA].code->text(),       p[P20nA].code->text(),    p[P250nA].code->text(),
        p[P5000nA].code->text(),    p[P10C].code->text(),     p[P100C].code->text(),
        p[P0nA].reading->text(),    p[P20nA].reading->text(), p[P250nA].reading->text(),
        p[P5000nA].reading->text(), p[P10C].reading->text(),  p[P100C].reading->text(),
    };
    const auto result = calibrate_board(in);
    if (const auto* refusal = std::get_if<BoardRefusal>(&result)) {
        refuse(refusal->text);
        return;
    }
    const BoardCodes& codes = std::get<BoardCodes>(result);
    std::array<QString, kPointCount> texts;
    texts[P0nA] = QString::number(codes.c0);
    texts[P20nA] = QString::number(codes.c20);
    texts[P250nA] = QString::number(codes.c250);
    texts[P5000nA] = QString::number(codes.c5000);
    // The two NTC codes are optional in the result. Without a new one the typed text stays, which
    // is why the check below covers it too.
    texts[P10C] = codes.c10 ? QString::number(*codes.c10) : p[P10C].code->text();
    texts[P100C] = codes.c100 ? QString::number(*codes.c100) : p[P100C].code->text();
    // A code kept as typed must fit as well: the six go out together or not at all.
    for (int i = 0; i < kPointCount; ++i) {
        if (!board_code(texts[i], p[i].width)) {
            refuse(board_code_refusal(texts[i], p[i].width));
            return;
        }
    }
    // Has to come before the sending loop, because set_point() reads each code back from its
    // field.
    for (int i = 0; i < kPointCount; ++i)
        p[i].code->setText(texts[i]);
    // Sends 100C before 10C, unlike the order on screen, and stops at the first point that fails.
    // If 250nA fails, 0nA and 20nA have gone out while 5000nA, 100C and 10C have not, though all
    // six fields show the new codes.
    for (const int i : {P0nA, P20nA, P250nA, P5000nA, P100C, P10C})
        if (!set_point(i))
            break;
    // Takes away the mark that quick_set() left on a reading; this also happens when the sending
    // stopped early.
    paint_readings(-1);
}

// Sends a request without data and returns only the data bytes of the matching reply, cut to
// `dataBytes`. Nothing is returned when the send fails or the time runs out; the fields in `blank`
// then keep their placeholder.
std::optional<QByteArray> Frm_6217_Init_Applikationmodul::read_out(const BoardCommand& command,
                                                                   int dataBytes, int ms,
                                                                   const QList<QLineEdit*>& blank) {
    for (QLineEdit* f : blank)
        f->setText(kNotRead);
    if (!send(command))
        return std::nullopt;
    BusState& bus = shared().bus;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // One clock covers the whole wait, so frames that do not match cannot prolong it. With
        // 1000 ms allowed and a wrong frame after 300 ms, the next wait gets 700 ms.
        const int left = ms - static_cast<int>(clock.elapsed());
        if (left <= 0 || !halvik_wait_reply(left))
            return std::nullopt;
        // Cleared before the frame is examined, so that if it is rejected the next round waits for
        // another one and does not see the same one again.
        bus.g_halvik_reply_ok = false;
        // Another acknowledgement (a late one of an earlier request) is not
        // this reply, nor is a frame too short for its values.
        const QByteArray received(reinterpret_cast<const char*>(bus.g_halvik_rx_buffer.data()),
                                  std::clamp(bus.g_halvik_rx_length, 0, BusState::kBufferSize));
        // The first four bytes name the reply and the data follows. For 8 data bytes the frame
        // needs at least 12; a longer one is accepted and its tail left out.
        if (received.left(4) == command.reply && received.size() >= 4 + dataBytes)
            return received.mid(4, dataBytes);
    }
}

// All six fields are blanked first and filled only from a complete reply, so values of two
// different read-outs never stand side by side.
void Frm_6217_Init_Applikationmodul::get_pt1000() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const auto data =
        read_out(board::kGetPt1000, kPt1000DataBytes, halvik_bus().timing().pt1000_reply_ms,
                 {Txt_PT1000_0, Txt_PT1000_100, Txt_PT1000_Alpha, Txt_PT1000_Integration,
                  Txt_PT1000_AD_VALUE, Txt_AD_Soll_50});
    if (!data)
        return;
    const Pt1000Readout r = pt1000_readout(*data);
    Txt_PT1000_0->setText(r.zero);
    Txt_PT1000_100->setText(r.hundred);
    Txt_PT1000_AD_VALUE->setText(r.adValue);
    Txt_PT1000_Alpha->setText(r.alpha);
    Txt_PT1000_Integration->setText(r.integration);
    Txt_AD_Soll_50->setText(r.target50);
}

void Frm_6217_Init_Applikationmodul::get_magnitude() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    // A read-out that does not come leaves its own fields empty, not showing
    // an earlier reading as if it were this one.
    const auto data = read_out(
        board::kGetMagnitude, kMagnitudeDataBytes, halvik_bus().timing().magnitude_reply_ms,
        {Txt_MagnitudeF, Txt_MagnitudeR, Txt_Phi_raw_filtered, Txt_Tm, Txt_Tb});
    if (!data)
        return;
    // Empty when the values cannot be shown as numbers in the fields' format; the user is told,
    // and the fields stay at the placeholder read_out() gave them.
    const std::optional<MagnitudeReadout> r = magnitude_readout(*data);
    if (!r) {
        prompts().message(QStringLiteral("Überlauf!"), QStringLiteral("Formatkonflikt"),
                          PromptIcon::Critical);
        return;
    }
    Txt_MagnitudeR->setText(r->magnitudeR);
    Txt_MagnitudeF->setText(r->magnitudeF);
}

// Blanks the magnitudes along with its own fields, just as get_magnitude() blanks these. Only the
// group fetched last therefore shows values.
void Frm_6217_Init_Applikationmodul::get_o2() {
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    const auto data =
        read_out(board::kGetO2, kO2DataBytes, halvik_bus().timing().o2_reply_ms,
                 {Txt_Phi_raw_filtered, Txt_Tm, Txt_Tb, Txt_MagnitudeF, Txt_MagnitudeR});
    if (!data)
        return;
    const O2Readout r = o2_readout(*data);
    Txt_Phi_raw_filtered->setText(r.phiText);
    Txt_Tm->setText(r.tmText);
    Txt_Tb->setText(r.tbText);
    // The simulated oxygen sensor of the sensor-module windows answers with these.
    auto& block = shared().bus.g_halvik_block_g100.values;
    // The numbers are stored here, not the display texts. This point is reached only after a
    // complete reply, so a failed read-out leaves the earlier values in the shared block.
    block[9] = r.phi;
    block[12] = r.tm;
    block[13] = r.tb;
}
