#pragma once

#include <QRectF>
#include <QString>

// The arithmetic of the page setup: page sizes in whole millimetres, margins
// as whole percentages of the page, the thumbnail's text area and the rule
// that keeps each margin within 35 % of its page dimension. Whole numbers
// are rounded halves to even throughout. A page of 0 mm (no page known)
// never divides: its percentages are 0 and the rule lets every margin pass.
namespace MarginRule {

// n / d rounded to the nearest whole number, halves to even (d > 0).
int divideHalfEven(long long n, long long d);
// Twips to whole millimetres at 57 twips per millimetre.
int pageMm(int twips);
// The margin as a whole percentage of the page (0 for a 0 mm page).
int percent(int marginMm, int pageMm);
// Half of 70 % of the page taken whole: may end in .5.
double limit(int pageMm);
// The text area in a thumbnail of `thumb` twips for margins given in
// percent; width or height go negative while margins overlap.
QRectF textArea(const QSizeF& thumb, int leftPct, int rightPct, int topPct, int bottomPct);

// A margin box's number: its leading digits (and decimals) truncated to a
// whole number; an empty box or no digits counts 0.
int boxNumber(const QString& text);
// The box's text as the stored margin: rounded halves to even, 0 to 574
// (the largest margin whose twips fit 16 bits).
qint16 storedMargin(const QString& text);
// A margin read from the settings, through the dialog's rules: a negative
// one counts 0, a larger one the most a margin can be, and one over 35 % of
// `pageMm` what the dialog stores for the adjusted box.
qint16 fit(int marginMm, int pageMm);
// The limit written back into a box ("73" or "73.5").
QString limitText(double limit);

bool isWidth(const QString& name); // "Left" and "Right"
// The information text when `name`'s margin breaks the rule.
QString adjustMessage(const QString& name);

// What the rule does with a box: adjust it to the limit (with the message),
// store 0 for an empty box, or store the box's value.
struct Check {
    enum Kind { Store, StoreZero, Adjust } kind = Store;
    QString adjustedText; // for Adjust
};
Check check(const QString& name, const QString& boxText, int pageWidthMm, int pageHeightMm);

} // namespace MarginRule
