#include "common/qt_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

Prompts* g_prompts = nullptr;

QWidget* dialog_parent() {
    return QApplication::activeWindow();
}

// A box shown while a run holds the hourglass gets the normal pointer, so
// that the user sees the box waits for them.
class ArrowWhileAsking {
public:
    ArrowWhileAsking() : m_pushed(QApplication::overrideCursor() != nullptr) {
        if (m_pushed)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileAsking() {
        if (m_pushed)
            QApplication::restoreOverrideCursor();
    }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;

private:
    bool m_pushed;
};

} // namespace

Prompts& prompts() {
    if (!g_prompts) {
        static QtPrompts fallback;
        g_prompts = &fallback;
    }
    return *g_prompts;
}

void set_prompts(Prompts* p) {
    g_prompts = p;
}

PromptAnswer QtPrompts::message(const QString& text, const QString& title, PromptIcon icon,
                                PromptButtons buttons) {
    const ArrowWhileAsking arrow;
    QMessageBox box(dialog_parent());
    box.setText(text);
    box.setWindowTitle(title);
    switch (icon) {
    case PromptIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case PromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case PromptIcon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case PromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case PromptButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case PromptButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case PromptButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    default:
        return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
    }
}

std::optional<QString> QtPrompts::input(const QString& prompt, const QString& title,
                                        const QString& defaultText, bool masked) {
    const ArrowWhileAsking arrow;
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialog_parent(), title, prompt,
                              masked ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtPrompts::openFileName(const QString& title, const QString& dir, const QString& filter) {
    const ArrowWhileAsking arrow;
    return QFileDialog::getOpenFileName(dialog_parent(), title, dir, filter);
}

QString QtPrompts::saveFileName(const QString& title, const QString& dir, const QString& filter) {
    const ArrowWhileAsking arrow;
    return QFileDialog::getSaveFileName(dialog_parent(), title, dir, filter);
}
