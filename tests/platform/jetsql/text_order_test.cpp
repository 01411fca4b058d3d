#include "platform/dao/JetText.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct TextOrderCase {
    const char* a;
    const char* b;
    int order;
};

int Order(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return jettext::Compare(nullptr, int(x.size()), x.constData(), int(y.size()), y.constData());
}

// The general sort order: base letters first with case ignored, then accents; the ASCII fast
// path and the full comparison agree wherever the first character beyond ASCII stands.
TEST(TextOrder, BaseLettersFirstThenAccentsWithCaseIgnored)
{
    const TextOrderCase cases[] = {
        {"abc", "ABC", 0},
        {"é", "É", 0},
        {"émile", "ÉMILE", 0},
        {"e", "é", -1},
        {"é", "f", -1},
        {"ez", "éa", 1},
        {"rack é1", "RACK e2", -1},
        {"rack e1", "rack é1", -1},
        {"Zoë", "zoe", 1},
        {"Zoë", "zoea", -1},
        {"a", "ab", -1},
        {"ä", "äb", -1},
        {"Øre", "ore", 1},
        {"Øre", "orf", -1},
        {"Łódź", "lodz", 1},
        {"x😀", "x😀", 0},
        {"x😀", "xa", 1},
        {"Ñandú", "nandu", 1},
        {"Ñandú", "nane", -1},
        {"_a", "a", -1},
        {"9", "a", -1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(Order(a, b), c.order) << c.a << " : " << c.b;
        EXPECT_EQ(Order(b, a), -c.order) << c.b << " : " << c.a;
    }
}

}  // namespace
