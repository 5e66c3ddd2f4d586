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

    // From section "Print" (defaults where absent).
    void load();
    // Back to section "Print" as decimal text.
    void store() const;
};
