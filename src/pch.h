#pragma once
// Precompiled Qt headers shared by every target of the tree.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
