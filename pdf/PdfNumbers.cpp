/*
 * Turns integers into the rounded values and digit strings a PDF needs, using integer arithmetic
 * so that no result depends on floating point.
 */
#include "PdfNumbers.h"

#include <cstdio>

namespace pdf {

int64_t roundHalfEven(int64_t num, int64_t den) {
    if (den < 0)
        num = -num, den = -den;
    int64_t q = num / den;
    int64_t r = num % den;
    // -5 / 2 gives q = -2, r = -1 and is moved to q = -3, r = 1; `twice` then equals den and q is
    // odd, so the result is -2.
    if (r < 0) // floor division
        --q, r += den;
    const int64_t twice = 2 * r;
    if (twice > den || (twice == den && q % 2 != 0))
        ++q;
    return q;
}

void appendInt(std::string& out, int64_t value) {
    char digits[24];
    int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    out.append(digits, static_cast<size_t>(length));
}

std::string fixed4(int64_t tenThousandths) {
    std::string out;
    if (tenThousandths < 0) {
        out += '-';
        tenThousandths = -tenThousandths;
    }
    appendInt(out, tenThousandths / 10000);
    int64_t fraction = tenThousandths % 10000;
    if (fraction != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, ".%04lld", static_cast<long long>(fraction));
        std::string decimals(digits);
        // 96000 gives ".6000", cut to ".6"; at least one digit is not zero here, so no bare point
        // is left.
        decimals.erase(decimals.find_last_not_of('0') + 1);
        out += decimals;
    }
    return out;
}

std::string tenDigits(int64_t value) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%010lld", static_cast<long long>(value));
    return digits;
}

} // namespace pdf
