#pragma once
#include "core/data/M_SlotRecord.h"

class DBGrid;

// A record grid's column layout kept between sessions: font, column visibility, order and widths
// (whole millimetres, tens and units as character codes) and the leftmost column.  Both leave an
// error to their caller, with what was done before it kept.

// Applies `layout` to a grid whose columns are set up: font, then visibility (a column the set-up
// hides stays hidden), widths (when both width strings are as long) and order.
void GridLayoutApply(DBGrid& grid, const GridSettings& layout);
// Takes the layout from the grid and marks it loaded.
void GridLayoutTake(DBGrid& grid, GridSettings& layout);
