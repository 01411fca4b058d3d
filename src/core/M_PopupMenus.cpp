#include "core/M_PopupMenus.h"

#include <QAction>
#include <QMenu>

#include "core/M_XScreen.h"
#include "platform/ui/MenuStep.h"

namespace {

constexpr int kListItems = 16;
constexpr int kBitsItems = 31;
constexpr int kFieldMenuDummy = 26;

// The field menu's items by their bits; item 1 is the separator shown with item 0.
constexpr qint32 kFieldBits[] = {
    0x1,   0x1,   0x200000, 0x400000, 0x800000, 0x1000000, 0x2,    0x4,    0x8,     0x10,    0x20,    0x40,    0x80,
    0x100, 0x200, 0x4000,   0x8000,   0x400,    0x800,     0x1000, 0x2000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000,
};

QAction* item(const char* menu, int index) { return XMainWindow()->menuItem(menu, index); }

bool bitSet(qint32 mask, qint32 bit) { return (mask & bit) == bit; }

// A separator keeps no text, which some styles would draw beside its line.
void setCaption(QAction* action, const QString& caption)
{
    const bool separator = caption == "-";
    action->setSeparator(separator);
    action->setText(separator ? QString() : caption);
    action->setVisible(!caption.isEmpty());
}

qint16 popUp(const char* menu) { return XMainWindow()->popupHiddenMenu(menu); }

// A menu that is up for a command is neither filled nor shown for another.
bool up(const char* menu) { return PopupMenuUp(*XMainWindow()->topMenu(menu)); }

// The list menu MH5: every item unchecked, shown and enabled, then the captions and the enabled
// bits of the shown items.
void fillList(const QStringList& captions, qint32 enabledMask)
{
    for (int i = 0; i < kListItems; ++i) {
        QAction* action = item("MH5", i);
        action->setCheckable(false);
        action->setChecked(false);
        action->setEnabled(true);
        setCaption(action, captions.value(i));
        if (action->isVisible())
            action->setEnabled(bitSet(enabledMask, qint32(1) << i));
    }
}

}  // namespace

bool PopupFieldMenu(FieldMenuRequest& request)
{
    if (request.ShowMask == 0 || up("MH4"))
        return false;
    item("MH4", kFieldMenuDummy)->setVisible(true);
    for (int i = 0; i < kFieldMenuDummy; ++i)
        item("MH4", i)->setVisible(bitSet(request.ShowMask, kFieldBits[i]));
    item("MH4", kFieldMenuDummy)->setVisible(false);
    const qint16 chosen = popUp("MH4");
    if (chosen < 0 || chosen == 1 || chosen >= kFieldMenuDummy)
        return false;
    request.ChosenBit = kFieldBits[chosen];
    return true;
}

qint16 PopupMenuChecked(const QStringList& captions, const QList<bool>& checked, qint32 enabledMask)
{
    if (up("MH5"))
        return -1;
    fillList(captions, enabledMask);
    for (int i = 0; i < kListItems; ++i) {
        item("MH5", i)->setCheckable(checked.value(i));
        item("MH5", i)->setChecked(checked.value(i));
    }
    return PopupMenuWait();
}

qint16 PopupMenuList(const QStringList& captions, qint32 enabledMask)
{
    if (up("MH5"))
        return -1;
    fillList(captions, enabledMask);
    return PopupMenuWait();
}

qint16 PopupMenuGroups(const QStringList& captions) { return PopupMenuList(captions, -1); }

qint16 PopupMenuBits(BitsMenuRequest& request)
{
    if (up("MH6"))
        return -1;
    for (int i = 0; i < kBitsItems; ++i) {
        QAction* action = item("MH6", i);
        setCaption(action, request.Captions[i]);
        const qint32 bit = qint32(1) << i;
        action->setEnabled(bitSet(request.EnabledBits, bit));
        action->setCheckable(bitSet(request.CheckedBits, bit));
        action->setChecked(bitSet(request.CheckedBits, bit));
    }
    return popUp("MH6");
}

qint16 PopupMenuWait() { return popUp("MH5"); }
