#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>

class F_Splash;
class QPlainTextEdit;
class QPushButton;

// The memory, system and processor figures of the machine the program runs on.
struct MachineFigures {
    quint64 TotalPhysical = 0;
    quint64 AvailablePhysical = 0;
    qint32 MemoryLoad = 0;  // per cent of the physical memory in use
    quint64 TotalVirtual = 0;
    quint64 AvailableVirtual = 0;
    QString SystemName;
    qint32 SystemMajor = 0;
    qint32 SystemMinor = 0;
    qint32 SystemBuild = 0;
    QString ServicePack;
    qint32 PageSize = 0;
    quint64 LowestAddress = 0;
    quint64 HighestAddress = 0;
    qint32 Processors = 0;
    QString ProcessorName;  // empty when unknown
};

// The figures of this machine, from the kernel's reports.
MachineFigures ReadMachineFigures();
// The size of the address space a process can map, from its memory map (the kernel's
// /proc/<pid>/maps text): the power of two that holds its highest mapping (its stack, at the
// top of the user space), the kernel's own page left out; a limit on the address space set for
// the process lowers it.
quint64 UserAddressSpace(const QByteArray& maps);
// The about text with its lines ended by CR LF: the product, the versions, the folders and
// files in use, the label printer and the machine's figures.
QString HelpAboutText(const MachineFigures& figures);

// The about box: the about text in one read-only box.  "&More" shows the splash window;
// "&Close" closes that too.
class FM_HelpAbout : public QDialog {
    Q_OBJECT
public:
    explicit FM_HelpAbout(QWidget* parent = nullptr);
    ~FM_HelpAbout() override;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showMore();

    QPlainTextEdit* Txt_HelpAbout = nullptr;
    std::array<QPushButton*, 2> cmd_Actions{};
    QPointer<F_Splash> splash_;
};
