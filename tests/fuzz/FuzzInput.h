// Typed values read off a fuzzer's input from the front; past its end every read gives 0 or "".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

// A property of the code under test; a broken one names itself before the crash report.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace rilo::fuzz {

// Local time is China's, as in the tests, whatever zone the fuzzer is started in.
inline void UseChinaTime() {
    static const bool pinned = [] {
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        return true;
    }();
    (void)pinned;
}

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

    std::uint64_t Bits(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | Byte();
        return v;
    }

    // lo ... hi inclusive.
    long long Range(long long lo, long long hi) {
        const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
        const std::uint64_t v = Bits(span <= 0x100 ? 1 : span <= 0x10000 ? 2 : span <= 0x100000000ULL ? 4 : 8);
        return span == 0 ? static_cast<long long>(v) : lo + static_cast<long long>(v % span);
    }

    // A length byte, then that many bytes (fewer at the end of the input).
    std::string Text(std::size_t maxBytes = 255) {
        std::size_t n = Byte();
        if (n > maxBytes) n = maxBytes;
        if (n > size_ - pos_) n = size_ - pos_;
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }

    std::string Rest() {
        std::string s(reinterpret_cast<const char*>(data_ + pos_), size_ - pos_);
        pos_ = size_;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace rilo::fuzz
