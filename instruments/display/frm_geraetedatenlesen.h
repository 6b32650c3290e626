#pragma once

#include "common/qt_forward.h"
#include "instruments/display/readout_plan.h"

#include <QDialog>

class CancellableRun;
class Controls;

// Reads the whole configuration of a connected display instrument into the
// shared values, with a progress bar and Cancel, so that its opener can save
// it. The generations differ only in their word tables. g_read_aborted tells
// the opener whether the read-out completed; offline it reads nothing and
// says so.
class Frm_Geraetedatenlesen : public QDialog {
    Q_OBJECT
public:
    Frm_Geraetedatenlesen(QWidget* owner, const QString& name, const ReadoutPlan& plan);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void read_out();
    // A read that ended in demo mode chosen in the link's failure box fails:
    // the read-out started online takes no demo value for the instrument's.
    bool read_step(const CancellableRun& run, const ReadoutStep& step);
    bool read_point(const CancellableRun& run, int word, qint32 demo, qint32& into);
    void abort();

    const ReadoutPlan& m_plan;
    Controls* ui;
    QTimer* Timer1;
    QProgressBar* Pbar_Daten;
    QPushButton* But_Abbrechen;
    QLabel* Label1;
    bool m_started = false;
    bool m_running = false;
};

// The read-out window of the V6281/R6573.
class Frm_6281Geraetedatenlesen : public Frm_Geraetedatenlesen {
    Q_OBJECT
public:
    explicit Frm_6281Geraetedatenlesen(QWidget* owner)
        : Frm_Geraetedatenlesen(owner, QStringLiteral("Frm_6281Gerätedatenlesen"),
                                readout_plan_6281()) {}
};

// The read-out window of the V5281/V5376.
class Frm_5281Geraetedatenlesen : public Frm_Geraetedatenlesen {
    Q_OBJECT
public:
    explicit Frm_5281Geraetedatenlesen(QWidget* owner)
        : Frm_Geraetedatenlesen(owner, QStringLiteral("Frm_5281Gerätedatenlesen"),
                                readout_plan_5281()) {}
};

// The read-out window of the V5173.
class Frm_5173Geraetedatenlesen : public Frm_Geraetedatenlesen {
    Q_OBJECT
public:
    explicit Frm_5173Geraetedatenlesen(QWidget* owner)
        : Frm_Geraetedatenlesen(owner, QStringLiteral("Frm_5173Gerätedatenlesen"),
                                readout_plan_5173()) {}
};
