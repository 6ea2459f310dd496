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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
