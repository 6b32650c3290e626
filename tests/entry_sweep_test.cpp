#include "common/entry_field.h"
#include "common/shared.h"
#include "common/texts.h"
#include "common/window_registry.h"
#include "support/registered_windows.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <memory>
#include <tuple>
#include <vector>

// Every registered window, in both languages, against the simulated
// instrument: each field that checks what is typed into it
//  - refuses letters, and then no action of the window, asked for by its
//    shortcut while the letters stand in the field, sends anything or opens
//    another window;
//  - reads "x,y" as it reads "x.y": the same text shown, the same boxes, the
//    same frames sent when the field is left.
// And in each field that takes typing, Alt with the letter of a disabled or
// hidden button, or with a letter no control has, types nothing and does
// nothing.

namespace {

// The letter of a caption's "&" accelerator (0 when it has none).
int mnemonic_key(const QString& caption) {
    const QKeySequence m = QKeySequence::mnemonic(caption);
    return m.isEmpty() ? 0 : m[0].key();
}

bool usable(const QWidget* w, const QWidget* window) {
    return w->isVisibleTo(window) && w->isEnabled();
}

// One way the user asks for an action by the keyboard: Alt and the letter of
// a button, or Alt and the letter of a menu, then the item's letter.
struct Shortcut {
    QString name;
    int key = 0;
    QPointer<QMenu> menu; // the item's menu, for a menu item
    int item = 0;         // the item's letter
};

QList<Shortcut> shortcuts(QWidget* window) {
    QList<Shortcut> out;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && usable(b, window) && mnemonic_key(b->text()) != 0)
            out << Shortcut{b->objectName(), mnemonic_key(b->text()), nullptr, 0};
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        if (!bar->isVisibleTo(window))
            continue;
        for (QAction* title : bar->actions()) {
            QMenu* menu = title->menu();
            if (!menu || !title->isEnabled() || mnemonic_key(title->text()) == 0)
                continue;
            for (QAction* item : menu->actions())
                if (item->isEnabled() && item->isVisible() && !item->menu() &&
                    mnemonic_key(item->text()) != 0)
                    out << Shortcut{item->objectName(), mnemonic_key(title->text()), menu,
                                    mnemonic_key(item->text())};
        }
    }
    return out;
}

// The fields whose text the window checks (the toolkit's entry rule).
QList<QLineEdit*> checked_fields(QWidget* window) {
    QList<QLineEdit*> out;
    for (QLineEdit* f : window->findChildren<QLineEdit*>())
        if (f->window() == window && usable(f, window) && !f->isReadOnly() &&
            f->findChild<EntryField*>(QString(), Qt::FindDirectChildrenOnly))
            out << f;
    return out;
}

bool a_button_is_down(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isDown())
            return true;
    return false;
}

void press(QWidget* window, const Shortcut& s) {
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(focus, static_cast<Qt::Key>(s.key), Qt::AltModifier);
    if (s.menu) {
        if (!QTest::qWaitFor([&] { return s.menu && s.menu->isVisible(); }, 500))
            return;
        QTest::qWait(50); // the menu opened as the platform has it
        QTest::keyClick(s.menu, static_cast<Qt::Key>(s.item));
        if (s.menu && s.menu->isVisible())
            QTest::keyClick(s.menu, Qt::Key_Escape);
        // The window takes the keys again once the menu is gone.
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 500));
    }
    // A button's shortcut shows it pressed and clicks a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !a_button_is_down(window); }, 500))
        << "a button stays pressed";
}

class EnteredInEveryWindow : public WindowTest,
                             public ::testing::WithParamInterface<std::tuple<QString, int>> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const auto& [name, language] = GetParam();
        shared().options.g_language = language;
        assign_shared_texts(language);
        boxes.dismissUnscripted();
    }

    // The window as its menu entry opens it, once what it does at opening ran.
    std::unique_ptr<QDialog> opened() {
        std::unique_ptr<QDialog> w(window_registry().create(std::get<0>(GetParam()), nullptr));
        if (!w)
            return w;
        // A read-out closes itself once its reads are done, on a busy machine
        // before it would be active.
        w->show();
        QTest::qWait(20);
        if (!w->isVisible())
            return nullptr;
        activate(w.get());
        sim.clearLog();
        return w;
    }

    // What leaving the field with `typed` in it brings about, in a window
    // just opened.
    QStringList left_with(const QString& fieldName, const QString& typed) {
        std::unique_ptr<QDialog> w = opened();
        if (!w)
            return {QStringLiteral("(closed)")};
        auto* field = w->findChild<QLineEdit*>(fieldName);
        if (!field)
            return {QStringLiteral("(no field)")};
        const qsizetype before = boxes.shown().size();
        type_into(field, typed);
        leave(field);
        // A field that keeps the text as typed keeps the typed separator too.
        QStringList seen{QStringLiteral("shows ") +
                         QString(field->text()).replace(QLatin1Char(','), QLatin1Char('.'))};
        for (qsizetype i = before; i < boxes.shown().size(); ++i)
            seen << QStringLiteral("box ") + boxes.shown().at(i).text;
        for (const QString& c : sim.commands())
            seen << QStringLiteral("sent ") + c;
        return seen;
    }
};

TEST_P(EnteredInEveryWindow, LettersAndAShortcutSendNothing) {
    std::unique_ptr<QDialog> w = opened();
    if (!w)
        GTEST_SKIP() << "closes itself at opening";
    QStringList names;
    for (QLineEdit* f : checked_fields(w.get()))
        names << f->objectName();
    int refused = 0;
    for (const QString& name : names) {
        auto* field = w->findChild<QLineEdit*>(name);
        if (!field || !usable(field, w.get()))
            continue;
        // What leaving the field with letters in it brings about: a field that
        // takes them without a box has nothing to refuse.
        type_into(field, QStringLiteral("xyz"));
        sim.clearLog();
        qsizetype boxesBefore = boxes.shown().size();
        leave(field);
        if (boxes.shown().size() == boxesBefore)
            continue;
        const QStringList checkSends = sim.commands();
        for (const Shortcut& s : shortcuts(w.get())) {
            if (!w->isVisible() || !usable(field, w.get()))
                break;
            SCOPED_TRACE((name + QStringLiteral(" then ") + s.name).toStdString());
            type_into(field, QStringLiteral("xyz"));
            sim.clearLog();
            boxesBefore = boxes.shown().size();
            const QStringList opened = host.opened();
            press(w.get(), s);
            ++refused;
            EXPECT_GT(boxes.shown().size(), boxesBefore) << "the field's check ran first";
            EXPECT_EQ(sim.commands().join(", ").toStdString(), checkSends.join(", ").toStdString())
                << "nothing beyond what the check itself sends";
            EXPECT_EQ(host.opened(), opened);
            EXPECT_TRUE(w->isVisible());
            EXPECT_NE(field->text(), QStringLiteral("xyz") + QChar(s.key).toLower())
                << "the shortcut's letter typed";
        }
    }
    RecordProperty("refused", refused);
}

TEST_P(EnteredInEveryWindow, ACommaIsTheDecimalPoint) {
    QStringList names;
    QStringList values;
    {
        std::unique_ptr<QDialog> w = opened();
        if (!w)
            GTEST_SKIP() << "closes itself at opening";
        for (QLineEdit* f : checked_fields(w.get())) {
            names << f->objectName();
            const QString shown = f->text().trimmed();
            values << (shown.contains(QLatin1Char('.')) && !shown.contains(QLatin1Char(',')) &&
                               !shown.contains(QLatin1Char(' '))
                           ? shown
                           : QStringLiteral("1.5"));
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE((names[i] + QStringLiteral(" ") + values[i]).toStdString());
        QString comma = values[i];
        comma.replace(QLatin1Char('.'), QLatin1Char(','));
        const QStringList point = left_with(names[i], values[i]);
        const QStringList withComma = left_with(names[i], comma);
        EXPECT_EQ(withComma.join(" | ").toStdString(), point.join(" | ").toStdString());
    }
}

// The Alt letters of the window's controls that are there to be pressed, and
// those of its buttons that are not (disabled or hidden).
struct AltLetters {
    QSet<int> live;
    QSet<int> idle;
};

AltLetters alt_letters(QWidget* window) {
    AltLetters out;
    const auto add = [&](const QString& caption, bool live) {
        if (const int key = mnemonic_key(caption))
            (live ? out.live : out.idle).insert(key);
    };
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window)
            add(b->text(), usable(b, window));
    // A label's letter moves the focus to its field, a frame's to its first
    // control, a menu's opens it.
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->window() == window && l->buddy())
            add(l->text(), true);
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (g->window() == window)
            add(g->title(), true);
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* title : bar->actions())
            add(title->text(), true);
    out.idle -= out.live;
    return out;
}

// Alt with a letter that no control there to be pressed has (a disabled
// button's, a hidden one's, or none at all), pressed in each field that
// takes typing, with a letter typed into it: the field keeps what was typed,
// nothing is sent, no box and no window opens.
TEST_P(EnteredInEveryWindow, AnAltLetterNoControlTakesTypesNothing) {
    std::unique_ptr<QDialog> w = opened();
    if (!w)
        GTEST_SKIP() << "closes itself at opening";
    const AltLetters letters = alt_letters(w.get());
    QList<int> keys(letters.idle.cbegin(), letters.idle.cend());
    for (int key = Qt::Key_Z; key >= Qt::Key_A; --key) {
        if (!letters.live.contains(key) && !letters.idle.contains(key)) {
            keys << key; // a letter no control of the window has
            break;
        }
    }
    QStringList names;
    for (QLineEdit* f : w->findChildren<QLineEdit*>())
        if (f->window() == w.get() && usable(f, w.get()) && !f->isReadOnly() &&
            f->focusPolicy() != Qt::NoFocus)
            names << f->objectName();
    int pressed = 0;
    for (const QString& name : names) {
        auto* before = w->findChild<QLineEdit*>(name);
        const QString shown = before ? before->text() : QString();
        for (const int key : keys) {
            auto* field = w->findChild<QLineEdit*>(name);
            if (!w->isVisible() || !field || !usable(field, w.get()))
                break;
            SCOPED_TRACE((name + QStringLiteral(" Alt+") + QChar(key)).toStdString());
            type_into(field, QStringLiteral("x"));
            const QString typed = field->text();
            sim.clearLog();
            const qsizetype boxesBefore = boxes.shown().size();
            const QStringList windowsBefore = host.opened();
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key),
                            Qt::AltModifier);
            QTest::qWait(20);
            ++pressed;
            EXPECT_EQ(field->text().toStdString(), typed.toStdString()) << "nothing typed";
            EXPECT_TRUE(field->hasFocus());
            EXPECT_TRUE(sim.frames().isEmpty()) << sim.commands().join(", ").toStdString();
            EXPECT_EQ(boxes.shown().size(), boxesBefore);
            EXPECT_EQ(host.opened(), windowsBefore);
            EXPECT_TRUE(w->isVisible());
        }
        // The field gets its value back as the program sets it: leaving it
        // then checks nothing.
        if (auto* field = w->findChild<QLineEdit*>(name))
            field->setText(shown);
    }
    RecordProperty("pressed", pressed);
}

INSTANTIATE_TEST_SUITE_P(Registered, EnteredInEveryWindow,
                         ::testing::Combine(::testing::ValuesIn(registered_window_names()),
                                            ::testing::Values(1, 2)),
                         [](const auto& info) {
                             return window_test_name(std::get<0>(info.param),
                                                     std::get<1>(info.param));
                         });

} // namespace
