#pragma once

#include "Prompt.h"

// Passes every prompt to another one and prints each message on standard error
// as well, so scripts see what the user would. Without a screen to show message
// boxes on, it only prints them and answers with the default button.
class EchoPrompt : public platform::Prompt {
public:
    EchoPrompt(platform::Prompt& shown, bool showMessages);
    ~EchoPrompt() override;

    platform::MsgAnswer message(QWidget* parent, const platform::MessageRequest& request) override;
    bool input(QWidget* parent, const platform::InputRequest& request, QString& answer) override;
    QString openFile(QWidget* parent, const platform::FileRequest& request) override;
    QString saveFile(QWidget* parent, const platform::FileRequest& request) override;
    QString chooseFolder(QWidget* parent, const platform::FolderRequest& request) override;
    bool chooseFont(QWidget* parent, const QString& title, QFont& font) override;
    bool chooseColor(QWidget* parent, const QString& title, QColor& color) override;
    bool choosePrinter(QWidget* parent, const QString& title, QPrinter& printer) override;

private:
    platform::Prompt& shown;
    bool showMessages;
};
