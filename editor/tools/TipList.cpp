/*
 * Loads tips, one per line, and picks one at random. A failed load keeps the former tips; a
 * successful one picks at once.
 */
#include "TipList.h"

#include "Clock.h"
#include "Windows1252.h"

#include <QFile>

TipList::TipList() : random(quint32(platform::clock().now().toMSecsSinceEpoch())) {}

bool TipList::LoadTips(const QString& path) {
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    const std::string text = encoding::toUtf8(std::string_view(bytes.constData(), bytes.size()));
    lines.clear();
    if (!text.empty()) {
        QString all = QString::fromStdString(text);
        all.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
        // Without this, a final line break would add an empty tip.
        if (all.endsWith('\n'))
            all.chop(1);
        lines = all.split('\n');
    }
    showRandomTip();
    return true;
}

void TipList::showRandomTip() {
    // The double is below 1, so ten tips give 1 to 10. An empty list gives 1, which currentText()
    // answers with empty text.
    currentTip = int(lines.size() * random.generateDouble() + 1);
}

QString TipList::currentText() const {
    if (lines.isEmpty() || currentTip < 1 || currentTip > lines.size())
        return QString();
    return lines.at(currentTip - 1);
}
