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

    void v6307_words() {
        set_words({{0, 0x6307},
                   {1, 0x02},
                   {10, 1500},
                   {11, 1800},
                   {12, 7},
                   {13, 8},
                   {29, 16},
                   {39, 0x40},
                   {60, 3},
                   {129, 250},
                   {128, 225},
                   {130, 1010},
                   {131, 2000},
                   {21, 400},
                   {22, 2000},
                   {24, 0x105}});
    }
};

TEST_F(LimitDialogWords, TheDialogWritesEachWordWhereTheInstrumentKeepsIt) {
    const Case cases[] = {
        {"V5294 pH",
         [this] {
             set_words({{1, 0x0000}, {2, 250}, {3, 500}, {4, 1300}, {5, -300}, {6, 400}});
             return std::unique_ptr<QWidget>(open<Frm_5294Einstellen>());
         },
         "But_GWEinstellen",
         "Frm_Grenzwerte",
         {{1, 0x0000, false}, {3, 500, false}, {4, 1300, false}}},
        {"V5294 mV",
         [this] {
             set_words({{1, 0x0001}, {2, 250}, {3, 500}, {4, 1300}, {5, -300}, {6, 400}});
             return std::unique_ptr<QWidget>(open<Frm_5294Einstellen>());
         },
         "But_GWEinstellen",
         "Frm_Grenzwerte",
         {{1, 0x0001, false}, {5, -300, false}, {6, 400, false}}},
        {"V6294",
         [this] {
             set_words({{1, 0x0100},
                        {39, 0x0101},
                        {24, 0x210},
                        {21, 400},
                        {22, 2000},
                        {148, -500},
                        {149, 500},
                        {144, 200},
                        {145, 1200},
                        {129, 250},
                        {10, 700},
                        {11, 900},
                        {12, 3},
                        {13, 4}});
             return std::unique_ptr<QWidget>(open<Frm_6294Einstellen>());
         },
         "But_GWEinstellen",
         "Frm_Grenzwerte",
         {{1, 0x0100, false}, {10, 700, false}, {11, 900, false}}},
        {"V6307",
         [this] {
             v6307_words();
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
        EXPECT_EQ(boxes.texts().last(), "Grenzwerte programmiert !");
        boxes.clear();
    }
}

} // namespace
