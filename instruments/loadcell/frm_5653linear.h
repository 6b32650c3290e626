#pragma once

#include "common/busy_flag.h"
#include "common/qt_forward.h"

#include <QDialog>
#include <QtGlobal>
#include <optional>

class Controls;
class QString;
struct TextPair;

// The user's range setup of the V5653 load-cell module: which load gives
// 4 mA and which 20 mA (words 6 and 7, in 1/100 % of the calibrated span),
// set by a typed percentage or by taring the present load, and the
// integration count (word 8). Two-wire at 19200 baud while it is open.
class Frm_5653Linear : public QDialog {
    Q_OBJECT
public:
    explicit Frm_5653Linear(QWidget* owner);

    void done(int result) override;

private:
    enum class Point { Zero, Gain }; // the 4 mA point (word 6), the 20 mA point (word 7)

    void load();
    void set_by_percent(Point point);
    void tare(Point point);
    // The gap rule, then "T8", the point, "A5".
    void write_point(Point point, qint64 value);
    void write_integration();
    void exit_window();

    QLineEdit* box(Point point) const;
    // One point's heading, its typed percentage and "or" its tare.
    QVBoxLayout* point_section(const QString& tag, const TextPair& head, const TextPair& text,
                               const TextPair& tareText, QLineEdit* entry, QPushButton* set,
                               QPushButton* tareButton);

    Controls* ui;
    BusyFlag m_busy;
    // The captured span as read at load; nothing when its reads failed.
    std::optional<qint32> m_adcMin;
    std::optional<qint32> m_adcMax;

    QLineEdit* Txt_EingangMin;
    QLineEdit* Txt_EingangMax;
    QLineEdit* Txt_AnzZyklen;
    QPushButton* But_EingangMin;
    QPushButton* But_EingangMax;
    QPushButton* But_Tara4mA;
    QPushButton* But_Tara20mA;
    QPushButton* But_VIntegrationSchreiben;
    QPushButton* But_beenden;
};
