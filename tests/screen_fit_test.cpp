#include "common/screen_fit.h"

#include "common/controls.h"
#include "common/shared.h"
#include "support/app_fixture.h"
#include "support/window_fit.h"

#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A window made as every window is: `rows` labelled fields over a button
// row, a menu bar above them.
struct Tall : QDialog {
    Controls* ui = new Controls(this);
    QPushButton* program;

    explicit Tall(int rows, const TextPair& caption = {"Probe", "Sample"}) {
        ui->name_window(QStringLiteral("Frm_Probe"), caption);
        ui->menu(ui->menu_bar(), QStringLiteral("Mnu_Datei"), {"&Datei", "&File"});
        auto* grid = new QGridLayout;
        for (int i = 0; i < rows; ++i) {
            grid->addWidget(ui->label(Controls::element(QStringLiteral("Lbl_Wert"), i), "Wert:"), i,
                            0);
            grid->addWidget(ui->field(Controls::element(QStringLiteral("Txt_Wert"), i)), i, 1);
        }
        program = ui->button(QStringLiteral("But_Programmieren"), {"&Programmieren", "&Program"});
        ui->layout()->addLayout(grid);
        ui->layout()->addWidget(program);
    }
};

class ScreenFit : public AppTest {};

const QMargins kFrame(4, 24, 4, 4);

QRect frame_of(const QWidget& w) {
    return QRect(w.pos(), w.size().grownBy(kFrame));
}

// A window whose controls need more height than the screen has gets a
// scrolled area; its menu bar stays above it and the button row at its foot
// can be scrolled into sight.
TEST_F(ScreenFit, AWindowTallerThanTheScreenScrollsItsControls) {
    Tall w(40);
    const QRect area(0, 0, 1280, 600);
    ASSERT_GT(w.minimumSizeHint().height(), area.height());
    w.move(20, 20);
    fit_to_area(&w, area, kFrame);

    EXPECT_TRUE(area.contains(frame_of(w)));
    auto* scrolled = w.findChild<QScrollArea*>(QStringLiteral("Scr_Fenster"));
    ASSERT_NE(scrolled, nullptr);
    EXPECT_TRUE(scrolled->isAncestorOf(w.program));
    EXPECT_FALSE(scrolled->isAncestorOf(w.findChild<QMenuBar*>()));
    EXPECT_EQ(w.layout()->menuBar(), w.findChild<QMenuBar*>());

    activate(&w);
    EXPECT_TRUE(scrolled->verticalScrollBar()->isVisible());
    scrolled->ensureWidgetVisible(w.program);
    const QRect button(w.program->mapTo(scrolled->viewport(), QPoint()), w.program->size());
    EXPECT_TRUE(scrolled->viewport()->rect().contains(button));
}

// A window that is only given a larger size than the screen's keeps its
// controls unscrolled and takes the screen's room.
TEST_F(ScreenFit, AWindowSizedBeyondTheScreenTakesTheScreensRoom) {
    Tall w(5);
    w.resize(1600, 1000);
    w.move(300, 200);
    const QRect area(0, 0, 1280, 800);
    fit_to_area(&w, area, kFrame);
    EXPECT_EQ(w.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(frame_of(w), area);
}

// A window that would reach past the screen's edge is moved onto it.
TEST_F(ScreenFit, AWindowPlacedOverTheEdgeIsMovedOntoTheScreen) {
    const QRect area(0, 0, 1280, 800);
    const struct {
        QPoint at;
    } cases[] = {{{1100, 100}}, {{100, 700}}, {{1250, 790}}, {{-50, -20}}};
    for (const auto& c : cases) {
        Tall w(5);
        w.resize(400, 300);
        w.move(c.at);
        fit_to_area(&w, area, kFrame);
        EXPECT_TRUE(area.contains(frame_of(w))) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(w.size(), QSize(400, 300));
    }
}

// The caption is not cut in the title bar: the window is as wide as its
// caption needs, with room for a state marker after it.
TEST_F(ScreenFit, AWindowIsAsWideAsItsCaptionNeeds) {
    const QString caption = QStringLiteral("V5583 RS485->mA Sensormodul initialisieren");
    Tall w(2, caption);
    w.resize(120, 200);
    fit_to_area(&w, QRect(0, 0, 1280, 800), {});
    EXPECT_GE(w.width(), caption_width(&w, caption, kCaptionMarkerRoom));
    EXPECT_GT(caption_width(&w, caption, kCaptionMarkerRoom),
              caption_width(&w, caption, QString()));
    activate(&w);
    EXPECT_TRUE(texts_fit(&w));
}

// A wrapped text gets the lines it needs at the window's width: the window
// is made taller rather than a line left out.
TEST_F(ScreenFit, AWrappedTextGetsTheHeightOfItsLines) {
    QDialog w;
    auto* rows = new QVBoxLayout(&w);
    auto* text = new QLabel(QStringLiteral("Messwert in % des Messbereiches der zu 4mA "
                                           "Ausgangssignal führt, und noch einiges mehr, das "
                                           "über mehrere Zeilen geht."));
    text->setObjectName(QStringLiteral("Lbl_Erklaerung"));
    text->setWordWrap(true);
    rows->addWidget(text);
    rows->addWidget(new QLineEdit);
    w.resize(160, 40);
    fit_to_area(&w, QRect(0, 0, 1280, 800), {});
    EXPECT_GE(w.height(), rows->totalHeightForWidth(w.width()));
    activate(&w);
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
}

// A window scrolled because its controls are wider than the screen still
// takes the height they need where the screen has it: its button row is not
// scrolled out of sight above free screen.
TEST_F(ScreenFit, AScrolledWindowTakesTheHeightItsControlsNeed) {
    Tall w(8);
    auto* wide = new QLabel(QString(300, QLatin1Char('W')));
    wide->setObjectName(QStringLiteral("Lbl_Breit"));
    w.ui->layout()->insertWidget(0, wide);
    const QRect area(0, 0, 1280, 800);
    const int needed = w.minimumSizeHint().height();
    ASSERT_GT(w.minimumSizeHint().width(), area.width());
    ASSERT_LT(needed + 40, area.height());
    w.resize(600, needed / 2); // as a window's given size can be
    w.move(20, 20);
    fit_to_area(&w, area, kFrame);

    ASSERT_NE(w.findChild<QScrollArea*>(QStringLiteral("Scr_Fenster")), nullptr);
    EXPECT_GE(w.height(), needed);
    EXPECT_TRUE(area.contains(frame_of(w)));
}

// A window given no place is left for its own show to place; one given a
// place is moved onto the screen. Both are fitted.
TEST_F(ScreenFit, OnlyAPlacedWindowIsMovedOntoTheScreen) {
    Tall placed(5);
    placed.resize(400, 300);
    placed.move(1100, 700);
    fit_to_area(&placed, QRect(0, 0, 1280, 800), kFrame);
    EXPECT_TRUE(QRect(0, 0, 1280, 800).contains(frame_of(placed)));
    EXPECT_TRUE(fitted_to_screen(&placed));

    Tall unplaced(5);
    unplaced.resize(400, 300);
    fit_to_area(&unplaced, QRect(0, 0, 1280, 800), kFrame);
    EXPECT_FALSE(unplaced.testAttribute(Qt::WA_Moved));
    EXPECT_TRUE(fitted_to_screen(&unplaced));
}

// A window the window system places (a dialog over its owner) fits itself
// to its owner's screen when first shown and stands on it.
TEST_F(ScreenFit, AWindowWithoutAPlaceFitsItsOwnersScreen) {
    for (const QRect& screen : {kLaptopScreen, kWideLaptopScreen}) {
        QWidget owner;
        owner.setGeometry(QRect(screen.topLeft() + QPoint(10, 30), QSize(600, 400)));
        owner.show();
        auto* w = new Tall(60);
        w->setParent(&owner, Qt::Dialog);
        w->ui->place();
        activate(w);
        EXPECT_TRUE(fitted_to_screen(w));
        EXPECT_TRUE(fits_screen(w, screen)) << screen.x();
        EXPECT_NE(w->findChild<QScrollArea*>(QStringLiteral("Scr_Fenster")), nullptr);
        delete w;
    }
}

// Placed windows fit themselves to the screen they are shown on.
TEST_F(ScreenFit, APlacedWindowFitsTheScreenWhenShown) {
    Tall w(60);
    w.ui->place(600, {30000, 20000});
    activate(&w);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(w.frameGeometry()));
    EXPECT_NE(w.findChild<QScrollArea*>(QStringLiteral("Scr_Fenster")), nullptr);
}

} // namespace
