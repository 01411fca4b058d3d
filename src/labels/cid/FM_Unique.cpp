/*
 * Shows one form in two uses: editing a slot's uniqueness settings, or displaying a label's
 * failure mask. The constructor lays out every control from fixed twip positions and then enlarges
 * or shifts them to suit the real font. The entry functions set the use and its input before the
 * dialog runs, and the first show loads the matching state. In the settings use the chosen modes
 * are held in members until done() copies everything into gSlotUnique, which happens only after
 * Ok.
 */
#include "labels/cid/FM_Unique.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/M_Help.h"
#include "core/data/M_SlotRecord.h"
#include "core/M_XScreen.h"
#include "labelrows/M_Unique.h"
#include "labels/cid/DialogParts.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Yields.h"

namespace {

constexpr qint16 kUniqueHelpId = 13;

// Places a control at left, top, width and height in twips inside its parent, never narrower or
// lower than its caption needs in the screen's font.
void place(QWidget* control, int left, int top, int width, int height)
{
    // The size hint depends on the control's font and caption, so both must be set before this
    // call. A design width of 146 pixels with a hint of 170 gives 170.
    const QSize needed = control->sizeHint();
    control->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), std::max(TwipsToPixelsX(width), needed.width()),
                         std::max(TwipsToPixelsY(height), needed.height()));
}

// Widens a window or frame to hold its children with a margin.
void holdChildren(QWidget* container, int designWidth, int designHeight)
{
    // Starts empty and grows to the union of the direct children, hidden ones included, so the
    // frames keep their room even when they are not shown. If the children reach to 290, the
    // margin is 8 and the design width 284, the container becomes 298 wide.
    QRect used;
    for (const QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        used |= child->geometry();
    const int margin = TwipsToPixelsX(120);
    container->resize(std::max(designWidth, used.right() + margin), std::max(designHeight, used.bottom() + margin));
}

struct Place {
    const char* caption;
    int left, top;
};

// The position in this table is the field number used for FieldFlags and for the failure mask, so
// the rows must not be reordered for the sake of the layout.
const Place kFieldBoxes[kUniqueFieldCount] = {
    {"Cable End &A Termination", 60, 60},
    {"Cable End &A Connector", 60, 450},
    {"Cable End &A Attributes", 60, 840},
    {"Cable End &B Termination", 60, 1320},
    {"Cable End &B Connector", 60, 1710},
    {"Cable End &B Attributes", 60, 2100},
    {"Cable &Identification Code", 2850, 90},
    {"Comment &1", 60, 2580},
    {"Comment &2", 60, 2970},
    {"Comment &3", 60, 3360},
    {"Comment &4", 60, 3750},
    {"Comment &5", 60, 4140},
    {"Cable &Type", 30, 4590},
    {"Cable &Length", 30, 4980},
};
// Index of the "Cable &Identification Code" row above; it has to follow if that row moves.
constexpr int kCableIdBox = 6;
// The room a radio button's round indicator takes before its caption.
constexpr int kIndicatorPixels = 24;

// A caption broken into lines no wider than `width` pixels, at its blanks: option buttons do not
// wrap their captions themselves.
QString wrapped(const QString& caption, const QFontMetrics& metrics, int width)
{
    // Words are added to a line while it still fits. With a width of 100, words of 40 and 50 and a
    // blank of 5 share a line at 95, and the next word starts a new one. A word wider than the
    // limit gets a line to itself.
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        // The & only marks the shortcut letter and is not drawn, so it is left out of the
        // measurement.
        if (!line.isEmpty() && metrics.horizontalAdvance(QString(longer).remove('&')) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines.join('\n');
}

}  // namespace

FM_Unique::FM_Unique(QWidget* parent) : QDialog(parent)
{
    setObjectName("FM_Unique");
    setWindowTitle("Unique Status");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The font is set before any child exists, because place() and wrapped() measure captions in
    // the font the children inherit.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);
    setAutoFillBackground(true);

    for (int i = 0; i < kUniqueFieldCount; ++i) {
        Chk_Unique[i] = new QCheckBox(kFieldBoxes[i].caption, this);
        Chk_Unique[i]->setObjectName(ControlName("Chk_Unique", i));
        place(Chk_Unique[i], kFieldBoxes[i].left, kFieldBoxes[i].top, 2200, 345);
    }
    connect(Chk_Unique[kCableIdBox], &QCheckBox::clicked, this, &FM_Unique::cableIdClick);

    Frm_CIDTestMode = new QGroupBox("Cable ID Test &Mode", this);
    Frm_CIDTestMode->setObjectName("Frm_CIDTestMode");
    place(Frm_CIDTestMode, 2790, 510, 4260, 1935);
    // Both frames start hidden; Form_Load() shows them only in the settings use.
    Frm_CIDTestMode->hide();
    Frm_CIDTestMode->setEnabled(false);
    const char* const testModes[] = {
        "A&dvanced (DEFAULT) - Set Unique Status by individually testing each field used to create the CID. ",
        "&Simple - Ignore CID Mode and set Unique Status by testing the completed CID."};
    const int testModePlaces[2][4] = {{150, 240, 3930, 855}, {150, 1020, 3960, 705}};
    for (int i = 0; i < 2; ++i) {
        // Radio buttons exclude each other within one parent, so the test modes and the space
        // modes need separate frames as parents.
        Opt_CIDFields[i] = new QRadioButton(Frm_CIDTestMode);
        Opt_CIDFields[i]->setObjectName(ControlName("Opt_CIDFields", i));
        Opt_CIDFields[i]->setEnabled(false);
        // Wrapped before place() is called, so that the size hint counts the extra lines.
        Opt_CIDFields[i]->setText(wrapped(testModes[i], Opt_CIDFields[i]->fontMetrics(),
                                          TwipsToPixelsX(testModePlaces[i][2]) - kIndicatorPixels));
        place(Opt_CIDFields[i], testModePlaces[i][0], testModePlaces[i][1], testModePlaces[i][2], testModePlaces[i][3]);
        OnChosen(Opt_CIDFields[i], chosenTestMode_, i);
    }

    Frm_opts = new QGroupBox("&General Options", this);
    Frm_opts->setObjectName("Frm_opts");
    place(Frm_opts, 2790, 2730, 4275, 1680);
    Frm_opts->hide();
    const char* const spaces[] = {"All Spaces are included when Testing",
                                  "Ignore Leading and Trailing Spaces when Testing", "Ignore ALL Spaces when Testing"};
    const int spacesWidths[] = {3555, 3945, 3855};
    for (int i = 0; i < 3; ++i) {
        Opt_Spaces[i] = new QRadioButton(spaces[i], Frm_opts);
        Opt_Spaces[i]->setObjectName(ControlName("Opt_Spaces", i));
        place(Opt_Spaces[i], 120, 315 + 240 * i, spacesWidths[i], 240);
        OnChosen(Opt_Spaces[i], chosenSpaces_, i);
    }
    Chk_Opts0 = new QCheckBox("Ignore U&pper/Lower Case differences", Frm_opts);
    Chk_Opts0->setObjectName("Chk_Opts(0)");
    place(Chk_Opts0, 150, 1080, 3165, 345);

    const char* const actions[] = {"&Ok", "&Help", "&Cancel"};
    for (int i = 0; i < 3; ++i) {
        cmd_action[i] = new QPushButton(actions[i], this);
        cmd_action[i]->setObjectName(ControlName("cmd_action", i));
        cmd_action[i]->setAutoDefault(false);
        place(cmd_action[i], 3180 + 1140 * i, 4830, 900, 360);
    }
    // The order matters from here: the frames grow around their options, then move clear of the
    // left column, and only then is the window sized around them.
    holdChildren(Frm_CIDTestMode, TwipsToPixelsX(4260), TwipsToPixelsY(1935));
    holdChildren(Frm_opts, TwipsToPixelsX(4275), TwipsToPixelsY(1680));
    const int columnLeft = TwipsToPixelsX(2790);
    // The design position, or just right of the first check box if its caption needed more room.
    // With the design at 186 pixels, the box ending at 200 and a gap of 6, the frames start at
    // 206.
    const int clear = std::max(columnLeft, Chk_Unique[0]->geometry().right() + TwipsToPixelsX(90));
    for (QWidget* frame : {static_cast<QWidget*>(Frm_CIDTestMode), static_cast<QWidget*>(Frm_opts)})
        frame->move(clear, frame->y());
    // The cable ID box stands above the test mode frame and moves along with it.
    Chk_Unique[kCableIdBox]->move(clear + TwipsToPixelsX(60), Chk_Unique[kCableIdBox]->y());
    holdChildren(this, TwipsToPixelsX(7290), TwipsToPixelsY(5640));
    // Fixed only after holdChildren() has found the final size.
    setFixedSize(size());
    cmd_action[0]->setDefault(true);
    connect(cmd_action[0], &QPushButton::clicked, this, [this] {
        // Must come before accept(), which calls done(), where the flag decides whether the
        // settings are written.
        accepted_ = true;
        accept();
    });
    connect(cmd_action[1], &QPushButton::clicked, this, [] { HelpShowTopic(kUniqueHelpId); });
    connect(cmd_action[2], &QPushButton::clicked, this, &QDialog::reject);
}

void FM_Unique::showEvent(QShowEvent* event)
{
    // The use, the slot and the mask are set after construction, so loading waits for the first
    // show and runs once.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void FM_Unique::Form_Load()
{
    XFormCentre(this);
    accepted_ = false;
    if (ISetUniqueMode) {
        const UniqueSettings& settings = gSlotUnique[IMyIndex];
        Frm_CIDTestMode->show();
        Frm_opts->show();
        for (int i = 0; i < kUniqueFieldCount; ++i) {
            Chk_Unique[i]->setChecked(XBoolToCheck(settings.FieldFlags[i]) == 1);
            // setChecked() does not send clicked, so the test mode frame has to be brought in line
            // with the box by hand.
            if (i == kCableIdBox)
                cableIdClick();
        }
        // A stored mode outside 0 and 1 checks no button, but it is kept here and written back by
        // Ok unless the user picks another.
        chosenTestMode_ = settings.CIDTestMode;
        if (settings.CIDTestMode == 0 || settings.CIDTestMode == 1)
            Opt_CIDFields[settings.CIDTestMode]->setChecked(true);
        chosenSpaces_ = settings.SpacesMode;
        if (settings.SpacesMode >= 0 && settings.SpacesMode < 3)
            Opt_Spaces[settings.SpacesMode]->setChecked(true);
        Chk_Opts0->setChecked(XBoolToCheck(settings.IgnoreCase) == 1);
        return;
    }
    // There is nothing to cancel in the failure use. Ok just closes, since done() writes only in
    // the settings use.
    cmd_action[2]->hide();
    setWindowTitle("Unique Failure Status");
    for (int i = 0; i < kUniqueFieldCount; ++i) {
        if (UniqueBitTest(qint16(i), IUniqueFails)) {
            Chk_Unique[i]->hide();
            continue;
        }
        Chk_Unique[i]->setStyleSheet("QCheckBox { color: rgb(255, 0, 0); }");
        Chk_Unique[i]->setChecked(true);
    }
}

// Ticking the cable ID box brings back the slot's stored test mode; the test mode frame is
// usable only while the box is ticked.
void FM_Unique::cableIdClick()
{
    const bool ticked = Chk_Unique[kCableIdBox]->isChecked();
    // A choice made before unticking is dropped: with 0 stored and 1 chosen, unticking and ticking
    // again gives 0. The failure use has no slot, so it must not read one here.
    if (ticked && ISetUniqueMode) {
        const qint16 stored = gSlotUnique[IMyIndex].CIDTestMode;
        if (stored == 0 || stored == 1)
            Opt_CIDFields[stored]->setChecked(true);
    }
    Frm_CIDTestMode->setEnabled(ticked);
    // The constructor disabled each option on its own, and enabling the frame does not lift that,
    // so the options are switched one by one.
    for (QRadioButton* option : Opt_CIDFields)
        option->setEnabled(ticked);
}

// Closing writes the settings only after Ok in the settings use.
void FM_Unique::done(int result)
{
    // Cancel and Esc also arrive here, with accepted_ still false, and leave the slot as it was.
    if (accepted_ && ISetUniqueMode) {
        UniqueSettings& settings = gSlotUnique[IMyIndex];
        for (int i = 0; i < kUniqueFieldCount; ++i)
            settings.FieldFlags[i] = XCheckToBool(Chk_Unique[i]->isChecked() ? 1 : 0);
        // Taken from the member, not from the buttons, and written even when the cable ID box is
        // unticked.
        settings.CIDTestMode = chosenTestMode_;
        settings.SpacesMode = chosenSpaces_;
        settings.IgnoreCase = XCheckToBool(Chk_Opts0->isChecked() ? 1 : 0);
    }
    QDialog::done(result);
}

// Gives no result back: after Ok the slot's settings in memory are already changed when this
// returns.
void UniqueOptionsShow(qint16 slot, QWidget* parent)
{
    FM_Unique dialog(parent);
    dialog.ISetUniqueMode = true;
    dialog.IMyIndex = slot;
    ExecModal(dialog);
}

void UniqueFailShow(qint32 mask, QWidget* parent)
{
    // No slot is passed because the failure use neither reads nor writes gSlotUnique.
    FM_Unique dialog(parent);
    dialog.ISetUniqueMode = false;
    dialog.IUniqueFails = mask;
    ExecModal(dialog);
}
