#include "designtools/decibel/DBTablesGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTimer>

#include "platform/ui/DBGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/TypedPaste.h"
#include "platform/vb/VbConvert.h"

// Gives each cell editor the grid's key filter and lets the grid know the editor it has open.
class DBTablesDelegate : public QStyledItemDelegate {
public:
    explicit DBTablesDelegate(DBTablesGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->installEventFilter(&grid_);
        // A pasted text is taken as typed: every character passes the grid's KeyPress.
        SetTypingRule(*editor, [grid = &grid_](int& key) { emit grid->KeyPress(key); });
        grid_.editor_ = editor;
        Q_UNUSED(option);
        Q_UNUSED(index);
        return editor;
    }

private:
    DBTablesGrid& grid_;
};

DBTablesModel::DBTablesModel(DBTableArray& data, std::vector<DBTablesColumn>& columns, QObject* parent)
    : QAbstractTableModel(parent), data_(data), columns_(columns)
{
}

int DBTablesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : data_.Count(); }

int DBTablesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant DBTablesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= data_.Count() || index.column() >= DBTableArray::kCols)
        return {};
    if (role == Qt::BackgroundRole)
        return columns_[size_t(index.column())].BackColor;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant& value = data_.Value(index.row(), index.column());
    // Numbers show plainly, as the run-time writes them.
    if (value.typeId() == QMetaType::Double)
        return CStr(value.toDouble());
    return value.toString();
}

QVariant DBTablesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < int(columns_.size()))
        return columns_[size_t(section)].Caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DBTablesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && !columns_[size_t(index.column())].Locked)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DBTablesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || index.row() >= data_.Count())
        return false;
    // An editor closed without a change writes nothing.
    if (value.toString() == data(index, Qt::EditRole).toString())
        return true;
    data_.setValue(index.row(), index.column(), value.toString());
    emit dataChanged(index, index);
    emit cellWritten(index.row(), index.column());
    return true;
}

void DBTablesModel::reset()
{
    beginResetModel();
    endResetModel();
}

void DBTablesModel::refresh()
{
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

DBTablesGrid::DBTablesGrid(DBTableArray& data, QWidget* parent)
    : QTableView(parent), model_(new DBTablesModel(data, columns_, this))
{
    setModel(model_);
    setItemDelegate(new DBTablesDelegate(*this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize());
    connect(model_, &DBTablesModel::cellWritten, this, &DBTablesGrid::AfterColUpdate);
}

void DBTablesGrid::ReBind()
{
    model_->reset();
    for (size_t col = 0; col < columns_.size(); ++col) {
        setColumnWidth(int(col), TwipsToPixelsX(columns_[col].Width));
        setColumnHidden(int(col), !columns_[col].Visible);
    }
}

void DBTablesGrid::Refresh()
{
    model_->refresh();
    viewport()->update();
}

void DBTablesGrid::MoveFirst() { setCurrentIndex(model_->index(0, std::max(Col(), 0))); }

void DBTablesGrid::MoveLast() { setCurrentIndex(model_->index(model_->rowCount() - 1, std::max(Col(), 0))); }

void DBTablesGrid::MoveRelative(int rows)
{
    const int row = std::clamp(Row() + rows, 0, model_->rowCount() - 1);
    setCurrentIndex(model_->index(row, std::max(Col(), 0)));
}

void DBTablesGrid::setMarqueeStyle(int style)
{
    marquee_ = style;
    if (marquee_ == dbtFloatingEditor)
        QTimer::singleShot(0, this, &DBTablesGrid::openFloatingEditor);
}

void DBTablesGrid::openFloatingEditor()
{
    if (marquee_ == dbtFloatingEditor && !editor_ && (model_->flags(currentIndex()) & Qt::ItemIsEditable))
        edit(currentIndex());
}

void DBTablesGrid::Update()
{
    if (!editor_)
        return;
    QLineEdit* editor = editor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QString DBTablesGrid::Text() const
{
    if (editor_)
        return editor_->text();
    return currentIndex().data().toString();
}

QString DBTablesGrid::SelText() const { return editor_ ? editor_->selectedText() : QString(); }

void DBTablesGrid::PostMsg(int msgId)
{
    QMetaObject::invokeMethod(
        this, [this, msgId] { emit PostEvent(msgId); }, Qt::QueuedConnection);
}

void DBTablesGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.column() != previous.column() || current.row() != previous.row())
        emit RowColChange();
}

void DBTablesGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == editor_)
        editor_ = nullptr;
    QTableView::closeEditor(editor, hint);
}

bool DBTablesGrid::keyPassed(QKeyEvent* event)
{
    if (IsSelectOrCopyKey(event))
        return true;
    if (event->matches(QKeySequence::Paste)) {
        PasteAsTyped(*editor_);
        return false;
    }
    int ascii = DBGrid::asciiOf(event);
    if (ascii == 0)
        return true;
    emit KeyPress(ascii);
    return ascii != 0;
}

bool DBTablesGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress && !keyPassed(static_cast<QKeyEvent*>(event)))
        return true;
    return QTableView::eventFilter(watched, event);
}

void DBTablesGrid::setCaption(const QString& caption)
{
    if (!caption_) {
        caption_ = new QLabel(this);
        caption_->setObjectName(QStringLiteral("DBTablesGridCaption"));
        caption_->setAlignment(Qt::AlignCenter);
        caption_->setFrameShape(QFrame::Panel);
        caption_->setFrameShadow(QFrame::Raised);
    }
    caption_->setText(caption);
    caption_->setVisible(!caption.isEmpty());
    updateGeometries();
}

// The title line takes its room above the column headers.
void DBTablesGrid::updateGeometries()
{
    QTableView::updateGeometries();
    if (!caption_ || caption_->isHidden())
        return;
    const int title = caption_->sizeHint().height();
    const int top = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    setViewportMargins(0, title + top, 0, 0);
    const QRect shown = viewport()->geometry();
    horizontalHeader()->setGeometry(shown.left(), shown.top() - top, shown.width(), top);
    caption_->setGeometry(contentsRect().left(), contentsRect().top(), contentsRect().width(), title);
}
