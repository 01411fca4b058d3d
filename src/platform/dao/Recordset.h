#pragma once
#include <QAnyStringView>
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dao/DaoConstants.h"

namespace dao {

class Database;
class Recordset;
class RecordSource;
class Keyset;
using RecordsetPtr = std::shared_ptr<Recordset>;

// A field of a recordset: its description and its value in the current record (or in the edit
// buffer while an Edit or AddNew is pending).
class RecordsetField {
public:
    RecordsetField(Recordset* recordset, int column) : recordset_(recordset), column_(column) {}

    QString Name() const;
    int Type() const;
    qint32 Size() const;
    qint32 Attributes() const;
    qint16 OrdinalPosition() const { return qint16(column_); }
    // The table and field the value comes from (empty for a computed column).
    QString SourceTable() const;
    QString SourceField() const;
    bool DataUpdatable() const;

    // Null is a null QVariant.  Raises 3021 without a current record, 3167 on a deleted one.
    QVariant Value() const;
    // Sets the value in the edit buffer: 3020 without Edit or AddNew, 3164 for a field that
    // cannot be changed, 3421 for a value the field's type cannot take.
    void setValue(const QVariant& value);
    // The size in bytes of a Long binary or Memo value.
    qint32 FieldSize() const;

private:
    Recordset* recordset_;
    int column_;
};

class RecordsetFields {
public:
    explicit RecordsetFields(Recordset* recordset) : recordset_(recordset) {}
    int Count() const;
    // By position from 0, or by name without regard to case ("TEQ_A.TEQNA", "A.G_TZZPC" or
    // "G_TZZPC"); an unknown field raises 3265.
    RecordsetField operator()(int index) const;
    RecordsetField operator()(QAnyStringView name) const;

private:
    Recordset* recordset_;
};

// A recordset over a table, a SQL text or a query.  Table and dynaset recordsets hold the keys
// of their rows and read the rows themselves when they are reached, so changes made elsewhere
// are seen; a row deleted elsewhere reads as deleted (3167).  Snapshots (forward-only ones too)
// read from a copy of the rows made when they open, so they show the rows as they were then.
// Statements the layer cannot key (aggregates, DISTINCT, unions) give a read-only recordset of
// their rows.
class Recordset : public std::enable_shared_from_this<Recordset> {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int Type() const { return type_; }
    QString Name() const { return name_; }
    bool Updatable() const;
    bool Bookmarkable() const { return type_ != dbOpenForwardOnly; }

    bool BOF() const;
    bool EOF_() const;  // EOF is a macro of the C library
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    // Moves `rows` records from the current one (or from `start`, a bookmark); Move 0 saves a
    // pending edit and reads the current record again.
    void Move(qint32 rows, const QByteArray& start = QByteArray());

    qint32 AbsolutePosition() const;
    void setAbsolutePosition(qint32 position);
    float PercentPosition() const;
    void setPercentPosition(float percent);
    qint32 RecordCount() const;

    RecordsetFields& Fields() { return fields_; }
    RecordsetField Fields(int index) const { return fields_(index); }
    RecordsetField Fields(QAnyStringView name) const { return fields_(name); }

    // Find the first, last, next or previous record that meets `criteria` (a Jet WHERE
    // expression); NoMatch tells whether one was found.  Without a match the position stays.
    void FindFirst(const QString& criteria);
    void FindLast(const QString& criteria);
    void FindNext(const QString& criteria);
    void FindPrevious(const QString& criteria);
    bool NoMatch() const { return noMatch_; }
    // Gives `visit` the values of `fields` in each record that meets `criteria`, in the order a
    // FindFirst and FindNext loop visits them; while the recordset has not read its keys, one
    // statement reads them all.  The list given is reused for the next record.  The position
    // stays.
    void VisitMatching(const QString& criteria, const QStringList& fields,
                       const std::function<void(const QVariantList&)>& visit);

    // The index a table recordset is ordered by and Seek searches.
    QString Index() const { return index_; }
    void setIndex(const QString& name);
    // Finds the first record whose index fields compare to `keys` as `comparison` ("=", ">=", ">",
    // "<=", "<") says.
    void Seek(const QString& comparison, const QVariantList& keys);

    // A bookmark names a row for this recordset and its clones, also after a requery that keeps
    // the row; any other bookmark raises 3159.
    QByteArray Bookmark() const;
    void setBookmark(const QByteArray& bookmark);
    // A recordset over the same records with its own position (no current record at first).
    RecordsetPtr Clone();
    // Reads up to `rows` records from `start` (a bookmark; empty: the current record) whole, by
    // the page, so that reaching them later reads nothing more (a bound grid's screen of rows).
    void FillCache(qint32 rows, const QByteArray& start = QByteArray());
    // Reads the keys again (a snapshot copies the rows again): rows added elsewhere appear, rows
    // deleted elsewhere go.  It stands on the first record then, and says so as a move does.
    void Requery();
    // How many times the recordset was requeried: its clones still see the keys read before.
    quint64 Requeries() const { return requeries_; }
    // True while a Requery would read the same records: nothing was written to the file since
    // they were read.
    bool RecordsCurrent() const;

    void Edit();
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const { return editMode_; }
    QByteArray LastModified() const;

    void Close();

    // A data control watches the recordset it shows: `before` runs before every move with the
    // move's action code (1 first, 2 previous, 3 next, 4 last, 8 find, 9 bookmark or Move) and
    // cancels it by answering false; `after` runs once the recordset has moved.
    void setMoveWatcher(std::function<bool(int action)> before, std::function<void()> after);

private:
    friend class Database;
    friend class RecordsetField;
    friend class RecordsetFields;
    Recordset(std::shared_ptr<Database> database, std::shared_ptr<RecordSource> source, std::shared_ptr<Keyset> keys,
              int type, bool readOnly, QString name);
    static RecordsetPtr Open(const std::shared_ptr<Database>& database, const QString& source, int type, int options,
                             const QVariantList& values);

    void checkOpen() const;
    void checkCurrent() const;
    // The column a field name names (remembered, as records are read field by field by name).
    int columnOf(QAnyStringView name) const;
    int findColumn(const QString& name) const;
    QVariant currentValue(int column) const;
    void setBufferValue(int column, const QVariant& value);
    // Moves to the first live record at or after (`step` 1) or before (-1) keyset entry `from`.
    void settle(qint64 from, int step);
    // `criteria` (a Jet WHERE expression) as SQLite's, over the recordset's field names.
    QString sqliteCriteria(const QString& criteria) const;
    void find(const QString& criteria, qint64 from, int step);
    // A find in records whose keys are not read yet: FindFirst (`step` 1) or FindLast (-1) read
    // the keys of the matches only, in order, and FindNext and FindPrevious step through them.
    void findAmongMatches(const QString& criteria, int step, bool continuing);
    bool continuesFoundMatches(const QString& criteria) const;
    // A record reached by such a find takes its place among all the records.
    void place() const;
    void dropPendingEdit();
    bool aboutToMove(int action);
    qint64 entryOfBookmark(const QByteArray& bookmark) const;
    void moved();
    void insertBuffer();
    void updateBuffer();
    // True when a field this edit writes differs in `stored` from what Edit read: another
    // writer's change to it would be lost.  Changes to the other fields are kept.
    bool changedSinceEdit(const QVariantList& stored) const;

    std::shared_ptr<Database> database_;
    std::shared_ptr<RecordSource> source_;
    std::shared_ptr<Keyset> keys_;
    RecordsetFields fields_{this};
    int type_ = dbOpenDynaset;
    bool readOnly_ = false;
    QString name_;
    QString index_;
    // A name asked for, spelt in UTF-16 and in UTF-8 (as literals are) so that it is compared
    // with either without conversion, and the column it names.
    struct NameAsked {
        QString name;
        QByteArray utf8;
        int column;
        bool spells(QAnyStringView asked) const;
    };
    // The names asked for so far, in the order first asked: records are read field by field in
    // the same order, so the name after the last one asked is tried first.
    mutable std::vector<NameAsked> columnByName_;
    mutable size_t lastName_ = 0;
    // The entry of the keyset; -1 before the first, count after the last.  While `foundAt_` is
    // set, the current record is the match found_.keys[foundAt_] instead, whose entry is not
    // known until it is placed.
    mutable qint64 position_ = -1;
    mutable qint64 foundAt_ = -1;
    struct {
        std::vector<qint64> keys;  // the first keys of the matches, in order
        qint64 stamp = 0;          // the database's change stamp when they were read
    } found_;
    bool hasCurrent_ = false;
    bool noMatch_ = false;
    struct {
        QString jet;
        QString sqlite;
    } criteria_;  // the last criteria searched for, as given and translated
    int editMode_ = dbEditNone;
    QVariantList buffer_;
    QVariantList editedFrom_;  // the record as Edit read it, to find another writer's change
    std::vector<bool> changed_;
    qint64 lastModified_ = -1;
    quint64 requeries_ = 0;
    quint32 family_ = 0;  // shared with the clones; carried by the bookmarks
    bool closed_ = false;
    std::function<bool(int)> beforeMove_;
    std::function<void()> afterMove_;
};

}  // namespace dao
