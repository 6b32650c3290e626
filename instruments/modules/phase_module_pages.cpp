/*
 * Turns an image file into the pages of the bootloader protocol and the status bytes back into
 * decisions. read_phase_image checks a file before anything is sent, phase_page_count and
 * phase_page_data cut the image up, and phase_page_status with phase_page_trace interpret each
 * answer. The functions keep no state, so a page can be rebuilt for every repeat.
 */
#include "instruments/modules/phase_module_pages.h"

#include "common/texts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

int phase_page_count(qint64 bytes) {
    // Rounds up: 256 bytes give 1 page, 257 give 2, and an empty image gives 0.
    return static_cast<int>((bytes + kPhasePageBytes - 1) / kPhasePageBytes);
}

QByteArray phase_page_data(const QByteArray& image, int page) {
    QByteArray data(2 + kPhasePageBytes, '\0');
    // Page 300 goes out as 0x01, 0x2C.
    data[0] = static_cast<char>((page >> 8) & 0xFF);
    data[1] = static_cast<char>(page & 0xFF);
    const qsizetype start = qsizetype{page} * kPhasePageBytes;
    // Keeps the remaining length from going negative for a page past the end, which stays all
    // zero. For 600 bytes, page 2 starts at 512, copies 88 bytes and leaves 168 zeros.
    if (start < image.size()) {
        const qsizetype n = qMin<qsizetype>(kPhasePageBytes, image.size() - start);
        std::copy_n(image.constData() + start, n, data.data() + 2);
    }
    return data;
}

PhasePageStatus phase_page_status(quint8 status) {
    switch (status) {
    case 1:
        return PhasePageStatus::Written;
    case 0:
        return PhasePageStatus::WriteError;
    case 254:
        return PhasePageStatus::NotInBootMode;
    case 255:
        return PhasePageStatus::StartingUp;
    default:
        return PhasePageStatus::Unknown;
    }
}

QString phase_page_trace(PhasePageStatus status) {
    switch (status) {
    case PhasePageStatus::Written:
        return QStringLiteral("Page written successfully");
    case PhasePageStatus::WriteError:
        return QStringLiteral("Page write error");
    case PhasePageStatus::NotInBootMode:
        return QStringLiteral("PhM not in Bootloadmode");
    case PhasePageStatus::StartingUp:
        return QStringLiteral("PhM proceeding startup sequence.");
    case PhasePageStatus::Unknown:
        // Leads to the text after the switch, which also serves a value outside the enumeration.
        break;
    }
    return QStringLiteral("Unknown response");
}

PhaseImage read_phase_image(const QString& path) {
    PhaseImage image;
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    // A file too big for the flash is refused before it is read whole.
    if (file.exists() && file.size() > kPhaseMaxImageBytes) {
        image.error =
            lang(QStringLiteral("Die Datei %1 ist größer als 1024 Pages à 256 Bytes.").arg(name),
                 QStringLiteral("The file %1 is larger than 1024 pages of 256 bytes.").arg(name));
        return image;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        image.error = lang(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(name),
                           QStringLiteral("The file %1 cannot be read.").arg(name));
        return image;
    }
    image.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        // readAll may have returned part of the file before the error; it is dropped so that no
        // incomplete image comes with an error.
        image.bytes.clear();
        image.error = lang(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(name),
                           QStringLiteral("The file %1 cannot be read.").arg(name));
    } else if (image.bytes.isEmpty()) {
        image.error = lang(QStringLiteral("Die Datei %1 ist leer.").arg(name),
                           QStringLiteral("The file %1 is empty.").arg(name));
    } else if (image.bytes.size() > kPhaseMaxImageBytes) {
        // The size is tested again on what was read, because the file may have grown since the
        // first test. Exactly 262144 bytes still pass.
        image.bytes.clear();
        image.error =
            lang(QStringLiteral("Die Datei %1 ist größer als 1024 Pages à 256 Bytes.").arg(name),
                 QStringLiteral("The file %1 is larger than 1024 pages of 256 bytes.").arg(name));
    }
    return image;
}
