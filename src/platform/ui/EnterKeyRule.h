#pragma once

class QApplication;

// Enter in a form presses the push button that has the focus, else only the button the form makes
// its default; Enter in a box does what the box does.  A push button of the program's own forms is
// therefore never an automatic default; the standard prompts (message boxes, file, font, colour,
// input and printer dialogs) keep their own default buttons.
void EnterKeyRuleInstall(QApplication& app);
