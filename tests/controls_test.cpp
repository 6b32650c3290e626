/*
 * Exercises the Controls helper on real dialogs: captions in two languages, menu entries that open
 * other windows, click actions, and placing. A caption is given as a German and English pair, and
 * the helper applies the matching half when the language is announced as changed. The language,
 * the main window's position and the window registry are shared state, so a test sets them first
 * and then triggers the step that reads them. Message boxes and opened windows are recorded by the
 * fixture's boxes and host instead of needing a user.
 */
#include "common/controls.h"

#include "common/shared.h"
#include "common/window_registry.h"
#include "support/app_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// A window made only through the controls helper, with one control of each kind.
struct Sample : QDialog {
    // Created with the dialog as parent, which deletes it and also lets a test find it again
    // through findChild.
    Controls* ui = new Controls(this);
    QMenu* file;
    QAction* quit;
    QAction* calibrate;
    // Written by the follow_language callback, so it shows which language the callback last ran
    // under.
    QString followed;

    Sample() {
        ui->name_window(QStringLiteral("Frm_Probe"), {"Probe", "Sample"});
        QMenuBar* bar = ui->menu_bar();
        file = ui->menu(bar, QStringLiteral("Mnu_Datei"), {"&Datei", "&File"});
        // The first pair is the caption and the second the tooltip.
        quit = ui->action(file, QStringLiteral("Mnu_Beenden"), {"&Beenden", "E&xit"},
                          {"Fenster schliessen", "Close the window"});
        // No window is registered under Frm_Missing at this point, so the entry starts out
        // disabled with an explaining tooltip.
        calibrate = ui->window_entry(file, QStringLiteral("Mnu_Init"),
                                     {"&Abgleich", "&Calibration"}, QStringLiteral("Frm_Missing"));
        QGroupBox* frame = ui->frame(QStringLiteral("Fra_Ausgang"), {"Ausgang", "Output"});
        ui->label(QStringLiteral("Lbl_Wert"), {"Wert", "Value"}, {"Messwert", "Measured value"});
        ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
        ui->option(QStringLiteral("Opt_4_20mA"), "4...20 mA");
        ui->check(QStringLiteral("Chk_Pt100"), {"Pt100 Fühler", "Pt100 sensor"});
        for (int i = 0; i < 3; ++i)
            ui->field(Controls::element(QStringLiteral("Txt_Punkt"), i), {"Punkt", "Point"});
        Q_UNUSED(frame);
        // The callback runs once right away as well as at each change: the tests find "Bereit"
        // here before any language was announced.
        ui->follow_language([this] { followed = lang("Bereit", "Ready"); });
    }
};

class ControlsTest : public AppTest {};

// Reads the caption through whichever Qt class the object has; QAbstractButton covers push
// buttons, options and check boxes. A null object fails every cast and gives an empty text, so a
// control that was not found shows up as a wrong caption.
QString text_of(QObject* o) {
    if (auto* w = qobject_cast<QDialog*>(o))
        return w->windowTitle();
    if (auto* m = qobject_cast<QMenu*>(o))
        return m->title();
    if (auto* a = qobject_cast<QAction*>(o))
        return a->text();
    if (auto* g = qobject_cast<QGroupBox*>(o))
        return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    return {};
}

TEST_F(ControlsTest, ALanguageSwitchReCaptionsEveryControl) {
    Sample w;
    const struct {
        const char* name;
        const char* de;
        const char* en;
    } captions[] = {
        {"Frm_Probe", "Probe", "Sample"},
        {"Mnu_Datei", "&Datei", "&File"},
        {"Mnu_Beenden", "&Beenden", "E&xit"},
        {"Mnu_Init", "&Abgleich", "&Calibration"},
        {"Fra_Ausgang", "Ausgang", "Output"},
        {"Lbl_Wert", "Wert", "Value"},
        {"But_Programmieren", "&Programmieren", "&Program"},
        {"Opt_4_20mA", "4...20 mA", "4...20 mA"},
        {"Chk_Pt100", "Pt100 Fühler", "Pt100 sensor"},
    };
    // The dialog is not among its own children, so its name has to be compared separately.
    const auto object = [&](const char* name) -> QObject* {
        if (w.objectName() == QString::fromUtf8(name))
            return &w;
        return find_child<QObject>(&w, QString::fromUtf8(name));
    };
    for (const auto& c : captions)
        EXPECT_EQ(text_of(object(c.name)), QString::fromUtf8(c.de)) << c.name;
    EXPECT_EQ(w.quit->toolTip(), QStringLiteral("Fenster schliessen"));
    EXPECT_EQ(find_child<QLineEdit>(&w, "Txt_Punkt_2")->toolTip(), QStringLiteral("Punkt"));
    EXPECT_EQ(w.followed, QStringLiteral("Bereit"));

    // Setting the number alone changes no caption; the announcement makes the controls read it.
    // Number 2 is English, and the tests start in German.
    shared().options.g_language = 2;
    announce_language_change();
    for (const auto& c : captions)
        EXPECT_EQ(text_of(object(c.name)), QString::fromUtf8(c.en)) << c.name;
    EXPECT_EQ(w.quit->toolTip(), QStringLiteral("Close the window"));
    EXPECT_EQ(find_child<QLabel>(&w, "Lbl_Wert")->toolTip(), QStringLiteral("Measured value"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(find_child<QLineEdit>(&w, Controls::element("Txt_Punkt", i))->toolTip(),
                  QStringLiteral("Point"));
    // The disabled entry's explanation is translated too, not just fixed captions.
    EXPECT_EQ(w.calibrate->toolTip(), QStringLiteral("Not supported yet"));
    EXPECT_EQ(w.followed, QStringLiteral("Ready"));

    // A language without texts keeps the German design captions.
    shared().options.g_language = 3;
    announce_language_change();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Probe"));
    EXPECT_EQ(w.followed, QString()) << "messages follow lang(): none for language 3";
}

TEST_F(ControlsTest, AControlGivenANewCaptionKeepsItAcrossLanguages) {
    Sample w;
    auto* button = find_child<QPushButton>(&w, "But_Programmieren");
    // A window that changes a caption at run time replaces the pair.
    Controls* ui = w.findChild<Controls*>();
    // The new pair shows at once in the current language and also serves the later switch, which
    // must not bring back "&Program".
    ui->set_caption(button, {"&Stopp", "&Stop"});
    EXPECT_EQ(button->text(), QStringLiteral("&Stopp"));
    shared().options.g_language = 2;
    announce_language_change();
    EXPECT_EQ(button->text(), QStringLiteral("&Stop"));
}

TEST_F(ControlsTest, WindowEntriesFollowTheRegistry) {
    Sample w;
    EXPECT_FALSE(w.calibrate->isEnabled());
    EXPECT_EQ(w.calibrate->toolTip(), QStringLiteral("Noch nicht unterstützt"));
    registerWindow(QStringLiteral("Frm_Missing"));
    // Emitting the signal by hand does what QMenu does before it appears, so the entry is brought
    // up to date without a menu on the screen.
    emit w.file->aboutToShow(); // the menu is opened
    ASSERT_TRUE(w.calibrate->isEnabled());
    EXPECT_NE(w.calibrate->toolTip(), QStringLiteral("Noch nicht unterstützt"));
    w.calibrate->trigger();
    EXPECT_EQ(host.opened(), QStringList{QStringLiteral("Frm_Missing")});
    // The window that held the menu entry is recorded as the owner of the one it opened.
    EXPECT_EQ(ownerOf(QStringLiteral("Frm_Missing")), QStringLiteral("Frm_Probe"));
}

TEST_F(ControlsTest, AMissingWindowOpenedByNameIsExplained) {
    // The answer has to be scripted before the call, because the box appears and is answered
    // inside it.
    boxes.answer(PromptAnswer::Ok);
    EXPECT_FALSE(window_registry().show_modal_or_explain(QStringLiteral("Frm_Tolmo"), nullptr));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Dieses Fenster wird noch nicht unterstützt."));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Dyro"));
    EXPECT_TRUE(host.opened().isEmpty());
}

TEST_F(ControlsTest, SetFromCodeRunsTheClickActionOnlyOnAChange) {
    QDialog w;
    auto* ui = new Controls(&w);
    QRadioButton* a = ui->option(QStringLiteral("Opt_A"), "A");
    QRadioButton* b = ui->option(QStringLiteral("Opt_B"), "B");
    QCheckBox* box = ui->check(QStringLiteral("Chk_X"), "X");
    QStringList log;
    ui->on_click(a, [&] { log << QStringLiteral("A %1").arg(a->isChecked()); });
    ui->on_click(b, [&] { log << QStringLiteral("B %1").arg(b->isChecked()); });
    ui->on_click(box, [&] { log << QStringLiteral("X %1").arg(box->isChecked()); });

    ui->set_checked(a, true);
    ui->set_checked(a, true); // already so: nothing
    ui->set_checked(b, true); // A clears as an option does, without its action
    EXPECT_FALSE(a->isChecked());
    // Qt itself refuses to uncheck the checked button of an auto-exclusive group, so a plain
    // setChecked(false) would leave B on.
    ui->set_checked(b, false); // cleared from code: no option left, no action
    EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(a->isChecked());
    ui->set_checked(box, true);
    ui->set_checked(box, true);
    ui->set_checked(box, false);
    // An option logs only when it is set, a check box on both changes: "X 1" and "X 0" appear, but
    // no "A 0" or "B 0". The repeated calls add nothing.
    EXPECT_EQ(log, QStringList({"A 1", "B 1", "X 1", "X 0"}));

    // The user's click runs the same action.
    w.show();
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(log.last(), QStringLiteral("A 1"));
    // Clearing B from code must leave its exclusivity switched on, or the next click could leave
    // two options checked.
    EXPECT_TRUE(b->autoExclusive());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(a->isChecked()) << "still one option of the frame at a time";
}

TEST_F(ControlsTest, MenuBarSitsInTheDialogsLayout) {
    Sample w;
    auto* bar = find_child<QMenuBar>(&w, "MenuBar");
    EXPECT_EQ(w.layout()->menuBar(), bar);
}

TEST_F(ControlsTest, PlaceUsesTwipsFromTheMainWindowsStart) {
    shared().options.g_main_left = 1500;
    shared().options.g_main_top = 3000;
    QDialog w;
    (new Controls(&w))->place(300, {6000, 4500});
    // A pixel is 15 twips. The offset of 300 is added to both coordinates: (1500 + 300) / 15 = 120
    // and (3000 + 300) / 15 = 220. The size 6000 by 4500 becomes 400 by 300.
    EXPECT_EQ(w.pos(), QPoint(120, 220));
    EXPECT_EQ(w.size(), QSize(400, 300));
}

TEST_F(ControlsTest, AWindowGivenItsSizeSpreadsItsRowsWithoutAnEmptyBand) {
    QDialog w;
    auto* ui = new Controls(&w);
    QList<QPushButton*> rows;
    for (int i = 0; i < 4; ++i) {
        rows << ui->button(Controls::element(QStringLiteral("But_Zeile"), i), "Zeile");
        ui->layout()->addWidget(rows.last());
    }
    // A stretch between or after the rows would leave the extra height as
    // one band.
    ui->layout()->insertStretch(2);
    ui->layout()->addStretch();
    ui->place(300, {6000, 7500}); // 500 px high, far more than four rows need
    w.show();
    // The rows get their final positions when the layout runs for the shown window, so measuring
    // has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Shared out, each of the five gaps gets about a fifth of the extra
    // height; a band would take half of it or more.
    const int most = w.height() / 3;
    int above = 0;
    for (QPushButton* row : rows) {
        // Measures from the bottom edge of the row before, or from the window's top for the first
        // row. With the check after the loop this covers all five gaps around the four rows.
        EXPECT_LT(row->y() - above, most) << "band above " << row->objectName().toStdString();
        above = row->geometry().bottom();
    }
    EXPECT_LT(w.height() - above, most) << "band at the bottom";
}

} // namespace
