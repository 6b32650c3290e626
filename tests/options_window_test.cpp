/*
 * Tests the options window through the main window's menu: which ports it lists, and what OK,
 * Cancel and Esc do to the open port, the shared options, the stored options and the texts.
 * startOn stores a port and a language and starts a main window on them; openOptions then runs a
 * test's steps inside the dialog. Opening the dialog probes the ports and leaves the port closed,
 * so each way out must settle again which port is open, or that there is none. Checks inside the
 * steps see the open dialog, those after them the result of closing it.
 */
#include "app/frm_haupt.h"
#include "app/frm_optionen.h"
#include "common/shared.h"
#include "support/app_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace {

// Collects the entries in list order, so a test compares their order as well as their texts.
QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

class OptionsWindow : public AppTest {
protected:
    // A main window started on `start` with the given ports present.
    std::unique_ptr<Frm_Haupt> startOn(int start, const QSet<int>& ports, int language = 1) {
        // Ports and stored options must be in place before start_up, which opens the stored port.
        port.setAvailablePorts(ports);
        store->save(kOptions, QStringLiteral("COMMPORT"), start);
        store->save(kOptions, QStringLiteral("Sprache"), language);
        auto main = std::make_unique<Frm_Haupt>();
        // Twips are 1/1440 inch; at 96 dpi a pixel is 15 of them, so this is a screen of 1024 by
        // 768.
        main->setScreenTwips({15360, 11520});
        main->start_up();
        return main;
    }
    // Opens the options window from the menu and lets `drive` work in it.
    void openOptions(Frm_Haupt* main, std::function<void(QDialog*)> drive) {
        // Registered before the menu action, because triggering it opens the window and runs the
        // steps.
        host.onShow(QStringLiteral("Frm_Optionen"), std::move(drive));
        action(main, QStringLiteral("Mnu_DateiOptionen"))->trigger();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(host.opened().last(), QStringLiteral("Frm_Optionen"));
    }
    // An option button takes clicks on its mark and caption only.
    static void clickOption(QRadioButton* b) {
        // Without a position QTest clicks the centre of the widget, which can lie beside the
        // caption of a wide button. Six pixels from the left edge meets the mark.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    }
};

TEST_F(OptionsWindow, ListsThePortsThatOpenAndSelectsTheCurrentOne) {
    auto main = startOn(7, {3, 7});
    ASSERT_TRUE(port.isOpen());
    openOptions(main.get(), [&](QDialog* w) {
        auto* list = find_child<QComboBox>(w, "Cmb_Schnittstelle");
        EXPECT_TRUE(list->isEditable());
        // Only ports that can be opened are listed, each with its device behind the number.
        EXPECT_EQ(items(list), (QStringList{QStringLiteral("COM3 – /dev/ttySIM3"),
                                            QStringLiteral("COM7 – /dev/ttySIM7")}));
        EXPECT_EQ(list->currentText(), QStringLiteral("COM7 – /dev/ttySIM7"));
        EXPECT_FALSE(port.isOpen()); // the probe leaves it closed
        EXPECT_TRUE(find_child<QRadioButton>(w, "Opt_Deutsch")->isChecked());
        // French and Italian are present but cannot be chosen.
        EXPECT_FALSE(find_child<QRadioButton>(w, "Opt_Francais")->isEnabled());
        EXPECT_FALSE(find_child<QRadioButton>(w, "Opt_Italiano")->isEnabled());
        EXPECT_EQ(shared().texts.g_txt_no_serial_port,
                  QStringLiteral("Kein Serialport verfügbar !"));
    });
}

TEST_F(OptionsWindow, CancelAndEscReopenThePortAsItWas) {
    for (const bool byEsc : {false, true}) {
        // The shared state and the port outlive a main window, so the second round must not start
        // with what the first one left.
        reset_shared();
        port.close();
        auto main = startOn(7, {3, 7});
        // A load-cell window left the line at 19200.
        port.close();
        // Differs from the 9600 baud that OK sets, so the check after closing can tell a restored
        // line from a newly set one.
        port.setSettings(QStringLiteral("19200,N,8,1"));
        port.open();
        openOptions(main.get(), [&](QDialog* w) {
            EXPECT_FALSE(port.isOpen());
            // Picks COM3, a choice that must leave no trace once the window is cancelled.
            find_child<QComboBox>(w, "Cmb_Schnittstelle")->setCurrentIndex(0);
            if (byEsc)
                QTest::keyClick(w, Qt::Key_Escape);
            else
                QTest::mouseClick(find_child<QPushButton>(w, "But_Abbrechen"), Qt::LeftButton);
            EXPECT_FALSE(w->isVisible());
        });
        EXPECT_TRUE(port.isOpen()) << byEsc;
        EXPECT_EQ(port.portNumber(), 7);
        EXPECT_EQ(port.settings(), QStringLiteral("19200,N,8,1"));
        EXPECT_FALSE(shared().link.g_no_port);
        EXPECT_EQ(shared().options.g_comm_port, 7);
        // The stored port is checked beside the shared one, since both could have taken the
        // abandoned choice.
        EXPECT_EQ(store->get(kOptions, QStringLiteral("COMMPORT")), QStringLiteral("7"));
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
}

TEST_F(OptionsWindow, CancelWithoutAPortBeforeStaysWithoutAPort) {
    // Scripted before the start, which raises a box when no port can be opened.
    boxes.answer(PromptAnswer::Ok); // no port at start
    auto main = startOn(1, {});
    port.setAvailablePorts({5}); // plugged in since
    openOptions(main.get(), [&](QDialog* w) {
        // The probe has found port 5 and cleared the flag, so cancelling must set it again and not
        // keep the new port.
        EXPECT_FALSE(shared().link.g_no_port);
        w->reject();
    });
    EXPECT_TRUE(shared().link.g_no_port);
    EXPECT_FALSE(port.isOpen());
}

TEST_F(OptionsWindow, CancelWhenThePortVanishedMeanwhileWorksWithoutAPort) {
    auto main = startOn(7, {3, 7});
    openOptions(main.get(), [&](QDialog* w) {
        // Removed after the list was filled: the port to be restored is 7, and reopening it now
        // fails. COM3 is still present but is not taken in its place.
        port.setPortAvailable(7, false);
        boxes.answer(PromptAnswer::Ok);
        w->reject();
    });
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("Kein Serialport verfügbar !"));
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Critical);
    EXPECT_TRUE(shared().link.g_no_port);
    EXPECT_FALSE(port.isOpen());
}

TEST_F(OptionsWindow, OkWithAVanishedPortNamesItAndSavesTheOpenedOne) {
    auto main = startOn(7, {3, 7});
    openOptions(main.get(), [&](QDialog* w) {
        find_child<QComboBox>(w, "Cmb_Schnittstelle")->setCurrentIndex(0); // COM3
        // The entry stays in the list although its port is gone, so the failure shows only when OK
        // tries to open it.
        port.setPortAvailable(3, false);
        boxes.answer(PromptAnswer::Ok);
        QTest::mouseClick(find_child<QPushButton>(w, "But_OK"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    });
    ASSERT_EQ(boxes.shown().size(), 1);
    // The text names both numbers: 3, which was asked for, and 7, which was opened in its place.
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Port Nr. 3 ist nicht verfügbar! Port Nr. = 7"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Port nicht vorhanden"));
    EXPECT_EQ(boxes.shown().at(0).icon, PromptIcon::Critical);
    EXPECT_EQ(shared().options.g_comm_port, 7);
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.portNumber(), 7);
    // OK opens the port with the standard line settings, whereas cancelling restores those in use
    // before.
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
    // What is saved is the port that really opened, not the one selected.
    EXPECT_EQ(store->get(kOptions, QStringLiteral("COMMPORT")), QStringLiteral("7"));
    EXPECT_EQ(store->get(kOptions, QStringLiteral("Sprache")), QStringLiteral("1"));
}

TEST_F(OptionsWindow, SwitchingToEnglishChangesTheMenusAtOnce) {
    auto main = startOn(3, {3});
    openOptions(main.get(), [&](QDialog* w) {
        clickOption(find_child<QRadioButton>(w, "Opt_English"));
        QTest::mouseClick(find_child<QPushButton>(w, "But_OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(shared().options.g_language, 2);
    EXPECT_EQ(action(main.get(), QStringLiteral("Mnu_Datei"))->text(), QStringLiteral("&File"));
    EXPECT_EQ(action(main.get(), QStringLiteral("Mnu_GerätetypV5362"))->text(),
              QStringLiteral("&11. V5362 Treshold Converter"));
    // The language change reaches only some of the shared texts at once. The groups below keep
    // both sides apart: the first four are English already, the later three still German.
    const SharedTexts& t = shared().texts;
    EXPECT_EQ(t.g_invalid_title, QStringLiteral("Invalid entry"));
    EXPECT_EQ(t.g_adjust_title, QStringLiteral("Adjusting value"));
    EXPECT_EQ(t.g_txt_no_serial_port, QStringLiteral("No active serial port available!"));
    EXPECT_EQ(t.g_txt_serial_port_error, QStringLiteral("Error Serialport"));
    // Until restart.
    EXPECT_EQ(t.g_txt_comm_error, QStringLiteral("Fehler Kommunikation"));
    EXPECT_EQ(t.g_txt_values_programmed, QStringLiteral("Werte programmiert!"));
    EXPECT_EQ(t.g_txt_save, QStringLiteral("Speichern"));
    EXPECT_EQ(store->get(kOptions, QStringLiteral("Sprache")), QStringLiteral("2"));
    EXPECT_EQ(store->get(kOptions, QStringLiteral("COMMPORT")), QStringLiteral("3"));

    // The window itself now speaks English.
    openOptions(main.get(), [&](QDialog* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Options"));
        EXPECT_EQ(find_child<QPushButton>(w, "But_Abbrechen")->text(), QStringLiteral("&Cancel"));
        w->reject();
    });
}

TEST_F(OptionsWindow, ATypedPortThatIsNoEntryChoosesPort1) {
    auto main = startOn(3, {1, 3});
    openOptions(main.get(), [&](QDialog* w) {
        auto* list = find_child<QComboBox>(w, "Cmb_Schnittstelle");
        // Selects the old text so that typing replaces it; otherwise COM9 would be added to the
        // current entry.
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QStringLiteral("COM9"));
        QTest::mouseClick(find_child<QPushButton>(w, "But_OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The choice falls to port 1 and not back to port 3, which was in use before. Port 1 is among
    // the available ports, so no box comes.
    EXPECT_EQ(shared().options.g_comm_port, 1);
    EXPECT_EQ(port.portNumber(), 1);
    EXPECT_EQ(store->get(kOptions, QStringLiteral("COMMPORT")), QStringLiteral("1"));
}

TEST_F(OptionsWindow, WithoutAnyPortOkStaysOpenAndSavesNothing) {
    auto main = startOn(3, {3});
    // Taken away after the start, so the main window had port 3 open and only the dialog's probe
    // finds nothing.
    port.setAvailablePorts({});
    openOptions(main.get(), [&](QDialog* w) {
        auto* list = find_child<QComboBox>(w, "Cmb_Schnittstelle");
        // With no port found the list holds this one notice instead of staying empty.
        EXPECT_EQ(items(list), QStringList{QStringLiteral("Port nicht vorhanden")});
        EXPECT_TRUE(shared().link.g_no_port);
        // Chosen before OK to show the order of its work: the box already speaks English, yet the
        // stored language stays 1 because nothing is saved without a port.
        clickOption(find_child<QRadioButton>(w, "Opt_English"));
        boxes.answer(PromptAnswer::Ok);
        QTest::mouseClick(find_child<QPushButton>(w, "But_OK"), Qt::LeftButton);
        // The window is left open here and closes only after the steps have returned.
        EXPECT_TRUE(w->isVisible());
    });
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("No active serial port available!"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Error Serialport"));
    EXPECT_EQ(store->get(kOptions, QStringLiteral("Sprache")), QStringLiteral("1"));
    // Closed unsaved: the port that was open before is gone, so no port.
    EXPECT_TRUE(shared().link.g_no_port);
    EXPECT_FALSE(port.isOpen());
}

TEST_F(OptionsWindow, AStoredLanguage3IsShownDisabledAndKept) {
    auto main = startOn(3, {3}, 3);
    openOptions(main.get(), [&](QDialog* w) {
        // The button is disabled but still shows the stored choice, so OK writes 3 back instead of
        // falling to another language.
        EXPECT_TRUE(find_child<QRadioButton>(w, "Opt_Francais")->isChecked());
        QTest::mouseClick(find_child<QPushButton>(w, "But_OK"), Qt::LeftButton);
    });
    EXPECT_EQ(store->get(kOptions, QStringLiteral("Sprache")), QStringLiteral("3"));
    // Language 3 shows the German menus.
    EXPECT_EQ(action(main.get(), QStringLiteral("Mnu_Datei"))->text(), QStringLiteral("&Datei"));
}

} // namespace

// Which device each number is: a machine's own serial device can be COM1 and
// an adapter's number depends on how the device paths sort. The list shows
// the device beside each number, and an entry is chosen by its number alone
// as well.
TEST_F(OptionsWindow, ListsEachPortWithItsDevice) {
    port.setDevice(3, QStringLiteral("/dev/ttyS0"));
    port.setDevice(7, QStringLiteral("/dev/ttyUSB0"));
    port.setDevice(9, QStringLiteral("COM9")); // a Windows port bears the number's name
    auto main = startOn(7, {3, 7, 9});
    openOptions(main.get(), [&](QDialog* w) {
        auto* list = find_child<QComboBox>(w, "Cmb_Schnittstelle");
        // Port 9 has a device of the same name as its number, so the name appears once and not as
        // a pair.
        EXPECT_EQ(items(list),
                  (QStringList{QStringLiteral("COM3 – /dev/ttyS0"),
                               QStringLiteral("COM7 – /dev/ttyUSB0"), QStringLiteral("COM9")}));
        EXPECT_EQ(list->currentText(), QStringLiteral("COM7 – /dev/ttyUSB0"));
        list->lineEdit()->selectAll();
        // The number alone is typed, without the device, and must still find the entry "COM3 –
        // /dev/ttyS0".
        QTest::keyClicks(list->lineEdit(), QStringLiteral("COM3"));
        QTest::mouseClick(find_child<QPushButton>(w, "But_OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(shared().options.g_comm_port, 3);
    EXPECT_EQ(port.portNumber(), 3);
}

// The main window tells at its foot which port the link uses and which
// device that is, or why there is none, in the user's language, and follows
// a port chosen in the options.
TEST_F(OptionsWindow, TheMainWindowNamesItsPortAndDevice) {
    // Both languages with and without a port. Without one the label still gives the stored number,
    // here 4, to say which device is missing.
    const struct {
        QSet<int> ports;
        int start;
        int language;
        const char* shown;
    } cases[] = {
        {{1}, 1, 1, "Serialport COM1 – /dev/ttySIM1"},
        {{1}, 1, 2, "Serial port COM1 – /dev/ttySIM1"},
        {{}, 4, 1, "Kein Serialport – COM4: kein Gerät"},
        {{}, 4, 2, "No serial port – COM4: no device"},
    };
    for (const auto& c : cases) {
        reset_shared();
        port.close();
        // The rows without ports raise a box at the start, and none of the rows scripts an answer.
        boxes.dismissUnscripted();
        auto main = startOn(c.start, c.ports, c.language);
        EXPECT_EQ(find_child<QLabel>(main.get(), "Lbl_Serialport")->text(),
                  QString::fromUtf8(c.shown));
    }

    // Answering No to another port than the stored one leaves none: the
    // stored number and why it is not used.
    reset_shared();
    port.close();
    // Port 5 is stored but only 6 is present, so the start offers another port; No declines it.
    boxes.answer(PromptAnswer::No);
    auto main = startOn(5, {6});
    EXPECT_EQ(find_child<QLabel>(main.get(), "Lbl_Serialport")->text(),
              QStringLiteral("Kein Serialport – COM5: kein Gerät"));

    // Port 5 is back as well, so the label can change to COM6 only through the choice made below.
    port.setAvailablePorts({5, 6});
    port.setDevice(6, QStringLiteral("/dev/ttyUSB0"));
    openOptions(main.get(), [&](QDialog* w) {
        auto* list = find_child<QComboBox>(w, "Cmb_Schnittstelle");
        // Each entry carries its port number as data, so the lookup does not depend on the order
        // or the device name.
        list->setCurrentIndex(list->findData(6));
        QTest::mouseClick(find_child<QPushButton>(w, "But_OK"), Qt::LeftButton);
    });
    // The same main window as before: its label follows the new port without a restart.
    EXPECT_EQ(find_child<QLabel>(main.get(), "Lbl_Serialport")->text(),
              QStringLiteral("Serialport COM6 – /dev/ttyUSB0"));
}
