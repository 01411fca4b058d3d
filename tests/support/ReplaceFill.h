#pragma once
#include <QString>

#include "labels/grid/FM_ColEdit.h"

// Fills the Search & Replace dialog to replace `from` by `to` in the first comment of every label.
inline void FillCommentReplace(FM_ColEdit& dialog, const QString& from, const QString& to)
{
    constexpr int comment1 = 18;
    dialog.Cmb_Field->setCurrentIndex(comment1);
    emit dialog.Cmb_Field->activated(comment1);
    dialog.Txt_replace[0]->setText(from);
    dialog.Txt_replace[1]->setText(to);
    dialog.Opt_Rows[2]->setChecked(true);
}
