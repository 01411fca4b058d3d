#pragma once
#include <QtGlobal>

// Placeholder for the help dispatch that is not built yet: it shows nothing.
void HelpShowTopic(qint16 helpId);
