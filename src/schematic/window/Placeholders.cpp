// Stand-ins for what other parts of the program give the schematic window until they are in.
#include "schematic/window/Placeholders.h"

void PlaceholderNotesBlinkerSet(qint16 slot, bool asked)
{
    (void)slot;
    (void)asked;
}
