/*
 * Derives a record window's position flags from its recordset, then sets the toolbar commands to
 * match. The recordset is kept between calls and fetched again only on request.
 */
#include "recwin/M_RSStatus.h"

#include "core/data/M_ErrorLog.h"
#include "platform/ui/DataControl.h"

bool RSUpdateStatus(const DataControl* datLabs, RecordStatus& s, ToolbarState& toolbar)
{
    try {
        if (s.RSFullCheck) {
            s.RsLabCurrent.reset();
            s.DBLoaded = datLabs && !datLabs->DatabaseName.isEmpty();
            if (s.DBLoaded)
                s.RsLabCurrent = datLabs->Recordset();
            s.RsLoaded = s.RsLabCurrent != nullptr;
            // Cleared last, so a throw while taking the recordset leaves the request standing for
            // the next call.
            s.RSFullCheck = false;
        }
        if (!s.RsLoaded) {
            // No recordset reads like an empty one, where BOF and EOF are both true.
            s.RecBFirst = s.RecALast = s.RecsNone = true;
            s.RecCurrent = false;
        } else {
            s.RecBFirst = s.RsLabCurrent->BOF();
            s.RecALast = s.RsLabCurrent->EOF_();
            s.RecsNone = s.RecALast && s.RecBFirst;
            s.RecCurrent = !s.RecALast && !s.RecBFirst;
        }
        toolbar.show(Command::Sort, s.RsLoaded);
        toolbar.show(Command::Find, s.RecCurrent);
        toolbar.show({Command::FindFirst, Command::FindPrevious}, !s.RecBFirst);
        toolbar.show({Command::FindNext, Command::FindLast}, !s.RecALast);
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "RSUpdateStatus");
        return false;
    }
}
