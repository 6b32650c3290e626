/*
 * Turns one typed curve cell into a stored point and a normalised text. The two public functions
 * differ only in the shared table and last-entry string they pass to check_point, which has the
 * entry evaluated, reports a rejected one and then writes the table, the entry and the last-entry
 * string. A rejected entry takes the same path with the replacement that evaluate_curve_cell
 * supplies, so the caller gets no failure result.
 */
#include "instruments/isolating/curve_cell_check.h"

#include "common/prompts.h"
#include "common/shared.h"
#include "common/texts.h"

namespace {

// Blocks on a message box for the two rejecting outcomes and only informs: point and text are
// already settled in c, so nothing depends on the answer.
void tell(const CurveCellCheck& c) {
    switch (c.outcome) {
    case CurveCellCheck::Outcome::Accepted:
        return;
    case CurveCellCheck::Outcome::NotANumber:
        prompts().message(
            lang("Diese Eingabe ist ungültig. Geben Sie eine Zahl zwischen +/- 105.00 % ein! "
                 "Kontrollieren Sie ausserdem, ob der eigegebene Wert Buchstaben oder ein falsches "
                 "Dezimaltrennzeichen(1.05 / 1,05) enthält.",
                 "Invalid input value. Please enter a value between +/- 105.00 %! Verify also if "
                 "your value contains alphanumeric characters or if the decimal point ist "
                 "incorrect(1.05 / 1,05)."),
            lang("Ungültige Eingabe", "Invalid input"), PromptIcon::None);
        return;
    case CurveCellCheck::Outcome::OutOfRange:
        prompts().message(
            lang("Diese Zahl liegt ausserhalb der gültigen Werte. Maximal +/- 105.00% ist möglich! "
                 "Kontrollieren Sie ausserdem, ob der eigegebene Wert Buchstaben oder ein falsches "
                 "Dezimaltrennzeichen(1.05 / 1,05) enthält.",
                 "This value is out of range, please enter a value between +/- 105.00 %! Verify "
                 "also if your value contains alphanumeric characters or if the decimal point ist "
                 "incorrect(1.05 / 1,05)."),
            lang("Falsche Eingabe", "Wrong input"), PromptIcon::None);
        return;
    }
}

void check_point(QString& entry, int row, PointScale scale,
                 std::array<qint32, TableState::kPoints>& table, QString& last) {
    const CurveCellCheck c = evaluate_curve_cell(entry, scale);
    tell(c);
    // A row outside 0 to kPoints - 1 stores no point, yet the entry and the last-entry string are
    // still rewritten below.
    if (row >= 0 && row < TableState::kPoints)
        table[static_cast<size_t>(row)] = c.point;
    entry = c.text;
    last = c.text;
}

} // namespace

void check_input_point(QString& entry, int row, PointScale scale) {
    check_point(entry, row, scale, shared().tables.g_table_in, shared().isolating.g_last_in_entry);
}

void check_output_point(QString& entry, int row, PointScale scale) {
    check_point(entry, row, scale, shared().tables.g_table_out,
                shared().isolating.g_last_out_entry);
}
