#pragma once

#include "support/silent_words.h"
#include "support/window_fixture.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

// Base of the settings-window tests: the window fixture with German texts, a
// lost reply that costs little, and the questions those tests ask of the
// window and of the instrument.
class SettingsWindowTest : public WindowTest {
protected:
    void SetUp() override;

    static QString text(QWidget* w, const char* field);
    static bool checked(QWidget* w, const char* name);
    static bool enabled(QWidget* w, const char* name);
    static bool shown(QWidget* w, const char* name); // shown while the window is
    // Each field shows its text.
    static void expect_texts(QWidget* w,
                             std::initializer_list<std::pair<const char*, const char*>> fields);
    // The V5307 and V6307 show the demo values of their six fields, the
    // temperature disabled behind the ticked Pt100 box.
    static void expect_meter_demo_values(QWidget* w);
    // The word numbers the instrument was written, in order.
    QList<int> written() const;
    // "T8" with the write-unlock word, as the instrument logs it.
    static QString unlock();
    // Puts values into the instrument's memory.
    void set_words(std::initializer_list<std::pair<int, qint32>> words);
};
