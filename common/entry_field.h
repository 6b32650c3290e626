#pragma once

#include <QObject>
#include <functional>

class QLineEdit;

// Runs an entry field's check when the field loses the focus (and, where a
// window says so, when Enter is pressed in it). A check that shows a box moves
// the focus away and back; the field that receives the focus meanwhile must
// not start its own check, or the user would see a cascade of boxes about
// fields they never touched. So while one check runs, no other starts.
class EntryField : public QObject {
    Q_OBJECT
public:
    using Check = std::function<void()>;

    // The field owns the watcher.
    static EntryField* watch(QLineEdit* field, Check check, bool alsoOnEnter = false);

    // True while a check runs, anywhere in the program.
    static bool checking();

    // Runs `check` unless another check is running; the guard used by every field.
    static void run_guarded(const Check& check);

    // Runs `check` even inside a running check, and counts it as running
    // meanwhile, so that no focus-out check starts behind its box. For a check
    // that runs on every change of a field's text: when it rewrites the text,
    // that change checks the field once more, inside the first check.
    static void run_nested(const Check& check);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryField(QLineEdit* field, Check check, bool alsoOnEnter);

    Check m_check;
    bool m_alsoOnEnter;
};
