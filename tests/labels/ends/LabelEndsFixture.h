/*
 * Provides a stand-alone grid row and a database fixture for testing the end commands without a
 * window. LabelRow answers the CellPopupWindow interface from a recordset on table A: edits
 * collect in the record until commitEnds writes them, and pickers return preset answers while
 * calls are logged in public members. LabelEndsTest prepares slot 0 and offers terminated
 * equipment and a reader for the adjacency rows. Code that changes the table by SQL has to call
 * reopen() before the row is used again.
 */
#pragma once
#include <QMap>
#include <vector>

#include "core/data/M_SlotRecord.h"
#include "core/M_XRecSet.h"
#include "equipment/EquipmentDatabase.h"
#include "labelrows/M_CLFields.h"
#include "labelrows/M_LabelWrite.h"
#include "labels/grid/F_CLGridPopups.h"

// One label of a database as the label grid's current row: values by field, read from and
// written to table A (the joined names read from TEQ and SD_), with a record of what the commands
// asked of the window.
class LabelRow : public CellPopupWindow {
public:
    // The label argument is the G_TZZPC key of an existing record in A. The database is held by
    // reference and must outlive the row.
    LabelRow(dao::Database& db, qint32 label, qint16 slot) : db_(db), label_(label), slot_(slot) { reopen(); }

    QVariant endValue(const QString& field) const override
    {
        // Equipment names are not columns of A, so they are looked up through the key stored for
        // that end; a signal name goes through LZZST in the same way.
        if (field == CLField::EquipAName || field == CLField::EquipBName) {
            const QVariant key = rs_->Fields(field == CLField::EquipAName ? "LZZAPPI" : "LZZBPPI").Value();
            return lookup("SELECT TEQNA FROM TEQ WHERE G_TZZPC = ", key);
        }
        if (field == CLField::SignalName)
            return lookup("SELECT NA FROM SD_ WHERE G_TZZPC = ", rs_->Fields("LZZST").Value());
        return rs_->Fields(field).Value();
    }
    void setEndValue(const QString& field, const QVariant& value) override
    {
        // Edit is called once per batch. Later values join the same pending edit until commitEnds,
        // so several fields are written as one update.
        if (rs_->EditMode() == dao::dbEditNone)
            rs_->Edit();
        rs_->Fields(field).setValue(value);
    }
    bool endsDataChanged() const override { return dataChanged; }
    void setEndsDataChanged(bool changed) override { dataChanged = changed; }
    void commitEnds() override
    {
        // The record is written only when an edit is pending, but the flag is cleared and the
        // counter raised in either case. commits therefore counts requests, not writes.
        if (rs_->EditMode() != dao::dbEditNone)
            LabelRecordUpdate(db_, *rs_);
        dataChanged = false;
        ++commits;
    }
    void refreshEndField(const QString& field) override { refreshed.push_back(field); }
    void markEndsChanged() override { ++labChanged; }
    dao::Database* endsDatabase() override { return &db_; }
    qint16 endsSlot() const override { return slot_; }
    SyncCounters& endsSync() override { return sync; }

    bool popupAllowUpdate() const override { return allowUpdate; }
    QString cellText(const QString& field) const override { return endValue(field).toString(); }
    void hideFloaters() override { ++floatersHidden; }
    void showFloaters(qint16 index, bool fromGrid) override { floaters.push_back({index, fromGrid}); }
    void showFlowMenu(const QString& nameA, const QString& nameB) override { flowMenu = {nameA, nameB}; }
    void syncTermBox(const QString& termField) override { termSynced.push_back(termField); }
    void finishCell(int column) override { finished.push_back(column); }
    void openView(qint16 kind) override { views.push_back(kind); }
    void setGotoKey(qint32 key) override { gotoKey = key; }
    bool browseColumn(const QString& field, QString& value, qint32& recordId) override
    {
        // The field is logged before the answer is given, so a cancelled browse still leaves a
        // trace for the test.
        browsed.push_back(field);
        value = browseValue;
        recordId = browseRecord;
        return browseOk;
    }
    bool pickFromLibrary(qint16 kind, QString& selection, bool& details) override
    {
        libraryKinds.push_back(kind);
        selection = browseValue;
        details = pickDetails;
        return browseOk;
    }
    bool pickLayout(QString& name, bool& details) override
    {
        name = browseValue;
        details = pickDetails;
        return browseOk;
    }
    bool pickStockType(QString& stock) override
    {
        // The value passed in is kept first, because the next line overwrites it with the preset
        // answer.
        stockStart = stock;
        stock = browseValue;
        return browseOk;
    }
    bool cableIdOf(qint32 recordId, QVariantList& parts) override
    {
        auto other =
            db_.OpenRecordset("select * from A where G_TZZPC = " + QString::number(recordId), dao::dbOpenSnapshot);
        // An unknown key returns false and leaves parts empty. Otherwise six values follow in a
        // fixed order, and since the list carries no field names the order is part of the
        // contract.
        if (other->EOF_())
            return false;
        for (const char* field : {"LZZIC", "LZZIT1", "LZZIN", "LZZIT2", "LZZINZ", "LZZIM"})
            parts << other->Fields(field).Value();
        return true;
    }

    // Reads the label again as stored.
    void reopen()
    {
        rs_ = db_.OpenRecordset("select * from A where G_TZZPC = " + QString::number(label_), dao::dbOpenDynaset);
    }
    QVariant stored(const QString& field)
    {
        // Reopening reads what the table holds and abandons an edit that is still pending. Use
        // endValue to see a pending value, or call commitEnds first.
        reopen();
        return rs_->Fields(field).Value();
    }

    // Preset inputs and recorded calls are mixed here: tests set allowUpdate, browseValue,
    // browseRecord, browseOk and pickDetails, and read the logs and counters.
    bool allowUpdate = true;
    bool dataChanged = false;
    int commits = 0;
    int labChanged = 0;
    int floatersHidden = 0;
    SyncCounters sync;
    std::vector<QString> refreshed, termSynced, browsed;
    std::vector<int> finished;
    std::vector<qint16> views, libraryKinds;
    std::vector<std::pair<qint16, bool>> floaters;
    std::pair<QString, QString> flowMenu;
    qint32 gotoKey = -1;
    QString browseValue, stockStart;
    qint32 browseRecord = -1;
    bool browseOk = true;
    bool pickDetails = false;

private:
    QVariant lookup(const QString& sql, const QVariant& key) const
    {
        // A null key and a key without a row both give an empty name, so callers never see a null
        // for them.
        if (key.isNull())
            return QString();
        auto rs = db_.OpenRecordset(sql + QString::number(key.toInt()), dao::dbOpenSnapshot);
        return rs->EOF_() ? QVariant(QString()) : rs->Fields(0).Value();
    }

    dao::Database& db_;
    qint32 label_;
    qint16 slot_;
    dao::RecordsetPtr rs_;
};

// A label database with equipment, signals and the adjacency table, slot 0 set up as the
// windows' slot (termination mode 4, separator " - ").
class LabelEndsTest : public EquipmentDatabaseTest {
protected:
    void SetUp() override
    {
        EquipmentDatabaseTest::SetUp();
        gSlots[0].Reset();
        gDBSlots[0].Path = file();
        // These two shape the termination texts: the parts LOC, NAME and IN come out as "LOC -
        // NAME - IN".
        gDBSlots[0].EQIOADD = 4;
        gDBSlots[0].EQDELI = " - ";
    }
    void TearDown() override
    {
        gSlots[0].Reset();
        EquipmentDatabaseTest::TearDown();
    }

    // Equipment whose termination parts are LOC, NAME and IN / OUT / IO.
    qint32 addTerminatedEquipment(const QString& name)
    {
        // The parts are set by a separate update, because addEquipment is given just the name.
        const qint32 pc = addEquipment(name);
        db().Execute(
            "UPDATE TEQ SET TEQANA = 'NAME', TEQALOC = 'LOC', TEQAIN = 'IN', TEQAOUT = 'OUT', TEQABI = 'IO' WHERE G_TZZPC = ?",
            {pc}, dao::dbFailOnError);
        return pc;
    }

    // The keys of one adjacency row, with equality so that whole lists can be compared. A cable
    // between R and P has the two rows {R, P} and {P, R}.
    struct AdjRow {
        qint32 repc, oepc;
        bool operator==(const AdjRow&) const = default;
    };
    std::vector<AdjRow> adjRows(qint32 cable)
    {
        std::vector<AdjRow> rows;
        // Sorting by key fixes the order of the rows, which the tests compare position by
        // position.
        auto rs = db().OpenRecordset("SELECT * FROM TEAL_ WHERE CPC = " + QString::number(cable) + " ORDER BY G_TZZPC",
                                     dao::dbOpenSnapshot);
        for (; !rs->EOF_(); rs->MoveNext())
            rows.push_back({rs->Fields("REPC").Value().toInt(), rs->Fields("OEPC").Value().toInt()});
        return rows;
    }
};
