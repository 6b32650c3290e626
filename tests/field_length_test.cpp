#include "common/entry_field.h"
#include "common/entry_rules.h"
#include "common/settings_field.h"
#include "common/shared.h"
#include "dialogs/frm_eeprommanipulation.h"
#include "link/link.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

namespace {

// What a user pastes by mistake: the most a field without a limit of its own
// takes, ending in a character that makes it no number.
QString long_paste() {
    return QString(32766, QLatin1Char('7')) + QLatin1Char('x');
}

class FieldLength : public WindowTest {};

TEST_F(FieldLength, EveryKindOfCheckedFieldTakesAtMostTheLimit) {
    NumberRule rule;
    rule.high = 100;
    rule.invalidText = QStringLiteral("keine Zahl");
    SettingsField::Rule settings;
    settings.high = 100.0;
    settings.lowText = QStringLiteral("0");
    settings.highText = QStringLiteral("100");
    SettingsField::Rule keystroke = settings;
    keystroke.trigger = SettingsField::Trigger::Keystroke;
    const struct {
        const char* what;
        std::function<void(QLineEdit*)> watch;
    } cases[] = {
        {"a field with its own check", [](QLineEdit* f) { EntryField::watch(f, [] {}); }},
        {"a number field", [&](QLineEdit* f) { watch_number(f, rule); }},
        {"a settings field", [&](QLineEdit* f) { new SettingsField(f, settings); }},
        {"a settings field checked at each keystroke",
         [&](QLineEdit* f) { new SettingsField(f, keystroke); }},
    };
    for (const auto& c : cases) {
        QWidget window;
        auto* field = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(field);
        EXPECT_GT(field->maxLength(), EntryField::kMaxLength) << "Qt's own limit";
        c.watch(field);
        EXPECT_EQ(field->maxLength(), EntryField::kMaxLength) << c.what;
        activate(&window);
        field->setFocus();
        field->selectAll();
        field->insert(long_paste()); // as a paste does
        EXPECT_LE(field->text().size(), EntryField::kMaxLength) << c.what;
        boxes.clear();
    }
}

TEST_F(FieldLength, TheLinksMessagesFitAFieldWhole) {
    // Some windows show why a read failed in the field that would have held
    // the value.
    for (const int language : {1, 2}) {
        shared().options.g_language = language;
        EXPECT_LE(Link::busy_text().size(), EntryField::kMaxLength) << language;
    }
}

// A long paste into a window's number field is cut at the limit, and what is
// left is refused at once when the user moves on.
TEST_F(FieldLength, ALongPasteIntoTheEepromToolIsCutAndRefusedAtOnce) {
    assign_shared_texts(1);
    auto tool = open<Frm_EepromManipulation>();
    for (QLineEdit* field : tool->findChildren<QLineEdit*>())
        EXPECT_EQ(field->maxLength(), EntryField::kMaxLength) << field->objectName().toStdString();
    auto* address = find_child<QLineEdit>(tool.get(), "Txt_Adresse");
    activate(tool.get());
    address->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    address->selectAll();
    address->insert(long_paste());
    EXPECT_EQ(address->text(), QString(EntryField::kMaxLength, QLatin1Char('7')));
    boxes.answer(PromptAnswer::Ok);
    QElapsedTimer clock;
    clock.start();
    leave(address);
    EXPECT_LT(clock.elapsed(), 1000);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text,
              QStringLiteral("Die Adresse muss zwischen 0 und 65535 liegen."));
}

} // namespace
