#pragma once
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class FlexGrid;
class QLabel;
class QLineEdit;
class QToolButton;
namespace dao {
class Database;
class Recordset;
}  // namespace dao

// The connection panel of the multiple-label window's top bar: for each end the equipment's
// name in its colours, the usage of its inputs, outputs and bidirectional ports, the end's
// termination box and its buttons; between the ends the signal flow picture with its button and
// the cable's signal in the signal's colours.  Field indexes are those of the label field table
// (0 and 7 the end names, 1 and 8 the terminations, 6 the signal); button indexes are those of
// the window's top-bar buttons (102 and 103 schematic, 104 flow, 105 and 106 equipment, 107 and
// 108 termination, 109 signal).
class CLConnectPanel : public QWidget {
    Q_OBJECT
public:
    // What ConnectShow shows of the current label.
    struct Connection {
        QVariant flow;    // the Signal Flow cell
        qint32 endA = 0;  // equipment keys of the two ends
        qint32 endB = 0;
        qint32 signal = 0;  // the Signal PC cell
        QString nameA, nameB, signalName;
        dao::Database* db = nullptr;
        dao::Recordset* equipment = nullptr;    // the window's records of TEQ
        dao::Recordset* signalTable = nullptr;  // and of SD_
    };

    explicit CLConnectPanel(QWidget* parent = nullptr);

    // Refreshes the flow picture, the ends or the signal.  Nothing before `setActivated`.
    void ConnectShow(bool flow, bool equipment, bool signal, const Connection& connection);
    void setActivated(bool activated) { activated_ = activated; }

    // Puts a termination text (field 1 or 8) into its box without reporting it back.
    void EndTermFieldSync(int fieldIndex, const QString& text);
    // Termination boxes white and open while editing is allowed, grey and locked otherwise; the
    // flow and termination buttons shown only while it is allowed.
    void setEditable(bool editable);

    // The box of field 0, 1, 6, 7 or 8; nullptr for another index.
    QLineEdit* fieldBox(int fieldIndex) const;
    FlexGrid* connectsGrid(int end) const { return end == 0 ? connects_[0] : connects_[1]; }
    // The picture shown for a flow value: 2 towards end B (flow 1), 0 towards end A (flow 2), 1
    // both ways (flow 0), 3 none (anything else).
    static int flowPictureIndex(const QVariant& flow);
    int shownFlowPicture() const { return shownFlow_; }
    // Img_arrow(n): 120 x 15 pixels, red on white.
    static QPixmap Img_arrow(int index);

signals:
    // A top-bar button of the panel was pressed.
    void buttonClicked(int index);
    // The user typed into a termination box (field 1 or 8).
    void terminationEdited(int fieldIndex, const QString& text);
    // A double-click on an end name or the signal box.
    void connectionBoxRequested(int fieldIndex);
    // A key typed into an end name or the signal box, by its character code.
    void connectionBoxTyped(int fieldIndex, int keyAscii);
    // A mouse press on one of the boxes (field 0, 1, 6, 7 or 8).
    void boxPressed(int fieldIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeEnd(int end);
    QWidget* makeMiddle();
    QToolButton* makeButton(int index, const QString& caption, const QString& tip);
    void showEnd(int end, const Connection& connection);
    void showSignal(const Connection& connection);

    QLineEdit* names_[2] = {};
    QLineEdit* terms_[2] = {};
    FlexGrid* connects_[2] = {};
    QLabel* img_flow = nullptr;
    QLineEdit* signalBox_ = nullptr;
    bool activated_ = false;
    bool syncing_ = false;
    int shownFlow_ = 3;
};

// The three items of the signal-flow menu between the two end names.
QStringList FlowMenuCaptions(const QString& nameA, const QString& nameB);

// The port usage grid of end 0 or 1 ("VSFG_Connects(end)"): two rows of three centred columns
// of equal width, without headers, scroll bars, selection or focus.
FlexGrid* PortUsageGrid(int end);
