/*
 * Overwrites the instrument's parameter memory word by word from a small dialog and reports the
 * outcome in one read-only field. The constructor lays out the controls and ties the erase button
 * to erase(), which does the whole run in one call. During the run that field receives word
 * addresses; at the end the result line replaces them.
 */
#include "dialogs/frm_initloeschen.h"

#include "common/controls.h"
#include "common/texts.h"
#include "link/link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Frm_Initloeschen::Frm_Initloeschen(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_Initlöschen"),
                    {"Initialisierung löschen", "Erase initialisation"});
    Lbl_EEPROM = ui->label(QStringLiteral("Lbl_EEPROM"),
                           {"Soll das ganze EEPROM gelöscht werden?", "Erase EEPROM ?"});
    But_Loeschen = ui->button(QStringLiteral("But_Löschen"), {"Löschen", "Erase"});
    But_Abbrechen = ui->button(QStringLiteral("But_Abbrechen"), {"Abbrechen", "Cancel"});
    Txt_Adressen = ui->field(QStringLiteral("Txt_Adressen"));
    Txt_Adressen->setReadOnly(true);
    // Wide enough for the result line, which may count failed words.
    Txt_Adressen->setMinimumWidth(Txt_Adressen->fontMetrics().horizontalAdvance(
                                      QStringLiteral("128 Wörter nicht gelöscht!")) +
                                  16);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(But_Loeschen);
    buttons->addWidget(But_Abbrechen);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addLayout(buttons);
    buttonRow->addStretch();
    QVBoxLayout* layout = ui->layout();
    layout->addWidget(Lbl_EEPROM);
    layout->addLayout(buttonRow);
    layout->addStretch();
    layout->addWidget(Txt_Adressen);

    connect(But_Loeschen, &QPushButton::clicked, this, &Frm_Initloeschen::erase);
    connect(But_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    ui->keep_open_on_escape();
    ui->place(1200, {5400, 3300});
}

// A failed word does not stop the run: the loop goes on to the last address and counts the
// failures, so a count of 3 means that the other 125 words were written.
void Frm_Initloeschen::erase() {
    // A call that arrives while a run is active gets no entry and returns, so two runs cannot mix
    // their writes.
    const auto busy = m_busy.enter();
    if (!busy)
        return;
    int failed = 0;
    for (int word = 0; word < kWords; ++word) {
        // The address is set only after its write succeeded; a failed word leaves the last good
        // address standing.
        if (link().write_word(word, kErasedPattern))
            Txt_Adressen->setText(QString::number(word));
        else
            ++failed;
    }
    // Only a complete run may claim an erased memory.
    if (failed == 0)
        Txt_Adressen->setText(QStringLiteral("EEProm gelöscht!"));
    else
        Txt_Adressen->setText(QString::number(failed) +
                              caption(failed == 1 ? QStringLiteral(" Wort nicht gelöscht!")
                                                  : QStringLiteral(" Wörter nicht gelöscht!"),
                                      failed == 1 ? QStringLiteral(" word not erased!")
                                                  : QStringLiteral(" words not erased!")));
}
