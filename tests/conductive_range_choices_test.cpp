/*
 * Pins the range options of the V5307 and V5768 settings windows: option name, caption and
 * configuration code. The expected rows are written out here and used twice. First they are
 * compared with the program's own tables, then with the open windows, where every option is
 * clicked and the code is read back from the shared configuration word. A changed caption or code
 * therefore has to be changed in the expected rows too.
 */
#include "common/shared.h"
#include "instruments/conductivity/frm_5307einstellen.h"
#include "instruments/conductivity/frm_5768einstellen.h"
#include "instruments/conductivity/v5307_ranges.h"
#include "instruments/conductivity/v5768_ranges.h"
#include "support/settings_window_fixture.h"

#include <QRadioButton>
#include <span>

namespace {

// The range options as each family's window shows them. The blanks inside the
// captions are the families' own and differ between them: they must reach the
// screen byte for byte.
const OptionChoice kV5307Shown[] = {
    {"Opt_2uSC001", "0 ... 2uS      C=0.01", 0x03}, {"Opt_20uSC001", "0 ... 20uS    C=0.01", 0x02},
    {"Opt_200uSC001", "0 ... 200uS  C=0.01", 0x01}, {"Opt_2uSC01", "0 ... 2uS       C=0.1", 0x0B},
    {"Opt_20uSC01", "0 ... 20uS     C=0.1", 0x0A},  {"Opt_200uSC01", "0 ... 200uS   C=0.1", 0x09},
    {"Opt_20uSC1", "0 ... 20uS     C=1.0", 0x12},   {"Opt_200uSC1", "0 ... 200uS   C=1.0", 0x11},
    {"Opt_2000uSC1", "0 ... 2000uS C=1.0", 0x10},   {"Opt_20mSC1", "0 ... 20mS    C=1.0", 0x16},
    {"Opt_200mSC10", "0 ... 200mS  C=10", 0x19},
};

// Compared with the V5307, the 200uS range at C=0.01 and the 200mS range at C=10 are absent.
// Shared ranges keep the same code, though some captions are spaced differently, as for 2uS at
// C=0.1.
const OptionChoice kV5768ConductiveShown[] = {
    {"Opt_2uSC001", "0 ... 2uS      C=0.01", 0x03}, {"Opt_20uSC001", "0 ... 20uS    C=0.01", 0x02},
    {"Opt_2uSC01", "0 ... 2uS      C=0.1", 0x0B},   {"Opt_20uSC01", "0 ... 20uS    C=0.1", 0x0A},
    {"Opt_200uSC01", "0 ... 200uS  C=0.1", 0x09},   {"Opt_20uSC1", "0 ... 20uS    C=1.0", 0x12},
    {"Opt_200uSC1", "0 ... 200uS  C=1.0", 0x11},    {"Opt_2000uSC1", "0 ... 2000uS C=1.0", 0x10},
    {"Opt_20mSC1", "0 ... 20mS    C=1.0", 0x16},
};

// Inductive codes carry bit 8. Without it 0x110 and 0x116 would equal the conductive codes 0x10
// and 0x16, so the mask used on the configuration word has to keep that bit.
const OptionChoice kV5768InductiveShown[] = {
    {"Opt_2mSind", "0 ... 2mS", 0x110},
    {"Opt_20mSind", "0 ... 20mS", 0x116},
    {"Opt_200mSind", "0 ... 200mS", 0x115},
    {"Opt_2Sind", "0 ... 2S", 0x114},
};

void expect_rows(std::span<const OptionChoice> table, std::span<const OptionChoice> expected) {
    // Stops here on a length mismatch, since the loop indexes both spans by the size of the first.
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].option);
        // Names and captions are C strings, so they are compared by content and not by pointer.
        EXPECT_STREQ(table[i].option, expected[i].option);
        EXPECT_STREQ(table[i].caption, expected[i].caption);
        EXPECT_EQ(table[i].code, expected[i].code);
    }
}

TEST(ConductiveRangeChoices, EachFamilyOffersItsCodesWithItsOwnCaptions) {
    expect_rows(kV5307Ranges, kV5307Shown);
    const std::span<const OptionChoice> codes(kV5768RangeCodes);
    // One table holds both kinds, the conductive rows first; kV5768ConductiveRangeCodes is the
    // index where the inductive rows begin.
    expect_rows(codes.first(kV5768ConductiveRangeCodes), kV5768ConductiveShown);
    expect_rows(codes.subspan(kV5768ConductiveRangeCodes), kV5768InductiveShown);
}

class ConductiveRangeWindows : public SettingsWindowTest {
protected:
    // Every option shows its caption exactly, and choosing it puts its code
    // into the configuration word that programming writes.
    static void expect_window_rows(QWidget* w, std::span<const OptionChoice> rows, qint32 mask) {
        for (const OptionChoice& row : rows) {
            SCOPED_TRACE(row.option);
            auto* option = find_child<QRadioButton>(w, row.option);
            EXPECT_EQ(option->text().toUtf8(), QByteArray(row.caption));
            click(w, row.option);
            EXPECT_TRUE(option->isChecked());
            // The starting code in each test belongs to a later row than the first, so even the
            // first click has to change the word. Bits outside the mask are left out of the
            // comparison.
            EXPECT_EQ(shared().instrument.g_config_word & mask, row.code);
        }
    }

    // A V5768 below firmware 200, which offers range codes in word 1.
    void v5768_old_generation(qint32 config) {
        // Word 74 holds the firmware number, and 199 is the last value below the limit. Word 1 is
        // the configuration word that selects the range.
        set_words({{74, 199}, {1, config}, {2, 250}, {6, 225}, {5, 1000}, {63, 400}, {64, 2000}});
    }
};

TEST_F(ConductiveRangeWindows, V5307ShowsAndSetsEveryRange) {
    set_words({{1, 0x16}, {2, 250}, {6, 225}, {5, 1010}, {36, 0x205}});
    auto w = open<Frm_5307Einstellen>();
    expect_window_rows(w.get(), kV5307Shown, kV5307RangeMask);
}

TEST_F(ConductiveRangeWindows, V5768OldGenerationShowsAndSetsEveryConductiveRange) {
    v5768_old_generation(0x16);
    auto w = open<Frm_5768Einstellen>();
    expect_window_rows(w.get(), kV5768ConductiveShown, kV5768RangeCodeMask);
}

TEST_F(ConductiveRangeWindows, V5768OldGenerationShowsAndSetsEveryInductiveRange) {
    // With bit 8 set in the loaded word, the window has to offer the inductive rows; the test
    // above loads 0x16 and gets the conductive ones.
    v5768_old_generation(0x116);
    auto w = open<Frm_5768Einstellen>();
    expect_window_rows(w.get(), kV5768InductiveShown, kV5768RangeCodeMask);
}

} // namespace
