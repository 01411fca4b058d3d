#pragma once

class QLineEdit;

// The checks of the Cable ID number boxes of the label windows and the options.

// A number box that does not hold a number is set to 0, with a status prompt and a beep.
void CID_TextNumCheck(QLineEdit* box);
