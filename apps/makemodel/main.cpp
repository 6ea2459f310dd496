// Build tool: writes the sample workbooks of the Excel imports into <program folder>/model.
#include "masterdata/logic/ImportWorkbook.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

// Exits with 2 when the argument count is wrong, and with 1 when the folder cannot be made or a
// workbook cannot be written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: makemodel <model folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    // Writes one sample workbook per import kind, named by that kind's info inside the folder, and
    // stops at the first one that fails, so later kinds are left unwritten.
    for (masterdata::ImportKind kind : masterdata::importKinds()) {
        const masterdata::ImportKindInfo &info = masterdata::importKind(kind);
        const Result<void> written = masterdata::writeSampleWorkbook(info, QDir(folder).filePath(info.sampleWorkbook));
        if (!written) {
            std::fprintf(stderr, "%s\n", qPrintable(written.error().message));
            return 1;
        }
    }
    return 0;
}
