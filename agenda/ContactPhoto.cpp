#include "ContactPhoto.h"

#include <QImageReader>
#include <QSize>

namespace {

// The memory one photo may take while it is decoded whole (formats that cannot
// decode scaled down): enough for a 200-megapixel picture.
constexpr int PhotoAllocationLimitMb = 1024;

// Raises the reader's memory limit for one read and puts it back afterwards.
class AllocationLimit {
public:
    explicit AllocationLimit(int megabytes) : previous(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(qMax(previous, megabytes));
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous); }

private:
    int previous;
};

} // namespace

QImage ContactPhoto::load(const QString& path, const QSize& frame, QString& error) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && frame.isValid() &&
        (full.width() > frame.width() || full.height() > frame.height()))
        reader.setScaledSize(full.scaled(frame, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    AllocationLimit limit(PhotoAllocationLimitMb);
    QImage image = reader.read();
    if (image.isNull()) {
        error = reader.errorString();
        return image;
    }
    // A turned photo was fitted before turning: fit it again.
    if (image.width() > frame.width() || image.height() > frame.height())
        image = image.scaled(frame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
