#pragma once

class QLineEdit;

// The checks of the Cable ID number boxes of the label windows and the options.

// A number box that does not hold a number is set to 0, with a status prompt and a beep.
void CID_TextNumCheck(QLineEdit* box);

// Makes `box` refuse, as typed or pasted, a number past what the Cable ID number field holds
// (2147483647), and say so on the status line: the box never shows a number the file would store
// as another.
void CID_GuardNumberBox(QLineEdit* box);
