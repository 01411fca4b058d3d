#pragma once
#include <QDialog>
#include <array>

#include "layouts/M_Layout.h"

class QLabel;
class QScrollBar;
class ColourMapGrid;

// "Colour Mapping": the 256 colours of a layout's colour band as a 16 x 16 grid, one cell per
// character code, each marked with its character.  A cell is picked with the mouse, the arrow
// keys (which wrap round the grid) or by typing its character; the red, green and blue bars set
// its colour.  The caller's table changes only when it copies the map back after OK.
class FM_ColSel : public QDialog {
    Q_OBJECT
public:
    explicit FM_ColSel(QWidget* parent = nullptr);

    // load: the caller's colours into the map; otherwise the map into the caller's colours.
    void SetColAray(bool load, BandColours& colours);
    // True when the dialog ended with Cancel.
    bool Cancel = true;

    qint16 selectedCode() const { return selected_; }
    // The selection rules: the cell after an arrow key, and the cell of a typed character.
    static qint16 codeAfterArrow(qint16 code, int key);
    void selectCode(qint16 code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    bool previewKey(QKeyEvent* event);
    void showSelected();
    void barsChanged();

    BandColours colours_{};
    qint16 selected_ = 0;
    bool updating_ = false;
    ColourMapGrid* grid_ = nullptr;
    std::array<QScrollBar*, 3> bars_{};
    std::array<QLabel*, 3> values_{};
};
