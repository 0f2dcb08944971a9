/*
 * Tests for how a drawing is kept on disk as a folder of a layer list, layer pictures, a title and
 * a flat picture: round trips, rewrites, name checks, damaged and interrupted folders, reuse of
 * unchanged pictures and writes that hit a file-size limit. Each test makes its own TestEnv and
 * reaches the disk only through DrawingFolder's static calls and the storage fixtures. The helpers
 * at the top build PNG bytes by hand, with correct chunk checksums, so that a test can fake a
 * picture header whose size is out of range without making the checksum the reason it fails.
 */
#include "document/DrawingFolder.h"
#include "document/KeyedArchive.h"
#include "document/LayerListArchive.h"
#include "document/LayerSizes.h"
#include "platform/Log.h"
#include "platform/Uuid.h"
#include "tests/canvas/StorageFixtures.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QtEndian>
#include <QtGui/QImageWriter>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>

using namespace storage_fixtures;

namespace {
// A UUID-shaped name that directoryFor accepts (see the test of unsafe names), so folderFor gives
// a real folder under the drawings directory.
const QString kId = "7D3A1F20-4B6C-4E8D-9F01-23456789ABCD";

// The path is built from drawingsDirectory each time this is called, so call it while the TestEnv
// passed in is alive.
QString folderFor(const TestEnv&) {
    return DrawingFolder::drawingsDirectory() + '/' + kId;
}

// Encodes to PNG in memory; tests use it to plant a sound picture or to cut one short.
QByteArray pngBytes(const Image& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image.qimage());
    return bytes;
}

quint32 crc32(const QByteArray& data) {
    // Bit by bit, with no table. The mask 0u - (crc & 1u) is 0xFFFFFFFF when the low bit is 1 and
    // 0 otherwise, so the polynomial is XORed in only on a set low bit, with no branch.
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lays out one PNG chunk: a 4-byte big-endian payload length, the 4-letter type, the payload, then
// a CRC over type and payload only. With an empty payload, as for IEND, the chunk is 12 bytes.
QByteArray pngChunk(const char* type, const QByteArray& payload) {
    QByteArray out(4, '\0');
    qToBigEndian(quint32(payload.size()), out.data());
    const QByteArray body = QByteArray(type) + payload;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(body), crc.data());
    return out + body + crc;
}

// A well-formed PNG header announcing a picture of this size, and next to no pixels.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
    // IHDR is 13 bytes: width and height as 4-byte big-endian numbers, then bit depth, colour type
    // and three method bytes, which stay 0.
    QByteArray ihdr(13, '\0');
    qToBigEndian(width, ihdr.data());
    qToBigEndian(height, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 6; // RGBA
    // Every chunk carries a correct checksum, so a reader can reject this only from the size in
    // the header.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) +
           pngChunk("IDAT", QByteArray("\x78\x9c\x03\x00", 4)) + pngChunk("IEND", {});
}

// A layer list whose only element is the list itself.
QByteArray cyclicLayerList() {
    // reserve hands out a uid before its object exists, so the array can list itself among its own
    // elements; the tests expect such a list to be refused, not followed.
    KeyedArchive::Writer w;
    const KeyedArchive::Uid root = w.reserve();
    w.setObject(root, {"NSMutableArray", "NSArray", "NSObject"},
                {{"NS.objects", std::vector<KeyedArchive::Uid>{root}}});
    return w.finish(root);
}
} // namespace

// The flat picture is 40x30 while the layers read back as 64x48, so the layer sizes do not follow
// the flat picture.
TEST(DrawingFolder, RoundTripKeepsRecordsPixelsAndTitle) {
    TestEnv env;
    const QString folder = folderFor(env);
    const DrawingSnapshot a = designA();
    ASSERT_TRUE(DrawingFolder::write(folder, a, picture(9, QSize(40, 30))));

    // Three layers but two picture files: the layer whose size reads as 0x0 below has no picture
    // and gets no file.
    EXPECT_EQ(entries(folder), QStringList({"0B6F3C7E-1D2A-4E55-9A41-6F0C2B7D8E10.png",
                                            "C3D4E5F6-0718-4293-A4B5-C6D7E8F90A12.png", "flat.png",
                                            "layers.txt", "title.txt"}));
    EXPECT_EQ(fileBytes(folder + "/title.txt"), a.title->toUtf8());          // no terminator
    EXPECT_TRUE(fileBytes(folder + "/flat.png").startsWith("\xFF\xD8\xFF")); // JPEG content
    EXPECT_FALSE(QFileInfo::exists(DrawingFolder::bakTwin(folder)));

    const DrawingFolder::ReadResult r = DrawingFolder::read(folder);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
    EXPECT_TRUE(sameDesign(r.design, a));
    EXPECT_EQ(r.pixelSizes, (std::vector<QSize>{QSize(64, 48), QSize(0, 0), QSize(64, 48)}));
}

// The undo folder and design A's picture that design B lacks must both be gone after the rewrite;
// with a null flat picture no flat.png is written.
TEST(DrawingFolder, ARewriteLeavesOnlyTheNewContent) {
    TestEnv env;
    const QString folder = folderFor(env);
    ASSERT_TRUE(DrawingFolder::write(folder, designA(), Image()));
    ASSERT_TRUE(QDir().mkpath(folder + "/undo/0"));
    ASSERT_TRUE(DrawingFolder::write(folder, designB(), Image()));

    EXPECT_EQ(entries(folder),
              QStringList({"0B6F3C7E-1D2A-4E55-9A41-6F0C2B7D8E10.png",
                           "9E8D7C6B-5A49-4382-9170-6F5E4D3C2B13.png", "layers.txt", "title.txt"}));
    EXPECT_TRUE(sameDesign(DrawingFolder::read(folder).design, designB()));
}

// One folder is reused, so each case writes over the previous one. No title means no file, while
// an empty title still writes an empty file, so the read tells the two apart.
TEST(DrawingFolder, TitleFileFollowsTheTitle) {
    TestEnv env;
    const QString folder = folderFor(env);
    struct Case {
        std::optional<QString> title;
        bool fileExpected;
    } cases[] = {{std::nullopt, false}, {QString(""), true}, {QString("Poster"), true}};
    for (const auto& c : cases) {
        DrawingSnapshot d = designB();
        d.title = c.title;
        ASSERT_TRUE(DrawingFolder::write(folder, d, Image()));
        EXPECT_EQ(QFileInfo::exists(folder + "/title.txt"), c.fileExpected);
        EXPECT_EQ(DrawingFolder::read(folder).design.title, c.title);
    }
}

TEST(DrawingFolder, UnsafeNamesAreNeverJoinedIntoPaths) {
    TestEnv env;
    LogCapture log;
    // Traversal, empty, slash, a trailing slash, a "_bak" ending, ".." and one character too many
    // are all refused.
    for (const QString name : {"../elsewhere", "", "a/b", "7D3A1F20-4B6C-4E8D-9F01-23456789ABC/",
                               "backup_bak", "..", "7D3A1F20-4B6C-4E8D-9F01-23456789ABCDX"})
        EXPECT_TRUE(DrawingFolder::directoryFor(name).isEmpty()) << name.toStdString();
    EXPECT_TRUE(log.contains("rejected drawing folder name \"../elsewhere\""));
    // "backup" is the one name here that is not UUID-shaped yet accepted; it maps to the auto-save
    // folder.
    EXPECT_EQ(DrawingFolder::directoryFor("backup"), DrawingFolder::backupDirectory());
    EXPECT_EQ(DrawingFolder::directoryFor(kId), DrawingFolder::drawingsDirectory() + '/' + kId);
    // Layer ids are checked too, so a picture path is never built from one that could leave the
    // folder.
    EXPECT_TRUE(DrawingFolder::layerImagePath(folderFor(env), "../../victim").isEmpty());

    // A design carrying such an id is not written at all, and nothing lands outside its folder.
    DrawingSnapshot d = designB();
    // One bad id makes write refuse the whole design rather than skip that layer.
    d.layers[0]->layerID = "../victim";
    EXPECT_FALSE(DrawingFolder::write(folderFor(env), d, Image()));
    EXPECT_FALSE(QFileInfo::exists(DrawingFolder::drawingsDirectory() + "/victim.png"));
    // An empty or relative path is refused, so removal works only on a full path.
    EXPECT_FALSE(DrawingFolder::removeFolder(""));
    EXPECT_FALSE(DrawingFolder::removeFolder("relative/path"));
}

// Each damaged folder opens with what is sound in it and says what was not.
TEST(DrawingFolder, DamagedFilesOpenAsMuchAsIsSound) {
    // Design A's top layer, the one whose picture most cases damage.
    const QString topId = "0B6F3C7E-1D2A-4E55-9A41-6F0C2B7D8E10";
    const QByteArray goodList = LayerListArchive::encode(designA().layers);
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> damage;
        bool listReadable;
        int layers;            // layers read
        int warnings;          // at least this many warnings
        bool topHasPicture;    // the top layer's picture was read
        const char* said = ""; // a warning says this
    };
    // Only the second layer's id travels; the read must drop that layer alone and keep the top one
    // with its picture.
    auto travelling = [&] {
        DrawingSnapshot d = designA();
        d.layers[1]->layerID = "../../victim";
        return LayerListArchive::encode(d.layers);
    };
    // Damage to the list makes the whole read fail with no layers; damage to a picture or the
    // title keeps all three layers and adds a warning. A missing picture is expected to pass
    // without a warning.
    const std::vector<Case> cases = {
        {"truncated list",
         [&](const QString& f) { putFile(f + "/layers.txt", goodList.left(goodList.size() / 2)); }, false, 0,
         0, false},
        {"wrong magic", [&](const QString& f) { putFile(f + "/layers.txt", "hello, this is no layer list"); },
         false, 0, 0, false},
        {"empty list file", [&](const QString& f) { putFile(f + "/layers.txt", ""); }, false, 0, 0, false},
        {"list is a folder",
         [&](const QString& f) {
             QFile::remove(f + "/layers.txt");
             QDir().mkpath(f + "/layers.txt");
         },
         false, 0, 0, false},
        {"cyclic list", [&](const QString& f) { putFile(f + "/layers.txt", cyclicLayerList()); }, false, 0, 0,
         false},
        {"traversal layer id", [&](const QString& f) { putFile(f + "/layers.txt", travelling()); }, true, 2,
         1, true},
        {"corrupt picture",
         [&](const QString& f) { putFile(f + '/' + topId + ".png", "\x89PNG\r\n\x1a\ngarbage"); }, true, 3, 1,
         false},
        {"truncated picture",
         [&](const QString& f) {
             const QByteArray png = pngBytes(picture(5, QSize(300, 200)));
             putFile(f + '/' + topId + ".png", png.left(png.size() / 2));
         },
         true, 3, 1, false},
        {"huge side", [&](const QString& f) { putFile(f + '/' + topId + ".png", pngHeaderOnly(100000, 8)); },
         true, 3, 1, false, "100000 x 8 pixels is larger than a layer can be"},
        {"huge area",
         [&](const QString& f) { putFile(f + '/' + topId + ".png", pngHeaderOnly(12000, 12000)); }, true, 3,
         1, false, "12000 x 12000 pixels is larger than a layer can be"},
        {"missing picture", [&](const QString& f) { QFile::remove(f + '/' + topId + ".png"); }, true, 3, 0,
         false},
        {"title not UTF-8", [&](const QString& f) { putFile(f + "/title.txt", "caf\xE9\xFF"); }, true, 3, 1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnv env;
        const QString folder = folderFor(env);
        ASSERT_TRUE(DrawingFolder::write(folder, designA(), Image()));
        // A sound picture placed in the drawings directory, outside the design's folder, where a
        // reader that followed a traveling id could find it.
        putFile(DrawingFolder::drawingsDirectory() + "/victim.png", pngBytes(picture(7)));
        c.damage(folder);
        // Taken after the damage, so the check at the end shows the read itself left the list as
        // it found it.
        const QByteArray before = fileBytes(folder + "/layers.txt");

        const DrawingFolder::ReadResult r = DrawingFolder::read(folder);
        EXPECT_EQ(r.ok, c.listReadable) << r.error.toStdString();
        // A failed read always carries an error and a successful one never does.
        EXPECT_EQ(r.ok, r.error.isEmpty());
        EXPECT_EQ(int(r.design.layers.size()), c.layers);
        EXPECT_GE(r.warnings.size(), c.warnings);
        EXPECT_TRUE(r.warnings.join('\n').contains(c.said)) << r.warnings.join('\n').toStdString();
        if (c.layers > 0) {
            EXPECT_EQ(r.design.layers[0]->layerID, topId);
            EXPECT_EQ(!r.design.images[0].isNull(), c.topHasPicture);
        }
        // A kept layer never has a non-UUID id, so the traveling id was dropped, not cleaned up
        // and kept.
        for (const auto& l : r.design.layers)
            EXPECT_TRUE(Uuid::isUuidString(l->layerID));
        EXPECT_EQ(fileBytes(folder + "/layers.txt"), before); // reading never rewrites
    }
}

// An interrupted write leaves a "_bak" twin; the folder opens as the old design,
// both when repaired on disk and when only read.
// Sizes alone come from the headers: a picture whose header is sound still gives its size when
// the rest of the file is cut short or damaged, with a warning, and no picture is decoded.
TEST(DrawingFolder, SizesFromHeadersSurviveABrokenBody) {
    TestEnv env;
    const QString folder = folderFor(env);
    const DrawingSnapshot a = designA();
    ASSERT_TRUE(DrawingFolder::write(folder, a, Image()));
    const QString path = DrawingFolder::layerImagePath(folder, a.layers[0]->layerID);
    const QByteArray whole = fileBytes(path);
    ASSERT_GT(whole.size(), 60);
    // The header chunk is 4 + 4 + 13 + 4 = 25 bytes, so the body starts at byte 33.
    const int bodyAt = 8 + 25; // the signature, then the header chunk
    QByteArray flipped = whole;
    flipped[whole.size() / 2] = char(flipped[whole.size() / 2] ^ 0x40); // amid the pixel data
    QByteArray badHeader = whole;
    // Byte 20 is 8 for the signature, 4 for the length, 4 for the type and 4 for the width, so it
    // is the height's first byte. The checksum no longer matches, and the size is then given as
    // 0x0.
    badHeader[20] = char(badHeader[20] ^ 0x01); // the height, under the header's checksum
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
        const char* said; // "" when there is nothing to say
    } cases[] = {
        {"whole", whole, QSize(64, 48), ""},
        {"cut after the header", whole.left(bodyAt + 10), QSize(64, 48), "ends early"},
        {"no end chunk", whole.left(whole.size() - 12), QSize(64, 48), "ends early"},
        {"a damaged byte in the pixels", flipped, QSize(64, 48), "damaged"},
        {"a damaged header", badHeader, QSize(0, 0), "IHDR"},
        {"not a picture", "garbage", QSize(0, 0), "could not be read"},
        {"a header of a huge picture", pngHeaderOnly(100000, 100000), QSize(0, 0), "larger than a layer"},
    };
    for (const auto& c : cases) {
        putFile(path, c.bytes);
        // readSizes reads only headers: even for the whole file the picture stays null.
        const DrawingFolder::ReadResult r = DrawingFolder::readSizes(folder);
        ASSERT_TRUE(r.ok) << c.name;
        ASSERT_EQ(r.pixelSizes.size(), a.layers.size()) << c.name;
        EXPECT_EQ(r.pixelSizes[0], c.size) << c.name;
        EXPECT_TRUE(r.design.images[0].isNull()) << c.name << ": only the size is read";
        // When something is wrong there is exactly one warning, and it names the layer by its
        // name.
        if (*c.said) {
            ASSERT_EQ(r.warnings.size(), 1) << c.name << r.warnings.join('\n').toStdString();
            EXPECT_TRUE(r.warnings[0].contains(c.said)) << c.name << ": " << r.warnings[0].toStdString();
            EXPECT_TRUE(r.warnings[0].contains(a.layers[0]->layerName)) << c.name;
        } else {
            EXPECT_TRUE(r.warnings.isEmpty()) << c.name << r.warnings.join('\n').toStdString();
        }
    }
}

// The interruption is staged by hand: the old folder moved to its "_bak" twin and a new folder
// with a half-written title only.
TEST(DrawingFolder, AnInterruptedWriteOpensAsTheOldDesign) {
    for (auto recovery : {DrawingFolder::Recovery::Repair, DrawingFolder::Recovery::ReadOnly}) {
        TestEnv env;
        const QString folder = folderFor(env), bak = DrawingFolder::bakTwin(folder);
        ASSERT_TRUE(DrawingFolder::write(folder, designA(), Image()));
        ASSERT_TRUE(QDir().rename(folder, bak));
        ASSERT_TRUE(QDir().mkpath(folder));
        putFile(folder + "/title.txt", "half-written");

        const DrawingFolder::ReadResult r = DrawingFolder::read(folder, recovery);
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(sameDesign(r.design, designA()));
        const bool repaired = recovery == DrawingFolder::Recovery::Repair;
        // Repair moves the twin back into place; ReadOnly reads from the twin and leaves both
        // folders as they were.
        EXPECT_EQ(QFileInfo::exists(bak), !repaired);
        EXPECT_EQ(QFileInfo::exists(folder + "/layers.txt"), repaired);
    }
}

// Here the twin is a complete design too, yet the folder itself wins because it is complete.
TEST(DrawingFolder, AFinishedWriteWithALeftoverTwinKeepsTheNewDesign) {
    TestEnv env;
    const QString folder = folderFor(env), bak = DrawingFolder::bakTwin(folder);
    ASSERT_TRUE(DrawingFolder::write(bak, designA(), Image()));
    ASSERT_TRUE(DrawingFolder::write(folder, designB(), Image()));
    // The twin is gone by then, so a later read cannot fall back to the older design.
    EXPECT_TRUE(sameDesign(DrawingFolder::read(folder).design, designB()));
    EXPECT_FALSE(QFileInfo::exists(bak));
}

TEST(DrawingFolder, RestoringTheAutoSaveNeedsACompleteBackup) {
    TestEnv env;
    const QString folder = folderFor(env), backup = DrawingFolder::backupDirectory();
    ASSERT_TRUE(DrawingFolder::write(folder, designA(), Image()));
    ASSERT_TRUE(QDir().mkpath(backup)); // an auto-save that never got its layer list
    // A backup without a layer list is refused and the design on disk stays as it was.
    EXPECT_FALSE(DrawingFolder::restoreAutoSave(kId));
    EXPECT_TRUE(sameDesign(DrawingFolder::read(folder).design, designA()));

    ASSERT_TRUE(DrawingFolder::write(backup, designB(), Image()));
    // The id is checked before any folder is touched.
    EXPECT_FALSE(DrawingFolder::restoreAutoSave("../" + kId));
    // A complete backup replaces the design, and neither the backup nor a twin remains afterwards.
    EXPECT_TRUE(DrawingFolder::restoreAutoSave(kId));
    EXPECT_TRUE(sameDesign(DrawingFolder::read(folder).design, designB()));
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_FALSE(QFileInfo::exists(DrawingFolder::bakTwin(folder)));
}

// Unchanged layer pictures are linked from the previous write, byte for byte
// what encoding them again would give.
TEST(DrawingFolder, UnchangedPicturesAreReusedExactly) {
    TestEnv env;
    DrawingFolder::PngReuse reuse;
    const QString base = DrawingFolder::drawingsDirectory() + "/steps/";
    const DrawingSnapshot a = designA();
    // The same PngReuse goes to both writes, so the second one can find the pictures of the first.
    ASSERT_TRUE(DrawingFolder::write(base + "0", a, Image(), &reuse));
    DrawingSnapshot next = a;
    QPainter(&next.images[0].qimage()).fillRect(0, 0, 4, 4, Qt::red); // one layer changes
    ASSERT_TRUE(DrawingFolder::write(base + "1", next, Image(), &reuse));
    ASSERT_TRUE(DrawingFolder::write(base + "plain", next, Image()));

    for (const QString& name : entries(base + "plain"))
        EXPECT_EQ(fileBytes(base + "1/" + name), fileBytes(base + "plain/" + name)) << name.toStdString();
    const QString kept = "/C3D4E5F6-0718-4293-A4B5-C6D7E8F90A12.png";
    // The unchanged layer's file in step 1 is the same file as in step 0, a link rather than a
    // copy.
    EXPECT_TRUE(
        std::filesystem::equivalent((base + "1" + kept).toStdString(), (base + "0" + kept).toStdString()));
    EXPECT_TRUE(sameDesign(DrawingFolder::read(base + "1").design, next));
}

// The process may only write files up to a size, so a write past it fails as on a full disk
// (the kernel answers EFBIG; the signal it would also send is ignored meanwhile).
namespace {
// Lowers the limit on file size for the process while it lives and puts the old limit and the old
// SIGXFSZ handler back when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // SIGXFSZ by default ends the process; ignoring it turns a write past the limit into a
        // plain failure.
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse order, so the signal stays ignored until the old limit is back.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit old_{};
    void (*handler_)(int) = nullptr;
};
} // namespace

// A failed write leaves the old bytes in place and no temporary file beside them, for PNG, JPEG
// and raw bytes alike.
TEST(DrawingFolder, AWriteCutShortByAFullDiskKeepsTheOldFileAndReportsFailure) {
    TestEnv env;
    const QString dir = DrawingFolder::drawingsDirectory();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + "/picture.png";
    ASSERT_TRUE(DrawingFolder::writeFileAtomically(path, "the old picture"));
    // Noise compresses badly: either encoding is far larger than the limit.
    QImage noisy(400, 400, QImage::Format_ARGB32_Premultiplied);
    // A fixed seed gives the same noise on every run.
    std::mt19937 rng(11);
    // Setting the alpha bits to 0xff makes every pixel opaque, so the premultiplied values equal
    // the raw ones and the comparison at the end can be exact.
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, rng() | 0xff000000u);
    const struct {
        const char* what;
        std::function<bool()> write;
    } writes[] = {
        {"png", [&] { return DrawingFolder::writeImageAtomically(path, Image(noisy), "png"); }},
        {"jpeg", [&] { return DrawingFolder::writeImageAtomically(path, Image(noisy), "jpeg"); }},
        {"bytes", [&] { return DrawingFolder::writeFileAtomically(path, QByteArray(300'000, 'x')); }},
    };
    for (const auto& w : writes) {
        bool written = true;
        {
            // 32 KiB, that is 32768 bytes: the 300,000 raw bytes and either encoding of 160,000
            // noisy pixels are far beyond it. The block ends the limit before the checks run.
            FileSizeLimit limit(32 * 1024);
            written = w.write();
        }
        EXPECT_FALSE(written) << w.what;
        EXPECT_EQ(fileBytes(path), "the old picture") << w.what;
        // Any temporary file would show up as a second entry here.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"picture.png"})
            << w.what << ": a temporary file was left";
    }
    ASSERT_TRUE(DrawingFolder::writeImageAtomically(path, Image(noisy), "png")); // without the limit it fits
    // PNG is lossless, so the decoded file must equal the noise pixel for pixel.
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied), noisy);
}
