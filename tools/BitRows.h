#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// One bit per pixel of an image, in rows of 64-bit words, with the run
// lookups a scanline fill needs. Bits past a row's end stay 0. A row of a
// 2048-pixel image is 32 words, so a whole mask of a large layer stays in
// cache where the pixels would not.
class BitRows {
public:
    BitRows(int width, int height) : words_((width + 63) / 64), bits_(size_t(words_) * size_t(height), 0) {}

    int words() const { return words_; }
    std::uint64_t* row(int y) { return bits_.data() + size_t(y) * size_t(words_); }
    const std::uint64_t* row(int y) const { return bits_.data() + size_t(y) * size_t(words_); }

    bool test(int x, int y) const { return (row(y)[x >> 6] >> (x & 63)) & 1; }

    // The first and last x of the run of set bits through the set bit (x, y).
    int runStart(int x, int y) const {
        const std::uint64_t* r = row(y);
        int i = x >> 6;
        std::uint64_t zeros = ~r[i] & (~0ULL >> (63 - (x & 63)));
        while (!zeros) {
            if (i-- == 0)
                return 0;
            zeros = ~r[i];
        }
        return i * 64 + 64 - std::countl_zero(zeros);
    }
    int runEnd(int x, int y) const {
        const std::uint64_t* r = row(y);
        int i = x >> 6;
        std::uint64_t zeros = ~r[i] & (~0ULL << (x & 63));
        while (!zeros) {
            if (++i == words_)
                return words_ * 64 - 1;
            zeros = ~r[i];
        }
        return i * 64 + std::countr_zero(zeros) - 1;
    }

    // The first set x in [from, last] of row y, or last + 1 when there is none.
    int nextSet(int y, int from, int last) const {
        if (from > last)
            return last + 1;
        const std::uint64_t* r = row(y);
        int i = from >> 6;
        std::uint64_t ones = r[i] & (~0ULL << (from & 63));
        while (!ones) {
            if (++i > (last >> 6))
                return last + 1;
            ones = r[i];
        }
        const int x = i * 64 + std::countr_zero(ones);
        return x <= last ? x : last + 1;
    }

    // Sets or clears x0..x1 of row y.
    void set(int y, int x0, int x1) {
        forRange(y, x0, x1, [](std::uint64_t& w, std::uint64_t mask) { w |= mask; });
    }
    void clear(int y, int x0, int x1) {
        forRange(y, x0, x1, [](std::uint64_t& w, std::uint64_t mask) { w &= ~mask; });
    }

private:
    template <class Apply> void forRange(int y, int x0, int x1, Apply apply) {
        std::uint64_t* r = row(y);
        const int i0 = x0 >> 6, i1 = x1 >> 6;
        const std::uint64_t first = ~0ULL << (x0 & 63), last = ~0ULL >> (63 - (x1 & 63));
        if (i0 == i1) {
            apply(r[i0], first & last);
            return;
        }
        apply(r[i0], first);
        for (int i = i0 + 1; i < i1; ++i)
            apply(r[i], ~0ULL);
        apply(r[i1], last);
    }

    int words_;
    std::vector<std::uint64_t> bits_;
};
