#include "dialogs/frm_initloeschen.h"

#include "common/texts.h"
#include "common/twips.h"
#include "common/window_host.h"
#include "link/link.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QRect twips_rect(int left, int top, int width, int height) {
    return {twips_to_px(left), twips_to_px(top), twips_to_px(width), twips_to_px(height)};
}

} // namespace

Frm_Initloeschen::Frm_Initloeschen(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Frm_Initlöschen"));
    setWindowTitle(
        caption(QStringLiteral("Initialisierung löschen"), QStringLiteral("Erase initialisation")));
    setFixedSize(twips_to_px(5400), twips_to_px(3300));

    Lbl_EEPROM = new QLabel(caption(QStringLiteral("Soll das ganze EEPROM gelöscht werden?"),
                                    QStringLiteral("Erase EEPROM ?")),
                            this);
    Lbl_EEPROM->setObjectName(QStringLiteral("Lbl_EEPROM"));
    Lbl_EEPROM->move(twips_to_px(240), twips_to_px(240));
    Lbl_EEPROM->adjustSize();

    But_Loeschen =
        new QPushButton(caption(QStringLiteral("Löschen"), QStringLiteral("Erase")), this);
    But_Loeschen->setObjectName(QStringLiteral("But_Löschen"));
    But_Loeschen->setGeometry(twips_rect(240, 720, 1335, 495));

    But_Abbrechen =
        new QPushButton(caption(QStringLiteral("Abbrechen"), QStringLiteral("Cancel")), this);
    But_Abbrechen->setObjectName(QStringLiteral("But_Abbrechen"));
    But_Abbrechen->setGeometry(twips_rect(240, 1440, 1335, 495));

    // Wide enough for the result line, which may count failed words.
    Txt_Adressen = new QLineEdit(this);
    Txt_Adressen->setObjectName(QStringLiteral("Txt_Adressen"));
    Txt_Adressen->setReadOnly(true);
    Txt_Adressen->setGeometry(twips_rect(240, 2520, 4900, 375));

    connect(But_Loeschen, &QPushButton::clicked, this, &Frm_Initloeschen::erase);
    connect(But_Abbrechen, &QPushButton::clicked, this, &QDialog::reject);

    WindowHost::place(this, 1200);
}

void Frm_Initloeschen::keyPressEvent(QKeyEvent* event) {
    // Esc does not leave the dialog; only Abbrechen and the close box do.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Frm_Initloeschen::erase() {
    if (m_running)
        return;
    m_running = true;
    int failed = 0;
    for (int word = 0; word < kWords; ++word) {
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
    m_running = false;
}
