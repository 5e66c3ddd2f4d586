/*
 * Combines bytes with a keyed stream of draws and turns bytes into printable characters and back.
 * setKeyString puts the shared RandomGenerator into the key's state, and DoXor then draws one
 * number per byte, so the same key must be set again before the step that undoes it. Stretch and
 * Shrink need no key; like DoXor they replace `text` in place.
 */
#include "Cipher.h"

#include "CipherListener.h"
#include "RandomGenerator.h"

#include <algorithm>

namespace {

// Fixed negative seed of the generator's start state.
constexpr float StartSeed = -20061.0f;

// The range holds exactly 64 characters, one for each six-bit value from 0 to 63.
constexpr char Lowest = ';';  // 59
constexpr char Highest = 'z'; // 122

// Reports progress to the listener at most once per percent.
class Progress {
public:
    Progress(CipherListener* listener, int maximum)
        : listener(listener), step(maximum / 100 > 1 ? maximum / 100 : 1), maximum(maximum) {
        if (listener)
            listener->cipherProgressRange(maximum);
    }
    void at(int value) {
        // With a maximum of 250 the step is 2: reports come at 1, 3, 5 and so on, and the last
        // value is always reported.
        if (value < nextReport && value != maximum)
            return;
        nextReport = value + step;
        if (listener)
            listener->cipherProgress(value);
    }

private:
    CipherListener* listener;
    int step;
    int maximum;
    int nextReport = 0;
};

} // namespace

Cipher::Cipher(CipherListener* listener) : listener(listener) {}

bool Cipher::setKeyString(const QByteArray& key) {
    keyString = key;
    PrepareKey();
    return keyReady;
}

// The generator restarts from its fixed state, then the slow hash of the key
// replaces that state; an empty key keeps the fixed state.
void Cipher::PrepareKey() {
    RandomGenerator& generator = RandomGenerator::shared();
    generator.reseed(generator.seededDraw(StartSeed));
    keyReady = keyString.isEmpty() || generator.keyFrom(keyString);
}

bool Cipher::DoXor() {
    if (!keyReady)
        return false;
    if (listener) {
        listener->cipherStatus(QStringLiteral("Applying DoXor..."));
        listener->cipherLog(QStringLiteral("Applying DoXor..."));
    }
    RandomGenerator& generator = RandomGenerator::shared();
    const int n = int(text.size());
    Progress progress(listener, n);
    char* bytes = text.data();
    for (int i = 0; i < n; ++i) {
        // XOR with the same draws restores the byte. A draw of 0.5 gives 128, which flips the top
        // bit.
        bytes[i] = char(quint8(bytes[i]) ^ int(generator.next() * 256.0f));
        progress.at(i + 1);
    }
    if (listener)
        listener->cipherLog(QStringLiteral("Applying DoXor...OK"));
    return true;
}

void Cipher::Stretch() {
    if (listener) {
        listener->cipherStatus(QStringLiteral("Applying Stretch..."));
        listener->cipherLog(QStringLiteral("Applying Stretch..."));
    }
    const int n = int(text.size());
    Progress progress(listener, n);
    QByteArray out(n + (n + 2) / 3, Qt::Uninitialized);
    char* to = out.data();
    int highBits = 0;
    static const int weight[3] = {16, 4, 1};
    for (int i = 0; i < n; ++i) {
        const int b = quint8(text[i]);
        *to++ = char((b & 63) + Lowest);
        // Three bytes share one extra character for their top two bits. A single byte 200 has low
        // bits 8 and high bits 3, giving 'C' (8 + 59) and, from 3 * 16 + 59, 'k'.
        highBits += (b >> 6) * weight[i % 3];
        if (i % 3 == 2) {
            *to++ = char(highBits + Lowest);
            highBits = 0;
        }
        progress.at(i + 1);
    }
    if (n % 3 != 0)
        *to++ = char(highBits + Lowest);
    text = out;
    if (listener)
        listener->cipherLog(QStringLiteral("Applying Stretch...OK"));
}

bool Cipher::Shrink() {
    const int m = int(text.size());
    // One leftover character cannot occur, since even a single byte becomes two.
    if (m == 0 || m % 4 == 1)
        return false;
    for (char c : text)
        if (c < Lowest || c > Highest)
            return false;
    // A short last group leaves the bits of its missing bytes 0: a text with
    // any of them set is not Stretch's, so one changed character always shows.
    const int lastGroup = m % 4;
    const int unusedBits = lastGroup == 2 ? 15 : lastGroup == 3 ? 3 : 0;
    if ((text[m - 1] - Lowest) & unusedBits)
        return false;
    // Takes off one extra character per group, a short one included: 6 characters give 6 - 1 - 1 =
    // 4 bytes.
    const int n = m - (m - 1) / 4 - 1;
    Progress progress(listener, n);
    QByteArray out(n, Qt::Uninitialized);
    static const int shift[3] = {4, 2, 0};
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const int group = i / 3;
        const int position = i % 3;
        // The high bits stand fourth in a full group but last in a short one, hence the min. For
        // "Ck", k is 48, and 48 >> 4 gives back the 3 that makes 8 into 200.
        if (position == 0)
            k = text[std::min(group * 4 + 3, m - 1)] - Lowest;
        const int low = text[group * 4 + position] - Lowest;
        out[i] = char(low | (((k >> shift[position]) & 3) << 6));
        progress.at(i + 1);
    }
    text = out;
    return true;
}
