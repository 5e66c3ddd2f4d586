#pragma once

#include <QString>

// The page layout used for printing: margins in whole millimetres and the header
// and footer templates. Read at start-up, stored when the main window closes.
struct PrintSettings {
    QString Header;
    QString Footer;
    qint16 gLeftMargin = 25;
    qint16 gRightMargin = 25;
    qint16 gTopMargin = 25;
    qint16 gBottomMargin = 25;

    // The largest margin in millimetres whose twips (x 57) fit 16 bits.
    static constexpr qint16 LargestMargin = 574;

    // From section "Print" (defaults where absent); a margin outside 0 to
    // LargestMargin counts as the nearer end.
    void load();
    // Back to section "Print" as decimal text.
    void store() const;
};
