/*
 * Turns page sizes and typed margins into whole millimetres and percentages and applies the 35 %
 * rule to them. Box texts go through leadingNumber(), whose result boxNumber() truncates for the
 * comparison and storedMargin() rounds for storing. check() judges a typed text and fit() a
 * number, both against limit(), so an oversized margin ends at the same value either way.
 */
#include "MarginRule.h"

#include "PrintSettings.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace MarginRule {

int divideHalfEven(long long n, long long d) {
    long long q = n / d;
    long long r = n % d;
    // Division truncates towards zero, so a negative remainder is moved into 0 to d - 1 and the
    // quotient lowered to match: -7 / 2 gives -3 and -1, then -4 and 1. The tie then stays at the
    // even -4.
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && q % 2 != 0))
        ++q;
    return int(q);
}

int pageMm(int twips) {
    return twips <= 0 ? 0 : divideHalfEven(twips, 57);
}

int percent(int marginMm, int page) {
    return page <= 0 ? 0 : divideHalfEven(100LL * marginMm, page);
}

double limit(int page) {
    // A 210 mm page gives 147 / 2 = 73.5; a 297 mm page gives 207.9, rounded to 208, so 104.
    return divideHalfEven(7LL * std::max(page, 0), 10) / 2.0;
}

QRectF textArea(const QSizeF& thumb, int leftPct, int rightPct, int topPct, int bottomPct) {
    const qreal left = thumb.width() / 100 * leftPct;
    const qreal top = thumb.height() / 100 * topPct;
    const qreal width = thumb.width() - left - thumb.width() / 100 * rightPct;
    const qreal height = thumb.height() - top - thumb.height() / 100 * bottomPct;
    return QRectF(left, top, width, height);
}

namespace {
double leadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9]*\\.?[0-9]*)"));
    const QString digits = number.match(text).captured(1);
    return digits.isEmpty() || digits == QLatin1String(".") ? 0 : digits.toDouble();
}
} // namespace

int boxNumber(const QString& text) {
    // The cap comes before the cast because a double beyond the range of int has no defined
    // conversion.
    return int(std::min(leadingNumber(text), 1e9));
}

qint16 storedMargin(const QString& text) {
    const double value = std::min(leadingNumber(text), double(PrintSettings::LargestMargin));
    return qint16(std::nearbyint(value)); // the default rounding is halves to even
}

qint16 fit(int marginMm, int page) {
    const int margin = std::clamp(marginMm, 0, int(PrintSettings::LargestMargin));
    const double most = limit(page);
    if (page > 0 && margin > most)
        return storedMargin(limitText(most));
    return qint16(margin);
}

QString limitText(double value) {
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 1);
}

bool isWidth(const QString& name) {
    return name == QLatin1String("Left") || name == QLatin1String("Right");
}

QString adjustMessage(const QString& name) {
    return name + (isWidth(name)
                       ? QStringLiteral(" margin bigger than 35% of page width or overlapping! "
                                        "Adjusting.")
                       : QStringLiteral(" margin bigger than 35% of page height or overlapping! "
                                        "Adjusting."));
}

Check check(const QString& name, const QString& boxText, int pageWidthMm, int pageHeightMm) {
    const int page = isWidth(name) ? pageWidthMm : pageHeightMm;
    const double most = limit(page);
    if (page > 0 && boxNumber(boxText) > most)
        return {Check::Adjust, limitText(most)};
    if (boxText.isEmpty())
        return {Check::StoreZero};
    return {Check::Store};
}

} // namespace MarginRule
