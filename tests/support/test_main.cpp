#include "foundation/logic/workbooks/ContainedWorkbook.h"

#include <QApplication>

#include <cstring>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // --engine=postgresql: the logic tests run on the test cluster (see tests/support/TestServer.h).
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--engine=", 9) == 0) qputenv("STORELEDGER_TEST_ENGINE", argv[i] + 9);
    QApplication app(argc, argv);
    contained_workbook::ReaderCommand reader = contained_workbook::readerCommand();
    reader.program = QStringLiteral(WORKBOOK_READER_PROGRAM);
    contained_workbook::setReaderCommand(reader);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
