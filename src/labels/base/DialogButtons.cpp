#include "labels/base/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "core/M_Help.h"

std::array<QPushButton*, 3> OkCancelHelp(QDialog* dialog, QBoxLayout* layout, qint16 helpTopic)
{
    auto* row = new QHBoxLayout;
    std::array<QPushButton*, 3> buttons{};
    const char* captions[] = {"&Ok", "&Cancel", "&Help"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), dialog);
        buttons[i]->setAutoDefault(false);
        row->addWidget(buttons[i]);
    }
    QObject::connect(buttons[0], &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons[1], &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(buttons[2], &QPushButton::clicked, dialog, [helpTopic] { HelpShowTopic(helpTopic); });
    layout->addLayout(row);
    return buttons;
}
