/*
 * Routes dialog requests to one current prompt and holds the conversions that prompts share.
 * messageBox packs its arguments into a MessageRequest and hands it to prompt(), which picks the
 * installed replacement or else the Qt prompt. answersOf fixes the button order that defaultButton
 * indexes, and qtFilter rewrites pipe-separated filters for Qt's file dialogs.
 */
#include "Prompt.h"

#include "QtPrompt.h"

#include <QStringList>

namespace platform {

namespace {
// Not owned: it must be cleared or replaced before the object it points to is destroyed, since
// prompt() dereferences it.
Prompt* installedPrompt = nullptr;

Prompt& qtPrompt() {
    static QtPrompt instance;
    return instance;
}
} // namespace

Prompt& prompt() {
    // Looked up on each call, so a setPrompt takes effect from the next request.
    return installedPrompt ? *installedPrompt : qtPrompt();
}

void setPrompt(Prompt* replacement) {
    installedPrompt = replacement;
}

MsgAnswer messageBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title, int defaultButton) {
    return prompt().message(parent, MessageRequest{title, text, icon, buttons, defaultButton});
}

QList<MsgAnswer> answersOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return {MsgAnswer::Ok};
    case MsgButtons::OkCancel:
        return {MsgAnswer::Ok, MsgAnswer::Cancel};
    case MsgButtons::YesNo:
        return {MsgAnswer::Yes, MsgAnswer::No};
    case MsgButtons::YesNoCancel:
        return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
    case MsgButtons::RetryCancel:
        return {MsgAnswer::Retry, MsgAnswer::Cancel};
    case MsgButtons::AbortRetryIgnore:
        return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
    }
    // Reached only by a value outside the enum; it keeps the list non-empty, which constFirst in
    // defaultAnswer needs.
    return {MsgAnswer::Ok};
}

MsgAnswer defaultAnswer(const MessageRequest& request) {
    const QList<MsgAnswer> offered = answersOf(request.buttons);
    // An index outside the list gives the first answer; YesNoCancel with index 2 gives Cancel.
    return offered.value(request.defaultButton, offered.constFirst());
}

namespace {

// True when `description` ends with its patterns in parentheses, separated by
// ";" or spaces: "Sound (*.mp3;*.wav)" for "*.mp3 *.wav".
bool showsPatterns(const QString& description, const QString& patterns) {
    const qsizetype open = description.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !description.endsWith(QLatin1Char(')')))
        return false;
    // Drops both parentheses: in "Sound (*.mp3)" the size is 13 and `open` is 6, so 5 characters
    // from index 7 remain, "*.mp3".
    QString shown = description.mid(open + 1, description.size() - open - 2);
    shown.replace(QLatin1Char(';'), QLatin1Char(' '));
    return shown.simplified() == patterns.simplified();
}

} // namespace

QString qtFilter(const QString& pipeFilter) {
    QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps by pairs and ignores a description left without a pattern: "Text|*.txt|All" has three
    // parts and gives one filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty())
            continue;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already shows its patterns keeps them; Qt reads the last
        // parenthesised group as the patterns.
        QString description = parts[i];
        // Qt separates the patterns in a group by spaces. "Sound (*.mp3;*.wav)" with "*.mp3;*.wav"
        // fails this test because of its semicolon, matches in showsPatterns and becomes "Sound
        // (*.mp3 *.wav)"; a bare "Text" with "*.txt" becomes "Text (*.txt)".
        if (description.endsWith(QLatin1Char(')')) && description.contains(patterns))
            filters << description;
        else if (showsPatterns(description, patterns))
            filters << description.left(description.lastIndexOf(QLatin1Char('('))) +
                           QLatin1Char('(') + patterns + QLatin1Char(')');
        else
            filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace platform
