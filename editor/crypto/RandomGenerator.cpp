/*
 * Keeps the generator's state and produces ChaCha20 key stream from it. A `seededDraw` with a
 * negative seed, `reseed` and `keyFrom` compute 40 new bytes and pass them to `setState`, which
 * gives up the buffered stream; the next draw then calls `refill`. Since all callers share one
 * state, the order of their calls decides which values each one gets.
 */
#include "RandomGenerator.h"

#include <sodium.h>

#include <cstdlib>

namespace {

// libsodium's INTERACTIVE limits, written out: documents depend on them, so a
// later library changing its defaults must not change them.
constexpr unsigned long long ArgonOpsLimit = 2;
constexpr std::size_t ArgonMemLimit = 64u * 1024u * 1024u;

const unsigned char ArgonSalt[crypto_pwhash_SALTBYTES] = {'Q', 'u', 'i', 'l', 'l', 'o', '.', 'C',
                                                          'i', 'p', 'h', 'e', 'r', '.', '0', '1'};

void littleEndianBits(float value, unsigned char* out) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

} // namespace

static_assert(RandomGenerator::StateBytes ==
                  crypto_stream_chacha20_KEYBYTES + crypto_stream_chacha20_NONCEBYTES,
              "the state is one ChaCha20 key and nonce");

RandomGenerator& RandomGenerator::shared() {
    static RandomGenerator generator;
    return generator;
}

RandomGenerator::RandomGenerator() {
    if (sodium_init() < 0)
        std::abort(); // no usable randomness or cipher: nothing safe to do
}

void RandomGenerator::setState(const unsigned char* bytes) {
    std::memcpy(state.data(), bytes, state.size());
    block = 0;
    // Marks the buffer as used up, so the next draw refills it and no byte of the old stream is
    // handed out after a change of state.
    bufferPos = buffer.size();
}

void RandomGenerator::refill() {
    buffer.fill(0);
    // Exclusive or with zeros leaves the bare key stream. 4096 bytes are 64 blocks of 64, so the
    // second refill starts at block 64.
    crypto_stream_chacha20_xor_ic(buffer.data(), buffer.data(), buffer.size(),
                                  state.data() + crypto_stream_chacha20_KEYBYTES, block,
                                  state.data());
    block += buffer.size() / 64;
    bufferPos = 0;
}

float RandomGenerator::seededDraw(float seed) {
    // Draws nothing, so the stream does not move on.
    if (seed == 0.0f)
        return last;
    if (seed < 0.0f) {
        unsigned char message[8] = {'s', 'e', 'e', 'd'};
        littleEndianBits(seed, message + 4);
        unsigned char fresh[StateBytes];
        crypto_generichash(fresh, sizeof fresh, message, sizeof message, nullptr, 0);
        setState(fresh);
    }
    return next();
}

void RandomGenerator::reseed(float seed) {
    unsigned char message[StateBytes + 4];
    std::memcpy(message, state.data(), StateBytes);
    littleEndianBits(seed, message + StateBytes);
    unsigned char fresh[StateBytes];
    crypto_generichash(fresh, sizeof fresh, message, sizeof message, nullptr, 0);
    setState(fresh);
    sodium_memzero(message, sizeof message);
}

bool RandomGenerator::keyFrom(const QByteArray& key) {
    unsigned char fresh[StateBytes];
    // Hashes into `fresh` and not into `state`, so a failure leaves the running stream as it was.
    if (crypto_pwhash(fresh, sizeof fresh, key.constData(), std::size_t(key.size()), ArgonSalt,
                      ArgonOpsLimit, ArgonMemLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return false;
    setState(fresh);
    sodium_memzero(fresh, sizeof fresh);
    return true;
}
