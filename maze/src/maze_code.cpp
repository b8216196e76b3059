#include "maze/maze_code.h"

#include <stdexcept>
#include <vector>

namespace maze {

namespace {

constexpr std::string_view Symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int SymbolBits = 5;
constexpr int SymbolCount = 1 << SymbolBits;
// The first symbol's top bit tells the layouts apart: 0 in 1.1.0's codes
// (0 to F), 1 in this version's (G to Z).
constexpr int VersionBit = SymbolCount / 2;

// The fixed fields, in this order and width, in both layouts.
constexpr int SideBits = 12;
constexpr int AlgorithmBits = 5;
constexpr int NewestBits = 7;
constexpr int DifficultyBits = 3;
constexpr int MaxNewest = 64;
constexpr std::uint64_t MaxNumberLess1 = 0x7FFFFFFE;  // the number, less 1, fits an int

// The symbol's value, or -1.
int SymbolValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const std::size_t at = Symbols.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

class BitWriter {
public:
    void Put(std::uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) PutBit(static_cast<int>((value >> i) & 1));
    }
    // 1.1.0's numbers: four bits of the value a symbol, lowest first, the
    // fifth bit set while more follow.
    void PutVarying(std::uint64_t value) {
        do {
            const std::uint64_t low = value & 0xF;
            value >>= 4;
            Put((value != 0 ? 16 : 0) | low, SymbolBits);
        } while (value != 0);
    }
    // This version's numbers: whole symbols, highest first.
    void PutSymbols(std::uint64_t value, int symbols) {
        for (int i = symbols - 1; i >= 0; --i) Put(value >> (SymbolBits * i), SymbolBits);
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
    // A value of whole symbols as PutSymbols writes it: no leading zero
    // symbol, and no more than 64 bits.
    std::optional<std::uint64_t> GetSymbols(int symbols) {
        std::uint64_t value = 0;
        for (int i = 0; i < symbols; ++i) {
            const std::optional<std::uint64_t> symbol = Get(SymbolBits);
            if (!symbol || (i == 0 && *symbol == 0) || value >> (64 - SymbolBits) != 0) return std::nullopt;
            value = value << SymbolBits | *symbol;
        }
        return value;
    }
    bool AtEnd() const { return bit_ == values_.size() * SymbolBits; }

private:
    const std::vector<int>& values_;
    std::size_t bit_ = 0;
};

void PutFixedFields(BitWriter& bits, const MazeCode& code) {
    bits.Put(static_cast<std::uint64_t>(code.width - 3), SideBits);
    bits.Put(static_cast<std::uint64_t>(code.height - 3), SideBits);
    bits.Put(static_cast<std::uint64_t>(code.algorithm), AlgorithmBits);
    bits.Put(static_cast<std::uint64_t>(code.newestIn64), NewestBits);
    bits.Put(static_cast<std::uint64_t>(code.difficulty), DifficultyBits);
}

bool GetFixedFields(BitReader& bits, MazeCode& code) {
    code.width = static_cast<int>(*bits.Get(SideBits)) + 3;
    code.height = static_cast<int>(*bits.Get(SideBits)) + 3;
    code.algorithm = static_cast<int>(*bits.Get(AlgorithmBits));
    code.newestIn64 = static_cast<int>(*bits.Get(NewestBits));
    code.difficulty = static_cast<int>(*bits.Get(DifficultyBits));
    return code.newestIn64 <= MaxNewest;
}

// 1.1.0's layout: the version bit 0, the fixed fields (together eight
// symbols), the number less 1 and the seed four bits a symbol, and one check
// symbol that makes the sum of the values weighted by odd numbers 7 modulo
// 32. Every weight is invertible, so a single changed symbol always breaks
// the sum, and two neighbours swapped break it unless they differ by 16.
namespace first {

constexpr int FixedSymbols = 8;
constexpr unsigned CheckTotal = 7;

unsigned WeightedSum(const std::vector<int>& values) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        sum += static_cast<unsigned>(values[i]) * static_cast<unsigned>(2 * (i % 16) + 1);
    return sum % SymbolCount;
}

std::vector<int> Encode(const MazeCode& code) {
    BitWriter bits;
    bits.Put(0, 1);  // version
    PutFixedFields(bits, code);
    bits.PutVarying(static_cast<std::uint64_t>(code.number - 1));
    bits.PutVarying(code.seed);
    std::vector<int> values = bits.Values();
    values.push_back(0);
    while (WeightedSum(values) != CheckTotal) ++values.back();
    return values;
}

std::optional<MazeCode> Decode(std::vector<int> values) {
    if (values.size() < FixedSymbols + 3) return std::nullopt;
    if (WeightedSum(values) != CheckTotal) return std::nullopt;
    values.pop_back();  // the check

    BitReader bits(values);
    MazeCode code;
    code.version = CodeVersion::V1_1;
    if (bits.Get(1) != 0u) return std::nullopt;
    if (!GetFixedFields(bits, code)) return std::nullopt;
    const std::optional<std::uint64_t> number = bits.GetVarying();
    if (!number || *number > MaxNumberLess1) return std::nullopt;
    code.number = static_cast<int>(*number) + 1;
    const std::optional<std::uint64_t> seed = bits.GetVarying();
    if (!seed || !bits.AtEnd()) return std::nullopt;
    code.seed = *seed;
    return code;
}

}  // namespace first

// This version's layout, n symbols y[0] to y[n - 1]:
//   y[0]      the version bit 1, how many symbols the number has (3 bits),
//             whether more follows the fixed fields (1 bit)
//   y[1]      the version bit 1, how many symbols the seed has (4 bits)
//   y[2..9]   the fixed fields and a bit 0
//   then      with more: a symbol of whether a mask's digest follows (its
//             top bit) and the grid's shape (its other four, 0 the
//             square), not both 0; then with a mask its digest (4
//             symbols). A code of the square without a mask is as the
//             first codes of this version had it.
//   then      the number less 1, and the seed, in whole symbols, highest
//             first, none for 0
//   y[n - 2], y[n - 1]  the checks: they make  sum y[i] = 1  and
//             sum i * y[i] = 3, modulo 32.
// What each slip does, the first two symbols being G to Z (16 to 31):
//   - a changed symbol changes the first sum (by 1 to 31);
//   - two neighbours swapped keep the first sum and change the second by
//     their difference (1 to 31);
//   - a symbol left out or added after the first two leaves the count of
//     symbols the first two give (or, where it moves the symbol after the
//     fixed fields, a count 4 away from it); left out or added among them it changes
//     the first sum (they are never 0), or puts a symbol below G second.
// And none is read as a 1.1.0 code: only a slip that makes the first
// symbol 0 to F sends the text to 1.1.0's rules, that is a first symbol
// changed, or one added in front. 1.1.0's weighted sum of this version's
// codes is 7 too (weight 2i + 1: twice the second sum and the first), so the
// first breaks it, by 1 to 31, and the second makes it 9 + the symbol added.
namespace second {

constexpr int HeaderSymbols = 2;
constexpr int FixedSymbols = 8;  // the fixed fields and a bit spare
constexpr int CheckSymbols = 2;
constexpr int NumberCountBits = 3;
constexpr int SeedCountBits = 4;
constexpr int MaxNumberSymbols = 7;   // 31 bits
constexpr int MaxSeedSymbols = 13;    // 64 bits
constexpr int MaskBits = 20;
constexpr int MaskSymbols = MaskBits / SymbolBits;
constexpr int MaskFlag = 16;   // of the symbol after the fixed fields
constexpr int ShapeBits = 4;   // the rest of it
constexpr unsigned SumTotal = 1;
constexpr unsigned PlaceSumTotal = 3;

int SymbolsOf(std::uint64_t value) {
    int symbols = 0;
    for (; value != 0; value >>= SymbolBits) ++symbols;
    return symbols;
}

// The sums of the values, plain and weighted by their places, modulo 32.
struct Sums {
    unsigned plain = 0;
    unsigned placed = 0;
};
Sums SumsOf(const std::vector<int>& values) {
    Sums sums;
    for (std::size_t i = 0; i < values.size(); ++i) {
        sums.plain += static_cast<unsigned>(values[i]);
        sums.placed += static_cast<unsigned>(values[i]) * static_cast<unsigned>(i);
    }
    return {sums.plain % SymbolCount, sums.placed % SymbolCount};
}

std::vector<int> Encode(const MazeCode& code) {
    const std::uint64_t numberLess1 = static_cast<std::uint64_t>(code.number - 1);
    const int numberSymbols = SymbolsOf(numberLess1);
    const int seedSymbols = SymbolsOf(code.seed);
    BitWriter bits;
    bits.Put(1, 1);  // version
    bits.Put(static_cast<std::uint64_t>(numberSymbols), NumberCountBits);
    const bool more = code.mask != 0 || code.shape != 0;
    bits.Put(more ? 1 : 0, 1);
    bits.Put(1, 1);  // version
    bits.Put(static_cast<std::uint64_t>(seedSymbols), SeedCountBits);
    PutFixedFields(bits, code);
    bits.Put(0, 1);  // spare
    if (more) bits.Put(static_cast<std::uint64_t>((code.mask != 0 ? MaskFlag : 0) | code.shape), SymbolBits);
    if (code.mask != 0) bits.Put(code.mask, MaskBits);
    bits.PutSymbols(numberLess1, numberSymbols);
    bits.PutSymbols(code.seed, seedSymbols);
    std::vector<int> values = bits.Values();

    // With the checks a and b at places n - 2 and n - 1: the first sum
    // gives b = 1 - s - a, and then the second gives a = t + (n - 1)(1 - s) - 3.
    const Sums sums = SumsOf(values);
    const unsigned last = static_cast<unsigned>(values.size()) + 1;  // n - 1
    const unsigned a = (sums.placed + last * (SumTotal + SymbolCount - sums.plain) + SymbolCount - PlaceSumTotal) %
                       SymbolCount;
    const unsigned b = (SumTotal + 2 * SymbolCount - sums.plain - a) % SymbolCount;
    values.push_back(static_cast<int>(a));
    values.push_back(static_cast<int>(b));
    return values;
}

std::optional<MazeCode> Decode(std::vector<int> values) {
    if (values.size() < HeaderSymbols + FixedSymbols + CheckSymbols) return std::nullopt;
    if (values[0] < VersionBit || values[1] < VersionBit) return std::nullopt;
    const Sums sums = SumsOf(values);
    if (sums.plain != SumTotal || sums.placed != PlaceSumTotal) return std::nullopt;
    values.resize(values.size() - CheckSymbols);

    BitReader bits(values);
    bits.Get(1);
    const int numberSymbols = static_cast<int>(*bits.Get(NumberCountBits));
    const bool more = bits.Get(1) != 0u;
    bits.Get(1);
    const int seedSymbols = static_cast<int>(*bits.Get(SeedCountBits));
    if (numberSymbols > MaxNumberSymbols || seedSymbols > MaxSeedSymbols) return std::nullopt;
    // The symbol after the fixed fields, which says whether a digest
    // follows, is there when the first symbol says more follows.
    const auto least = static_cast<std::size_t>(HeaderSymbols + FixedSymbols + (more ? 1 : 0) + numberSymbols + seedSymbols);
    if (values.size() < least) return std::nullopt;
    const bool masked = more && (values[HeaderSymbols + FixedSymbols] & MaskFlag) != 0;
    if (values.size() != least + (masked ? MaskSymbols : 0)) return std::nullopt;

    MazeCode code;
    code.version = CodeVersion::V1_2;
    if (!GetFixedFields(bits, code) || bits.Get(1) != 0u) return std::nullopt;
    if (more) {
        code.shape = static_cast<int>(*bits.Get(SymbolBits)) & ((1 << ShapeBits) - 1);
        if (!masked && code.shape == 0) return std::nullopt;  // written only for a mask or a shape
    }
    if (masked) {
        code.mask = static_cast<std::uint32_t>(*bits.Get(MaskBits));
        if (code.mask == 0) return std::nullopt;
    }
    const std::optional<std::uint64_t> number = bits.GetSymbols(numberSymbols);
    if (!number || *number > MaxNumberLess1) return std::nullopt;
    code.number = static_cast<int>(*number) + 1;
    const std::optional<std::uint64_t> seed = bits.GetSymbols(seedSymbols);
    if (!seed || !bits.AtEnd()) return std::nullopt;
    code.seed = *seed;
    return code;
}

}  // namespace second

}  // namespace

std::string EncodeMazeCode(const MazeCode& code) {
    const auto inRange = [](long long v, long long low, long long high) { return v >= low && v <= high; };
    if (!inRange(code.width, 3, MaxCodeSide) || !inRange(code.height, 3, MaxCodeSide) ||
        !inRange(code.algorithm, 0, (1 << AlgorithmBits) - 1) || !inRange(code.newestIn64, 0, MaxNewest) ||
        !inRange(code.difficulty, 0, (1 << DifficultyBits) - 1) || code.number < 1 ||
        !inRange(code.mask, 0, (1 << second::MaskBits) - 1) || (code.mask != 0 && code.version != CodeVersion::V1_2) ||
        !inRange(code.shape, 0, (1 << second::ShapeBits) - 1) || (code.shape != 0 && code.version != CodeVersion::V1_2))
        throw std::invalid_argument("a maze code's field is out of its range");
    const std::vector<int> values = code.version == CodeVersion::V1_1 ? first::Encode(code) : second::Encode(code);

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
    if (values.empty()) return std::nullopt;
    return values[0] < VersionBit ? first::Decode(std::move(values)) : second::Decode(std::move(values));
}

}  // namespace maze
