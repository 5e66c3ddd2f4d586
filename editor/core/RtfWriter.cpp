#include "RtfWriter.h"

#include <QFont>
#include <QTextDocument>

QString RtfWriter::write(const QTextDocument& document, int from, int to,
                         const QFont& defaultFont) {
    Q_UNUSED(document);
    Q_UNUSED(from);
    Q_UNUSED(to);
    Q_UNUSED(defaultFont);
    return QStringLiteral("{\\rtf1\\ansi }");
}
