#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QVariant>
#include <vector>

#include "core/data/M_DBKit.h"
#include "core/data/M_DBTransaction.h"
#include "core/data/M_ErrorLog.h"
#include "designtools/blocks/M_BlockStore.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"

// The stores as the program ships them: the tables and, in the libraries, the blocks drawn here.

namespace {

using dao::dbBoolean;
using dao::dbInteger;
using dao::dbLong;
using dao::dbLongBinary;
using dao::dbMemo;
using dao::dbSingle;
using dao::dbText;

const std::vector<DBFieldSpec> kLibraryColumns{
    {"TPLEN", dbText, 60, {}}, {"TPLED", dbLongBinary, 0, {}}, {"TPLEH", dbMemo, 0, {}}, {"TPLEF", dbText, 255, {}}};

std::vector<DBFieldSpec> DrawingColumns()
{
    std::vector<DBFieldSpec> columns{
        {"MN", dbText, 60, {}},      {"MC", dbMemo, 0, {}},        {"MPO", dbInteger, 0, {}},
        {"MPS", dbInteger, 0, {}},   {"MTB", dbBoolean, 0, {}},    {"MTBFN", dbText, 64, {}},
        {"MTBFS", dbSingle, 0, {}},  {"MTBFB", dbBoolean, 0, {}},  {"MTBFI", dbBoolean, 0, {}},
        {"MTBFU", dbBoolean, 0, {}}, {"MTBFST", dbBoolean, 0, {}}, {"MS", dbLong, 0, {}}};
    for (int i = 0; i <= 10; ++i)
        columns.push_back({QStringLiteral("PI%1").arg(i), dbText, 100, {}});
    return columns;
}

const std::vector<DBFieldSpec> kElementColumns{
    {"EOPC", dbLong, 0, {}},     {"EN", dbText, 60, {}},     {"UELE", dbBoolean, 0, {}}, {"EO", dbInteger, 0, {}},
    {"EL", dbSingle, 0, {}},     {"ET", dbSingle, 0, {}},    {"EW", dbSingle, 0, {}},    {"EH", dbSingle, 0, {}},
    {"EUDN", dbText, 255, {}},   {"EUNV", dbBoolean, 0, {}}, {"EUN", dbText, 60, {}},    {"EUFN", dbText, 64, {}},
    {"EUFS", dbSingle, 0, {}},   {"EUFB", dbBoolean, 0, {}}, {"EUFI", dbBoolean, 0, {}}, {"EUFU", dbBoolean, 0, {}},
    {"EUFST", dbBoolean, 0, {}}, {"EUFP", dbInteger, 0, {}}};

struct ShippedBlock {
    const char* name;
    const char* information;
    QSize size;
    void (*draw)(QPainter&, const QRect&);
};

void DrawAmplifier(QPainter& p, const QRect& r)
{
    QPainterPath triangle;
    triangle.moveTo(r.left() + 8, r.top() + 4);
    triangle.lineTo(r.right() - 8, r.center().y());
    triangle.lineTo(r.left() + 8, r.bottom() - 4);
    triangle.closeSubpath();
    p.drawPath(triangle);
    p.drawLine(r.left(), r.center().y(), r.left() + 8, r.center().y());
    p.drawLine(r.right() - 8, r.center().y(), r.right(), r.center().y());
}

void DrawSplitter(QPainter& p, const QRect& r)
{
    const QRect box = r.adjusted(10, 6, -10, -6);
    p.drawRect(box);
    p.drawLine(r.left(), r.center().y(), box.left(), r.center().y());
    p.drawLine(box.right(), box.top() + box.height() / 4, r.right(), box.top() + box.height() / 4);
    p.drawLine(box.right(), box.bottom() - box.height() / 4, r.right(), box.bottom() - box.height() / 4);
    p.drawLine(box.left(), r.center().y(), box.right(), box.top() + box.height() / 4);
    p.drawLine(box.left(), r.center().y(), box.right(), box.bottom() - box.height() / 4);
}

void DrawCamera(QPainter& p, const QRect& r)
{
    const QRect body = r.adjusted(4, r.height() / 4, -r.width() / 3, -r.height() / 4);
    p.drawRect(body);
    QPolygon lens{{body.right(), body.center().y() - 4},
                  {r.right() - 4, body.top()},
                  {r.right() - 4, body.bottom()},
                  {body.right(), body.center().y() + 4}};
    p.drawPolygon(lens);
}

void DrawMonitor(QPainter& p, const QRect& r)
{
    const QRect screen = r.adjusted(4, 4, -4, -r.height() / 4);
    p.drawRect(screen);
    p.drawRect(screen.adjusted(4, 4, -4, -4));
    p.drawLine(r.center().x(), screen.bottom(), r.center().x(), r.bottom() - 4);
    p.drawLine(r.center().x() - 12, r.bottom() - 4, r.center().x() + 12, r.bottom() - 4);
}

void DrawPatchPanel(QPainter& p, const QRect& r)
{
    const QRect panel = r.adjusted(2, 8, -2, -8);
    p.drawRect(panel);
    for (int i = 0; i < 8; ++i)
        p.drawEllipse(QPoint(panel.left() + 8 + i * (panel.width() - 16) / 7, panel.center().y()), 3, 3);
}

void DrawSwitch(QPainter& p, const QRect& r)
{
    const QRect box = r.adjusted(2, 6, -2, -6);
    p.drawRect(box);
    for (int i = 0; i < 8; ++i)
        p.drawRect(box.left() + 6 + i * (box.width() - 12) / 8, box.bottom() - 10, 6, 6);
    p.drawLine(box.left() + 6, box.top() + 8, box.right() - 6, box.top() + 8);
}

void DrawPowerSupply(QPainter& p, const QRect& r)
{
    const QRect box = r.adjusted(6, 6, -6, -6);
    p.drawRect(box);
    QPainterPath wave;
    wave.moveTo(box.left() + 6, box.center().y());
    wave.cubicTo(box.left() + 12, box.top() + 4, box.center().x() - 6, box.top() + 4, box.center().x(),
                 box.center().y());
    wave.cubicTo(box.center().x() + 6, box.bottom() - 4, box.right() - 12, box.bottom() - 4, box.right() - 6,
                 box.center().y());
    p.drawPath(wave);
}

const ShippedBlock kSystemBlocks[] = {
    {"Amplifier", "Amplifier: one input, one output, gain set on the unit.", {64, 40}, DrawAmplifier},
    {"Splitter 2-Way", "Passive splitter: one input, two outputs.", {64, 40}, DrawSplitter},
    {"Camera", "Camera: one video output, power input.", {64, 40}, DrawCamera},
    {"Monitor", "Monitor: video input, power input.", {56, 56}, DrawMonitor},
    {"Patch Panel 8-Way", "Patch panel: eight front and eight rear connections.", {96, 32}, DrawPatchPanel},
    {"Network Switch 8-Port", "Network switch: eight ports, power input.", {96, 40}, DrawSwitch},
    {"Power Supply", "Power supply: mains input, low-voltage output.", {56, 48}, DrawPowerSupply},
};

QImage BlockPicture(const ShippedBlock& block)
{
    QImage picture(block.size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    block.draw(painter, picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

void FillLibrary(dao::Database& db, const QString& table)
{
    DBTransaction transaction(db);
    for (const ShippedBlock& block : kSystemBlocks)
        db.Execute("INSERT INTO " + table + " (TPLEN, TPLED, TPLEH, TPLEF) VALUES (?, ?, ?, ?)",
                   QVariantList{QString::fromLatin1(block.name), BlockPictureBytes(BlockPicture(block)),
                                QString::fromLatin1(block.information), QString()},
                   dao::dbFailOnError);
    transaction.commit();
}

}  // namespace

bool BlockStoresCreate(const QString& folder)
{
    try {
        const QString systemPath = QDir(folder).filePath(kSystemBlockStoreName);
        const QString userPath = QDir(folder).filePath(kUserBlockStoreName);
        QFile::remove(systemPath);
        QFile::remove(userPath);
        dao::DatabasePtr system = DBWorkspace().CreateDatabase(systemPath);
        if (!DBTableCreate(*system, QStringLiteral("RBTPL"), kLibraryColumns))
            return false;
        FillLibrary(*system, QStringLiteral("RBTPL"));
        system->Close();

        dao::DatabasePtr user = DBWorkspace().CreateDatabase(userPath);
        const auto drawingColumns = DrawingColumns();
        const bool made = DBTableCreate(*user, QStringLiteral("UBTPL"), kLibraryColumns)
                          && DBTableCreate(*user, QStringLiteral("BDM"), drawingColumns)
                          && DBTableCreate(*user, QStringLiteral("BDE"), kElementColumns);
        user->Close();
        return made;
    } catch (const std::exception& error) {
        ELogTrapped(error, QStringLiteral("BlockStoresCreate"));
        return false;
    }
}
