/*
 * Implements the Prompt interface with blocking Qt dialogs. It adds no data members, so one shared
 * instance serves every caller of prompt() while no replacement is installed.
 */
#pragma once

#include "Prompt.h"

namespace platform {

// Shows the real Qt dialogs.
class QtPrompt : public Prompt {
public:
    MsgAnswer message(QWidget* parent, const MessageRequest& request) override;
    bool input(QWidget* parent, const InputRequest& request, QString& answer) override;
    QString openFile(QWidget* parent, const FileRequest& request) override;
    QString saveFile(QWidget* parent, const FileRequest& request) override;
    QString chooseFolder(QWidget* parent, const FolderRequest& request) override;
    bool chooseFont(QWidget* parent, const QString& title, QFont& font) override;
    bool chooseColor(QWidget* parent, const QString& title, QColor& color) override;
    bool choosePrinter(QWidget* parent, const QString& title, QPrinter& printer) override;
    // The base versions of this and printSetupDialog only forward to choosePrinter; the overrides
    // add the page range, the selection choice and a setup dialog of its own.
    bool printDialog(QWidget* parent, const PrintRequest& request, QPrinter& printer) override;
    bool printSetupDialog(QWidget* parent, const QString& title, QPrinter& printer) override;
};

} // namespace platform
