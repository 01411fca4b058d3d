/*
 * Holds one picker function and hands requests to it; OCancel is true beforehand, so the picker
 * must clear it to report a choice.
 */
#include "core/M_ColourPick.h"

namespace {
ColourPicker& installedPicker()
{
    static ColourPicker picker;
    return picker;
}
}  // namespace

void ColourPickerSet(ColourPicker picker) { installedPicker() = std::move(picker); }

void ColourPickShow(ColourPickRequest& request)
{
    request.OCancel = true;
    if (installedPicker())
        installedPicker()(request);
}
