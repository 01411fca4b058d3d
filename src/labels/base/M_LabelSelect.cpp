#include "labels/base/M_LabelSelect.h"

#include <QPointer>
#include <cmath>
#include <functional>
#include <vector>

#include "core/data/M_DBKit.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "core/data/StatusLine.h"
#include "core/M_XScreen.h"
#include "labelrows/M_LabelMarks.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/DBGrid.h"

namespace {

QString selectedCountText(int count) { return QString::number(count) + " Vosta Labels Selected"; }

qint32 keyOfCurrent(dao::Recordset& recordset) { return recordset.Fields("G_TZZPC").Value().toInt(); }

// The keys of the highlighted rows, read through a clone so that the view does not move.
std::vector<qint32> highlightedKeys(const LabelSelectionView& view)
{
    std::vector<qint32> keys;
    const dao::RecordsetPtr clone = view.recordset->Clone();
    const DBGridSelBookmarks& rows = *view.selBookmarks;
    keys.reserve(size_t(rows.Count()));
    for (int i = 0; i < rows.Count(); ++i) {
        clone->setBookmark(rows.Item(i));
        keys.push_back(keyOfCurrent(*clone));
    }
    return keys;
}

void writeMarks(const LabelSelectionView& view)
{
    dao::Database& db = *view.database;
    LabelsMark(db, LabelMark::Selection, kSelMarkNone, {}, {}, FailingLabels::PassOver);
    if (view.RsHasSelected())
        LabelsMarkKeys(db, LabelMark::Selection, kSelMarkHighlighted, highlightedKeys(view), FailingLabels::PassOver);
    if (!view.recsNone)
        LabelsMarkKeys(db, LabelMark::Selection, kSelMarkCurrent, {keyOfCurrent(*view.recordset)},
                       FailingLabels::PassOver);
}

// Holds back the highlight's change notice (a repaint, the window's selection count and menus)
// while many rows change at once, and gives it when asked and once at the end.
class QuietHighlight {
public:
    explicit QuietHighlight(DBGridSelBookmarks& rows) : rows_(rows), notify_(std::move(rows.onChange))
    {
        rows.onChange = nullptr;
    }
    ~QuietHighlight()
    {
        rows_.onChange = std::move(notify_);
        if (rows_.onChange)
            rows_.onChange();
    }
    QuietHighlight(const QuietHighlight&) = delete;
    QuietHighlight& operator=(const QuietHighlight&) = delete;

    void notify() const
    {
        if (notify_)
            notify_();
    }

private:
    DBGridSelBookmarks& rows_;
    std::function<void()> notify_;
};

}  // namespace

bool LabelSelectionView::RsHasSelected() const
{
    return recordset != nullptr && selBookmarks != nullptr && selBookmarks->Count() > 0;
}

bool RecordSelStatusSet(const LabelSelectionView& view, bool showProgress)
{
    qint16 savedPointer = 0;
    if (showProgress) {
        XHourglass(true, savedPointer);
        XPrompt(true, "Saving Vosta Labels Selection Status");
    }
    bool written = false;
    try {
        DBTransaction transaction(*view.database);
        writeMarks(view);
        transaction.commit();
        written = true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "RecordSelStatusSet");
    }
    if (showProgress)
        XHourglass(false, savedPointer);
    return written;
}

void LabelsSelectAll(const LabelSelectionView& view, const QString& criteria)
{
    const QString caption = QStringLiteral("Selecting All Vosta Labels");
    QPointer<FM_Cancel> box;
    XCancelBoxShow(caption, box);
    XPrompt(false, caption);
    DBGridSelBookmarks& rows = *view.selBookmarks;
    try {
        const QuietHighlight quiet(rows);
        // Without labels read (a failed requery) there is no row to highlight.
        const dao::RecordsetPtr clone = view.recordset ? view.recordset->Clone() : nullptr;
        auto addCurrent = [&] {
            rows.Add(clone->Bookmark());
            if (rows.Count() % 100 == 0) {
                quiet.notify();
                XPrompt(false, selectedCountText(rows.Count()));
            }
        };
        if (clone && !criteria.isEmpty()) {
            clone->FindFirst(criteria);
            while (!clone->NoMatch()) {
                addCurrent();
                clone->FindNext(criteria);
                if (XCancelBoxCancelled(box))
                    break;
            }
        } else if (clone && !(clone->BOF() && clone->EOF_())) {
            clone->MoveFirst();
            while (!clone->EOF_()) {
                addCurrent();
                clone->MoveNext();
                if (XCancelBoxCancelled(box))
                    break;
            }
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "LabelsSelectAll");
    }
    XCancelBoxUnload(box);
    XPrompt(false, selectedCountText(rows.Count()));
}

void LabelsDeSelectAll(const LabelSelectionView& view)
{
    QPointer<FM_Cancel> box;
    XCancelBoxShow("DeSelecting All Vosta Labels", box);
    XPrompt(false, "DeSelecting All Vosta Labels");
    DBGridSelBookmarks& rows = *view.selBookmarks;
    const int startCount = rows.Count();
    try {
        const QuietHighlight quiet(rows);
        // The bar runs down from 100; it is redrawn (and the cancel box heard) when its
        // whole percent changes, not for every row of a large selection.
        qint16 shown = -1;
        while (rows.Count() > 0) {
            rows.Remove(rows.Count() - 1);
            const auto percent = qint16(std::nearbyint(double(rows.Count()) / startCount * 100.0));
            if (percent != shown) {
                shown = percent;
                quiet.notify();
                XPromptPercent(percent);
            }
            if (XCancelBoxCancelled(box))
                break;
        }
    } catch (const std::exception& error) {
        ELogTrapped(error, "LabelsDeSelectAll");
    }
    XCancelBoxUnload(box);
    XPrompt(false, QString::number(startCount) + " Vosta Labels Deselected");
}

bool LabelsTagSelected(const LabelSelectionView& view, qint16 markA, qint16 markB, bool tag,
                       const std::function<void(dao::Database&)>& alsoInUnit)
{
    XPrompt(false, "Performing Tagging Operations");
    if (!RecordSelStatusSet(view, true))
        return false;
    try {
        dao::Database& db = *view.database;
        db.atomically([&](dao::Connection&) {
            LabelsTag(db, tag, QStringLiteral("LZZPF"), markA);
            LabelsTag(db, tag, QStringLiteral("LZZPF"), markB);
            if (alsoInUnit)
                alsoInUnit(db);
        });
        XPrompt(false, "Tagging Complete");
        return true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "LabelsTagSelected");
        return false;
    }
}

bool RecordRestoreSelBMarks(const LabelSelectionView& view)
{
    // The restore follows a command's run (a print, a replace): once the highlight is back, the
    // status line says again what the run left there, its count or its failure.
    const QString runStatus = XStatusLine() ? XStatusLine()->promptText() : QString();
    qint16 savedPointer = 0;
    XHourglass(true, savedPointer);
    XPrompt(false, "Restoring Highlighted Vosta Labels");
    bool restored = false;
    try {
        DBGridSelBookmarks& rows = *view.selBookmarks;
        const QuietHighlight quiet(rows);
        rows.Clear();
        // Labels the window could not read again (a failed requery) have no rows to highlight:
        // the highlight stays empty, and the failure of the read is the one the user was told.
        if (!view.recordset) {
            XHourglass(false, savedPointer);
            ShowPromptText(runStatus);
            return false;
        }
        const dao::RecordsetPtr clone = view.recordset->Clone();
        for (const qint16 mark : {kSelMarkHighlighted, kSelMarkCurrent}) {
            const QString criteria = "[LZZPF] = " + QString::number(mark);
            clone->FindFirst(criteria);
            while (!clone->NoMatch() && DBOkToGetRecord(clone.get())) {
                rows.Add(clone->Bookmark());
                clone->FindNext(criteria);
            }
        }
        restored = true;
    } catch (const std::exception& error) {
        ELogTrapped(error, "RecordRestoreSelBMarks");
    }
    if (restored)
        ShowPromptText(runStatus);
    XHourglass(false, savedPointer);
    return restored;
}
