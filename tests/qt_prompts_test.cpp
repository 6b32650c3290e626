/*
 * Opens the real Qt message and input boxes and checks their button texts, line breaks, layout,
 * place on the screen, title and default button. A box blocks its caller until it is closed, so
 * each test first arms a hook that inspects the box while it is open, then makes the call that
 * shows it, and compares the captured values afterwards. Some boxes are opened directly, others
 * through the password prompt or a failing link command, so that the program's own texts are
 * measured. The pure functions for splitting lines and placing a box are checked with plain
 * tables.
 */
#include "common/qt_prompts.h"
#include "common/qt_translations.h"
#include "common/service_prompts.h"
#include "common/shared.h"
#include "common/texts.h"
#include "link/link.h"
#include "support/fixture.h"
#include "support/live_windows.h"
#include "support/widgets.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <algorithm>

namespace {

// The label of an input box (the one with text).
QLabel* prompt_label(QWidget* box) {
    for (QLabel* l : box->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            return l;
    return nullptr;
}

class QtPromptsTest : public DyroTest {
protected:
    // The option is set before the announcement, so whoever reacts to it already reads the new
    // language.
    void use_language(int language) {
        shared().options.g_language = language;
        announce_language_change();
    }

    QtPrompts qtPrompts;
    Prompts& real = qtPrompts; // with the defaults of every box
};

// A line end of any kind breaks once, "\r\n" included. A run of 40 blanks also breaks and is
// dropped, while 9 blanks stay as they are, and so do TABs. An empty text still gives one empty
// line, not an empty list.
TEST(QtPromptsLines, ABoxBreaksAtLineEndsAndAtLongRunsOfBlanks) {
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("one\r\ntwo"), {QStringLiteral("one"), QStringLiteral("two")}},
        {QStringLiteral("a\nb\rc"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("Gerät") + QString(40, QLatin1Char(' ')) + QStringLiteral("!!! F U N K"),
         {QStringLiteral("Gerät"), QStringLiteral("!!! F U N K")}},
        {QStringLiteral("x") + QString(9, QLatin1Char(' ')) + QStringLiteral("y"),
         {QStringLiteral("x         y")}},
        {QStringLiteral("'Ok':\t\tWeiter,\r\n\t\tkehren"),
         {QStringLiteral("'Ok':\t\tWeiter,"), QStringLiteral("\t\tkehren")}},
        {QString(), {QString()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtPrompts::box_lines(c.text), c.lines) << c.text.toStdString();
}

TEST_F(QtPromptsTest, StandardButtonsSpeakTheChosenLanguage) {
    // The expected "Abbrechen", "Ja" and "Nein" come from Qt's own German catalogue, so without it
    // the test has nothing to compare.
    if (QtTranslations::german_file().isEmpty())
        GTEST_SKIP() << "Qt's German translations are not installed (tools/setup.sh installs them)";
    QtTranslations qtTexts;
    // The texts in each row are in alphabetical order, which says nothing about the order of the
    // buttons in the box. The last row returns to language 1 to show that switching back works as
    // well as switching away.
    const struct {
        int language;
        QStringList okCancel;
        QStringList yesNo;
    } cases[] = {
        {1, {"Abbrechen", "OK"}, {"Ja", "Nein"}},
        {2, {"Cancel", "OK"}, {"No", "Yes"}},
        {1, {"Abbrechen", "OK"}, {"Ja", "Nein"}},
    };
    for (const auto& c : cases) {
        use_language(c.language);
        QStringList seen;
        // The hook is armed anew before every call, because the call returns only once its box is
        // closed. Nobody chooses a button here, so the expected answers are the declining ones:
        // Cancel, No and no input.
        when_box_shown([&](QWidget* box) { seen = box_button_texts(box); });
        EXPECT_EQ(real.message(QStringLiteral("?"), QStringLiteral("t"), PromptIcon::None,
                               PromptButtons::OkCancel),
                  PromptAnswer::Cancel);
        EXPECT_EQ(seen, c.okCancel) << "language " << c.language;
        when_box_shown([&](QWidget* box) { seen = box_button_texts(box); });
        EXPECT_EQ(real.message(QStringLiteral("?"), QStringLiteral("t"), PromptIcon::None,
                               PromptButtons::YesNo),
                  PromptAnswer::No);
        EXPECT_EQ(seen, c.yesNo) << "language " << c.language;
        when_box_shown([&](QWidget* box) { seen = box_button_texts(box); });
        EXPECT_FALSE(real.input(QStringLiteral("?"), QStringLiteral("t"), {}, true));
        EXPECT_EQ(seen, c.okCancel) << "input box, language " << c.language;
    }
}

TEST_F(QtPromptsTest, ThePasswordPromptBreaksWhereItsBlanksStand) {
    set_prompts(&qtPrompts);
    // The German prompt is expected in two lines, split where its long run of blanks stood; the
    // English one stays whole.
    const struct {
        int language;
        QStringList lines;
    } cases[] = {
        {1,
         {QStringLiteral("Diese Funktion verstellt die internen Kalibrierdaten. Diese Funktion "
                         "kann das Gerät"),
          QStringLiteral("!!! F U N K T I O N S U N T Ü C H T I G !!! machen. Bitte geben Sie "
                         "das Passwort ein!")}},
        {2,
         {QStringLiteral(
             "This function changes the intern calibration. please enter the password !")}},
    };
    for (const auto& c : cases) {
        shared().options.g_language = c.language;
        QStringList shown;
        int boxWidth = 0;
        int oneLineWidth = 0;
        when_box_shown([&](QWidget* box) {
            QLabel* label = prompt_label(box);
            // A failed assertion leaves only this lambda, not the test. The captured list then
            // stays empty and the comparison after the call fails too.
            ASSERT_TRUE(label);
            shown = label->text().split(QLatin1Char('\n'));
            boxWidth = box->width();
            // Measures the prompt as it would be without the break, with 40 blanks between its
            // parts and in the label's own font, as the width the box must stay below.
            oneLineWidth = label->fontMetrics().horizontalAdvance(c.lines.join(QString(40, ' ')));
        });
        EXPECT_FALSE(ask_service_password()); // closed without an entry: silent
        EXPECT_EQ(shown, c.lines) << "language " << c.language;
        // With a single line the measured width is that of the shown text itself, which the box
        // has to hold, so the comparison makes sense only for a prompt that was split.
        if (c.lines.size() > 1) {
            EXPECT_LT(boxWidth, oneLineWidth) << "the box is as wide as the prompt on one line";
        }
    }
}

// The failure box's text as its label lays it out: each line of the text one
// line on the screen, and the text after the TABs in one column.
struct FailureLayout {
    QStringList wrapped;     // texts that took more than one line
    QStringList texts;       // every line of text, as shown
    QList<qreal> columnX;    // left edge of each text after TABs
    qreal firstColumnX = -1; // left edge of the button names
};

// Rebuilds the label's text in a separate document with the same font, format and width and no
// margin, because a label does not tell where its lines break. The blocks then give the wrapped
// lines, and the tables give the column positions.
FailureLayout lay_out(QLabel* label) {
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    if (label->textFormat() == Qt::RichText)
        doc.setHtml(label->text());
    else
        doc.setPlainText(label->text());
    doc.setTextWidth(label->contentsRect().width());
    doc.documentLayout()->documentSize(); // lays the text out
    FailureLayout out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // One block can hold several intended lines joined by line separators. A block with two
        // parts that is laid out in three lines has therefore wrapped somewhere, while two parts
        // in two lines are as intended.
        const QStringList lines = b.text().split(QChar::LineSeparator);
        if (b.layout()->lineCount() > lines.size())
            out.wrapped << b.text();
        out.texts << lines;
    }
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        for (int row = 0; row < table->rows(); ++row) {
            // For a position covered by a spanning cell, cellAt() returns that spanning cell. In a
            // row that spans both columns the second lookup therefore reports column 0, and the
            // row is skipped below.
            const QTextTableCell name = table->cellAt(row, 0);
            const QTextTableCell after = table->cellAt(row, 1);
            if (name.column() != 0 || after.column() != 1)
                continue; // a line without TABs spans the table
            const QTextBlock nameBlock = name.firstCursorPosition().block();
            const QTextBlock afterBlock = after.firstCursorPosition().block();
            // A continuation row has a blank name cell, so it adds to the explanation column but
            // leaves the left edge of the names as the last named row set it.
            if (!nameBlock.text().trimmed().isEmpty())
                out.firstColumnX = doc.documentLayout()->blockBoundingRect(nameBlock).x();
            out.columnX << doc.documentLayout()->blockBoundingRect(afterBlock).x();
        }
    }
    return out;
}

TEST_F(QtPromptsTest, TheFailureBoxShowsEachLineWholeAndItsExplanationsInOneColumn) {
    set_prompts(&qtPrompts);
    const struct {
        int language;
        QStringList lines; // some of its lines, each whole
    } cases[] = {
        {1,
         {QStringLiteral("- Eventuell laufen im Hintergrund andere Peripheriegeräte wie PDA's, "
                         "Digitalkameras, Drucker etc."),
          QStringLiteral("Im Demo Modus (Offline Betrieb) ohne Verbindung weiterfahren. Um den "
                         "Demo Modus zu verlassen,"),
          QStringLiteral("kehren Sie zum Hauptfenster zurück und öffnen dieses Fenster erneut."),
          QStringLiteral("'Abbrechen':")}},
        {2,
         {QStringLiteral("- Other programs for peripheral devices (such as PDA's, digital "
                         "cameras, printers etc.) could be active."),
          QStringLiteral("Continue in demo mode (offline mode) without connection. To leave the "
                         "demo mode, "),
          QStringLiteral("return to the main window and reopen the instrument window."),
          QStringLiteral("'Cancel':")}},
    };
    for (const auto& c : cases) {
        shared().options.g_language = c.language;
        FailureLayout seen;
        bool fits = false;
        when_box_shown([&](QWidget* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_TRUE(label);
            seen = lay_out(label);
            // The box may be no wider than the usable screen, and the label must lie inside the
            // box, otherwise text would be cut off although no line wrapped.
            fits = box->width() <= box->screen()->availableGeometry().width() &&
                   box->rect().contains(label->geometry());
        });
        // The box comes from the link's own failed transaction, so the text checked is the one a
        // user sees, in the language set above.
        EXPECT_FALSE(link().send_command(QStringLiteral("T8"), 0, 0)); // closed: stay online
        EXPECT_TRUE(seen.wrapped.isEmpty())
            << "language " << c.language << ": " << seen.wrapped.join(" | ").toStdString();
        for (const QString& line : c.lines)
            EXPECT_TRUE(seen.texts.contains(line)) << line.toStdString();
        EXPECT_TRUE(fits);
        // Three rows carry an explanation. The assertion also keeps first() below from being
        // called on an empty list.
        ASSERT_EQ(seen.columnX.size(), 3) << "'Ok', its continuation and 'Abbrechen'/'Cancel'";
        EXPECT_EQ(std::count(seen.columnX.begin(), seen.columnX.end(), seen.columnX.first()), 3);
        EXPECT_GT(seen.columnX.first(), seen.firstColumnX);
    }
}

// Each row gives a box and the top left corner it must end up at. A box at x 900 that is 200 wide
// reaches 1100 on a 1000 wide screen, so it moves left by 100 to 800. If the box is larger than
// the screen, the left or top edge wins: x -100 with width 1200 goes to 0. The second screen
// starts at x 1000, so positions count from the screen's own origin.
TEST(QtPromptsPlace, ABoxMovesNoFurtherThanItTakesToLieWhollyOnTheScreen) {
    const QRect screen(0, 0, 1000, 800);
    const QRect second(1000, 0, 1000, 800);
    const struct {
        QRect screen;
        QRect box;
        QPoint placed;
    } cases[] = {
        {screen, {100, 100, 200, 100}, {100, 100}},  // on the screen: stays
        {screen, {0, 0, 1000, 800}, {0, 0}},         // fills it exactly
        {screen, {-232, 50, 600, 200}, {0, 50}},     // past the left edge
        {screen, {900, 50, 200, 100}, {800, 50}},    // past the right edge
        {screen, {100, -40, 200, 100}, {100, 0}},    // past the top
        {screen, {100, 750, 200, 100}, {100, 700}},  // past the bottom
        {screen, {-50, 780, 200, 100}, {0, 700}},    // past a corner
        {screen, {-100, 10, 1200, 100}, {0, 10}},    // wider than the screen
        {screen, {300, 500, 100, 900}, {300, 0}},    // higher than the screen
        {second, {950, 100, 200, 100}, {1000, 100}}, // on a screen right of another
        {second, {1900, -5, 200, 100}, {1800, 0}},   // past its right edge and its top
    };
    for (const auto& c : cases) {
        const QRect placed = QtPrompts::kept_on_screen(c.box, c.screen);
        EXPECT_EQ(placed.topLeft(), c.placed) << c.box.x() << "," << c.box.y();
        EXPECT_EQ(placed.size(), c.box.size());
        // A box larger than the screen can't be contained in it, so only its corner and its
        // unchanged size are checked.
        if (c.box.width() <= c.screen.width() && c.box.height() <= c.screen.height()) {
            EXPECT_TRUE(c.screen.contains(placed));
        }
    }
}

TEST_F(QtPromptsTest, ABoxOverAWindowAtTheScreensEdgeLiesWhollyOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Lines long enough to make the box far wider than its window.
    const QString line = QStringLiteral("Eine Zeile, die ganz bleiben soll und darum breit ist");
    const QString text = line + QStringLiteral("\r\n") + line +
                         QStringLiteral(", noch etwas breiter") + QStringLiteral("\r\n") + line;
    const QSize size(160, 120);
    // One window in or near each corner of the usable area. QRect's right() and bottom() are the
    // last pixel inside, hence the added 1: on an area from 0 to 999 a 160 wide window starts at
    // 840 and ends exactly at 999.
    const QPoint places[] = {area.topLeft(),
                             {area.right() - size.width() + 1, area.top() + 40},
                             {area.left(), area.bottom() - size.height() + 1},
                             area.bottomRight() - QPoint(size.width() - 1, size.height() - 1)};
    for (const QPoint& at : places) {
        QWidget owner;
        owner.setGeometry(QRect(at, size));
        // The window has to be the active one, since the call names no parent and the box is
        // expected to open over it.
        activate(&owner);
        QRect frame;
        QWidget* parent = nullptr;
        when_box_shown([&](QWidget* box) {
            // Lets pending move and resize events take effect, so the frame read next is the box's
            // settled one.
            QApplication::processEvents();
            frame = box->frameGeometry();
            parent = box->parentWidget();
        });
        real.message(text, QString(), PromptIcon::Critical);
        EXPECT_EQ(parent, &owner) << "the box opens over its window";
        // Holds up the premise of the test: a box no wider than its window could lie on the screen
        // without being moved.
        EXPECT_GT(frame.width(), size.width());
        EXPECT_TRUE(area.contains(frame))
            << "window at " << at.x() << "," << at.y() << ": box at " << frame.x() << ","
            << frame.y() << " " << frame.width() << "x" << frame.height();
    }
}

TEST_F(QtPromptsTest, ABoxWithoutATitleOfItsOwnCarriesTheProgramsName) {
    // An empty title is replaced by the program's name, a given one is shown unchanged; message
    // and input boxes must agree on this.
    const struct {
        QString title;
        QString shown;
    } cases[] = {{QString(), QStringLiteral("Dyro")},
                 {QStringLiteral("Eingabefehler"), QStringLiteral("Eingabefehler")}};
    for (const auto& c : cases) {
        QString seen;
        when_box_shown([&](QWidget* box) { seen = box->windowTitle(); });
        real.message(QStringLiteral("Falsches Passwort !"), c.title, PromptIcon::Exclamation);
        EXPECT_EQ(seen, c.shown);
        when_box_shown([&](QWidget* box) { seen = box->windowTitle(); });
        real.input(QStringLiteral("?"), c.title);
        EXPECT_EQ(seen, c.shown) << "input box";
    }
}

} // namespace

namespace {

// Presses Enter in the next message box, as a user who only confirms does,
// and notes which button was the default.
class EnterInNextBox {
public:
    // Polls every 5 ms, because the caller is stuck in the box's own event loop, where the timer
    // still fires. The timer starts here, so the object must exist before the box is opened.
    EnterInNextBox() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Until a visible message box is the active modal widget, the tick does nothing and
            // the next one tries again.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Stopping before the click keeps later ticks from pressing a button in another box,
            // and the default is noted while the box is still open.
            m_timer.stop();
            m_default = box->standardButton(box->defaultButton());
            if (QPushButton* b = box->defaultButton())
                b->click();
            else
                box->reject();
        });
        m_timer.start();
    }
    QMessageBox::StandardButton defaultButton() const { return m_default; }

private:
    QTimer m_timer;
    // Stays NoButton if no box was met or the box had no default button.
    QMessageBox::StandardButton m_default = QMessageBox::NoButton;
};

// The answer alone would not prove the default, since a box that is merely dismissed can also
// answer No. The noted button shows that Enter really landed on No.
TEST(QtPromptsDefaults, AQuestionWhoseYesDestroysSomethingDefaultsToNo) {
    QtPrompts prompts;
    EnterInNextBox user;
    EXPECT_EQ(prompts.message(QStringLiteral("Factory Reset?"), QStringLiteral("Factory Reset?"),
                              PromptIcon::Exclamation, PromptButtons::YesNoDefaultNo),
              PromptAnswer::No);
    EXPECT_EQ(user.defaultButton(), QMessageBox::No);
}

} // namespace
