/*
 * Checks how the V5376 firmware window turns a typed version into a word and writes it to the
 * instrument. The conversion is tested alone through the static firmware_word; the window tests
 * then type into Txt_Firmware, confirm by button or Enter and compare the raw frames of the
 * simulator. A good version sends four frames and closes the window; a bad one sends nothing,
 * raises one message and leaves the window open.
 */
#include "instruments/display/frm_5376firmwarefix.h"
#include "support/window_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

TEST(FirmwareWord, OneVersionDigitPerNibble) {
    // The part before the point becomes the upper byte in binary, the two decimals one hex digit
    // each: 10.00 gives 0x0A and 00, and 9.1 counts as 9.10, which gives 0x910. 256 does not fit
    // the byte. The optional keeps the valid 0 apart from a refused input.
    const struct {
        const char* typed;
        std::optional<qint32> word;
    } cases[] = {
        {"9.12", 0x912},       {"9.56", 0x956},       {"1.07", 0x107},
        {"9.1", 0x910},        {"10.00", 0xA00},      {"0", 0},
        {"255.99", 0xFF99},    {"256", std::nullopt}, {"-0.01", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Frm_5376Firmwarefix::firmware_word(QString::fromUtf8(c.typed)), c.word)
            << c.typed;
}

class Firmwarefix : public WindowTest {};

TEST_F(Firmwarefix, OkWritesTheVersionBetweenT8AndT7) {
    auto w = open<Frm_5376Firmwarefix>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("V5376 Firmwarefix"));
    enter_text(w.get(), "Txt_Firmware", "9.12");
    click(w.get(), "But_Ok");
    const QList<QByteArray> raw = sim.rawFrames();
    ASSERT_EQ(raw.size(), 4);
    EXPECT_TRUE(raw.at(0).startsWith(":T8"));
    // 0x0018 addresses word 24. The last two digits are a checksum: the ASCII codes of T70000 add
    // up to 0x14B, and 0x100 - 0x4B is B5.
    EXPECT_EQ(raw.mid(1), (QList<QByteArray>{":T00018B3\r\n", ":T10912AF\r\n", ":T70000B5\r\n"}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(Firmwarefix, AnIncorrectVersionIsToldOnceAndNothingIsSent) {
    auto w = open<Frm_5376Firmwarefix>();
    for (const char* typed : {"abc", "256", "-1"}) {
        boxes.clear();
        boxes.answer(PromptAnswer::Ok);
        enter_text(w.get(), "Txt_Firmware", QString::fromUtf8(typed));
        EXPECT_TRUE(find_child<QLineEdit>(w.get(), "Txt_Firmware")->text().isEmpty());
        // Leaving the field has already told the error and emptied it, so this first OK stays
        // silent; a second OK on the empty field tells again.
        click(w.get(), "But_Ok");
        ASSERT_EQ(boxes.shown().size(), 1) << typed;
        EXPECT_EQ(boxes.shown().at(0).text,
                  QStringLiteral("Bitte eine korrekte Firmware eingeben"));
        EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("Ungültige Eingabe"));
    }
    // An empty field at OK is told too.
    boxes.answer(PromptAnswer::Ok);
    click(w.get(), "But_Ok");
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Firmwarefix, ReturnOnOkOrEnterInTheFieldWritesAsOkDoes) {
    for (const bool onButton : {true, false}) {
        SCOPED_TRACE(onButton ? "Return on OK" : "Enter in the field");
        sim.clearLog();
        auto w = open<Frm_5376Firmwarefix>();
        auto* field = find_child<QLineEdit>(w.get(), "Txt_Firmware");
        type_into(field, "3.45");
        if (onButton) {
            QTest::keyClick(field, Qt::Key_Tab);
            auto* ok = find_child<QPushButton>(w.get(), "But_Ok");
            ASSERT_TRUE(ok->hasFocus());
            QTest::keyClick(ok, Qt::Key_Return);
        } else {
            QTest::keyClick(field, Qt::Key_Return);
        }
        const QList<QByteArray> raw = sim.rawFrames();
        // Exactly four, so neither way of confirming writes twice.
        ASSERT_EQ(raw.size(), 4);
        EXPECT_TRUE(raw.at(0).startsWith(":T8"));
        EXPECT_EQ(raw.mid(1),
                  (QList<QByteArray>{":T00018B3\r\n", ":T10345AF\r\n", ":T70000B5\r\n"}));
        EXPECT_FALSE(w->isVisible());
    }
    // A wrong version typed and Enter: told once, nothing sent, the window stays.
    sim.clearLog();
    auto w = open<Frm_5376Firmwarefix>();
    boxes.answer(PromptAnswer::Ok);
    auto* field = find_child<QLineEdit>(w.get(), "Txt_Firmware");
    type_into(field, "300");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Bitte eine korrekte Firmware eingeben")});
    EXPECT_TRUE(sim.frames().isEmpty());
    EXPECT_TRUE(w->isVisible());
}

} // namespace
