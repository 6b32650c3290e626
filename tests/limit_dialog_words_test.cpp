#include "instruments/conductivity/frm_6307einstellen.h"
#include "instruments/ph/frm_5294einstellen.h"
#include "instruments/ph/frm_6294einstellen.h"

#include "support/settings_window_fixture.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <tuple>

namespace {

// Word, value and width of one write, as the instrument executed it.
using Write = std::tuple<int, qint32, bool>;

// What the limit dialog writes when programmed from a settings window: every
// word where that instrument keeps it, each with the value read from there.
// Each word holds a value of its own, so a limit taken from or written to
// another word's place shows.
class LimitDialogWords : public SettingsWindowTest {
protected:
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> open;
        const char* button;
        const char* dialog;
        QList<Write> writes;
    };

    QList<Write> executed() const {
        QList<Write> out;
        for (const SimWrite& w : sim.writes())
            out << Write{w.address, w.value, w.wide};
        return out;
    }

    // A V5294 whose flags word chooses pH or mV, each mode's limits in words
    // of their own.
    std::function<std::unique_ptr<QWidget>()> v5294(qint32 flags) {
        return [this, flags] {
            set_words({{1, flags}, {2, 250}, {3, 500}, {4, 1300}, {5, -300}, {6, 400}});
            return std::unique_ptr<QWidget>(open<Frm_5294Einstellen>());
        };
    }
};

TEST_F(LimitDialogWords, TheDialogWritesEachWordWhereTheInstrumentKeepsIt) {
    const Case cases[] = {
        {"V5294 pH",
         v5294(0x0000),
         "But_GWEinstellen",
         "Frm_Grenzwerte",
         {{1, 0x0000, false}, {3, 500, false}, {4, 1300, false}}},
        {"V5294 mV",
         v5294(0x0001),
         "But_GWEinstellen",
         "Frm_Grenzwerte",
         {{1, 0x0001, false}, {5, -300, false}, {6, 400, false}}},
        {"V6294",
         [this] {
             // pH mode with limit contacts.
             set_words({{1, 0x0100}, {39, 0x0101}, {10, 700}, {11, 900}, {12, 3}, {13, 4}});
             return std::unique_ptr<QWidget>(open<Frm_6294Einstellen>());
         },
         "But_GWEinstellen",
         "Frm_Grenzwerte",
         {{1, 0x0100, false}, {10, 700, false}, {11, 900, false}}},
        {"V6307",
         [this] {
             // 0 ... 2000 uS with C = 1.
             set_words({{0, 0x6307},
                        {1, 0x02},
                        {39, 0x40},
                        {60, 3},
                        {10, 1500},
                        {11, 1800},
                        {12, 7},
                        {13, 8},
                        {29, 16}});
             return std::unique_ptr<QWidget>(open<Frm_6307Einstellen>());
         },
         "But_Grenzwerte",
         "Frm_Grenzwerte32",
         {{29, 16, false},
          {1, 0x02, false},
          {10, 1500, true},
          {11, 1800, true},
          {12, 7, true},
          {13, 8, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> w = c.open();
        boxes.clear();
        bool shown = false;
        host.onShow(c.dialog, [&](QDialog* d) {
            shown = true;
            sim.clearLog();
            boxes.answer(PromptAnswer::Ok);
            click(d, "But_Programm");
        });
        click(w.get(), c.button);
        ASSERT_TRUE(shown);
        EXPECT_EQ(executed(), c.writes);
        EXPECT_EQ(boxes.texts(), QStringList{"Grenzwerte programmiert !"});
    }
}

} // namespace
