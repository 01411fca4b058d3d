#pragma once
#include <QString>

#include "faultfind/M_QzfRun.h"

// In path mode, finds up to twenty different shortest paths from the start to the end equipment
// over the cables and equipment still included, one breadth-first pass per path over the
// adjacency table; between two passes the links of the path just found are pruned so that the
// next pass must find another.  A cable is walked from end A to end B when its flow is 1, from B
// to A when it is 2, and both ways when it is 0.  The paths go to the run's path results; the
// search clears them first, also outside path mode.  The search marks of a run are written as
// one unit: a pruning that fails is logged, leaves the marks as they were before the run, and
// fails the run.
QzfStepResult ShortestPathSearch(QzfRun& run, QString& code, QString& summary);
