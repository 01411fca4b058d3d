#pragma once
#include <QWidget>

// Placeholders for database conversion and maintenance, which are not built yet.

// The converter of earlier database generations: each conversion does nothing and succeeds.
class CW1Utils {
public:
    bool W1toW2_DBConvert();
    bool DOStoW2_DBConvert();
};

// The database utilities window (copy, rename, delete, compact, repair): shows nothing.
void DBUtilsShowModal(QWidget* owner);
