/*
 * Registers itself as the program's prompt on construction and withdraws on destruction. While
 * installed, it hands requests on to the prompt it wraps, and only messages are handled further.
 * The wrapped prompt is held by reference, so it must outlive this object.
 */
#include "EchoPrompt.h"

#include <QCoreApplication>

#include <cstdio>

using namespace platform;

EchoPrompt::EchoPrompt(Prompt& shown, bool showMessages)
    : shown(shown), showMessages(showMessages) {
    setPrompt(this);
}

EchoPrompt::~EchoPrompt() {
    // A prompt installed after this one is left in place.
    if (&prompt() == this)
        setPrompt(nullptr);
}

MsgAnswer EchoPrompt::message(QWidget* parent, const MessageRequest& request) {
    const QByteArray line =
        (QCoreApplication::applicationName() + QStringLiteral(": ") + request.text).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    // The line goes out before the message box opens, so a script reading the stream isn't kept
    // waiting until the user answers.
    std::fflush(stderr);
    return showMessages ? shown.message(parent, request) : platform::defaultAnswer(request);
}

bool EchoPrompt::input(QWidget* parent, const InputRequest& request, QString& answer) {
    return shown.input(parent, request, answer);
}

QString EchoPrompt::openFile(QWidget* parent, const FileRequest& request) {
    return shown.openFile(parent, request);
}

QString EchoPrompt::saveFile(QWidget* parent, const FileRequest& request) {
    return shown.saveFile(parent, request);
}

QString EchoPrompt::chooseFolder(QWidget* parent, const FolderRequest& request) {
    return shown.chooseFolder(parent, request);
}

bool EchoPrompt::chooseFont(QWidget* parent, const QString& title, QFont& font) {
    return shown.chooseFont(parent, title, font);
}

bool EchoPrompt::chooseColor(QWidget* parent, const QString& title, QColor& color) {
    return shown.chooseColor(parent, title, color);
}

bool EchoPrompt::choosePrinter(QWidget* parent, const QString& title, QPrinter& printer) {
    return shown.choosePrinter(parent, title, printer);
}
