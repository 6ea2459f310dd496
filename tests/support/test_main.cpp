#include "foundation/logic/workbooks/ContainedWorkbook.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

namespace {
// A dialog a test waited for (whenOpen) that never came up fails the test.
class WaitingLooksCheck : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (const int waiting = endWaitingLooks())
            ADD_FAILURE() << waiting << " dialog(s) awaited with whenOpen never came up";
    }
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // --engine=postgresql: the logic tests run on the test cluster (see tests/support/TestServer.h).
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--engine=", 9) == 0) qputenv("STORELEDGER_TEST_ENGINE", argv[i] + 9);
    // Qt's runtime folder goes with the program, not left in the temporary folder as runtime-<user>
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication app(argc, argv);
    contained_workbook::ReaderCommand reader = contained_workbook::readerCommand();
    reader.program = QStringLiteral(WORKBOOK_READER_PROGRAM);
    contained_workbook::setReaderCommand(reader);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WaitingLooksCheck);
    return RUN_ALL_TESTS();
}
