#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "platform/dao/Recordset.h"
#include "schematic/model/CableSelFind.h"

// What the cable selection is asked for: the slot whose labels it lists, and the target
// equipment the chosen cable is to connect, left and right, with the equipment table that holds
// their colours.
struct CableSelTargets {
    qint16 slot = 0;
    dao::RecordsetPtr equipment;
    qint32 leftPC = 0;
    qint32 rightPC = 0;
    QString leftName;
    QString rightName;
    qint32 mode = 0;  // 0 both targets, 1 left only, 2 right only
};

// How the current label would connect the targets: its ends as the preview shows them, left
// and right, swapped when the choice is to connect it swapped.
struct CableSelPreview {
    QString cableId;
    QString leftTerm;
    QString rightTerm;
    QString leftEquip;
    QString rightEquip;
    bool swapped = false;
};

// The state of one cable selection apart from its controls: the targets, the slot's labels and
// the current one, the choice the caller reads, and the find boxes' texts with the box in use.
// Every change is emitted; the dialog observes it.
class CableSelection : public QObject {
    Q_OBJECT
public:
    // What the caller does once the selection closes.
    enum Choice : qint32 {
        Nothing = 0,
        Connect = 1,
        ConnectSwapped = 2,
        SingleView = 3,
        MultipleView = 4,
        Recentre = 5,  // on equipmentPC()
    };
    Q_ENUM(Choice)
    // The end of a label that the grid's current column shows.
    enum class End { None, A, B };
    // What a find did: nothing to search for, the label found and made current, or no match.
    enum class Found { Nothing, Yes, No };
    Q_ENUM(Found)

    explicit CableSelection(QObject* parent = nullptr) : QObject(parent) {}

    const CableSelTargets& targets() const { return targets_; }
    void setTargets(const CableSelTargets& targets) { targets_ = targets; }
    // The fore and back colours of the left target, then of the right: black on white unless
    // the equipment table gives them.
    std::array<qint32, 4> targetColours() const;

    // The slot's labels as the grid shows them; the find boxes search a copy of them.
    void setLabels(dao::RecordsetPtr labels);
    const dao::RecordsetPtr& labels() const { return labels_; }
    bool onLabel() const;
    // Makes the label the slot last chose current: true when it is still there.
    bool returnToRemembered();

    Choice choice() const { return choice_; }
    void setChoice(Choice choice);
    // Connect and connect swapped take each other's place.
    void swapEnds();

    // Reads the current label with the end the grid's current column shows: its key (-1 none),
    // remembered in the slot, and the equipment at that end (0 none shown, -1 none connected).
    void readCurrent(End end);
    qint32 cablePC() const { return cablePC_; }
    qint32 equipmentPC() const { return equipmentPC_; }
    // The grid's column shows an end of the label that has equipment.
    bool atEquipment() const { return end_ != End::None && equipmentPC_ > 0; }
    CableSelPreview preview() const;

    // The find boxes: the box last entered and whether the termination and cable ID boxes find
    // only cables without equipment.
    int focusedBox() const { return focusedBox_; }
    void setFocusedBox(int box);
    bool withoutEquipment() const { return withoutEquipment_; }
    void setWithoutEquipment(bool without) { withoutEquipment_ = without; }
    // Finds the text typed into `box` from the first label on.
    Found findTyped(int box, const QString& text);
    // Steps from the current label to the box's first, last, previous or next match.
    Found findStep(int box, int step);
    // The current label's text of the box's column, for a box that shows another text; the box's
    // finds start from it.
    std::optional<QString> boxTextToShow(int box, const QString& shown);

signals:
    void choiceChanged(CableSelection::Choice choice);
    void currentChanged();
    void focusedBoxChanged(int box);
    // A find in `box` ended: with Yes the found label is current.
    void findEnded(int box, CableSelection::Found found);

private:
    Found find(int box, int step);
    qint32 currentKey() const;

    CableSelTargets targets_;
    dao::RecordsetPtr labels_;
    dao::RecordsetPtr finder_;
    CableFinder finds_;
    Choice choice_ = Connect;
    End end_ = End::None;
    qint32 cablePC_ = 0;
    qint32 equipmentPC_ = 0;
    int focusedBox_ = -1;
    bool withoutEquipment_ = false;
};
