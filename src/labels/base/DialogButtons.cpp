/*
 * Builds two pieces for a dialog, a row of three buttons and a two-way choice of labels, each
 * appended to the caller's layout, with widgets that Qt deletes along with the dialog.
 */
#include "labels/base/DialogButtons.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/M_Help.h"

std::array<QPushButton*, 3> OkCancelHelp(QDialog* dialog, QBoxLayout* layout, qint16 helpTopic)
{
    auto* row = new QHBoxLayout;
    std::array<QPushButton*, 3> buttons{};
    const char* captions[] = {"&Ok", "&Cancel", "&Help"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), dialog);
        // Buttons in a QDialog are auto-default otherwise, and Enter in a field could press one.
        buttons[i]->setAutoDefault(false);
        row->addWidget(buttons[i]);
    }
    QObject::connect(buttons[0], &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons[1], &QPushButton::clicked, dialog, &QDialog::reject);
    // The topic is captured by value because the click comes after this function has returned.
    QObject::connect(buttons[2], &QPushButton::clicked, dialog, [helpTopic] { HelpShowTopic(helpTopic); });
    layout->addLayout(row);
    return buttons;
}

QGroupBox* WhichLabelsGroup(QDialog* dialog, QBoxLayout* layout, const QString& title, const QString& tip,
                            std::array<QRadioButton*, 2>& options)
{
    auto* group = new QGroupBox(title, dialog);
    group->setToolTip(tip);
    auto* groupLayout = new QVBoxLayout(group);
    // Sharing the group box as parent makes the two exclusive; neither starts checked.
    options[0] = new QRadioButton(QStringLiteral("&Current Vosta Label"), group);
    options[1] = new QRadioButton(QStringLiteral("&Highlighted Vosta Labels"), group);
    for (QRadioButton* option : options)
        groupLayout->addWidget(option);
    layout->addWidget(group);
    return group;
}
