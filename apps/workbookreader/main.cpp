// Reads one workbook for the programs in a process of its own: a damaged file that crashes or hangs the parser
// ends only this process. Usage: workbookreader <file>; the result goes to standard output.
#include "foundation/logic/workbooks/ContainedWorkbook.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: workbookreader <file>\n");
        return 64;
    }
    return contained_workbook::runReader(QFile::decodeName(argv[1]));
}
