#pragma once
// Seats, hole places, board places and deck places are numbered from 1, as in every file and
// message of the game. OneBased keeps that numbering in code without an unused element 0.
#include <array>
#include <cassert>
#include <cstddef>

namespace kavra {

template <typename T, std::size_t N>
struct OneBased {
    std::array<T, N> items{};

    constexpr T& operator[](int index) {
        assert(index >= 1 && index <= static_cast<int>(N));
        return items[static_cast<std::size_t>(index - 1)];
    }
    constexpr const T& operator[](int index) const {
        assert(index >= 1 && index <= static_cast<int>(N));
        return items[static_cast<std::size_t>(index - 1)];
    }
    constexpr void fill(const T& value) { items.fill(value); }
    static constexpr int size() { return static_cast<int>(N); }
    constexpr T* data() { return items.data(); }
    constexpr const T* data() const { return items.data(); }
    constexpr auto begin() { return items.begin(); }
    constexpr auto end() { return items.end(); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }
    friend constexpr bool operator==(const OneBased&, const OneBased&) = default;
};

}  // namespace kavra
