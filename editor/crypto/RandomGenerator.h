#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <cstring>

// The editor-wide pseudo-random generator behind the text cipher.
//
// Its whole state is a ChaCha20 key (32 bytes) and nonce (8 bytes); its values
// are read from the ChaCha20 key stream of that state, so nothing of the
// sequence tells anything about the state. The key stream of `Cipher::DoXor`
// depends on the derivations below. (Encrypted documents do not: they are
// sealed with XChaCha20-Poly1305, see EncryptedDocument.)
//
//   next value     the next 4 key-stream bytes as a little-endian u32 x;
//                  value = (x >> 8) / 2^24, a single-precision number in [0, 1)
//                  (so Int(value * 256) = x >> 24).
//   seeded draw s  s < 0: state = BLAKE2b-320("seed" || IEEE bits of s as
//                  little-endian u32), key stream from its start, returns the
//                  first value. s = 0: returns the value returned last.
//                  s > 0: the next value.
//   reseed s       state = BLAKE2b-320(state || IEEE bits of s, little-endian);
//                  key stream from its start.
//   keyFrom k      state = Argon2id(k) with the fixed salt "Quillo.Cipher.01",
//                  opslimit 2 and memlimit 64 MiB (libsodium's INTERACTIVE
//                  limits), 40 bytes out; key stream from its start. The slow
//                  hash is what makes guessing passwords expensive.
//
// One user-interface thread uses it: no locks.
class RandomGenerator {
public:
    // The one generator of the editor.
    static RandomGenerator& shared();

    float next() {
        if (bufferPos + 4 > buffer.size())
            refill();
        std::uint32_t x =
            std::uint32_t(buffer[bufferPos]) | std::uint32_t(buffer[bufferPos + 1]) << 8 |
            std::uint32_t(buffer[bufferPos + 2]) << 16 | std::uint32_t(buffer[bufferPos + 3]) << 24;
        bufferPos += 4;
        last = float(x >> 8) * (1.0f / 16777216.0f);
        return last;
    }
    float seededDraw(float seed);
    void reseed(float seed);
    // False, state unchanged, when the slow hash cannot run (in practice: not
    // enough memory).
    bool keyFrom(const QByteArray& key);

    static constexpr int StateBytes = 40;

private:
    RandomGenerator();
    void setState(const unsigned char* bytes);
    void refill();

    std::array<unsigned char, StateBytes> state{};
    std::array<unsigned char, 4096> buffer{};
    std::size_t bufferPos = 4096;
    std::uint64_t block = 0; // ChaCha20 block counter of the next refill
    float last = 0.0f;
};
