#pragma once

// A real main window for tests, kept away from the real home: the XDG folders
// lie in a temporary folder, the settings are cleared before each case and the
// window is loaded on demand. A test class derives from QObject first, then
// from this.

#include "RichTextBox.h"
#include "SettingsStore.h"
#include "frmMDI.h"
#include "frmNotePad.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <utility>

class MainWindowFixture {
protected:
    QTemporaryDir home;
    frmMDI* mdi = nullptr;

    // For initTestCase, once `home` is known to be valid.
    void useHomeFolders() const {
        qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
    }

    // For init: no settings left from the case before, and no tip at start-up.
    void resetSettings() const {
        QDir(home.filePath("config")).removeRecursively();
        SettingsStore::write("StartUp", "ShowTip", "0");
    }

    void loadMainWindow(
        const QString& commandLine = QString(), std::function<void()> endProgram = [] {}) {
        mdi = new frmMDI;
        mdi->endProgram = std::move(endProgram);
        mdi->Form_Load(nullptr, commandLine);
    }

    // For cleanup. The documents count as unchanged first, so nothing asks.
    void deleteMainWindow() {
        if (mdi)
            for (frmNotePad* open : mdi->openDocuments())
                open->Text1->setTag(QStringLiteral("docUnChanged"));
        delete mdi;
        mdi = nullptr;
    }

    // A file in the temporary home with these bytes; its path.
    QString file(const QString& name, const QByteArray& bytes) const {
        const QString path = home.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return path;
    }

    // The bytes of a file on disk (empty when it cannot be read).
    static QByteArray contents(const QString& path) {
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }

    QStringList captions() const {
        QStringList list;
        for (frmNotePad* document : mdi->openDocuments())
            list << document->caption();
        return list;
    }

    frmNotePad* document(int slot) const { return mdi->documents().window(slot); }
};
