#include "app/frm_version.h"

#include "app/dyro_picture.h"
#include "app/frm_kundenspezifisch.h"
#include "common/controls.h"
#include "common/key_preview.h"
#include "common/service_prompts.h"
#include "common/twips.h"
#include "common/window_host.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

Frm_Version::Frm_Version(QWidget* owner) : QDialog(owner), ui(new Controls(this)) {
    ui->name_window(QStringLiteral("Frm_Version"), "Version", Controls::DemoMark::Spared);

    const QSize picture(twips_to_px(12000), twips_to_px(9030));
    setFixedSize(picture);

    Image1 = ui->label(QStringLiteral("Image1"));
    Image1->setPixmap(dyro_picture(picture));
    Label3 = ui->label(QStringLiteral("Label3"), "Version");
    Lbl_Version = ui->label(QStringLiteral("Lbl_Version"), version_text());
    But_OK = ui->button(QStringLiteral("But_OK"), "&OK");
    But_OK->setDefault(true);
    connect(But_OK, &QPushButton::clicked, this, &QDialog::accept);

    // The version and the button lie on the picture's lower right corner, in
    // the picture's light lettering. Set on the two labels alone: a style
    // sheet of the window would reach every window it opens, and colour a
    // caption of the same name there on a light background.
    for (const auto& [label, pixels] : {std::pair{Label3, 14}, std::pair{Lbl_Version, 22}}) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, kPictureLettering);
        label->setPalette(colours);
        QFont font = label->font();
        font.setBold(true);
        font.setPixelSize(pixels);
        label->setFont(font);
    }
    auto* corner = new QVBoxLayout;
    corner->addWidget(Label3);
    corner->addWidget(Lbl_Version);
    corner->addSpacing(8);
    corner->addWidget(But_OK, 0, Qt::AlignRight);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Image1, 0, 0);
    auto* overlay = new QVBoxLayout;
    overlay->setContentsMargins(0, 0, 20, 20);
    overlay->addStretch();
    overlay->addLayout(corner);
    grid->addLayout(overlay, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    ui->layout()->setContentsMargins(0, 0, 0, 0);
    ui->layout()->addLayout(grid);

    ui->place(300);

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
