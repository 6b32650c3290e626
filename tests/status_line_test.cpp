/*
 * Checks a read-only field that shows a text too wide for it with an ellipsis, while text() keeps
 * the whole. The tests compare pixels: seen() takes the picture of the real field, plain() that of
 * a twin holding a given text without show_line(). Focus changes the picture, since a focused
 * field is not elided, so tests put the focus on the button before they compare.
 */
#include "common/status_line.h"

#include "support/app_fixture.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QWidget>

namespace {

// Both cases rest on its length: it does not fit a field of 120 pixels and does fit one of 500.
const QString kLong = QStringLiteral("Übertragung abgewiesen: eine andere Übertragung zum Gerät "
                                     "läuft noch.");

class StatusLine : public AppTest {
protected:
    // A window with a status field of `width` pixels and a button beside it.
    QLineEdit* status_of_width(int width) {
        // One call per test: a widget takes a single layout. The window owns what is made here and
        // deletes it.
        auto* row = new QHBoxLayout(&window);
        status = new QLineEdit(&window);
        status->setObjectName(QStringLiteral("Txt_Status"));
        status->setReadOnly(true);
        status->setFixedWidth(width);
        button = new QPushButton(QStringLiteral("OK"), &window);
        row->addWidget(status);
        row->addWidget(button);
        activate(&window);
        return status;
    }

    // The field as the user sees it.
    static QImage seen(QLineEdit* line) {
        QApplication::processEvents();
        return line->grab().toImage();
    }

    // What the field would look like holding `text` as a plain field does.
    QImage plain(const QString& text) {
        // A child of the same window but outside its layout, so that it can take the field's exact
        // size; it is gone when the picture is returned.
        QLineEdit twin(&window);
        twin.setReadOnly(true);
        twin.setFixedSize(status->size());
        twin.setText(text);
        // setText() leaves the cursor at the end, which would scroll a long text to its tail.
        twin.setCursorPosition(0);
        twin.show();
        return seen(&twin);
    }

    QString tooltip_shown() {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), status->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(status, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    void TearDown() override {
        // The tooltip belongs to the application, not to the window, and could still be visible in
        // the next test.
        QToolTip::hideText();
        AppTest::TearDown();
    }

    QWidget window;
    QLineEdit* status = nullptr;
    QPushButton* button = nullptr;
};

TEST_F(StatusLine, ATextTooWideIsShownElidedAndWholeInTheTooltip) {
    status_of_width(120);
    show_line(status, kLong);
    button->setFocus();

    EXPECT_EQ(status->text(), kLong) << "the field keeps the whole text";
    EXPECT_TRUE(shows_elided(status));
    const QString elided =
        status->fontMetrics().elidedText(kLong, Qt::ElideRight, text_room(status).width());
    // Guards the comparison: without the ellipsis the text would have fitted and the next checks
    // would prove nothing.
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
    EXPECT_EQ(seen(status), plain(elided));
    EXPECT_NE(seen(status), plain(kLong)) << "without the end cut off as a plain field does";
    EXPECT_EQ(tooltip_shown(), kLong);
}

TEST_F(StatusLine, ATextThatFitsIsShownAsItStands) {
    status_of_width(500);
    status->setToolTip(QStringLiteral("Status der Übertragung"));
    for (const QString& text :
         {QStringLiteral("Fehler Timeout Kommunikation"), QStringLiteral("A1 sent"), kLong}) {
        show_line(status, text);
        button->setFocus();
        EXPECT_FALSE(shows_elided(status)) << text.toStdString();
        EXPECT_EQ(seen(status), plain(text)) << text.toStdString();
        EXPECT_EQ(tooltip_shown(), QStringLiteral("Status der Übertragung"))
            << "the field's own tooltip";
    }
}

// The field gets wider or narrower with its window: what is shown follows.
TEST_F(StatusLine, TheElisionFollowsTheFieldsWidth) {
    status_of_width(120);
    show_line(status, kLong);
    button->setFocus();
    ASSERT_TRUE(shows_elided(status));
    // 40 pixels beyond the text leave room for the field's frame and margins.
    status->setFixedWidth(status->fontMetrics().horizontalAdvance(kLong) + 40);
    QApplication::processEvents();
    EXPECT_FALSE(shows_elided(status));
    EXPECT_EQ(seen(status), plain(kLong));
}

// In the field with the focus the user reads or copies the whole text.
TEST_F(StatusLine, TheFieldWithTheFocusShowsTheWholeText) {
    status_of_width(120);
    show_line(status, kLong);
    status->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(shows_elided(status));
    status->selectAll();
    EXPECT_EQ(status->selectedText(), kLong);
}

TEST_F(StatusLine, MakesRoomForTheTextsAWindowShowsInIt) {
    status_of_width(60);
    // setFixedWidth() set both limits to 60; they are lifted so that make_room() decides the
    // width.
    status->setMinimumWidth(0);
    status->setMaximumWidth(QWIDGETSIZE_MAX);
    const QStringList texts{QStringLiteral("Übertragung abgeschlossen!"),
                            QStringLiteral("Transmission incomplete"),
                            QStringLiteral("E:-100.00 A:-100.00")};
    make_room(status, texts);
    QApplication::processEvents();
    for (const QString& text : texts) {
        show_line(status, text);
        button->setFocus();
        EXPECT_FALSE(shows_elided(status)) << text.toStdString();
    }
    show_line(status, kLong);
    // A longer text outside the list is still elided, so the room follows the listed texts.
    EXPECT_TRUE(shows_elided(status));
}

} // namespace
