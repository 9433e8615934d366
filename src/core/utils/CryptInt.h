#pragma once

#include <cstdint>

namespace game {

// An integer that never lies in memory as itself: it is stored XOR a mask drawn
// once per run and unmasked on every read. Every assignment converts the number
// to a 32-bit signed integer: not-a-number and infinities give 0, otherwise the
// number is truncated toward zero and wrapped modulo 2^32.
class CryptInt {
public:
    // Values above 2,147,483,647 wrap to negative.
    explicit CryptInt(int64_t value = 0);

    int32_t value() const noexcept { return int32_t(word_ ^ mask()); }
    void setValue(double value) noexcept;
    void setValue(int64_t value) noexcept;
    void setValue(int32_t value) noexcept { setValue(int64_t(value)); }
    void setValue(uint32_t value) noexcept { setValue(int64_t(value)); }

    void add(double n) noexcept { setValue(double(value()) + n); }
    void sub(double n) noexcept { setValue(double(value()) - n); }
    void inc() noexcept { add(1); }
    void dec() noexcept { sub(1); }
    void mul(int32_t m) noexcept { setValue(double(value()) * double(m)); }
    // The quotient truncated toward zero; dividing by 0 gives 0.
    void div(int32_t d) noexcept { setValue(double(value()) / double(d)); }

    bool isEqualTo(double number) const noexcept { return double(value()) == number; }
    bool isEqualTo(const CryptInt& other) const noexcept { return word_ == other.word_; }

    // The standard number-to-32-bit-integer conversion described above.
    static int32_t toInt32(double number) noexcept;

private:
    static uint32_t mask();
    uint32_t word_;
};

}  // namespace game
