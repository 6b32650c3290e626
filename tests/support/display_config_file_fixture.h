#pragma once

#include "support/display_linear_fixture.h"
#include "support/display_table_files.h"
#include "support/wait_until.h"

#include <initializer_list>
#include <utility>

// Saving and loading a display's configuration through curve table files.
// `Window` is the range window's fixture; `readout` the read-out window its
// save shows, `openItem` the File menu's item that loads.
template <class Window> class ConfigurationFileTest : public TableFiles<Window> {
protected:
    explicit ConfigurationFileTest(QString readout,
                                   QString openItem = QStringLiteral("mnu_Tabelleöffnen"))
        : m_readout(std::move(readout)), m_openItem(std::move(openItem)) {}

    void SetUp() override {
        TableFiles<Window>::SetUp();
        // The read-out reads once it is on the screen; its host waits for it.
        this->host.onShow(m_readout, [](QDialog* w) {
            EXPECT_TRUE(wait_until([w] { return !w->isVisible(); }, 20000));
        });
    }

    QStringList loaded(QWidget* w) {
        this->sim.clearLog();
        trigger(w, m_openItem);
        return this->log();
    }
    // Opens `name` from the File menu, takes note that the data go to the
    // instrument, answers whether they overwrite its own and then the boxes
    // of the transfer with `then`; the words sent.
    QStringList loadFile(QWidget* w, const char* name, PromptAnswer overwrite = PromptAnswer::Yes,
                         std::initializer_list<PromptAnswer> then = {}) {
        this->chooseFile("Frm_OpenTabelle", "But_Laden", name);
        this->boxes.answer(PromptAnswer::Ok);
        this->boxes.answer(overwrite);
        for (const PromptAnswer a : then)
            this->boxes.answer(a);
        return loaded(w);
    }
    // Opening `name` is refused in one box that names `reason`, before
    // anything is sent.
    void expectRefused(QWidget* w, const char* name, const char* reason) {
        this->boxes.clear();
        this->chooseFile("Frm_OpenTabelle", "But_Laden", name);
        this->boxes.answer(PromptAnswer::Ok);
        EXPECT_TRUE(loaded(w).isEmpty()) << name;
        ASSERT_EQ(this->boxes.shown().size(), 1) << name;
        const ShownBox& box = this->boxes.shown().at(0);
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(reason))) << box.text.toStdString();
        EXPECT_EQ(box.title, QStringLiteral("Konfiguration nicht geladen"));
    }
    // Saving with `saveItem` while the link works offline, in demo mode and
    // without a port: nothing is read (no read-out opens, nothing is sent),
    // no file dialog opens and no file is written; one box says so.
    void expectNoOfflineSave(QWidget* w, const char* saveItem) {
        for (const bool noPort : {false, true}) {
            SCOPED_TRACE(noPort ? "no port" : "demo mode");
            shared().link.g_demo_mode = !noPort;
            shared().link.g_no_port = noPort;
            this->chooseFile("Frm_SaveTabelle", "But_Sichern", "offline.tab");
            this->boxes.clear();
            this->boxes.answer(PromptAnswer::Ok);
            this->sim.clearLog();
            const QStringList opened = this->host.opened();
            trigger(w, QString::fromUtf8(saveItem));
            EXPECT_EQ(this->host.opened(), opened);
            EXPECT_TRUE(this->sim.frames().isEmpty());
            EXPECT_TRUE(QDir(this->folder.path()).entryList(QDir::Files).isEmpty());
            ASSERT_EQ(this->boxes.shown().size(), 1);
            const ShownBox& box = this->boxes.shown().at(0);
            EXPECT_EQ(box.text, QStringLiteral("Demo Modus: es wurde nichts aus dem Gerät "
                                               "gelesen, keine Datei geschrieben."));
            EXPECT_EQ(box.title, QStringLiteral("Demo Modus"));
            EXPECT_EQ(box.icon, PromptIcon::Information);
            EXPECT_TRUE(shared().instrument.g_poll_enabled);
        }
        shared().link.g_demo_mode = false;
        shared().link.g_no_port = false;
    }

    // A configuration file (input points 1000 + 100 i, display points 10 i)
    // with some elements changed.
    void writeFile(const char* name, std::initializer_list<std::pair<int, qint32>> changes,
                   int parameterLines = 101, qint32 firstInPoint = 1000) {
        TableState t;
        for (int i = 0; i < 33; ++i) {
            t.g_table_in[i] = 1000 + 100 * i;
            t.g_table_out[i] = 10 * i;
        }
        t.g_table_in[0] = firstInPoint;
        const qint32 base[] = {0x0022, 5, 10100, 0, 320, 50, 60, 3, 4, 8, 9, 16, 1000, 400, 2000};
        std::copy(std::begin(base), std::end(base), t.g_table_params.begin());
        for (const auto& [element, value] : changes)
            t.g_table_params[element] = value;
        this->writeTables(name, t, parameterLines);
    }

private:
    QString m_readout;
    QString m_openItem;
};
