#include "RtfReader.h"

#include <QTextCursor>

bool RtfReader::looksLikeRtf(const QByteArray& data) {
    return data.trimmed().startsWith("{\\rtf");
}

bool RtfReader::read(const QByteArray& rtf, QTextCursor& cursor) {
    if (!looksLikeRtf(rtf))
        return false;
    cursor.insertText(QString());
    return true;
}
