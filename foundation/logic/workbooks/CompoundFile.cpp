/*
 * Packs one stream into a version 3 compound file image, and reads a named stream back out of such
 * an image. build lays the sectors out in order: the stream data, one directory sector, the FAT
 * sectors, then any DIFAT sectors. It then fills in the header, directory and tables to match, and
 * write saves that image whole. parse gathers the FAT from the header's list and the DIFAT chain,
 * walks the root's entries and reads the stream's chain from ordinary or mini sectors. A sector
 * count taken from the image size bounds each chain and walk.
 */
#include "foundation/logic/workbooks/CompoundFile.h"

#include "foundation/logic/text/AtomicFile.h"

#include <QFile>

#include <cstring>
#include <vector>

namespace compound_file {
namespace {

constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kSector = 512;
constexpr int kEntriesPerSector = kSector / 4;
constexpr int kHeaderDifat = 109;
constexpr int kMiniCutoff = 4096;
const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void put16(QByteArray &b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void put32(QByteArray &b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

quint32 get32(const QByteArray &b, qsizetype at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

quint16 get16(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

// Rounds up, so that 4097 bytes at 512 per sector give (4097 + 511) / 512 = 9 sectors.
int sectorsFor(qsizetype bytes, int sectorSize)
{
    return int((bytes + sectorSize - 1) / sectorSize);
}

// A directory entry: root storage (type 5) or stream (type 2).
void writeEntry(QByteArray &b, qsizetype at, const QString &name, quint8 type, quint32 child, quint32 start,
                quint32 size)
{
    // The name is cut to 31 UTF-16 units so that it and its zero terminator fit the 64-byte name
    // field. The terminator is the image's own zero fill, and the length is stored in bytes with
    // it: "Workbook" gives 18.
    const QString shortName = name.left(31);
    for (int i = 0; i < shortName.size(); ++i)
        put16(b, at + 2 * i, shortName.at(i).unicode());
    put16(b, at + 64, quint16((shortName.size() + 1) * 2));
    b[at + 66] = char(type);
    b[at + 67] = 1; // black
    // There are no left or right siblings: the root has a single child, so the tree has one entry
    // below it.
    put32(b, at + 68, kNoStream);
    put32(b, at + 72, kNoStream);
    put32(b, at + 76, child);
    put32(b, at + 116, start);
    put32(b, at + 120, size);
}

// An unused slot keeps its zeroed name and type, but its sibling and child links must read as
// none.
void writeEmptyEntry(QByteArray &b, qsizetype at)
{
    put32(b, at + 68, kNoStream);
    put32(b, at + 72, kNoStream);
    put32(b, at + 76, kNoStream);
}

} // namespace

QByteArray build(const QString &streamName, const QByteArray &stream)
{
    QByteArray data = stream;
    // With the data at or above the mini cutoff, the stream goes in ordinary sectors, and the
    // header can report no mini FAT. The directory size includes the padding, so a reader sees
    // trailing zeros.
    if (data.size() < kMiniCutoff) data.append(QByteArray(kMiniCutoff - data.size(), '\0'));
    const int streamSectors = sectorsFor(data.size(), kSector);
    int fatSectors = 0;
    int difatSectors = 0;
    // The FAT must cover its own sectors and the DIFAT sectors as well, so the counts are
    // recomputed until they stop changing. For 4096 bytes: 8 stream sectors + 1 directory sector =
    // 9 needs 1 FAT sector; with it the total is 10, still 1, so the loop stops.
    for (;;) {
        const int total = streamSectors + 1 + fatSectors + difatSectors;
        const int needFat = sectorsFor(total, kEntriesPerSector);
        const int needDifat = needFat > kHeaderDifat ? sectorsFor(needFat - kHeaderDifat, kEntriesPerSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors) break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const int dirSector = streamSectors;
    const int firstFat = dirSector + 1;
    const int firstDifat = firstFat + fatSectors;
    const int total = firstDifat + difatSectors;

    // The extra sector is the 512-byte header: sector number n starts at byte (n + 1) * 512, as
    // the lambda computes.
    QByteArray image(kSector * qsizetype(total + 1), '\0');
    auto sector = [](int index) { return qsizetype(index + 1) * kSector; };

    // header
    std::memcpy(image.data(), kSignature, 8);
    // These are the standard header fields: minor version, major version 3, byte order mark,
    // 512-byte sectors (shift 9) and 64-byte mini sectors (shift 6).
    put16(image, 24, 0x003E);
    put16(image, 26, 0x0003);
    put16(image, 28, 0xFFFE);
    put16(image, 30, 9);
    put16(image, 32, 6);
    put32(image, 44, quint32(fatSectors));
    put32(image, 48, quint32(dirSector));
    put32(image, 56, kMiniCutoff);
    // There is no mini FAT (end of chain, zero sectors), because every stream was padded past the
    // cutoff.
    put32(image, 60, kEndOfChain);
    put32(image, 64, 0);
    put32(image, 68, difatSectors > 0 ? quint32(firstDifat) : kEndOfChain);
    put32(image, 72, quint32(difatSectors));
    // The header lists the first 109 FAT sector numbers; unused slots are marked free.
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(image, 76 + 4 * i, i < fatSectors ? quint32(firstFat + i) : kFreeSector);

    std::memcpy(image.data() + sector(0), data.constData(), size_t(data.size()));

    // directory: root, the stream, two unused entries
    const qsizetype dir = sector(dirSector);
    // The root's child is entry 1, the stream; it owns no mini stream, so its start is end of
    // chain and its size is 0.
    writeEntry(image, dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    // The stream starts at sector 0, where its data was copied above.
    writeEntry(image, dir + 128, streamName, 2, kNoStream, 0, quint32(data.size()));
    writeEmptyEntry(image, dir + 256);
    writeEmptyEntry(image, dir + 384);

    // FAT
    std::vector<quint32> fat(size_t(fatSectors) * kEntriesPerSector, kFreeSector);
    // The stream's sectors are consecutive, so each points to the next and the last ends the
    // chain.
    for (int i = 0; i < streamSectors; ++i)
        fat[size_t(i)] = i + 1 < streamSectors ? quint32(i + 1) : kEndOfChain;
    fat[size_t(dirSector)] = kEndOfChain;
    for (int i = 0; i < fatSectors; ++i)
        fat[size_t(firstFat + i)] = kFatSector;
    for (int i = 0; i < difatSectors; ++i)
        fat[size_t(firstDifat + i)] = kDifatSector;
    // The FAT sectors are consecutive from firstFat, so the table is written in one run.
    for (size_t i = 0; i < fat.size(); ++i)
        put32(image, sector(firstFat) + qsizetype(4 * i), fat[i]);

    // DIFAT sectors: 127 FAT sector numbers each, then the next DIFAT sector
    for (int d = 0; d < difatSectors; ++d) {
        const qsizetype at = sector(firstDifat + d);
        for (int i = 0; i < kEntriesPerSector - 1; ++i) {
            // DIFAT sector d, slot i, lists FAT sector number 109 + 127·d + i, continuing after
            // the header's 109.
            const int fatIndex = kHeaderDifat + d * (kEntriesPerSector - 1) + i;
            put32(image, at + 4 * i, fatIndex < fatSectors ? quint32(firstFat + fatIndex) : kFreeSector);
        }
        // The last slot links to the next DIFAT sector or ends the chain.
        put32(image, at + 4 * (kEntriesPerSector - 1),
              d + 1 < difatSectors ? quint32(firstDifat + d + 1) : kEndOfChain);
    }
    return image;
}

Result<void> write(const QString &file, const QString &streamName, const QByteArray &stream)
{
    return writeFileAtomically(file, build(streamName, stream));
}

Result<QByteArray> parse(const QByteArray &image, const QString &streamName)
{
    // One error value serves every structural failure below.
    const AppError damaged = makeError(QStringLiteral("文件已损坏或不是有效的Excel文件"));
    if (image.size() < 512 || std::memcmp(image.constData(), kSignature, 8) != 0)
        return makeError(QStringLiteral("不是有效的Excel文件"));
    // Only 512-byte (shift 9) and 4096-byte (shift 12) sectors are accepted.
    const int shift = get16(image, 30);
    if (shift != 9 && shift != 12) return damaged;
    const int sectorSize = 1 << shift;
    // Rounding up counts a short last sector; sectorBytes pads it with zeros to a full sector.
    const qsizetype sectorCount = (image.size() - 512 + sectorSize - 1) / sectorSize;
    const auto sectorBytes = [&](quint32 index) -> QByteArray {
        const qsizetype at = 512 + qsizetype(index) * sectorSize;
        // Out-of-range indexes yield an empty array, which the FAT and DIFAT readers treat as
        // damage.
        if (index >= quint32(sectorCount) || at >= image.size()) return {};
        QByteArray bytes = image.mid(at, sectorSize);
        if (bytes.size() < sectorSize) bytes.append(QByteArray(sectorSize - bytes.size(), '\0'));
        return bytes;
    };

    // FAT sectors: the header's 109, then the DIFAT chain
    std::vector<quint32> fatSectorList;
    for (int i = 0; i < kHeaderDifat; ++i) {
        const quint32 s = get32(image, 76 + 4 * i);
        // Values from kDifatSector up (the free, end and special markers) are not sector numbers
        // and are skipped.
        if (s < kDifatSector) fatSectorList.push_back(s);
    }
    quint32 difat = get32(image, 68);
    // The guard stops a DIFAT chain that links back on itself after sectorCount + 1 steps.
    for (qsizetype guard = 0; difat < kDifatSector && guard <= sectorCount; ++guard) {
        const QByteArray d = sectorBytes(difat);
        if (d.isEmpty()) return damaged;
        // Each DIFAT sector's last four bytes hold the link to the next one, not a FAT sector.
        for (int i = 0; i < sectorSize / 4 - 1; ++i) {
            const quint32 s = get32(d, 4 * i);
            if (s < kDifatSector) fatSectorList.push_back(s);
        }
        difat = get32(d, sectorSize - 4);
    }
    // a file cannot hold more FAT sectors than sectors: a damaged list would make the table grow without end
    if (qsizetype(fatSectorList.size()) > sectorCount) return damaged;
    std::vector<quint32> fat;
    for (quint32 s : fatSectorList) {
        const QByteArray f = sectorBytes(s);
        if (f.isEmpty()) return damaged;
        for (int i = 0; i < sectorSize / 4; ++i)
            fat.push_back(get32(f, 4 * i));
    }
    // Follows table links until end of chain. It fails when an index falls outside the table, or
    // the chain grows longer than the table or than the number of 64-byte pieces the file could
    // hold. That last bound also covers mini-FAT chains. The index is checked before table[s] is
    // read for the next step.
    const auto chain = [&](quint32 start, const std::vector<quint32> &table, bool &ok) {
        std::vector<quint32> out;
        ok = true;
        for (quint32 s = start; s != kEndOfChain; s = table[s]) {
            if (s >= table.size() || out.size() > table.size() ||
                qsizetype(out.size()) > sectorCount * (sectorSize / 64)) {
                ok = false;
                break;
            }
            out.push_back(s);
        }
        return out;
    };
    // Joins whole sectors, so the result can be longer than the stream; callers cut it to the
    // entry's size.
    const auto readChain = [&](quint32 start, Result<QByteArray> &result) {
        bool ok = false;
        QByteArray bytes;
        for (quint32 s : chain(start, fat, ok))
            bytes += sectorBytes(s);
        result = ok ? Result<QByteArray>(bytes) : Result<QByteArray>(damaged);
    };

    Result<QByteArray> directory = damaged;
    // Header offset 48 holds the directory's first sector.
    readChain(get32(image, 48), directory);
    if (!directory) return directory;
    const QByteArray dir = *directory;
    const int entries = int(dir.size() / 128);
    // Entries are 128 bytes each, and entry 0 must be the root storage (type 5).
    if (entries == 0 || dir[66] != 5) return damaged;

    // walk the root's children
    quint32 found = kNoStream;
    // A stack walk from the root's child: each entry that does not match pushes its left and right
    // siblings. Children of other storages are not entered, so only streams directly under the
    // root are found. The step limit stops a looping tree.
    std::vector<quint32> pending{get32(dir, 76)};
    for (int steps = 0; !pending.empty() && steps <= entries; ++steps) {
        const quint32 e = pending.back();
        pending.pop_back();
        if (e == kNoStream) continue;
        if (e >= quint32(entries)) return damaged;
        const qsizetype at = qsizetype(e) * 128;
        // The length field counts bytes including the terminator, capped at the 64-byte field: 18
        // gives 18 / 2 − 1 = 8 characters.
        const int nameBytes = qMin<int>(get16(dir, at + 64), 64);
        const QString name =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(dir.constData() + at), qMax(0, nameBytes / 2 - 1));
        if (dir[at + 66] == 2 && name.compare(streamName, Qt::CaseInsensitive) == 0) {
            found = e;
            break;
        }
        pending.push_back(get32(dir, at + 68));
        pending.push_back(get32(dir, at + 72));
    }
    if (found == kNoStream)
        return makeLoggedError(QStringLiteral("不是有效的Excel文件"), QStringLiteral("文件中没有工作表数据"),
                               QStringLiteral("no stream ") + streamName);
    const qsizetype at = qsizetype(found) * 128;
    const quint32 start = get32(dir, at + 116);
    const quint32 size = get32(dir, at + 120);

    QByteArray bytes;
    // Streams at or above the header's mini cutoff use ordinary sectors and the FAT.
    if (size >= get32(image, 56)) {
        Result<QByteArray> stream = damaged;
        readChain(start, stream);
        if (!stream) return stream;
        bytes = *stream;
    } else {
        // small streams live in 64-byte sectors of the root's mini stream
        Result<QByteArray> container = damaged, miniFatBytes = damaged;
        // The root's start sector is the mini stream's chain in the FAT; the mini FAT's own chain
        // starts at header offset 60.
        readChain(get32(dir, 116), container);
        readChain(get32(image, 60), miniFatBytes);
        if (!container || !miniFatBytes) return damaged;
        std::vector<quint32> miniFat;
        for (qsizetype i = 0; i + 4 <= miniFatBytes->size(); i += 4)
            miniFat.push_back(get32(*miniFatBytes, i));
        bool ok = false;
        for (quint32 s : chain(start, miniFat, ok))
            bytes += container->mid(qsizetype(s) * 64, 64);
        if (!ok) return damaged;
    }
    // Fewer bytes than the entry's size means sectors are missing; more is sector padding and is
    // cut off.
    if (bytes.size() < qsizetype(size)) return damaged;
    bytes.truncate(size);
    return bytes;
}

Result<QByteArray> read(const QString &file, const QString &streamName)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return makeLoggedError(QStringLiteral("无法打开文件 %1").arg(file), {}, in.errorString());
    return parse(in.readAll(), streamName);
}

} // namespace compound_file
