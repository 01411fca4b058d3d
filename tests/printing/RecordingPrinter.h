#pragma once
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>

#include "platform/print/PrinterDevice.h"

// A printer that keeps what is printed on it: its jobs, and on each page the page's size and the
// texts drawn there with the point (twips from the page's top left) where each starts.  Its
// device draws at 1440 dots per inch, so its pixels are twips.  `widthError` and `heightError`
// make its driver take a page that many twips larger than asked; `refusedJob` is the number of
// the job (counted from 1) that its print server refuses once it is drawn.
class RecordingPrinter : public PrinterDevice {
public:
    struct Text {
        QString text;
        QPointF at;
    };
    struct Page {
        int job = 0;
        qint16 paperSize = 0;
        qint32 width = 0;
        qint32 height = 0;
        QList<Text> texts;
        // The texts that contain `part`, in the order they were drawn.
        QList<Text> find(const QString& part) const
        {
            QList<Text> found;
            for (const Text& text : texts)
                if (text.text.contains(part))
                    found << text;
            return found;
        }
    };

    RecordingPrinter()
    {
        PrinterDevice::Page page;
        const QSize a4 = StandardPaperTwips(vbPrinter::PaperA4);
        page.width = a4.width();
        page.height = a4.height();
        askPage(page);
    }
    ~RecordingPrinter() override { EndDoc(); }

    QString DeviceName() const override { return "Recorder"; }
    int Resolution() const override { return 1440; }
    double MinimumPageLength() const override { return minimumLength; }

    QList<Page> pages;
    int jobs = 0;
    qint32 widthError = 0;
    qint32 heightError = 0;
    double minimumLength = 0;
    int refusedJob = 0;

protected:
    PrinterDevice::Page takePage(const PrinterDevice::Page& asked) override
    {
        // The driver's error falls on each size as it is asked for.
        PrinterDevice::Page taken = asked;
        if (taken.paperSize == vbPrinter::PaperUser) {
            if (asked.width != Width())
                taken.width += widthError;
            if (asked.height != Height())
                taken.height += heightError;
        }
        return taken;
    }
    QPaintDevice* beginJob() override
    {
        ++jobs;
        addPage();
        return &device_;
    }
    void startNextPage() override { addPage(); }
    bool jobEnded(bool painted) override { return painted && jobs != refusedJob; }

private:
    void addPage()
    {
        pages.append({jobs, PaperSize(), Width(), Height(), {}});
        device_.size = QSize(Width(), Height());
    }

    class Engine : public QPaintEngine {
    public:
        explicit Engine(RecordingPrinter& printer) : QPaintEngine(AllFeatures), printer_(printer) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            printer_.pages.last().texts.append({item.text(), state->transform().map(p)});
        }
        Type type() const override { return User; }

    private:
        RecordingPrinter& printer_;
    };

    class Device : public QPaintDevice {
    public:
        explicit Device(RecordingPrinter& printer) : engine_(printer) {}
        QPaintEngine* paintEngine() const override { return &engine_; }
        QSize size;

    protected:
        int metric(PaintDeviceMetric metric) const override
        {
            switch (metric) {
            case PdmWidth:
                return size.width();
            case PdmHeight:
                return size.height();
            case PdmWidthMM:
                return int(size.width() * 25.4 / 1440);
            case PdmHeightMM:
                return int(size.height() * 25.4 / 1440);
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 1440;
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
            }
        }

    private:
        mutable Engine engine_;
    };

    Device device_{*this};
};
