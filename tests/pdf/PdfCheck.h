#pragma once

// Reads back a PDF file the converter wrote and checks its cross-references:
// every offset points at its object's first line, every stream length
// matches, startxref points at "xref". Returns an empty text when all holds.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

struct PdfLayoutCheck {
    QByteArray bytes;
    QMap<int, qint64> offsets; // from the cross-reference table
    int size = 0;              // trailer /Size
    qint64 startxref = -1;

    explicit PdfLayoutCheck(QByteArray data) : bytes(std::move(data)) {}

    QString verify() {
        const qint64 eof = bytes.lastIndexOf("startxref\r");
        if (eof < 0 || !bytes.endsWith("%%EOF\r"))
            return "no startxref or %%EOF";
        startxref = lineAt(eof + 10).toLongLong();
        if (bytes.mid(startxref, 5) != "xref\r")
            return "startxref does not point at xref";
        QList<QByteArray> lines = bytes.mid(startxref).split('\r');
        const int count = lines.value(1).split(' ').value(1).toInt();
        if (lines.value(2) != "0000000000 65535 f ")
            return "bad free entry";
        for (int i = 1; i < count; ++i) {
            const QByteArray entry = lines.value(2 + i);
            if (entry.size() != 19 || !entry.endsWith(" 00000 n "))
                return QString("bad xref entry %1").arg(i);
            offsets[i] = entry.left(10).toLongLong();
            const QByteArray head = QByteArray::number(i) + " 0 obj\r";
            if (bytes.mid(offsets[i], head.size()) != head)
                return QString("offset of object %1 is wrong").arg(i);
            if (offsets[i] > 0 && bytes[offsets[i] - 1] != '\r')
                return QString("object %1 does not start a line").arg(i);
        }
        const qint64 sizeAt = bytes.indexOf("/Size ", startxref);
        size = lineAt(sizeAt + 6).toInt();
        if (size != count)
            return "trailer size differs from the table";
        return verifyStreams();
    }

    // The rest of the line from `at`, without copying the rest of the file:
    // a check per stream of a 1,664-page file stays linear.
    QByteArray lineAt(qint64 at) const {
        const qint64 end = bytes.indexOf('\r', at);
        return bytes.mid(at, end < 0 ? -1 : end - at);
    }

    QString verifyStreams() {
        for (qint64 at = bytes.indexOf("stream\rBT"); at >= 0;
             at = bytes.indexOf("stream\rBT", at + 1)) {
            const qint64 start = at + 7;
            // The page's text may say "endstream" too, but never with a CR
            // and "endobj" after it: a CR ends a line of text.
            const qint64 end = bytes.indexOf("endstream\rendobj\r", start);
            const qint64 lengthObjAt = bytes.indexOf(" 0 obj\r", end);
            const qint64 declared = lineAt(lengthObjAt + 7).toLongLong();
            if (declared != end - start)
                return QString("stream at %1 has length %2, declared %3")
                    .arg(start)
                    .arg(end - start)
                    .arg(declared);
        }
        return QString();
    }
};
