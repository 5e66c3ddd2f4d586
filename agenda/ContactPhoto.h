#pragma once

#include <QImage>
#include <QString>

class QSize;

// Reads a contact's photo at the size it is shown. Large photos (a 48-megapixel
// phone photo) are decoded scaled down where the format allows, and otherwise
// read whole and scaled, so any picture its format can hold shows.
namespace ContactPhoto {

// The picture at `path` fitted into `frame` (never enlarged beyond its own
// size), turned as its EXIF orientation says. A null image when it cannot be
// read; `error` then says why, in words for the user.
QImage load(const QString& path, const QSize& frame, QString& error);

} // namespace ContactPhoto
