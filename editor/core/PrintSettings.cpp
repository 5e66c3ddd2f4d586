/*
 * Copies the page layout between its fields and the settings store, using the same key names in
 * both directions, so a key renamed in one method must be renamed in the other.
 */
#include "PrintSettings.h"

#include "SettingsStore.h"

#include <algorithm>

namespace {
const QString printSection = QStringLiteral("Print");

// The clamp works on the int, before the narrowing to 16 bits: a stored 65546 becomes 574, where
// narrowing first would turn it into a valid-looking 10.
qint16 margin(const QString& key) {
    return qint16(std::clamp(SettingsStore::readInt(printSection, key, 25), 0,
                             int(PrintSettings::LargestMargin)));
}
} // namespace

void PrintSettings::load() {
    Header = SettingsStore::read(printSection, QStringLiteral("Header"));
    Footer = SettingsStore::read(printSection, QStringLiteral("Footer"));
    gLeftMargin = margin(QStringLiteral("gLeftMargin"));
    gRightMargin = margin(QStringLiteral("gRightMargin"));
    gTopMargin = margin(QStringLiteral("gTopMargin"));
    gBottomMargin = margin(QStringLiteral("gBottomMargin"));
}

void PrintSettings::store() const {
    SettingsStore::write(printSection, QStringLiteral("Header"), Header);
    SettingsStore::write(printSection, QStringLiteral("Footer"), Footer);
    SettingsStore::write(printSection, QStringLiteral("gLeftMargin"), QString::number(gLeftMargin));
    SettingsStore::write(printSection, QStringLiteral("gRightMargin"),
                         QString::number(gRightMargin));
    SettingsStore::write(printSection, QStringLiteral("gTopMargin"), QString::number(gTopMargin));
    SettingsStore::write(printSection, QStringLiteral("gBottomMargin"),
                         QString::number(gBottomMargin));
}
