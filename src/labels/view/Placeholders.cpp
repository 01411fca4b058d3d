/*
 * Forwards to the three-argument overload; dat_labs() is dereferenced, so must not be null.
 */
#include "labels/view/Placeholders.h"

#include "labels/base/M_LabelCmds.h"
#include "notes/NoteItCommand.h"

void NI_GotoRecord(LabelWindow& view, const QString& caption)
{
    NI_GotoRecord(*view.dat_labs(), view.IMyIndex, caption);
}
