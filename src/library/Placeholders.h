#pragma once
#include <QString>

// Placeholder for the pick-list browser window that is not built yet: it keeps its inputs and,
// when shown, closes at once as if cancelled.
class FM_Browse {
public:
    QString IMyCaption;
    QString IDataString;
    bool IDetails = false;
    bool OCancel = true;
    QString OSelection;
    bool ODetails = false;

    void showModal() {}
};
