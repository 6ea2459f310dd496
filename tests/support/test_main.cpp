#include "foundation/logic/workbooks/ContainedWorkbook.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    contained_workbook::ReaderCommand reader = contained_workbook::readerCommand();
    reader.program = QStringLiteral(WORKBOOK_READER_PROGRAM);
    contained_workbook::setReaderCommand(reader);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
