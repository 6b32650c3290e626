#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"

#include <QDialog>
#include <QtGlobal>
#include <functional>
#include <optional>

class Controls;
class ProgramRun;

// Raw access to an instrument's parameter memory, whatever the family: read
// or write one word, read a range of words into a list with time stamps, and
// save the list as a ";"-separated file. It picks the line speed itself (9600
// or 19200 baud, the port reopened before every operation) and talks only to
// the real instrument: opening it ends demo mode, and a read that did not
// come from the instrument adds no row.
class Frm_EepromManipulation : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLastAddress = 0xFFFF;
    static constexpr qint32 kReadDemoValue = 11111;
    static constexpr qint32 kUnlockDemoValue = 11;

    explicit Frm_EepromManipulation(QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // An entry field with the number of its last check.
    struct Field {
        QLineEdit* edit = nullptr;
        qint64 low = 0;
        qint64 high = 0;
        QString rangeText;            // told for a number beyond low..high
        std::optional<qint32> number; // none while it holds a number beyond its bounds
        bool substitute = false;      // holds the 0 put in place of no number
    };

    QLayout* build_word();
    QLayout* build_range();
    void connect_actions();
    Field make_field(const QString& name, const QString& text, qint64 low, qint64 high,
                     const QString& rangeText, const QString& tip);
    void watch(Field& field);
    static bool check(Field& field);
    // The three field checks and the port at the chosen speed; false when the
    // operation cannot talk to the instrument.
    bool prepare();
    bool choose_speed();
    // A transaction that only counts when it reached the instrument; a
    // failure is told with `what` before the link's reason.
    static bool online(ProgramRun& run, const QString& what,
                       const std::function<bool()>& transaction);
    // One word of the instrument itself; the value is in g_reply_value.
    static bool read_word(ProgramRun& run, int address);
    void add_row(int address, qint32 value);

    void read();
    void write();
    void read_range();
    void save();

    Controls* ui;
    BusyFlag m_busy;
    Field m_address;
    Field m_value;
    Field m_unlock;
    Field m_start;
    Field m_end;
    QRadioButton* Opt_9600;
    QRadioButton* Opt_19200;
    QPushButton* But_Lesen;
    QPushButton* But_Schreiben;
    QPushButton* But_Ber_Lesen;
    QPushButton* But_Save;
    QPushButton* But_Clear;
    QTreeWidget* ListView1;
    bool m_columnsSet = false;
};
