#pragma once
#include <QList>
#include <QString>

// Key sending: a key string in the classic notation ("+", "^" and "%" for Shift, Ctrl and Alt;
// groups in parentheses; named keys and repeat counts in braces; "~" for Enter) typed into the
// widget of this program that has the keyboard focus.

// One keyboard input: a virtual key with its scan code and flags, as the input queue takes it.
struct KeyInput {
    quint16 VirtualKey = 0;
    quint16 ScanCode = 0;  // the character's code for a Unicode input
    quint32 Flags = 0;     // KeyInputExtended | KeyInputUp | KeyInputUnicode

    bool operator==(const KeyInput&) const = default;
};
inline constexpr quint32 KeyInputExtended = 1;
inline constexpr quint32 KeyInputUp = 2;
inline constexpr quint32 KeyInputUnicode = 4;

// The inputs a key string stands for, on a US keyboard layout.  With Caps Lock on, letters
// typed as characters carry the opposite Shift.  A prefix with nothing after it raises VbError 5;
// a string that stands for more than 100,000 inputs raises VbError 9; nothing is produced then.
QList<KeyInput> XSKF_ParseKeys(const QString& keys, bool capsLockOn = false);

// Types the keys into the focus widget, one input at a time, so that each goes to the widget
// that has the focus when it arrives.  With `wait` the call returns once every key has arrived.
// A faulty key string raises its VbError and sends nothing.
void XSKF_SendKeys(const QString& keys, bool wait = false);
