/*
 * Builds the connection panel's widgets and turns their mouse, key and text events into signals
 * that carry a field or button index; it writes nothing to the label itself. Data comes in through
 * ConnectShow, which hands the caller's Connection to showEnd and showSignal, and through
 * EndTermFieldSync for the termination texts. The constructor must build the ends and the middle
 * first, since the other methods use the box pointers stored there. The syncing_ flag keeps text
 * set by the program from being reported as typing.
 */
#include "labels/grid/F_CLGridConnect.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/M_ErrorLog.h"
#include "core/M_XScreen.h"
#include "core/data/M_XStrings.h"
#include "equipment/m_equipment.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbColour.h"
#include "signals/M_Signal.h"

namespace {

constexpr int kArrowWidth = 120;
constexpr int kArrowHeight = 15;
constexpr int kNameLength = 30;
constexpr qint32 kSignalNoColour = 0xF0F0F0;
// The panel fits the window's top bar: boxes and buttons one line high, the usage grid two
// short rows.
constexpr int kLineHeight = 20;
// Twips are 1/1440 inch, so at 96 dots per inch a row is 225 / 15 = 15 pixels high.
constexpr int kUsageRowTwips = 225;

void setColours(QLineEdit* box, qint32 foreColour, qint32 backColour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, VbColorToQColor(backColour));
    palette.setColor(QPalette::Text, VbColorToQColor(foreColour));
    box->setPalette(palette);
}

// The length limit also cuts text set by the program: a name of 34 characters shows its first 30.
// The box has no parent until a layout takes it.
QLineEdit* makeBox(const QString& name, bool locked)
{
    auto* box = new QLineEdit;
    box->setObjectName(name);
    box->setMaxLength(kNameLength);
    box->setFont(QFont(QStringLiteral("Courier New"), 9));
    box->setReadOnly(locked);
    box->setFrame(!locked);
    box->setFixedHeight(kLineHeight);
    return box;
}

}  // namespace

CLConnectPanel::CLConnectPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sspan_connect"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->addWidget(makeEnd(0), 1);
    layout->addWidget(makeMiddle());
    layout->addWidget(makeEnd(1), 1);
    // Picture 3 is plain white and matches the starting value of shownFlow_. The picture label
    // exists only once makeMiddle has run.
    img_flow->setPixmap(Img_arrow(3));
}

QToolButton* CLConnectPanel::makeButton(int index, const QString& caption, const QString& tip)
{
    auto* button = new QToolButton;
    // setEditable finds buttons by this name, so the pattern must stay the same in both places.
    button->setObjectName(QStringLiteral("cmd_local(%1)").arg(index));
    button->setText(caption);
    button->setToolTip(tip);
    button->setFixedHeight(kLineHeight);
    connect(button, &QToolButton::clicked, this, [this, index] { emit buttonClicked(index); });
    return button;
}

QWidget* CLConnectPanel::makeEnd(int end)
{
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("sspan_enddat(%1)").arg(end));
    auto* layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // End 0 has fields 0 and 1, end 1 fields 7 and 8. Button indexes add the end to a base: the
    // schematic button of end 1 is 102 + 1 = 103.
    const int nameField = end == 0 ? 0 : 7;
    const int termField = end == 0 ? 1 : 8;
    names_[end] = makeBox(QStringLiteral("Txt_Field(%1)").arg(nameField), true);
    names_[end]->installEventFilter(this);
    const QString side = end == 0 ? QStringLiteral("A") : QStringLiteral("B");
    layout->addWidget(new QLabel(side + QStringLiteral(" - Equipment")), 0, 0);
    layout->addWidget(names_[end], 0, 1);
    layout->addWidget(makeButton(105 + end, QStringLiteral("Equipment"), side + QStringLiteral(" - Equipment")), 0, 2);
    layout->addWidget(makeButton(102 + end, QStringLiteral("Zepora"), side + QStringLiteral(" - Schematic")), 0, 3);

    FlexGrid* grid = PortUsageGrid(end);
    grid->setRowHeight(0, kUsageRowTwips);
    grid->setRowHeight(1, kUsageRowTwips);
    grid->setFixedHeight(grid->rowHeight(0) + grid->rowHeight(1) + 2 * grid->frameWidth());
    connects_[end] = grid;
    layout->addWidget(grid, 1, 0, 1, 4);

    terms_[end] = makeBox(QStringLiteral("Txt_Field(%1)").arg(termField), false);
    terms_[end]->installEventFilter(this);
    new KeyCodeFilter(terms_[end], XKeyFilterInvalid);
    // textChanged fires for setText as well as for typing; only the flag tells them apart. Without
    // the test, showing another label would send its text back as an edit.
    connect(terms_[end], &QLineEdit::textChanged, this, [this, termField](const QString& text) {
        if (!syncing_)
            emit terminationEdited(termField, text);
    });
    layout->addWidget(makeButton(107 + end, QStringLiteral("Termination"), side + QStringLiteral(" - Termination")), 2,
                      0);
    layout->addWidget(terms_[end], 2, 1, 1, 3);
    layout->setColumnStretch(1, 1);
    return panel;
}

QWidget* CLConnectPanel::makeMiddle()
{
    auto* middle = new QWidget;
    auto* layout = new QVBoxLayout(middle);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(1);
    auto* flowRow = new QHBoxLayout;
    flowRow->addWidget(new QLabel(QStringLiteral("Signal Flow")));
    flowRow->addWidget(makeButton(104, QStringLiteral("..."), QStringLiteral("Signal Flow")));
    layout->addLayout(flowRow);
    img_flow = new QLabel;
    img_flow->setObjectName(QStringLiteral("img_flow"));
    img_flow->setFixedSize(kArrowWidth, kArrowHeight);
    layout->addWidget(img_flow, 0, Qt::AlignHCenter);
    auto* signalRow = new QHBoxLayout;
    signalRow->addWidget(new QLabel(QStringLiteral("Signal Type")));
    signalRow->addWidget(makeButton(109, QStringLiteral("..."), QStringLiteral("Signal Type")));
    layout->addLayout(signalRow);
    signalBox_ = makeBox(QStringLiteral("Txt_Field(6)"), true);
    signalBox_->installEventFilter(this);
    layout->addWidget(signalBox_);
    layout->addStretch();
    return middle;
}

QLineEdit* CLConnectPanel::fieldBox(int fieldIndex) const
{
    switch (fieldIndex) {
    case 0:
        return names_[0];
    case 1:
        return terms_[0];
    case 6:
        return signalBox_;
    case 7:
        return names_[1];
    case 8:
        return terms_[1];
    default:
        return nullptr;
    }
}

// Finds the box the event belongs to and emits for it. Qt sends a press before a double-click, so
// boxPressed comes before connectionBoxRequested, and both events still reach the box.
bool CLConnectPanel::eventFilter(QObject* watched, QEvent* event)
{
    for (int field : {0, 1, 6, 7, 8}) {
        if (watched != fieldBox(field))
            continue;
        const bool nameBox = field == 0 || field == 6 || field == 7;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            emit boxPressed(field);
            break;
        case QEvent::MouseButtonDblClick:
            if (nameBox)
                emit connectionBoxRequested(field);
            break;
        case QEvent::KeyPress: {
            // Keys without text, such as the arrows, go on to the box, as do the keys of the
            // termination boxes. In a name or signal box a key with text is swallowed after the
            // signal, which carries its first UTF-16 unit: "a" arrives as 97.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (!nameBox || text.isEmpty())
                break;
            emit connectionBoxTyped(field, text.front().unicode());
            return true;
        }
        default:
            break;
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

int CLConnectPanel::flowPictureIndex(const QVariant& flow)
{
    if (flow.isNull() || !flow.canConvert<int>())
        return 3;
    // canConvert looks only at the type and accepts strings, so the conversion itself is checked
    // too: "2" gives picture 0, "x" gives 3.
    bool ok = false;
    const int value = flow.toInt(&ok);
    if (!ok)
        return 3;
    switch (value) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 0;
    default:
        return 3;
    }
}

QPixmap CLConnectPanel::Img_arrow(int index)
{
    QPixmap picture(kArrowWidth, kArrowHeight);
    picture.fill(Qt::white);
    if (index < 0 || index > 2)
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // VB colours hold red in the low byte, so this is red and not blue.
    const QColor red = VbColorToQColor(0x0000FF);
    painter.setPen(QPen(red, 2));
    painter.setBrush(red);
    const int y = kArrowHeight / 2;
    const int left = 4, right = kArrowWidth - 5;
    painter.drawLine(left, y, right, y);
    // The triangle's base lies 9 pixels behind its tip. The line runs from x 4 to x 115 at y 7, so
    // the right head has its tip at (115, 7) and its base corners at (106, 2) and (106, 12).
    auto head = [&painter, y](int tip, int direction) {
        const QPoint points[] = {{tip, y}, {tip - direction * 9, y - 5}, {tip - direction * 9, y + 5}};
        painter.drawPolygon(points, 3);
    };
    if (index == 0 || index == 1)
        head(left, -1);
    if (index == 2 || index == 1)
        head(right, 1);
    return picture;
}

// Each flag refreshes its own part and leaves the others alone. An exception is logged and goes no
// further; parts after the failing step keep what they showed before.
void CLConnectPanel::ConnectShow(bool flow, bool equipment, bool signal, const Connection& connection)
{
    if (!activated_)
        return;
    try {
        if (flow) {
            shownFlow_ = flowPictureIndex(connection.flow);
            img_flow->setPixmap(Img_arrow(shownFlow_));
        }
        if (equipment) {
            showEnd(0, connection);
            showEnd(1, connection);
        }
        if (signal)
            showSignal(connection);
    } catch (const std::exception& error) {
        ELogTrapped(error, "f_mlabel ConnectShow");
    }
}

void CLConnectPanel::showEnd(int end, const Connection& connection)
{
    const qint32 pc = end == 0 ? connection.endA : connection.endB;
    names_[end]->setText(end == 0 ? connection.nameA : connection.nameB);
    if (connection.db)
        EQ_GetEqIOCount(*connection.db, connection.equipment, *connects_[end], pc, kEQNoEquipColour);
    // The usage grid is a display: no current cell framed.
    connects_[end]->selectionModel()->clearCurrentIndex();
    // An end without equipment, or whose key names none, shows black on grey.
    qint32 fore = 0;
    qint32 back = kEQNoEquipColour;
    if (pc >= 1 && connection.equipment) {
        // The lookup gets variables of its own, so one that fails or finds an empty name leaves
        // black on grey in place.
        QString name;
        qint32 foreFound = 0;
        qint32 backFound = 0;
        if (EQ_BasicEquInfo(pc, connection.equipment, name, foreFound, backFound, 1) && !name.isEmpty()) {
            fore = foreFound;
            back = backFound;
        }
    }
    setColours(names_[end], fore, back);
}

void CLConnectPanel::showSignal(const Connection& connection)
{
    signalBox_->setText(connection.signalName);
    qint32 fore = 0;
    qint32 back = kEQNoEquipColour;
    // No signal key gives black on grey, a key without a table black on kSignalNoColour; with a
    // table, the colour lookup starts from that same pair.
    if (connection.signal > 0) {
        back = kSignalNoColour;
        if (connection.signalTable)
            SI_GetRsSigColour(connection.signal, *connection.signalTable, fore, back, 1, 0);
    }
    setColours(signalBox_, fore, back);
}

// Fields other than 1 and 8 are ignored, as is a call made while a sync is running. The
// textChanged handler runs before setText returns, so it sees the flag raised and stays silent.
void CLConnectPanel::EndTermFieldSync(int fieldIndex, const QString& text)
{
    QLineEdit* box = fieldIndex == 1 ? terms_[0] : fieldIndex == 8 ? terms_[1] : nullptr;
    if (!box || syncing_)
        return;
    syncing_ = true;
    box->setText(text);
    syncing_ = false;
}

// The termination boxes are made open, so a new panel matches its window only after this has been
// called once.
void CLConnectPanel::setEditable(bool editable)
{
    for (int index : {104, 107, 108})
        if (auto* button = findChild<QToolButton*>(QStringLiteral("cmd_local(%1)").arg(index)))
            button->setVisible(editable);
    for (QLineEdit* box : terms_) {
        box->setReadOnly(!editable);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, editable ? QColor(Qt::white) : VbColorToQColor(kEQNoEquipColour));
        box->setPalette(palette);
    }
}

QStringList FlowMenuCaptions(const QString& nameA, const QString& nameB)
{
    // The order is the flow value itself: the window stores the chosen item's index in the Flow
    // cell, and flowPictureIndex reads it back. Item 1, A to B, gives picture 2, the arrow to the
    // right. Moving an item would change what stored values mean.
    return {"Flow: " + nameA + " <-> " + nameB + "   (Bi-Directional: A to/from B)",
            "Flow: " + nameA + " --> " + nameB + "   (A to B)", "Flow: " + nameB + " --> " + nameA + "   (B to A)"};
}

FlexGrid* PortUsageGrid(int end)
{
    auto* grid = new FlexGrid;
    grid->setObjectName(QStringLiteral("VSFG_Connects(%1)").arg(end));
    grid->setRows(2);
    grid->setCols(3);
    grid->setFixedRows(0);
    grid->setFixedCols(0);
    grid->setAllowSelection(false);
    grid->setHighLight(false);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The columns share the full width, so there is nothing to scroll sideways.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int col = 0; col < 3; ++col)
        grid->setColAlignment(col, flexAlignCenterCenter);
    return grid;
}
