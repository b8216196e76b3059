#include "maze/maze_code.h"

#include <stdexcept>
#include <vector>

namespace maze {

namespace {

constexpr std::string_view Symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int SymbolBits = 5;

// The fixed fields, in this order and width, fill the first eight symbols
// (40 bits); the one bit left is the layout's version, 0.
constexpr int SideBits = 12;
constexpr int AlgorithmBits = 5;
constexpr int NewestBits = 7;
constexpr int DifficultyBits = 3;
constexpr int FixedSymbols = 8;
constexpr int MaxNewest = 64;

// The symbol's value, or -1.
int SymbolValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const std::size_t at = Symbols.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The values weighted by odd numbers, summed modulo 32. The check symbol
// makes the sum of a code, itself included, CheckTotal: every weight is
// invertible, so a single changed symbol always breaks the sum, and two
// neighbours swapped break it unless they differ by 16. A code of zeros
// alone is refused.
constexpr unsigned CheckTotal = 7;

unsigned WeightedSum(const std::vector<int>& values) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        sum += static_cast<unsigned>(values[i]) * static_cast<unsigned>(2 * (i % 16) + 1);
    return sum % 32;
}

class BitWriter {
public:
    void Put(std::uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) PutBit(static_cast<int>((value >> i) & 1));
    }
    // Four bits of the value a symbol, lowest first, the fifth bit set while
    // more follow.
    void PutVarying(std::uint64_t value) {
        do {
            const std::uint64_t low = value & 0xF;
            value >>= 4;
            Put((value != 0 ? 16 : 0) | low, SymbolBits);
        } while (value != 0);
    }
    const std::vector<int>& Values() const { return values_; }

private:
    void PutBit(int bit) {
        if (filled_ == 0) values_.push_back(0);
        values_.back() |= bit << (SymbolBits - 1 - filled_);
        filled_ = (filled_ + 1) % SymbolBits;
    }
    std::vector<int> values_;
    int filled_ = 0;
};

class BitReader {
public:
    explicit BitReader(const std::vector<int>& values) : values_(values) {}
    std::optional<std::uint64_t> Get(int bits) {
        std::uint64_t value = 0;
        for (int i = 0; i < bits; ++i) {
            const std::size_t symbol = bit_ / SymbolBits;
            if (symbol >= values_.size()) return std::nullopt;
            value = value << 1 | static_cast<unsigned>((values_[symbol] >> (SymbolBits - 1 - bit_ % SymbolBits)) & 1);
            ++bit_;
        }
        return value;
    }
    std::optional<std::uint64_t> GetVarying() {
        std::uint64_t value = 0;
        for (int shift = 0;; shift += 4) {
            const std::optional<std::uint64_t> symbol = Get(SymbolBits);
            if (!symbol || shift >= 64) return std::nullopt;
            const std::uint64_t low = *symbol & 0xF;
            value |= low << shift;
            if ((*symbol & 16) == 0) {
                // A last symbol of nothing but zeros is not how the writer
                // ends a value.
                if (low == 0 && shift > 0) return std::nullopt;
                return value;
            }
        }
    }
    bool AtEnd() const { return bit_ == values_.size() * SymbolBits; }

private:
    const std::vector<int>& values_;
    std::size_t bit_ = 0;
};

}  // namespace

std::string EncodeMazeCode(const MazeCode& code) {
    const auto inRange = [](long long v, long long low, long long high) { return v >= low && v <= high; };
    if (!inRange(code.width, 3, MaxCodeSide) || !inRange(code.height, 3, MaxCodeSide) ||
        !inRange(code.algorithm, 0, (1 << AlgorithmBits) - 1) || !inRange(code.newestIn64, 0, MaxNewest) ||
        !inRange(code.difficulty, 0, (1 << DifficultyBits) - 1) || code.number < 1)
        throw std::invalid_argument("a maze code's field is out of its range");
    BitWriter bits;
    bits.Put(0, 1);  // version
    bits.Put(static_cast<std::uint64_t>(code.width - 3), SideBits);
    bits.Put(static_cast<std::uint64_t>(code.height - 3), SideBits);
    bits.Put(static_cast<std::uint64_t>(code.algorithm), AlgorithmBits);
    bits.Put(static_cast<std::uint64_t>(code.newestIn64), NewestBits);
    bits.Put(static_cast<std::uint64_t>(code.difficulty), DifficultyBits);
    bits.PutVarying(static_cast<std::uint64_t>(code.number - 1));
    bits.PutVarying(code.seed);
    std::vector<int> values = bits.Values();
    values.push_back(0);
    while (WeightedSum(values) != CheckTotal) ++values.back();

    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && i % 4 == 0) text += '-';
        text += Symbols[static_cast<std::size_t>(values[i])];
    }
    return text;
}

std::optional<MazeCode> DecodeMazeCode(std::string_view text) {
    std::vector<int> values;
    for (const char c : text) {
        if (c == '-' || c == ' ') continue;
        const int value = SymbolValue(c);
        if (value < 0) return std::nullopt;
        values.push_back(value);
    }
    if (values.size() < FixedSymbols + 3) return std::nullopt;
    if (WeightedSum(values) != CheckTotal) return std::nullopt;
    values.pop_back();  // the check

    BitReader bits(values);
    MazeCode code;
    if (bits.Get(1) != 0u) return std::nullopt;
    code.width = static_cast<int>(*bits.Get(SideBits)) + 3;
    code.height = static_cast<int>(*bits.Get(SideBits)) + 3;
    code.algorithm = static_cast<int>(*bits.Get(AlgorithmBits));
    code.newestIn64 = static_cast<int>(*bits.Get(NewestBits));
    code.difficulty = static_cast<int>(*bits.Get(DifficultyBits));
    if (code.newestIn64 > MaxNewest) return std::nullopt;
    const std::optional<std::uint64_t> number = bits.GetVarying();
    if (!number || *number >= 0x7FFFFFFFu) return std::nullopt;
    code.number = static_cast<int>(*number) + 1;
    const std::optional<std::uint64_t> seed = bits.GetVarying();
    if (!seed || !bits.AtEnd()) return std::nullopt;
    code.seed = *seed;
    return code;
}

}  // namespace maze
