/*
 * Exercises the common services: texts by language, the settings file, the configuration read from
 * it, the password and code boxes, and window placement. A test puts a language or position into
 * shared(), or entries into settings(), and then calls the service that reads them. Dialog boxes
 * take their replies from the queue in boxes, so a reply has to be queued before the call that
 * shows the box. Afterwards boxes.shown() holds what was displayed, in order.
 */
#include "common/config.h"
#include "common/service_prompts.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/window_host.h"
#include "support/fixture.h"

#include <QDialog>
#include <QFile>

using CommonServices = DyroTest;

// The two pickers differ when the language is neither 1 nor 2: lang() returns an empty text, while
// caption() falls back to its first argument. With language 3, "Ja" and "Yes" give "" from lang()
// and "Ja" from caption().
TEST_F(CommonServices, LangPicksByLanguageAndCaptionKeepsGerman) {
    struct Case {
        int language;
        QString lang, caption;
    };
    const Case cases[] = {{1, "Ja", "Ja"}, {2, "Yes", "Yes"}, {3, "", "Ja"}, {0, "", "Ja"}};
    for (const Case& c : cases) {
        shared().options.g_language = c.language;
        EXPECT_EQ(lang("Ja", "Yes"), c.lang) << c.language;
        EXPECT_EQ(caption("Ja", "Yes"), c.caption) << c.language;
    }
}

TEST_F(CommonServices, SharedTextsByLanguage) {
    assign_shared_texts(1);
    EXPECT_EQ(shared().texts.g_txt_comm_error, "Fehler Kommunikation");
    EXPECT_EQ(shared().texts.g_txt_file_exists, "Datei existiert bereits, überschreiben?");
    assign_shared_texts(2);
    EXPECT_EQ(shared().texts.g_invalid_title, "Invalid entry");
    EXPECT_EQ(shared().texts.g_txt_file_exists, "Datei already exists, overwrite?");
    assign_shared_texts(3);
    // The title still comes from the call with 2, so a language without texts leaves the earlier
    // ones standing instead of clearing them.
    EXPECT_EQ(shared().texts.g_invalid_title, "Invalid entry") << "other languages assign nothing";
}

TEST_F(CommonServices, SettingsKeepTextValuesWithUmlautKeys) {
    settings().save("Position", "Höhe", 9775);
    settings().saveBool("Standardtypen", "E0...1V", true);
    settings().saveBool("Standardtypen", "E0...5V", false);
    settings().sync();

    // sync() has to come first: this second object opens the same path and must find the entries
    // in the file.
    Settings reread(store->path());
    EXPECT_EQ(reread.get("Position", "Höhe"), "9775");
    EXPECT_EQ(reread.getInt("Position", "Höhe", 0), 9775);
    EXPECT_EQ(reread.get("Standardtypen", "E0...1V"), "True");
    // Here and in the next check the default is the opposite of the stored value, so the result
    // proves that the entry was read.
    EXPECT_TRUE(reread.getBool("Standardtypen", "E0...1V", false));
    EXPECT_FALSE(reread.getBool("Standardtypen", "E0...5V", true));
    EXPECT_TRUE(reread.getBool("Standardtypen", "missing", true));
    EXPECT_FALSE(reread.contains("Position", "X"));
    EXPECT_EQ(reread.getInt("Position", "X", -7), -7);
    reread.save("Optionen", "COMMPORT", "abc");
    EXPECT_EQ(reread.getInt("Optionen", "COMMPORT", 1), 1) << "a text that is no number";
}

TEST_F(CommonServices, ValuesWithCommasReadTheSameQuotedOrNot) {
    // Written by hand, as a technician edits the file.
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"Modbus Settings=9600,N,8,2", "9600,N,8,2"},
        {"Modbus Settings=\"9600,N,8,2\"", "9600,N,8,2"},
        {"Modbus Settings=19200,E,8,1", "19200,E,8,1"},
        {"Modbus Settings=9600", "9600"},
        {"Modbus Settings=", ""},
    };
    const QString path = dir.filePath(QStringLiteral("by_hand.ini"));
    for (const auto& c : cases) {
        // Truncating drops the line of the previous case, and close() flushes the new one before
        // Settings opens the path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[V6195]\r\n") + c.line + "\r\n");
        file.close();
        const Settings hand(path);
        // A key with nothing after the equals sign counts as present: the last case must give an
        // empty text, not "fallback".
        EXPECT_EQ(hand.get("V6195", "Modbus Settings", "fallback"), QString::fromLatin1(c.value))
            << c.line;
    }
    // What the program writes itself reads back as it was.
    settings().save("V6195", "Modbus Settings", "9600,N,8,2");
    settings().sync();
    EXPECT_EQ(Settings(store->path()).get("V6195", "Modbus Settings"), "9600,N,8,2");
}

TEST_F(CommonServices, ConfigReadsServiceSectionWithDefaults) {
    // Has to run before the save below, because the stored "q" is also one character long and
    // would pass for the default.
    EXPECT_EQ(Config::service_password().size(), 1);
    settings().save("Service", "Password", "q");
    settings().save("Service", "UnlockWord", "0x1234");
    settings().save("Service", "UnlockWord6172", "70000"); // not a 16-bit word
    EXPECT_EQ(Config::service_password(), "q");
    EXPECT_EQ(Config::write_unlock_word(), 0x1234);
    // 70000 & 0xFFFF is 4464. An entry too large for a word must not be cut to its low 16 bits and
    // used as the unlock word.
    EXPECT_NE(Config::write_unlock_word_6172(), 70000 & 0xFFFF);
    EXPECT_EQ(Config::access_code(Config::AccessCode::V6307).size(), 5);
    EXPECT_EQ(Config::access_code(Config::AccessCode::V5653_V5).size(), 7);
    EXPECT_EQ(Config::access_code(Config::AccessCode::V5653_V8_22Bit).size(), 9);
}

TEST_F(CommonServices, ServicePasswordBox) {
    settings().save("Service", "Password", "q");
    shared().options.g_language = 1;

    boxes.answerInput(QString("q"));
    EXPECT_TRUE(ask_service_password());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].masked) << "the password is typed blind";
    EXPECT_EQ(boxes.shown()[0].title, "Hardware Initialisation");
    EXPECT_TRUE(boxes.shown()[0].text.contains(QString("Gerät") + QString(40, ' ') + "!!! F U N"));

    boxes.clear();
    boxes.answerInput(QString(""));
    EXPECT_FALSE(ask_service_password());
    boxes.answerInput(std::nullopt);
    EXPECT_FALSE(ask_service_password());
    EXPECT_EQ(boxes.shown().size(), 2) << "empty entry and Cancel stay silent";

    boxes.clear();
    shared().options.g_language = 2;
    // Differs from the stored "q" in case alone, so the comparison is case-sensitive. A wrong
    // entry brings up a second box with the error message, which needs a queued answer of its own.
    boxes.answerInput(QString("Q"));
    boxes.answer(PromptAnswer::Ok);
    EXPECT_FALSE(ask_service_password());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "Hardware initialisation");
    EXPECT_EQ(boxes.shown()[1].text, "Wrong password !");
    EXPECT_EQ(boxes.shown()[1].title, "Input error");
    EXPECT_EQ(boxes.shown()[1].icon, PromptIcon::Exclamation);
}

TEST_F(CommonServices, ServiceCodeIsReturnedUnchecked) {
    boxes.answerInput(QString("anything "));
    // The trailing blank survives, so the entry is handed on without trimming.
    EXPECT_EQ(ask_service_code(), "anything ");
    boxes.answerInput(std::nullopt);
    EXPECT_EQ(ask_service_code(), "");
    EXPECT_TRUE(boxes.shown()[0].masked);
}

TEST_F(CommonServices, PlacementOffsetsFromTheStartPosition) {
    QDialog w;
    WindowHost::place(&w, 300);
    EXPECT_EQ(w.pos(), QPoint(20, 20)) << "an unset start position counts as 0";
    shared().options.g_main_left = 1500;
    shared().options.g_main_top = 3000;
    WindowHost::place(&w, 600);
    // Start position plus offset, divided by 15, gives the pixels: (1500 + 600) / 15 = 140 across
    // and (3000 + 600) / 15 = 240 down. The first call is the same sum with a start of 0: 300 / 15
    // = 20.
    EXPECT_EQ(w.pos(), QPoint(140, 240));
}
