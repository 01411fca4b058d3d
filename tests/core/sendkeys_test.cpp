/*
 * Tests sending keys in two halves. XSKF_ParseKeys turns a key string into a list of key inputs,
 * which is compared item by item, and XSKF_SendKeys is then run against a real window with two
 * edit fields to see that the keys arrive.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "core/M_XSKF.h"
#include "platform/vb/VbError.h"

// GoogleTest finds this function through the namespace of its argument, so it has to stay outside
// the unnamed namespace below. Without it a failed comparison would print raw bytes.
void PrintTo(const KeyInput& input, std::ostream* os)
{
    *os << "{vk " << input.VirtualKey << ", scan 0x" << std::hex << input.ScanCode << std::dec
        << ", flags " << input.Flags << "}";
}

namespace {

constexpr quint16 kShift = 16, kCtrl = 17, kAlt = 18;

KeyInput down(quint16 vk, quint32 flags = 0) { return {vk, 0, flags}; }
KeyInput up(quint16 vk, quint16 scanCode = 0) { return {vk, scanCode, KeyInputUp}; }
// The scan code goes only on the release and the extended flag only on the press, so the two
// events of one key are not mirror images.
QList<KeyInput> press(quint16 vk, quint16 scanCode, bool extended = false)
{
    return {down(vk, extended ? KeyInputExtended : 0), up(vk, scanCode)};
}
QList<KeyInput> shifted(const QList<KeyInput>& inner) { return QList<KeyInput>{down(kShift)} + inner + QList<KeyInput>{up(kShift)}; }

const QList<KeyInput> kA = press('A', 0x1E), kB = press('B', 0x30), kC = press('C', 0x2E);
const QList<KeyInput> kLeft = press(37, 0x4B, true), kEnter = press(13, 0x1C);

TEST(KeySending, KeyStringsGiveTheirInputs)
{
    // A modifier covers the next key or the bracketed group: in "% R" Alt is released after the
    // space, and R gets a Shift of its own for being a capital. "+A" still gives a single Shift. A
    // count of 0 sends the key once, and a missing closing bracket is tolerated.
    const struct {
        const char* keys;
        QList<KeyInput> inputs;
    } cases[] = {
        {"% R", QList<KeyInput>{down(kAlt)} + press(32, 0x39) + QList<KeyInput>{up(kAlt)} + shifted(press('R', 0x13))},
        {"+abc", shifted(kA) + kB + kC},
        {"+(abc)", shifted(kA + kB + kC)},
        {"+A", shifted(kA)},
        {"^+a", QList<KeyInput>{down(kCtrl)} + shifted(kA) + QList<KeyInput>{up(kCtrl)}},
        {"{LEFT}", kLeft},
        {"{LEFT 3}", kLeft + kLeft + kLeft},
        {"{TAB 0}", press(9, 0x0F)},
        {"{enter}", kEnter},
        {"{F16}", press(127, 0x67)},
        {"~", kEnter},
        {"(a~)", kA + kEnter},
        {"{+}", shifted(press(0xBB, 0x0D))},
        {"{~}", shifted(press(0xC0, 0x29))},
        {"{}}", shifted(press(0xDD, 0x1B))},
        {"{a 2}", kA + kA},
        {"()", shifted(press(0x30, 0x0B))},
        {"(a", kA},
        {"{a", kA},
        {"\u20AC", {{0, 0x20AC, KeyInputUnicode}, {0, 0x20AC, KeyInputUnicode | KeyInputUp}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XSKF_ParseKeys(QString::fromUtf8(c.keys)), c.inputs) << c.keys;
}

TEST(KeySending, CapsLockTurnsTheShiftOfLettersRound)
{
    // With Caps Lock on, a small letter needs Shift and a capital does not; the digit is
    // unaffected.
    EXPECT_EQ(XSKF_ParseKeys("aA1", true), shifted(kA) + kA + press('1', 0x02));
}

TEST(KeySending, FaultyKeyStringsRaiseTheirErrors)
{
    // A modifier with no key after it is an error, even when valid keys come before it as in
    // "ab%". So is a repeat count as large as 60000.
    const struct {
        const char* keys;
        qint32 error;
    } cases[] = {
        {"+", vbErr::InvalidProcedureCall},
        {"ab%", vbErr::InvalidProcedureCall},
        {"{LEFT 60000}", vbErr::SubscriptOutOfRange},
    };
    for (const auto& c : cases) {
        try {
            XSKF_ParseKeys(c.keys);
            ADD_FAILURE() << c.keys << " was accepted";
        } catch (const VbError& error) {
            EXPECT_EQ(error.Number, c.error) << c.keys;
        }
    }
}

class KeyDelivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(first_);
        layout->addWidget(second_);
        window_.show();
        window_.activateWindow();
        // Keyboard focus needs an active window, so the wait has to come before setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        first_->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), first_);
    }

    QWidget window_;
    // Both fields pass to window_ when SetUp adds them to its layout, and are deleted with it.
    QLineEdit* first_ = new QLineEdit;
    QLineEdit* second_ = new QLineEdit;
};

TEST_F(KeyDelivery, KeysTypeAndEditInTheFocusWidget)
{
    // The keys first give abCD, two steps left put the cursor after b, and x and the euro sign go
    // in there, leaving it at position 4.
    XSKF_SendKeys(QString::fromUtf8("ab+(cd){LEFT 2}x\u20AC"), true);
    EXPECT_EQ(first_->text(), QString::fromUtf8("abx\u20ACCD"));
    EXPECT_EQ(first_->cursorPosition(), 4);
}

TEST_F(KeyDelivery, CommandKeysActAndLaterKeysFollowTheFocus)
{
    first_->setText("old text");
    // Ctrl+A selects the old text, Delete clears it, and Tab moves the focus so that q lands in
    // the second field.
    XSKF_SendKeys("^a{DEL}z{TAB}q", true);
    EXPECT_EQ(first_->text(), "z");
    EXPECT_EQ(second_->text(), "q");
}

TEST_F(KeyDelivery, SendingWithoutWaitingDeliversInTheEventLoop)
{
    XSKF_SendKeys("ok");
    // Nothing may be typed before control returns to the event loop.
    EXPECT_EQ(first_->text(), "");
    EXPECT_TRUE(QTest::qWaitFor([this] { return first_->text() == "ok"; }));
}

}  // namespace
