/*
 * Prepares the settings-window tests and answers their questions about the window and the
 * instrument. The window questions look a child widget up by its object name and read its state at
 * the moment of the call. The instrument questions go through the shared `sim`, whose write log
 * and memory stand for what the program did.
 */
#include "support/settings_window_fixture.h"

#include "common/texts.h"
#include "support/logged_frame.h"

#include <QAbstractButton>
#include <QLineEdit>

void SettingsWindowTest::SetUp() {
    WindowTest::SetUp();
    link().timing().reply_ms = 2;
    assign_shared_texts(1);
}

QString SettingsWindowTest::text(QWidget* w, const char* field) {
    return find_child<QLineEdit>(w, field)->text();
}

bool SettingsWindowTest::checked(QWidget* w, const char* name) {
    return find_child<QAbstractButton>(w, name)->isChecked();
}

bool SettingsWindowTest::enabled(QWidget* w, const char* name) {
    return find_child<QWidget>(w, name)->isEnabled();
}

bool SettingsWindowTest::shown(QWidget* w, const char* name) {
    // isVisibleTo(w) tells whether the widget would show if `w` were shown, so the answer holds
    // for a window that was not put on screen.
    return find_child<QWidget>(w, name)->isVisibleTo(w);
}

void SettingsWindowTest::expect_texts(
    QWidget* w, std::initializer_list<std::pair<const char*, const char*>> fields) {
    for (const auto& [field, value] : fields)
        EXPECT_EQ(text(w, field), QString::fromUtf8(value)) << field;
}

void SettingsWindowTest::expect_meter_demo_values(QWidget* w) {
    EXPECT_TRUE(checked(w, "Chk_Pt100"));
    EXPECT_FALSE(enabled(w, "Txt_Temperatur"));
    expect_texts(w, {{"Txt_Temperatur", "25.0"},
                     {"Txt_Steilheit", "2.25"},
                     {"Txt_Sondenfaktor", "1.010"},
                     {"Txt_ILimit", "20.00"},
                     {"Txt_Imin", "4.00"},
                     {"Txt_Imax", "20.00"}});
}

QList<int> SettingsWindowTest::written() const {
    QList<int> out;
    // Logged "T1" and "T3" writes both count, and a word written twice is listed twice.
    for (const SimWrite& w : sim.writes())
        out << w.address;
    return out;
}

QString SettingsWindowTest::unlock() {
    return logged_unlock();
}

void SettingsWindowTest::set_words(std::initializer_list<std::pair<int, qint32>> words) {
    // setWord keeps the low 16 bits, so 70000 would be stored as 4464.
    for (const auto& [address, value] : words)
        sim.setWord(address, value);
}
