#pragma once
#include <QDialog>
#include <QFrame>
#include <QString>
#include <memory>

#include "core/M_XScreen.h"
#include "shell/fm_ColourselPalette.h"

class FlexGrid;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace dao {
class Recordset;
}

// A sunken panel that shows an item in a pair of colours: a centred caption in the foreground
// colour on the background colour, or instead a horizontal line across it in the line colour.
class ColourPanel : public QFrame {
    Q_OBJECT
public:
    explicit ColourPanel(QWidget* parent = nullptr);

    qint32 BackColour() const { return back_; }
    void setBackColour(qint32 colour);
    qint32 ForeColour() const { return fore_; }
    void setForeColour(qint32 colour);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The line: its colour, whether it shows, and its height inside the panel in twips.
    qint32 LineColour() const { return line_; }
    void setLineColour(qint32 colour);
    void showLine(double yTwips);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint32 back_ = 0;
    qint32 fore_ = 0;
    qint32 line_ = 0;
    QString caption_;
    bool lineVisible_ = false;
    double lineY_ = 0;
};

// The placement of the colour picker, kept for the run of the program.
extern FormPlacement gColourSelPlacement;

// The colour picker: the user chooses the background and foreground colours of an item (an
// equipment name in mode 0, a signal's line in mode 1) from the preset palette or by copying
// the colours of an existing record.  The caller sets the inputs, shows the dialog modally, and
// when OCancel is false takes IOBGColour and IOFGColour (and IOMatchWithPC).
class fm_Coloursel : public QDialog, public ColourselPaletteHost {
    Q_OBJECT
public:
    explicit fm_Coloursel(QWidget* parent = nullptr);
    ~fm_Coloursel() override;

    QString ICaption;
    qint32 IMode = 0;
    QString IEquipSigName;
    qint32 IOFGColour = 0;
    qint32 IOBGColour = 0;
    bool IMatchWithVis = false;
    QString IMatchWithStr;
    // The records whose colours can be copied; the dialog moves it, so pass a clone.  Every
    // record has the key field G_TZZPC.
    std::shared_ptr<dao::Recordset> IRsBrowse;
    QString IRsNameFldName;
    QString IRsBGCFldName;
    QString IRsFGCFldName;
    qint32 IOMatchWithPC = 0;
    bool OCancel = false;

    // The palette's side of the dialog.
    bool paletteLoaded() const override { return loaded_; }
    bool backgroundChosen() const override;
    qint32 currentBackColour() const override { return IOBGColour; }
    qint32 currentForeColour() const override { return IOFGColour; }
    void takeNewBackColour(qint32 colour) override;
    void takeNewForeColour(qint32 colour) override;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Tab { kExistingTab = 0, kPaletteTab = 1 };

    void createControls();
    void createPreview();
    void createTabs();
    void createButtons();
    void load();
    void applyMode();
    void fitCaptions();
    void fillExistingList();
    void selectMatchingEntry();
    bool paletteIsCurrent() const;
    void pickExisting();
    void listDoubleClicked();
    void tabChanged();
    void enterExistingTab();
    void enterPaletteTab();
    void chooseOption(int index);
    void optionClicked(int index);
    void actionClicked(int index);
    void okPressed();
    void matchCurrentColours();

    QFrame* sspan_pvw = nullptr;
    QLabel* lbl_misc[2] = {};
    ColourPanel* sspan_equipcab = nullptr;
    ColourPanel* sspan_equipcab_m = nullptr;
    QRadioButton* opt_BackFore[2] = {};
    QTabWidget* SSTab_Mode = nullptr;
    QListWidget* lst_Browse = nullptr;
    FlexGrid* vsfg_presetcol = nullptr;
    QPushButton* cmd_Action[4] = {};

    bool loaded_ = false;
    bool loadRun_ = false;
    qint32 pickBack_ = 0;
    qint32 pickFore_ = 0;
    qint32 nullBack_ = 0;
    qint32 nullFore_ = 0;
    PaletteCells cells_;
};
