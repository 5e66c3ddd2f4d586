#pragma once

#include <QByteArray>

class CipherListener;

// The editor's text cipher: a key-driven stream of bytes from the editor-wide
// generator (RandomGenerator) combined with a byte string by exclusive or
// (`DoXor`), and a reversible expansion of any bytes into the printable
// alphabet ";" to "z" (`Stretch`, undone by `Shrink`).
//
// Set the key, set the text, run the operations in the order needed, read the
// text back. The key stream runs on from where the last `DoXor` stopped:
// setting the key again starts it afresh. The generator is shared by all
// ciphers, so nothing else may draw from it between `setKeyString` and the
// end of `DoXor`.
class Cipher {
public:
    explicit Cipher(CipherListener* listener = nullptr);

    // `KeyString`: stores the key and prepares the key stream from it. False
    // when the key could not be prepared (not enough memory for the slow
    // hash); `DoXor` then refuses to run until a key is set successfully.
    bool setKeyString(const QByteArray& key);
    QByteArray Text() const { return text; }
    void setText(const QByteArray& bytes) { text = bytes; }

    // Combines every byte of `Text` with the next key byte. False, `Text`
    // unchanged, when no key is prepared.
    bool DoXor();
    // n bytes become n + (n + 2) / 3 characters ";".."z": every three bytes
    // their low six bits in order, then one character of their top two bits.
    void Stretch();
    // Inverts `Stretch`. False, `Text` unchanged, for a text `Stretch` cannot
    // have made: empty, a character outside ";".."z", a length that leaves
    // a lone character at the end of a group of four, or a short last group
    // whose missing bytes' bits are not 0.
    bool Shrink();

private:
    void PrepareKey();

    CipherListener* listener;
    QByteArray keyString;
    QByteArray text;
    bool keyReady = false;
};
