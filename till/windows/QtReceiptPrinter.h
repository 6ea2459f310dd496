#pragma once

#include "till/logic/ReceiptPrinting.h"

#include <QPainter>

#include <memory>

class QPrinter;

// The receipt on the system's default printer, or into a PDF file when one is named.
class QtReceiptPrinter : public till::ReceiptPrinter {
  public:
    explicit QtReceiptPrinter(QString pdfFile = {});
    ~QtReceiptPrinter() override;

    Result<void> begin(const QFont &font) override;
    void drawLine(int xDots, int yDots, const QString &text) override;
    Result<void> end() override;

  private:
    QString m_pdfFile;
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    double m_scale = 1.0;
};
