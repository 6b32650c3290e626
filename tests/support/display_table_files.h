#pragma once

#include "common/settings.h"
#include "common/table_state.h"
#include "dialogs/table_file.h"
#include "support/widgets.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A range window's fixture with the real read-out and table file dialogs on a
// folder of the test's own: the file dialogs open there and are filled as a
// user fills them.
template <class Base> class TableFiles : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString s = QStringLiteral("Previous Filename");
        this->store->save(s, QStringLiteral("Drive"),
                          QDir::toNativeSeparators(QStorageInfo(folder.path()).rootPath()));
        this->store->save(s, QStringLiteral("Path"), QDir::toNativeSeparators(folder.path()));
        this->store->save(s, QStringLiteral("Filename"), QString());
    }

    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // The next file dialog of that name: the file name typed, then `button`.
    void chooseFile(const char* dialog, const char* button, const char* name) {
        this->host.onShow(QString::fromUtf8(dialog), [button, name](QDialog* w) {
            enter_text(w, "Txt_Filename", QString::fromUtf8(name));
            click(w, QString::fromUtf8(button));
        });
    }

    // A table file of `tables`, cut after `parameterLines` parameter lines.
    void writeTables(const char* name, const TableState& tables, int parameterLines = 101) {
        const QStringList lines =
            table_file_lines(table_content(tables)).mid(0, 33 + parameterLines);
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }

    QTemporaryDir folder;
};
