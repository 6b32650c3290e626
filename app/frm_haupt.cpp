/*
 * Runs the main window from start to exit: it restores placement and options from the settings,
 * has a serial port opened, shows which one is in use and writes the values back on closing. The
 * constructor builds only widgets and menus; start_up() then fills the shared option, link and
 * instrument state, in an order where later steps rely on earlier ones. Placement is kept in twips
 * and turned into pixels only for Qt. The menu actions and the code box lead on to further
 * windows.
 */
#include "app/frm_haupt.h"

#include "app/access_codes.h"
#include "app/dyro_picture.h"
#include "app/frm_optionen.h"
#include "app/frm_version.h"
#include "app/instrument_menu.h"
#include "app/main_placement.h"
#include "common/controls.h"
#include "common/key_preview.h"
#include "common/link_mode.h"
#include "common/prompts.h"
#include "common/service_prompts.h"
#include "common/settings.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/twips.h"
#include "common/window_host.h"
#include "common/window_registry.h"
#include "link/halvik_session.h"
#include "link/port_device.h"
#include "link/port_opening.h"
#include "link/serial_port.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace {

const QString kPosition = QStringLiteral("Position");
const QString kOptions = QStringLiteral("Optionen");
const QString kStandardTypes = QStringLiteral("Standardtypen");

// These are the keys of the settings entries, and their index is also that of the shared type
// flags. Order and count must agree with the loops of six and five in start_up() and shut_down().
const char* const kInputTypeKeys[] = {"E0...1V",   "E0...5V",   "E0...10V",
                                      "E0...100V", "E0...20mA", "E4...20mA"};
const char* const kOutputTypeKeys[] = {"A0...1V", "A0...5V", "A0...10V", "A0...20mA", "A4...20mA"};

constexpr int kFirstStartEdge = 45;
constexpr int kDefaultWidth = 12200;
constexpr int kDefaultHeight = 9775;

// Without a primary screen, 1024 x 768 pixels stand in, so that the placement checks have a size
// to compare with.
QSize primary_screen_twips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->size() : QSize(1024, 768);
    return {px_to_twips(px.width()), px_to_twips(px.height())};
}

} // namespace

Frm_Haupt::Frm_Haupt(QWidget* parent)
    : QMainWindow(parent), ui(new Controls(this)), m_screenTwips(primary_screen_twips()) {
    ui->name_window(QStringLiteral("Frm_Haupt"), "Dyro");

    // The picture fills the window at whatever size it has.
    Image1 = ui->make<PictureLabel>(QStringLiteral("Image1"));
    setCentralWidget(Image1);
    // Lifts the minimum size the layout would otherwise impose on the window, so that a small
    // stored extent can be applied.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    build_menus();

    // Which port, and which device it is, the user sees at a glance: a
    // machine's own serial device can be COM1 and open without an instrument.
    Lbl_Serialport = ui->label(QStringLiteral("Lbl_Serialport"));
    statusBar()->addWidget(Lbl_Serialport, 1);
    statusBar()->setSizeGripEnabled(false);
    // The status text is put together from the port number and its device, so it has to be rebuilt
    // when the language or the link mode changes.
    ui->follow_language([this] { show_port(); });
    connect(&link_mode_signal(), &LinkModeSignal::changed, this, &Frm_Haupt::show_port);

    // The window sees key releases before its controls.
    KeyPreview::install(this, [this](char letter) {
        if (letter != 'I')
            return false;
        run_code_box();
        return true;
    });
}

void Frm_Haupt::build_menus() {
    QMenuBar* bar = menuBar();
    Mnu_Datei = ui->menu(bar, QStringLiteral("Mnu_Datei"), {"&Datei", "&File"});
    Mnu_DateiOptionen =
        ui->action(Mnu_Datei, QStringLiteral("Mnu_DateiOptionen"), {"Opti&onen", "Opti&ons"});
    Mnu_DateiBeenden =
        ui->action(Mnu_Datei, QStringLiteral("Mnu_DateiBeenden"), {"&Beenden", "E&xit"});
    Mnu_Geraetetyp = ui->menu(bar, QStringLiteral("Mnu_Gerätetyp"), {"&Gerätetyp", "&Instrument"});
    m_instruments = new InstrumentMenu(Mnu_Geraetetyp, ui);
    Mnu_Help = ui->menu(bar, QStringLiteral("Mnu_Help"), "&?");
    Mnu_Version = ui->action(Mnu_Help, QStringLiteral("Mnu_Version"),
                             {"&Info zu VORNIX Dyro", "&About VORNIX Dyro"});

    connect(Mnu_DateiOptionen, &QAction::triggered, this, &Frm_Haupt::show_options);
    connect(Mnu_DateiBeenden, &QAction::triggered, this, &QWidget::close);
    connect(Mnu_Version, &QAction::triggered, this, &Frm_Haupt::show_version);

    // The messages of the port search.
    ui->follow_language([this] {
        // search_port() joins the two lines into one question. start_up() announces the language
        // before it searches, so the question appears in the stored language.
        m_txtPortTitle = lang("Dyro COM Port nicht vorhanden!", "Dyro COM port not available!");
        m_txtPortLine1 = lang("Der früher verwendete Dyro COM Port ist nicht vorhanden!",
                              "The previously used Dyro COM port not available!");
        m_txtPortLine2 =
            lang("Soll ein anderer Port gewählt werden?", "Should annother port be selected?");
    });
}

void Frm_Haupt::assign_captions() {
    ui->apply();
}

// Keeps the twips as given beside the pixels they become, since the way back is not exact. At 15
// twips to a pixel, for instance, a height of 9775 falls between 651 and 652 pixels, which are
// 9765 and 9780 twips.
void Frm_Haupt::setPlacementTwips(const QRect& twips) {
    m_twips = twips;
    m_appliedPx = QRect(twips_to_px(twips.x()), twips_to_px(twips.y()), twips_to_px(twips.width()),
                        twips_to_px(twips.height()));
    move(m_appliedPx.topLeft());
    resize(m_appliedPx.size());
}

QRect Frm_Haupt::placementTwips() const {
    // pos() and size() are the counterparts of move() and resize(). The position from geometry()
    // leaves out the window frame and would make an untouched window look moved.
    const QRect px(pos(), size());
    if (px == m_appliedPx)
        return m_twips; // not moved since: keep the exact twips
    return {px_to_twips(px.x()), px_to_twips(px.y()), px_to_twips(px.width()),
            px_to_twips(px.height())};
}

void Frm_Haupt::restore_placement() {
    OptionState& o = shared().options;
    // An empty X entry alone marks the first start; the other three entries are then not read.
    if (settings().get(kPosition, QStringLiteral("X")).isEmpty()) {
        // First start: the start position stays unset.
        setPlacementTwips({kFirstStartEdge, kFirstStartEdge, kDefaultWidth, kDefaultHeight});
        return;
    }
    QRect r(settings().getInt(kPosition, QStringLiteral("X"), 0),
            settings().getInt(kPosition, QStringLiteral("Y"), 0),
            settings().getInt(kPosition, QStringLiteral("Breite"), kDefaultWidth),
            settings().getInt(kPosition, QStringLiteral("Höhe"), kDefaultHeight));
    const int sw = m_screenTwips.width();
    const int sh = m_screenTwips.height();
    // Each corrected value is applied and saved at once.
    if (const int x = corrected_edge(r.x(), sw); x != r.x()) {
        // moveLeft() keeps the width, whereas setLeft() would change the extent that is checked
        // further down.
        r.moveLeft(x);
        setPlacementTwips(r);
        settings().save(kPosition, QStringLiteral("X"), placementTwips().x());
    }
    if (const int y = corrected_edge(r.y(), sh); y != r.y()) {
        r.moveTop(y);
        setPlacementTwips(r);
        settings().save(kPosition, QStringLiteral("Y"), placementTwips().y());
    }
    if (const int w = corrected_extent(r.width(), sw); w != r.width()) {
        r.setWidth(w);
        setPlacementTwips(r);
        settings().save(kPosition, QStringLiteral("Breite"), placementTwips().width());
    }
    if (const int h = corrected_extent(r.height(), sh); h != r.height()) {
        r.setHeight(h);
        setPlacementTwips(r);
        settings().save(kPosition, QStringLiteral("Höhe"), placementTwips().height());
    }
    o.g_main_left = r.x();
    o.g_main_top = r.y();
    o.g_main_width = r.width();
    o.g_main_height = r.height();
    // Needed even when nothing was corrected, because the branches above apply r only after a
    // change.
    setPlacementTwips(r);
}

void Frm_Haupt::read_options() {
    OptionState& o = shared().options;
    o.g_comm_port = settings().getInt(kOptions, QStringLiteral("COMMPORT"), 1);
    // A number outside 1 to 255 falls back to port 1: 0 and 300 both give 1.
    if (o.g_comm_port < 1 || o.g_comm_port > 255)
        o.g_comm_port = 1;
}

// The order counts: the options are read before the port search, which begins with g_comm_port,
// and the language is read before it is announced, so that the boxes of the search already use it.
void Frm_Haupt::start_up() {
    OptionState& o = shared().options;
    LinkState& l = shared().link;

    halvik_release(); // the line starts on the ASCII protocol
    restore_placement();
    shared().instrument.g_limit_output = false;
    read_options();
    l.g_no_port = false;
    o.g_language = settings().getInt(kOptions, QStringLiteral("Sprache"), 1);
    // Without a stored entry only the first type, index 0, is switched on; the same holds for the
    // outputs.
    for (int i = 0; i < 6; ++i)
        o.g_std_input_types[i] =
            settings().getBool(kStandardTypes, QString::fromLatin1(kInputTypeKeys[i]), i == 0);
    for (int i = 0; i < 5; ++i)
        o.g_std_output_types[i] =
            settings().getBool(kStandardTypes, QString::fromLatin1(kOutputTypeKeys[i]), i == 0);
    shared().instrument.g_device_identified = false;

    // The menus re-caption themselves, and Qt's own texts (the buttons of the
    // port search's boxes below) follow the language too.
    announce_language_change();
    assign_shared_texts(o.g_language);

    if (search_port()) {
        // Whatever the answer to the other-port question.
        FileDialogDefaults& files = shared().files;
        files.g_last_drive = QStringLiteral("c:");
        files.g_last_path = QStringLiteral("c:");
        files.g_last_filename.clear();
    }
    show_port();
}

void Frm_Haupt::show_port() {
    // The language announcement in start_up() leads here before the port search has run; without a
    // port object the label keeps its text.
    if (!has_serial_port())
        return;
    const int number = shared().options.g_comm_port;
    const QString device = serial_port().device(number);
    const QString port = port_label(number, device);
    if (!shared().link.g_no_port && serial_port().isOpen()) {
        Lbl_Serialport->setText(
            lang(QStringLiteral("Serialport "), QStringLiteral("Serial port ")) + port);
        return;
    }
    // For port 3 without a device the line reads "No serial port – COM3: no device". A device that
    // is known but not open is named by its label, followed by "not opened".
    const QString why =
        device.isEmpty()
            ? QStringLiteral("COM%1: ").arg(number) +
                  lang(QStringLiteral("kein Gerät"), QStringLiteral("no device"))
            : port + lang(QStringLiteral(" nicht geöffnet"), QStringLiteral(" not opened"));
    Lbl_Serialport->setText(
        lang(QStringLiteral("Kein Serialport – "), QStringLiteral("No serial port – ")) + why);
}

// The result says that the search found a port, not that the line is open now. The search reports
// its port through g_comm_port, hence the copy of the start value. With 3 stored and 5 found the
// question appears: Yes keeps 5, while any other answer restores 3, closes the line and still
// returns true.
bool Frm_Haupt::search_port() {
    OptionState& o = shared().options;
    LinkState& l = shared().link;
    const int startPort = o.g_comm_port;
    if (!search_port_9600())
        return false;
    if (o.g_comm_port == startPort)
        return true;
    const PromptAnswer answer =
        prompts().message(m_txtPortLine1 + QLatin1Char('\n') + m_txtPortLine2, m_txtPortTitle,
                          PromptIcon::None, PromptButtons::YesNo);
    if (answer != PromptAnswer::Yes) {
        // Putting the old number back makes shut_down() save the port used so far and not the one
        // refused.
        o.g_comm_port = startPort;
        serial_port().close();
        l.g_no_port = true;
    }
    return true;
}

void Frm_Haupt::shut_down() {
    // Quitting can bring the window another close event; the flag keeps a second pass from saving
    // and quitting again.
    if (m_shutDown)
        return;
    m_shutDown = true;
    const OptionState& o = shared().options;

    // An unmoved window returns the exact twips it was given, so the stored position does not
    // drift by rounding from one run to the next.
    QRect r = placementTwips();
    r.setWidth(extent_to_save(r.width(), m_screenTwips.width()));
    r.setHeight(extent_to_save(r.height(), m_screenTwips.height()));
    settings().save(kPosition, QStringLiteral("X"), r.x());
    settings().save(kPosition, QStringLiteral("Y"), r.y());
    settings().save(kPosition, QStringLiteral("Breite"), r.width());
    settings().save(kPosition, QStringLiteral("Höhe"), r.height());
    settings().save(kOptions, QStringLiteral("COMMPORT"), o.g_comm_port);
    settings().save(kOptions, QStringLiteral("Sprache"), o.g_language);
    for (int i = 0; i < 6; ++i)
        settings().saveBool(kStandardTypes, QString::fromLatin1(kInputTypeKeys[i]),
                            o.g_std_input_types[i]);
    for (int i = 0; i < 5; ++i)
        settings().saveBool(kStandardTypes, QString::fromLatin1(kOutputTypeKeys[i]),
                            o.g_std_output_types[i]);
    // Written out before the other windows close and the event loop ends, so the stored values do
    // not depend on what happens after this point.
    settings().sync();

    window_registry().close_modeless();
    QCoreApplication::quit();
}

void Frm_Haupt::closeEvent(QCloseEvent* event) {
    shut_down();
    // Accepted in each case: nothing in shut_down() can hold the window open.
    event->accept();
}

void Frm_Haupt::run_code_box() {
    QString typed = ask_service_code();
    const std::optional<Config::AccessCode> code = match_access_code(typed);
    typed.fill(QLatin1Char(' '));
    typed.clear();
    // An empty entry matches no code and gets the same message as a wrong one.
    if (!code) {
        prompts().message(
            lang(QStringLiteral("Falsches Passwort !"), QStringLiteral("Wrong password !")),
            QString(), PromptIcon::Exclamation);
        return;
    }
    const QString window = access_code_window(*code);
    // A matching code is not enough: its window must be registered under the name from the table,
    // or only the explanation appears.
    if (!window_registry().has(window)) {
        WindowRegistry::explain_missing();
        return;
    }
    // Only the V5653 code opens its window modeless. The main window stays usable beside it, which
    // is the case Frm_Kundenspezifisch::open_entry() has to check for.
    if (access_code_modeless(*code))
        window_registry().show_modeless(window, this);
    else
        window_registry().show_modal(window, this);
}

void Frm_Haupt::show_options() {
    // The status line is refreshed after Cancel too, because reopening the earlier port can fail
    // there.
    window_host().showModal(new Frm_Optionen(this));
    show_port(); // OK may have chosen another port
}

void Frm_Haupt::show_version() {
    window_host().showModal(new Frm_Version(this));
}
