#pragma once

#include "common/shared.h"
#include "common/texts.h"
#include "support/isolating_sim.h"
#include "support/sim_instrument.h"
#include "support/window_fixture.h"

#include <QLineEdit>
#include <QStringList>

// Every text a field showed, in order (a status box that a run writes into).
class TextTrail {
public:
    explicit TextTrail(QLineEdit* field) {
        QObject::connect(field, &QLineEdit::textChanged, field,
                         [this](const QString& t) { m_texts << t; });
    }
    const QStringList& texts() const { return m_texts; }

private:
    QStringList m_texts;
};

// Range windows of the V6203/V7203 against the simulated instrument, which
// holds a 0..1 V / 0..1 V range with full linear tables unless a test sets
// other words.
class IsolatingWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        assign_shared_texts(1);
        accept_range_word(sim);
        hold_range(0x00, 0, 10000, 0, 10000);
    }

    // The range word and the end points of both tables; output point 1 is
    // set apart from point 0 (no limited table).
    void hold_range(qint32 word, qint32 in0, qint32 in32, qint32 out0, qint32 out32) {
        sim.setWord(1, word);
        sim.setWord(62, in0);
        sim.setWord(94, in32);
        sim.setWord(95, out0);
        sim.setWord(127, out32);
        sim.setWord(96, out0 + 300);
    }
};
