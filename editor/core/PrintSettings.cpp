#include "PrintSettings.h"

#include "SettingsStore.h"

#include <algorithm>

namespace {
const QString section = QStringLiteral("Print");

qint16 margin(const QString& key) {
    return qint16(
        std::clamp(SettingsStore::readInt(section, key, 25), 0, int(PrintSettings::LargestMargin)));
}
} // namespace

void PrintSettings::load() {
    Header = SettingsStore::read(section, QStringLiteral("Header"));
    Footer = SettingsStore::read(section, QStringLiteral("Footer"));
    gLeftMargin = margin(QStringLiteral("gLeftMargin"));
    gRightMargin = margin(QStringLiteral("gRightMargin"));
    gTopMargin = margin(QStringLiteral("gTopMargin"));
    gBottomMargin = margin(QStringLiteral("gBottomMargin"));
}

void PrintSettings::store() const {
    SettingsStore::write(section, QStringLiteral("Header"), Header);
    SettingsStore::write(section, QStringLiteral("Footer"), Footer);
    SettingsStore::write(section, QStringLiteral("gLeftMargin"), QString::number(gLeftMargin));
    SettingsStore::write(section, QStringLiteral("gRightMargin"), QString::number(gRightMargin));
    SettingsStore::write(section, QStringLiteral("gTopMargin"), QString::number(gTopMargin));
    SettingsStore::write(section, QStringLiteral("gBottomMargin"), QString::number(gBottomMargin));
}
