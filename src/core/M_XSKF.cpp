#include "core/M_XSKF.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <optional>

#include "platform/ui/Prompts.h"
#include "platform/vb/VbConvert.h"
#include "platform/vb/VbError.h"

namespace {

constexpr quint16 kVkShift = 16;
constexpr quint16 kVkControl = 17;
constexpr quint16 kVkAlt = 18;
constexpr quint16 kVkEnter = 13;

// A key string standing for more inputs than this is refused rather than filling memory.
constexpr qsizetype kMaxInputs = 100000;

// ---- the keyboard layout (US) ----

// A key of the layout and the characters it types without and with Shift (0: none).
struct LayoutKey {
    quint16 vk;
    char plain;
    char shifted;
};

const LayoutKey kLayoutKeys[] = {
    {8, '\b', 0},     {9, '\t', 0},     {13, '\r', 0},    {27, '\x1b', 0},  {32, ' ', 0},
    {0x30, '0', ')'}, {0x31, '1', '!'}, {0x32, '2', '@'}, {0x33, '3', '#'}, {0x34, '4', '$'},
    {0x35, '5', '%'}, {0x36, '6', '^'}, {0x37, '7', '&'}, {0x38, '8', '*'}, {0x39, '9', '('},
    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'}, {0xBE, '.', '>'},
    {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'}, {0xDC, '\\', '|'}, {0xDD, ']', '}'},
    {0xDE, '\'', '"'},
};

bool isAsciiLetter(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct KeyStroke {
    quint16 vk;
    bool shift;
};

// The key that types a character, and whether it needs Shift; none when the layout has no key
// for it.
std::optional<KeyStroke> keyForCharacter(QChar c)
{
    if (isAsciiLetter(c))
        return KeyStroke{quint16(c.toUpper().unicode()), c.isUpper()};
    for (const LayoutKey& key : kLayoutKeys) {
        if (c == QLatin1Char(key.plain))
            return KeyStroke{key.vk, false};
        if (key.shifted && c == QLatin1Char(key.shifted))
            return KeyStroke{key.vk, true};
    }
    return std::nullopt;
}

// The character a key types with or without Shift; the null character when it types none.
QChar characterForKey(quint16 vk, bool shift)
{
    if (vk >= 'A' && vk <= 'Z')
        return shift ? QChar(vk) : QChar(vk).toLower();
    for (const LayoutKey& key : kLayoutKeys) {
        if (key.vk == vk)
            return QLatin1Char(shift && key.shifted ? key.shifted : key.plain);
    }
    return QChar();
}

// The scan code of a virtual key (set 1); 0 for keys without one.
quint16 scanCodeOf(quint16 vk)
{
    static const QHash<quint16, quint16> codes = [] {
        QHash<quint16, quint16> table{
            {8, 0x0E},    {9, 0x0F},    {13, 0x1C},   {16, 0x2A},   {17, 0x1D},   {18, 0x38},
            {19, 0x45},   {20, 0x3A},   {27, 0x01},   {32, 0x39},   {33, 0x49},   {34, 0x51},
            {35, 0x4F},   {36, 0x47},   {37, 0x4B},   {38, 0x48},   {39, 0x4D},   {40, 0x50},
            {44, 0x54},   {45, 0x52},   {46, 0x53},   {144, 0x45},  {145, 0x46},  {0x30, 0x0B},
            {0xBA, 0x27}, {0xBB, 0x0D}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34}, {0xBF, 0x35},
            {0xC0, 0x29}, {0xDB, 0x1A}, {0xDC, 0x2B}, {0xDD, 0x1B}, {0xDE, 0x28},
        };
        for (quint16 digit = 1; digit <= 9; ++digit)
            table.insert(0x30 + digit, 0x01 + digit);
        const char* const letterCodes = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32"
                                        "\x31\x18\x19\x10\x13\x1F\x14\x16\x2F\x11\x2D\x15\x2C";
        for (quint16 letter = 0; letter < 26; ++letter)
            table.insert('A' + letter, quint8(letterCodes[letter]));
        const quint16 functionCodes[16] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42,
                                           0x43, 0x44, 0x57, 0x58, 0x64, 0x65, 0x66, 0x67};
        for (quint16 n = 0; n < 16; ++n)
            table.insert(112 + n, functionCodes[n]);
        return table;
    }();
    return codes.value(vk, 0);
}

// ---- the key names of the braces ----

struct NamedKey {
    quint16 vk;
    bool extended;
};

std::optional<NamedKey> namedKey(const QString& upperName)
{
    static const QHash<QString, NamedKey> names = [] {
        QHash<QString, NamedKey> table{
            {"BACKSPACE", {8, false}},  {"BS", {8, false}},           {"BKSP", {8, false}},
            {"BREAK", {19, true}},      {"CAPSLOCK", {20, false}},    {"DELETE", {46, true}},
            {"DEL", {46, true}},        {"DOWN", {40, true}},         {"END", {35, true}},
            {"ENTER", {13, false}},     {"ESC", {27, false}},         {"HELP", {47, false}},
            {"HOME", {36, true}},       {"INS", {45, true}},          {"INSERT", {45, true}},
            {"LEFT", {37, true}},       {"NUMLOCK", {144, true}},     {"PGDN", {34, true}},
            {"PGUP", {33, true}},       {"PAUSE", {19, false}},       {"PRINT", {42, true}},
            {"PRTSC", {44, true}},      {"PRTSCN", {44, true}},       {"PRINTSCRN", {44, true}},
            {"PRINTSCREEN", {44, true}}, {"RIGHT", {39, true}},       {"SCROLLLOCK", {145, false}},
            {"SELECT", {41, false}},    {"TAB", {9, false}},          {"UP", {38, true}},
        };
        for (quint16 n = 1; n <= 16; ++n)
            table.insert(QString("F%1").arg(n), {quint16(111 + n), false});
        return table;
    }();
    const auto found = names.constFind(upperName);
    if (found == names.cend())
        return std::nullopt;
    return *found;
}

// How many times a braced key is pressed: the count's value rounded, at least once.
qint32 repeatCount(const QStringList& parts)
{
    if (parts.size() < 2)
        return 1;
    return std::max(CLng(Val(parts[1])), 1);
}

// ---- the parser ----

class KeyStringParser {
public:
    KeyStringParser(const QString& keys, bool capsLockOn) : keys_(keys), capsLockOn_(capsLockOn) {}

    QList<KeyInput> parse()
    {
        while (next_ < keys_.size())
            parseItem();
        return inputs_;
    }

private:
    void parseItem()
    {
        if (next_ >= keys_.size())
            throw VbError(vbErr::InvalidProcedureCall, "Key string ends in a Shift, Ctrl or Alt prefix");
        const qsizetype at = next_++;
        const QChar c = keys_[at];
        if (c == '+' || c == '^' || c == '%')
            parsePrefix(c);
        else if (c == '(')
            parseGroup(at);
        else if (c == '{')
            parseBracedKey(at);
        else
            typeCharacter(c);
    }

    // The modifier is held down for the one item that follows, whatever it is.
    void parsePrefix(QChar prefix)
    {
        const quint16 vk = prefix == '+' ? kVkShift : prefix == '^' ? kVkControl : kVkAlt;
        add(vk, 0, 0);
        if (vk == kVkShift)
            shiftPrefix_ = true;
        parseItem();
        add(vk, 0, KeyInputUp);
        if (vk == kVkShift)
            shiftPrefix_ = false;
    }

    // Characters between parentheses are typed as they stand; without a closing parenthesis, or
    // with an empty pair, the opening one types nothing and what follows is parsed as usual.
    void parseGroup(qsizetype open)
    {
        const qsizetype close = keys_.indexOf(')', open);
        if (close < 0 || close == open + 1)
            return;
        for (qsizetype i = open + 1; i < close; ++i)
            typeCharacter(keys_[i]);
        next_ = close + 1;
    }

    // "{name count}": a named key or the key of the first character, pressed count times.  The
    // closing brace is sought from the second character on, so that "{}}" types a brace.
    void parseBracedKey(qsizetype open)
    {
        const qsizetype close = keys_.indexOf('}', open + 2);
        if (close < 0)
            return;
        const QString inner = keys_.mid(open + 1, close - open - 1);
        const QStringList parts = inner.split(' ');
        const qint32 times = repeatCount(parts);
        if (const auto named = namedKey(parts[0].toUpper())) {
            for (qint32 i = 0; i < times; ++i)
                pressKey(named->vk, false, named->extended);
        } else if (const auto stroke = keyForCharacter(inner[0])) {
            for (qint32 i = 0; i < times; ++i)
                pressKey(stroke->vk, stroke->shift, false);
        } else {
            for (qint32 i = 0; i < times; ++i)
                typeUnicode(inner[0]);
        }
        next_ = close + 1;
    }

    void typeCharacter(QChar c)
    {
        if (c == '~') {
            pressKey(kVkEnter, false, false);
            return;
        }
        const auto stroke = c.unicode() <= 255 ? keyForCharacter(c) : std::nullopt;
        if (!stroke) {
            typeUnicode(c);
            return;
        }
        const bool shift = capsLockOn_ && isAsciiLetter(c) ? !stroke->shift : stroke->shift;
        pressKey(stroke->vk, shift, false);
    }

    void typeUnicode(QChar c)
    {
        add(0, c.unicode(), KeyInputUnicode);
        add(0, c.unicode(), KeyInputUnicode | KeyInputUp);
    }

    // Shift is pressed around the key unless a "+" prefix already holds it; the key-up input
    // carries the key's scan code and never the extended flag.
    void pressKey(quint16 vk, bool shiftWanted, bool extended)
    {
        const bool pressShift = shiftWanted && !shiftPrefix_;
        if (pressShift)
            add(kVkShift, 0, 0);
        add(vk, 0, extended ? KeyInputExtended : 0);
        add(vk, scanCodeOf(vk), KeyInputUp);
        if (pressShift)
            add(kVkShift, 0, KeyInputUp);
    }

    void add(quint16 vk, quint16 scanCode, quint32 flags)
    {
        if (inputs_.size() >= kMaxInputs)
            throw VbError(vbErr::SubscriptOutOfRange, "Key string too long");
        inputs_.append(KeyInput{vk, scanCode, flags});
    }

    const QString& keys_;
    const bool capsLockOn_;
    qsizetype next_ = 0;
    bool shiftPrefix_ = false;
    QList<KeyInput> inputs_;
};

// ---- delivery to the focus widget ----

Qt::Key qtKeyOf(quint16 vk)
{
    static const QHash<quint16, Qt::Key> keys = [] {
        QHash<quint16, Qt::Key> table{
            {8, Qt::Key_Backspace}, {9, Qt::Key_Tab},        {13, Qt::Key_Return},
            {16, Qt::Key_Shift},    {17, Qt::Key_Control},   {18, Qt::Key_Alt},
            {19, Qt::Key_Pause},    {20, Qt::Key_CapsLock},  {27, Qt::Key_Escape},
            {33, Qt::Key_PageUp},   {34, Qt::Key_PageDown},  {35, Qt::Key_End},
            {36, Qt::Key_Home},     {37, Qt::Key_Left},      {38, Qt::Key_Up},
            {39, Qt::Key_Right},    {40, Qt::Key_Down},      {41, Qt::Key_Select},
            {42, Qt::Key_Printer},  {44, Qt::Key_Print},     {45, Qt::Key_Insert},
            {46, Qt::Key_Delete},   {47, Qt::Key_Help},      {144, Qt::Key_NumLock},
            {145, Qt::Key_ScrollLock},
        };
        for (quint16 n = 0; n < 16; ++n)
            table.insert(112 + n, Qt::Key(Qt::Key_F1 + n));
        return table;
    }();
    return keys.value(vk, Qt::Key_unknown);
}

Qt::KeyboardModifier modifierOf(quint16 vk)
{
    switch (vk) {
    case kVkShift: return Qt::ShiftModifier;
    case kVkControl: return Qt::ControlModifier;
    case kVkAlt: return Qt::AltModifier;
    default: return Qt::NoModifier;
    }
}

// Hands the inputs one by one, each in its own turn of the event loop, to the widget that has
// the focus at that moment: a key that moves the focus or opens a dialog sends the rest there.
class KeySender : public QObject {
public:
    using QObject::QObject;

    static KeySender& instance()
    {
        static QPointer<KeySender> sender;
        if (!sender)
            sender = new KeySender(QCoreApplication::instance());
        return *sender;
    }

    void queue(const QList<KeyInput>& inputs)
    {
        pending_.insert(pending_.end(), inputs.begin(), inputs.end());
        scheduleNext();
    }

    void waitUntilDelivered()
    {
        while (scheduled_)
            DoEvents();
    }

private:
    void scheduleNext()
    {
        if (scheduled_ || pending_.empty())
            return;
        scheduled_ = true;
        QMetaObject::invokeMethod(this, &KeySender::deliverNext, Qt::QueuedConnection);
    }

    void deliverNext()
    {
        scheduled_ = false;
        if (pending_.empty())
            return;
        const KeyInput input = pending_.front();
        pending_.pop_front();
        // The next input is queued first, so that a dialog this key opens still receives it.
        scheduleNext();
        deliver(input);
    }

    void deliver(const KeyInput& input)
    {
        const bool up = input.Flags & KeyInputUp;
        if (const Qt::KeyboardModifier modifier = modifierOf(input.VirtualKey); modifier != Qt::NoModifier)
            held_.setFlag(modifier, !up);

        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        QKeyEvent event(up ? QEvent::KeyRelease : QEvent::KeyPress, keyOf(input), held_,
                        input.ScanCode, input.VirtualKey, 0, textOf(input));
        QCoreApplication::sendEvent(target, &event);
    }

    // Printable keys go by the character they type, as the window system names them.
    int keyOf(const KeyInput& input) const
    {
        if (input.Flags & KeyInputUnicode)
            return QChar(input.ScanCode).toUpper().unicode();
        const QChar c = characterForKey(input.VirtualKey, held_ & Qt::ShiftModifier);
        if (c >= QChar(' '))
            return c.toUpper().unicode();
        return qtKeyOf(input.VirtualKey);
    }

    // The text a key types; none while Ctrl or Alt is held, so that the key acts as a command.
    QString textOf(const KeyInput& input) const
    {
        if (input.Flags & KeyInputUnicode)
            return QString(QChar(input.ScanCode));
        if (held_ & (Qt::ControlModifier | Qt::AltModifier))
            return QString();
        const QChar c = characterForKey(input.VirtualKey, held_ & Qt::ShiftModifier);
        return c.isNull() ? QString() : QString(c);
    }

    std::deque<KeyInput> pending_;
    bool scheduled_ = false;
    Qt::KeyboardModifiers held_;
};

}  // namespace

QList<KeyInput> XSKF_ParseKeys(const QString& keys, bool capsLockOn)
{
    return KeyStringParser(keys, capsLockOn).parse();
}

void XSKF_SendKeys(const QString& keys, bool wait)
{
    // The inputs carry their own text, so the keyboard's Caps Lock never turns them round.
    const QList<KeyInput> inputs = XSKF_ParseKeys(keys);
    if (inputs.isEmpty())
        return;
    KeySender& sender = KeySender::instance();
    sender.queue(inputs);
    if (wait)
        sender.waitUntilDelivered();
}
