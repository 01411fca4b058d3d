#pragma once
#include "recwin/QuickView.h"

// The label grid's quick view: the end and flow columns change together, and so do the Cable ID
// parts; the flow and the four marks are written as text rather than as stored.
QuickViewRules CLQuickViewRules();
