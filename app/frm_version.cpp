#include "app/frm_version.h"

#include "app/dyro_picture.h"
#include "app/frm_kundenspezifisch.h"
#include "common/key_preview.h"
#include "common/service_prompts.h"
#include "common/twips.h"
#include "common/window_host.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel* overlay_label(QWidget* parent, const char* name, const QString& text, int pixelSize) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #ebf2fa; background: transparent;"));
    return label;
}

} // namespace

Frm_Version::Frm_Version(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Frm_Version"));
    setWindowTitle(QStringLiteral("Version"));

    const QSize picture(twips_to_px(12000), twips_to_px(9030));
    setFixedSize(picture);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(dyro_picture(picture));
    Image1->setGeometry(0, 0, picture.width(), picture.height());

    // The labels and the button sit at the picture's lower right corner.
    Label3 = overlay_label(this, "Label3", QStringLiteral("Version"), 14);
    Label3->setGeometry(picture.width() - 210, picture.height() - 120, 190, 20);
    Lbl_Version = overlay_label(this, "Lbl_Version", version_text(), 22);
    Lbl_Version->setGeometry(picture.width() - 210, picture.height() - 98, 190, 30);

    But_OK = new QPushButton(QStringLiteral("&OK"), this);
    But_OK->setObjectName(QStringLiteral("But_OK"));
    But_OK->setGeometry(picture.width() - 110, picture.height() - 50, 90, 30);
    But_OK->setDefault(true);
    connect(But_OK, &QPushButton::clicked, this, &QDialog::accept);

    WindowHost::place(this, 300);

    KeyPreview::install(this, [this](char letter) {
        if (letter != 'I')
            return false;
        open_service_menu();
        return true;
    });
}

void Frm_Version::open_service_menu() {
    if (ask_service_password())
        window_host().showModal(new Frm_Kundenspezifisch(this));
}
