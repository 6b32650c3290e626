/*
 * Checks how a settings field turns typed text into three things: the text shown, the value kept
 * and the whole-number word for the instrument. The rule given to each field sets its bounds,
 * default and pattern. Most fields are checked when the focus leaves them, the contact field at
 * each change of its text, and a load sets the value without a box. A number outside the bounds
 * moves to the nearer bound, and text that is no number takes the default. Box answers are queued
 * before the entry that causes them.
 */
#include "common/settings_field.h"

#include "common/shared.h"
#include "instruments/conductivity/meter_values.h"
#include "instruments/settings/settings_fields.h"
#include "support/app_fixture.h"
#include "support/fixture.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// A window with the conductivity settings fields, shown and active.
struct Fields {
    // Has to stay the first member: members are initialised in the order they are declared, and
    // add() uses the window as parent while the line edits are being made. For the same reason the
    // line edits come before the engines that take them. The window deletes the line edits as its
    // children.
    QWidget window;
    QLineEdit* temperature = add("Txt_Temperatur");
    QLineEdit* slope = add("Txt_Steilheit");
    QLineEdit* probe = add("Txt_Sondenfaktor");
    QLineEdit* minimum = add("Txt_Imin");
    QLineEdit* maximum = add("Txt_Imax");
    QLineEdit* limit = add("Txt_ILimit");
    QLineEdit* contact = add("Txt_Grenzwert1");
    SettingsField* temperatureField = new SettingsField(temperature, temperature_rule());
    SettingsField* slopeField = new SettingsField(slope, slope_rule());
    SettingsField* probeField = new SettingsField(probe, probe_factor_rule());
    // The numbers are the lower bound, the upper bound and the default; the text is the upper
    // bound as the message writes it. An entry that is no number becomes 0.00 here.
    SettingsField* minimumField =
        new SettingsField(minimum, current_rule(0.0, 21.0, 0.0, QStringLiteral("21.0")));
    // Same bounds as the minimum but another default: text that is no number becomes 20.00.
    SettingsField* maximumField =
        new SettingsField(maximum, current_rule(0.0, 21.0, 20.0, QStringLiteral("21.0")));
    // The V6307's limit: never below the maximum that Txt_Imax shows.
    SettingsField* limitField = new SettingsField(
        limit, current_rule([this] { return parse_number(maximum->text()).value_or(0); }, 22.0,
                            20.0, QStringLiteral("22.0")));
    SettingsField* contactField = new SettingsField(contact, contact_rule(2000));

    // Every field starts as a load leaves it: valid, so that moving on from
    // the field that has the focus first tells nothing.
    Fields() {
        for (SettingsField* f : {temperatureField, slopeField, probeField, minimumField,
                                 maximumField, limitField, contactField})
            f->load(f == contactField ? 100 : 20);
    }

    // Makes a named line edit inside the window, so helpers can find it by its object name.
    QLineEdit* add(const char* name) {
        auto* f = new QLineEdit(&window);
        f->setObjectName(QString::fromLatin1(name));
        // Only the first call creates the layout; the later ones add to it.
        if (!window.layout())
            new QVBoxLayout(&window);
        window.layout()->addWidget(f);
        return f;
    }
};

// Starts each test in language 1 with fresh fields in an active window.
class SettingsFieldTest : public DyroTest {
protected:
    void SetUp() override {
        DyroTest::SetUp();
        assign_shared_texts(1);
        // Held by pointer because one rule keeps the address of the Fields object: handing the
        // pointer on is fine, copying or moving the object itself would leave that rule with the
        // old address.
        fields = std::make_unique<Fields>();
        // Qt gives the keyboard focus only within an active window, and the check on leaving a
        // field depends on losing that focus.
        activate(&fields->window);
    }
    void TearDown() override {
        // The widgets go before the base fixture takes down what they were built on.
        fields.reset();
        DyroTest::TearDown();
    }
    // Sets the language option and the shared texts together. It is called after the fields are
    // built and still changes their messages, so the texts are chosen when a box is shown.
    void use_english() {
        shared().options.g_language = 2;
        assign_shared_texts(2);
    }

    std::unique_ptr<Fields> fields;
};

const char* const kTooLowCurrent = "Die eingegebene Begrenzung ist zu tief, sie wird angepasst!";
const char* const kTooHighCurrent = "Die eingegebene Begrenzung ist zu hoch, sie wird angepasst!";

TEST_F(SettingsFieldTest, LeavingAFieldShowsAndKeepsWhatProgrammingWrites) {
    const struct {
        // Pointers to members let the table name a field and its engine without an object; the
        // loop applies them to the current Fields.
        QLineEdit* Fields::*field;
        SettingsField* Fields::*engine;
        const char* typed;
        const char* shown;
        double value;
        qint32 word;
        const char* box; // nullptr: none
        const char* title;
    } cases[] = {
        {&Fields::slope, &Fields::slopeField, "2.125", "2.13", 2.125, 212, nullptr, nullptr},
        {&Fields::temperature, &Fields::temperatureField, "25.25", "25.3", 25.25, 252, nullptr,
         nullptr},
        {&Fields::temperature, &Fields::temperatureField, "125", "125.0", 125, 1250, nullptr,
         nullptr},
        {&Fields::temperature, &Fields::temperatureField, "131", "130.0", 130, 1300,
         "Die eingegebene Temperatur ist zu hoch, sie wird angepasst!", "Wert wird angepasst"},
        {&Fields::minimum, &Fields::minimumField, "-1", "0.00", 0, 0, kTooLowCurrent,
         "Wert wird angepasst"},
        {&Fields::minimum, &Fields::minimumField, "4.567", "4.57", 4.567, 457, nullptr, nullptr},
        {&Fields::maximum, &Fields::maximumField, "25", "21.00", 21, 2100, kTooHighCurrent,
         "Wert wird angepasst"},
        {&Fields::maximum, &Fields::maximumField, "abc", "20.00", 20, 2000,
         "Nur Werte zwischen 0.0 und 21.0 möglich!", "Ungültige Eingabe"},
        {&Fields::probe, &Fields::probeField, "x", "1.000", 1, 1000,
         "Nur Werte zwischen 0.500 und 1.500 möglich!", "Ungültige Eingabe"},
        {&Fields::probe, &Fields::probeField, "0.4", "0.500", 0.5, 500,
         "Der eingegebene Sondenfaktor ist zu klein, er wird angepasst!", "Wert wird angepasst"},
        {&Fields::probe, &Fields::probeField, "2", "1.500", 1.5, 1500,
         "Der eingegebene Sondenfaktor ist zu gross, er wird angepasst!", "Wert wird angepasst"},
        {&Fields::slope, &Fields::slopeField, "8", "8.00", 8, 800, nullptr, nullptr},
        {&Fields::slope, &Fields::slopeField, "8.01", "8.00", 8, 800,
         "Die eingegebene Temperatursteilheit ist zu hoch, sie wird angepasst!",
         "Wert wird angepasst"},
        // A decimal comma is the decimal point: not the default, not a silent 2.
        {&Fields::slope, &Fields::slopeField, "2,5", "2.50", 2.5, 250, nullptr, nullptr},
        {&Fields::temperature, &Fields::temperatureField, "", "25.0", 25, 250,
         "Nur Temperaturen zwischen 0.0 und 130.0 möglich!", "Ungültige Eingabe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        // An answer is queued only where a box is expected, so none is left over for the next row.
        if (c.box)
            boxes.answer(PromptAnswer::Ok);
        enter_text(fields.get()->*c.field, QString::fromUtf8(c.typed));
        const SettingsField* engine = fields.get()->*c.engine;
        EXPECT_EQ((fields.get()->*c.field)->text(), QString::fromUtf8(c.shown));
        // The value is compared with the unrounded number: 25.25 is kept although the field shows
        // 25.3.
        EXPECT_DOUBLE_EQ(engine->value(), c.value);
        EXPECT_EQ(engine->word(), c.word);
        if (c.box) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.box));
            EXPECT_EQ(boxes.shown()[0].title, QString::fromUtf8(c.title));
            // The icon follows the kind of correction: Critical for text that is no number,
            // Information for a number moved to a bound.
            EXPECT_EQ(boxes.shown()[0].icon, QString::fromUtf8(c.title) == "Ungültige Eingabe"
                                                 ? PromptIcon::Critical
                                                 : PromptIcon::Information);
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty());
        }
    }
}

// One text that is no number, one value too low and one more wrong text, each in another field, so
// the general and the temperature wording are both covered.
TEST_F(SettingsFieldTest, EnglishTextsAndTitles) {
    use_english();
    boxes.answer(PromptAnswer::Ok);
    enter_text(fields->probe, "x");
    boxes.answer(PromptAnswer::Ok);
    enter_text(fields->minimum, "-1");
    boxes.answer(PromptAnswer::Ok);
    enter_text(fields->temperature, "warm");
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[0].text, "Only values between 0.500 and 1.500 possible!");
    EXPECT_EQ(boxes.shown()[0].title, "Invalid entry");
    EXPECT_EQ(boxes.shown()[1].text,
              "The current limit is out of range from the lower limit, it will be corrected!");
    EXPECT_EQ(boxes.shown()[1].title, "Adjusting value");
    EXPECT_EQ(boxes.shown()[2].text, "Only temperatures between 0.0 and 130.0 possible!");
    EXPECT_EQ(fields->probe->text(), "1.000");
    EXPECT_EQ(fields->minimum->text(), "0.00");
}

// Only the option changes and no answer is queued. The default must still be put in: the
// correction does not depend on having a message to show.
TEST_F(SettingsFieldTest, ALanguageWithoutTextsShowsNoBareBounds) {
    shared().options.g_language = 3;
    enter_text(fields->probe, "x");
    EXPECT_EQ(fields->probe->text(), "1.000");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The limit's lower bound is worked out anew at each check from the text in the maximum field,
// where text that is no number counts as 0. Its upper bound stays at 22.
TEST_F(SettingsFieldTest, ABoundTakenFromAnotherFieldAsItIsShownThen) {
    fields->maximumField->load(20.0);
    boxes.answer(PromptAnswer::Ok);
    // 5 lies below the maximum shown, 20.00, and is raised to it.
    enter_text(fields->limit, "5");
    EXPECT_EQ(fields->limit->text(), "20.00");
    EXPECT_DOUBLE_EQ(fields->limitField->value(), 20.0);
    boxes.answer(PromptAnswer::Ok);
    enter_text(fields->limit, "30");
    EXPECT_EQ(fields->limit->text(), "22.00");
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].text, kTooLowCurrent);
    EXPECT_EQ(boxes.shown()[1].text, kTooHighCurrent);

    // The bound follows the maximum as it is shown now.
    fields->maximumField->load(10.5);
    // 12 would have been too low under the old maximum of 20; between 10.5 and 22 it passes, so
    // the count of boxes stays at two.
    enter_text(fields->limit, "12");
    EXPECT_EQ(fields->limit->text(), "12.00");
    EXPECT_EQ(boxes.shown().size(), 2);

    // Bounds that cross: the upper one first, then the lower one has the last word.
    fields->maximum->setText("25"); // not yet left, so not yet checked
    boxes.answer(PromptAnswer::Ok);
    boxes.answer(PromptAnswer::Ok);
    // 30 is first cut to the upper bound 22, then raised to the 25 in the maximum field. Each step
    // shows its own box, hence the two answers.
    enter_text(fields->limit, "30");
    EXPECT_EQ(fields->limit->text(), "25.00");
    // Skips the two messages from the first part of the test.
    EXPECT_EQ(boxes.texts().mid(2), QStringList({kTooHighCurrent, kTooLowCurrent}));
    // Leaving the maximum now checks its 25 against 21 and shows a box. It is answered and cleared
    // here so that it does not mix with the next part.
    boxes.answer(PromptAnswer::Ok);
    leave(fields->maximum);
    boxes.clear();

    // A non-number takes the default without a comparison with the maximum.
    fields->maximumField->load(21.0);
    boxes.answer(PromptAnswer::Ok);
    enter_text(fields->limit, "none");
    // The default 20 stands although the maximum shows 21, and the message names the fixed 0.0 as
    // lower bound, not the maximum.
    EXPECT_EQ(fields->limit->text(), "20.00");
    EXPECT_EQ(boxes.shown().last().text, "Nur Werte zwischen 0.0 und 22.0 möglich!");
}

TEST_F(SettingsFieldTest, KeystrokeCheckRewritesAtOnceAndNestsOnce) {
    QLineEdit* f = fields->contact;
    SettingsField* engine = fields->contactField;
    QStringList seen; // every text the field held, in order
    // Connected after the engine's own check, and Qt calls slots in the order they were connected,
    // so the recorder hears each change after the engine has dealt with it.
    QObject::connect(f, &QLineEdit::textChanged, f, [&](const QString& t) { seen << t; });

    // The check rounds 12.6 to 13 and sets that text, which starts a second check from within the
    // first. The second finds nothing to change, so the nesting ends there.
    f->setText("12.6"); // pasted over the whole text
    EXPECT_EQ(f->text(), "13");
    EXPECT_DOUBLE_EQ(engine->value(), 13);
    // The nested change is told first: the check of "12.6" runs before this
    // recorder hears of it.
    EXPECT_EQ(seen, QStringList({"13", "12.6"})) << "one nested check, nothing further";

    // Above the upper bound of 2000 the text itself is replaced while the field still has the
    // focus.
    type_into(f, "2500");
    EXPECT_EQ(f->text(), "2000");
    EXPECT_DOUBLE_EQ(engine->value(), 2000);
    f->setText("-5");
    EXPECT_EQ(f->text(), "0");
    EXPECT_TRUE(boxes.shown().isEmpty()) << "moved to a bound without a box";

    // Emptied: "1" stands in the field (its nested check done) before the box shows.
    struct TextAtBox : ScriptedPrompts {
        QLineEdit* field = nullptr;
        // -1 lies outside 0 to 2000, so a box that never came cannot pass for a value of the
        // field.
        double valueAtBox = -1;
        SettingsField* engine = nullptr;
        QString textAtBox;
        PromptAnswer message(const QString& text, const QString& title, PromptIcon icon,
                             PromptButtons buttons) override {
            // Text and value are read before the base class records the box and gives the scripted
            // answer, so they show the state at the moment the user would see it.
            textAtBox = field->text();
            valueAtBox = engine->value();
            return ScriptedPrompts::message(text, title, icon, buttons);
        }
    } atBox;
    atBox.field = f;
    atBox.engine = engine;
    // From here boxes go to the local object; the fixture's own boxes stay empty and need no
    // answer.
    set_prompts(&atBox);
    atBox.answer(PromptAnswer::Ok);
    type_into(f, "");
    // Put back before the local object goes out of scope, so that no later box reaches a destroyed
    // one.
    set_prompts(&boxes);
    EXPECT_EQ(atBox.textAtBox, "1");
    EXPECT_DOUBLE_EQ(atBox.valueAtBox, 1);
    EXPECT_EQ(f->text(), "1");
    EXPECT_DOUBLE_EQ(engine->value(), 1);
    // Exactly one box: the nested check of the "1" put in its place must not ask again.
    ASSERT_EQ(atBox.shown().size(), 1);
    EXPECT_EQ(atBox.shown()[0].text, "Nur Werte zwischen 0 und 2000 möglich!");
    EXPECT_EQ(atBox.shown()[0].title, "Ungültige Eingabe");
    EXPECT_EQ(atBox.shown()[0].icon, PromptIcon::Critical);
}

TEST_F(SettingsFieldTest, TheLoadSetsTheValueAndShowsItsPattern) {
    // The stored word counts tenths: 1250 loads as 125.0 and comes back as the word 1250.
    fields->temperatureField->load(loaded_temperature(1250));
    EXPECT_EQ(fields->temperature->text(), "125.0");
    EXPECT_EQ(fields->temperatureField->word(), 1250);
    // 1400 would be 140.0; it is held at 130.0, without the box that typing too high a value
    // brings.
    fields->temperatureField->load(loaded_temperature(1400));
    EXPECT_EQ(fields->temperature->text(), "130.0");
    // The contact field shows whole numbers, so 10 appears without decimals.
    fields->contactField->load(10);
    EXPECT_EQ(fields->contact->text(), "10");
    EXPECT_DOUBLE_EQ(fields->contactField->value(), 10);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
