// Set<E>: the platform's `set of E` for an enumeration with ordinals 0..63.
// Bit n stands for the value with ordinal n, so Bits() is what form files and
// option words store.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vcl {

template <typename E>
class Set {
public:
    constexpr Set() = default;
    constexpr Set(std::initializer_list<E> values) {
        for (E v : values) bits_ |= bit(v);
    }
    static constexpr Set FromBits(uint64_t bits) { Set s; s.bits_ = bits; return s; }
    constexpr uint64_t Bits() const { return bits_; }

    constexpr bool Contains(E v) const { return (bits_ & bit(v)) != 0; }
    constexpr Set& Include(E v) { bits_ |= bit(v); return *this; }
    constexpr Set& Exclude(E v) { bits_ &= ~bit(v); return *this; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr int Count() const { return __builtin_popcountll(bits_); }
    // True when every element of Other is in this set (Other <= *this).
    constexpr bool ContainsAll(Set other) const { return (other.bits_ & ~bits_) == 0; }

    constexpr Set operator+(Set o) const { return FromBits(bits_ | o.bits_); }   // union
    constexpr Set operator-(Set o) const { return FromBits(bits_ & ~o.bits_); }  // difference
    constexpr Set operator*(Set o) const { return FromBits(bits_ & o.bits_); }   // intersection
    constexpr Set operator^(Set o) const { return FromBits(bits_ ^ o.bits_); }   // symmetric difference
    constexpr Set operator+(E v) const { return FromBits(bits_ | bit(v)); }
    constexpr Set operator-(E v) const { return FromBits(bits_ & ~bit(v)); }
    constexpr Set& operator+=(Set o) { bits_ |= o.bits_; return *this; }
    constexpr Set& operator-=(Set o) { bits_ &= ~o.bits_; return *this; }
    constexpr Set& operator*=(Set o) { bits_ &= o.bits_; return *this; }
    constexpr Set& operator+=(E v) { return Include(v); }
    constexpr Set& operator-=(E v) { return Exclude(v); }
    constexpr bool operator==(const Set&) const = default;

private:
    static constexpr uint64_t bit(E v) { return uint64_t(1) << static_cast<unsigned>(v); }
    uint64_t bits_ = 0;
};

} // namespace vcl
