#pragma once

#include "support/app_fixture.h"
#include "support/link_fixture.h"
#include "support/test_codes.h"
#include "support/widgets.h"

#include <memory>

// Base of every instrument-window test: the simulated instrument behind the
// link (LinkTest), scripted boxes, the recording window host, the test's own
// settings with the test codes stored, and the window registry as production
// fills it. A test may put stand-ins in place of windows it does not drive.
//
//     auto w = open<Frm_5307Einstellen>();
//     enter_text(w.get(), "Txt_Temperatur", "25.5");
//     boxes.answer(PromptAnswer::Ok);
//     click(w.get(), "But_Programmieren");
//     EXPECT_EQ(sim.word(5), 255);
class WindowTest : public LinkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window built directly, shown and active (its load has run).
    template <class W, class... Args> std::unique_ptr<W> open(Args&&... args) {
        auto w = std::make_unique<W>(nullptr, std::forward<Args>(args)...);
        activate(w.get());
        return w;
    }

    // A recording stand-in in place of the registered window of that name.
    void stub_window(const QString& name);
    QString ownerOf(const QString& name) const { return m_stubs->ownerOf(name); }

private:
    std::unique_ptr<TestWindows> m_stubs;
};
