#include "instruments/display/frm_5173initialisieren.h"
#include "instruments/display/frm_6281initialisieren.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// A step as the user and the instrument see it: the button and its caption,
// the box, the command and the word it stores.
struct Seen {
    QString button;
    QString caption;
    QString box;
    QString command;
    int word;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << s.button.toStdString() << " \"" << s.caption.toStdString() << "\" "
              << s.box.toStdString() << " " << s.command.toStdString() << "/" << s.word;
}

QList<Seen> seen(const QList<CaptureStep>& steps) {
    QList<Seen> out;
    for (const CaptureStep& s : steps)
        out << Seen{QString::fromUtf8(s.button), QString::fromUtf8(s.caption),
                    QString::fromUtf8(s.box), QString::fromUtf8(s.command), s.word};
    return out;
}

const Seen kZero1V{"But_0V1", "&1  0V   (0 ... 1V)", "Txt_0V1", "A0", 2};
const Seen kZero10V{"But_0V10", "&2  0V   (0 ... 10V)", "Txt_0V10", "A1", 3};
const Seen kZero20mA{"But_0mA20", "&3  0mA  (0 ... 20mA)", "Txt_0mA20", "A3", 5};
const Seen kTemperatureMin{"But_0C300", "&7 Temperatur min.", "Txt_0C300", "A2", 4};
const Seen kFull1V{"But_1V1", "&4  1V  (0 ... 1V)", "Txt_1V1", "A5", 6};
const Seen kFull10V{"But_10V10", "&5  10V  (0 ... 10V)", "Txt_10V10", "A6", 7};
const Seen kFull20mA{"But_20mA20", "&6  20mA  (0 ... 20mA)", "Txt_20mA20", "A8", 9};
const Seen kTemperatureMax{"But_1C300", "&8 Temperatur max.", "Txt_1C300", "A7", 8};

TEST(DisplayCaptureSteps, EveryGenerationNamesAndStoresItsStepsAlike) {
    // The V5173 has no temperature input; the later generations run the
    // temperature minimum after the zero points and the maximum last.
    EXPECT_EQ(seen(Frm_5173Initialisieren::capture_steps()),
              (QList<Seen>{kZero1V, kZero10V, kZero20mA, kFull1V, kFull10V, kFull20mA}));
    EXPECT_EQ(seen(Frm_6281Initialisieren::capture_steps()),
              (QList<Seen>{kZero1V, kZero10V, kZero20mA, kTemperatureMin, kFull1V, kFull10V,
                           kFull20mA, kTemperatureMax}));
}

} // namespace
