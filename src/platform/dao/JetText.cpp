#include "platform/dao/JetText.h"

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <memory>
#include <cstdint>

namespace jettext {
namespace {

// What a UTF-16 code unit weighs: its base letter without case (primary) and its accent
// (secondary, 0 for none).
struct Weight {
    char16_t primary = 0;
    char16_t secondary = 0;
};

// Letters that carry their mark in their own shape rather than as a combining mark: the lower
// and upper case letter, and the base letter both weigh as.
struct StrokedLetter {
    char16_t lower;
    char16_t upper;
    char16_t base;
};
constexpr StrokedLetter kStrokedLetters[] = {
    {u'ø', u'Ø', u'o'}, {u'ł', u'Ł', u'l'}, {u'đ', u'Đ', u'd'}, {u'ħ', u'Ħ', u'h'}};

char16_t StrokedBase(char16_t c)
{
    for (const StrokedLetter& letter : kStrokedLetters)
        if (c == letter.lower || c == letter.upper)
            return letter.base;
    return 0;
}

Weight WeightOf(char16_t c)
{
    if (const char16_t base = StrokedBase(c))
        return {base, 1};
    char32_t base = c;
    char16_t accent = 0;
    while (QChar::decompositionTag(base) == QChar::Canonical) {
        const QString parts = QChar::decomposition(base);
        if (parts.size() < 2)
            break;
        if (accent == 0)
            accent = parts.at(1).unicode();
        base = parts.at(0).unicode();
    }
    return {char16_t(QChar::toCaseFolded(base)), accent};
}

// The weights of the basic plane, worked out once.
const std::array<Weight, 0x10000>& Weights()
{
    static const auto table = [] {
        auto weights = std::make_unique<std::array<Weight, 0x10000>>();
        for (std::uint32_t c = 0; c < 0x10000; ++c)
            (*weights)[c] = (c >= 0xD800 && c < 0xE000) ? Weight{char16_t(c), 0} : WeightOf(char16_t(c));
        return weights;
    }();
    return *table;
}

// Reads one character of UTF-8 at `i`, as the UTF-16 code units it stands for (a character
// outside the basic plane as two).
class Utf8Reader {
public:
    Utf8Reader(const unsigned char* text, int size) : text_(text), size_(size) {}
    bool atEnd() const { return pending_ == 0 && i_ >= size_; }
    char16_t next()
    {
        if (pending_) {
            const char16_t low = pending_;
            pending_ = 0;
            return low;
        }
        const char32_t c = decode();
        if (c < 0x10000)
            return char16_t(c);
        pending_ = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        return char16_t(0xD800 + ((c - 0x10000) >> 10));
    }

private:
    char32_t decode()
    {
        const unsigned char lead = text_[i_++];
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t c = extra == 3 ? lead & 0x07 : extra == 2 ? lead & 0x0F : extra == 1 ? lead & 0x1F : lead;
        for (; extra > 0 && i_ < size_ && (text_[i_] & 0xC0) == 0x80; --extra)
            c = (c << 6) | (text_[i_++] & 0x3F);
        return extra == 0 && c <= 0x10FFFF ? c : 0xFFFD;
    }

    const unsigned char* text_;
    int size_;
    int i_ = 0;
    char16_t pending_ = 0;
};

int Sign(int difference) { return (difference > 0) - (difference < 0); }

// The full comparison of two UTF-8 texts: base letters first, then accents.
int CompareWeights(const unsigned char* a, int sizeA, const unsigned char* b, int sizeB)
{
    const auto& weights = Weights();
    Utf8Reader x(a, sizeA);
    Utf8Reader y(b, sizeB);
    int accents = 0;
    while (!x.atEnd() && !y.atEnd()) {
        const Weight wx = weights[x.next()];
        const Weight wy = weights[y.next()];
        if (wx.primary != wy.primary)
            return Sign(int(wx.primary) - int(wy.primary));
        if (accents == 0)
            accents = Sign(int(wx.secondary) - int(wy.secondary));
    }
    if (!x.atEnd() || !y.atEnd())
        return x.atEnd() ? -1 : 1;
    return accents;
}

}  // namespace

int Compare(void*, int sizeA, const void* a, int sizeB, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c); };
    // ASCII letters, digits and signs weigh what their lower-case byte does; the first
    // character beyond ASCII hands the rest to the full comparison.
    const int common = std::min(sizeA, sizeB);
    for (int i = 0; i < common; ++i) {
        if (x[i] >= 0x80 || y[i] >= 0x80)
            return CompareWeights(x + i, sizeA - i, y + i, sizeB - i);
        if (const int difference = lower(x[i]) - lower(y[i]))
            return Sign(difference);
    }
    return Sign(sizeA - sizeB);
}

}  // namespace jettext
