/*
 * Writes small NetCDF files into temporary folders in the layouts the installed map data uses:
 * country rings as scaled unsigned counts, rivers and lake shores as segments in a 10° bin grid.
 * WorldShapes then reads them, and the tests compare the points it returns with Mercator::project
 * of the same latitude and longitude. They also check that a missing or damaged file leaves an
 * empty collection and a log line, and that lake pieces cut at bin edges are joined into whole
 * rings. MapRenderer then paints land, water and a lake in the expected colours.
 */
#include "maps/MapRenderer.h"
#include "maps/Mercator.h"
#include "maps/WorldShapes.h"
#include "platform/Log.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <netcdf.h>

namespace {
// Inside a void helper, a failing ASSERT_EQ returns from that helper only; the calling test goes
// on with whatever file was left behind.
#define NC_OK(call) ASSERT_EQ((call), NC_NOERR)

// A country file as the installed one is laid out: "XX_lon"/"XX_lat" counts over
// min..max with a "scale", 65535 between rings; "XXYY" states are skipped.
void writeCountries(const QString& path) {
    int nc, dim, state, lon, lat, slon;
    NC_OK(nc_create(path.toLocal8Bit().constData(), NC_CLOBBER | NC_NETCDF4,
                    &nc)); // unsigned shorts need the newer format
    // Eleven values: the ten entries of ring below plus the closing 65535.
    NC_OK(nc_def_dim(nc, "ZZ_length", 11, &dim));
    // The four-character "ZZAA" variable has only a longitude and no values are written to it; it
    // is there to be skipped.
    NC_OK(nc_def_dim(nc, "ZZAA_length", 4, &state));
    NC_OK(nc_def_var(nc, "ZZ_lon", NC_USHORT, 1, &dim, &lon));
    NC_OK(nc_def_var(nc, "ZZ_lat", NC_USHORT, 1, &dim, &lat));
    NC_OK(nc_def_var(nc, "ZZAA_lon", NC_USHORT, 1, &state, &slon));
    // ring 1: the square 0..10°E x 0..10°N; ring 2: a triangle further east
    const double lonMin = 0, lonScale = 65534.0 / 30, latMin = 0, latScale = 65534.0 / 10;
    for (auto [var, min, scale] : {std::tuple{lon, lonMin, lonScale}, std::tuple{lat, latMin, latScale}}) {
        NC_OK(nc_put_att_double(nc, var, "min", NC_DOUBLE, 1, &min));
        NC_OK(nc_put_att_double(nc, var, "scale", NC_DOUBLE, 1, &scale));
    }
    // NetCDF refuses data writes while the file is still in define mode, so attributes and
    // variables must all be declared first.
    NC_OK(nc_enddef(nc));
    // The encoding runs from degrees to a count, rounded to the nearest integer.
    auto u = [](double v, double min, double scale) { return std::uint16_t(std::lround((v - min) * scale)); };
    // The {-1, -1} entry marks the break between the two rings.
    const double ring[][2] = {{0, 0},   {10, 0}, {10, 10}, {0, 10}, {0, 0},
                              {-1, -1}, {20, 0}, {30, 0},  {25, 8}, {20, 0}};
    std::vector<std::uint16_t> lons, lats;
    for (const auto& p : ring) {
        lons.push_back(p[0] < 0 ? 65535 : u(p[0], lonMin, lonScale));
        lats.push_back(p[1] < 0 ? 65535 : u(p[1], latMin, latScale));
    }
    // A final separator ends the second ring too.
    lons.push_back(65535);
    lats.push_back(65535);
    NC_OK(nc_put_var_ushort(nc, lon, lons.data()));
    NC_OK(nc_put_var_ushort(nc, lat, lats.data()));
    NC_OK(nc_close(nc));
}

// Binned lines: one 10° bin grid; a single segment in the bin 10..20°E, 40..50°N.
void writeRivers(const QString& path, int firstPointOverride = 0) {
    int nc, one, bins, segs, pts;
    // Classic format is enough here, since the river file uses only signed types.
    NC_OK(nc_create(path.toLocal8Bit().constData(), NC_CLOBBER, &nc));
    NC_OK(nc_def_dim(nc, "Dimension_of_scalar", 1, &one));
    // 600 minutes is 10°: 36 bins across 360° and 18 down 180°.
    NC_OK(nc_def_dim(nc, "Dimension_of_bin_arrays", 36 * 18, &bins));
    NC_OK(nc_def_dim(nc, "Dimension_of_segment_arrays", 1, &segs));
    NC_OK(nc_def_dim(nc, "Dimension_of_point_arrays", 3, &pts));
    int v[9];
    NC_OK(nc_def_var(nc, "Bin_size_in_minutes", NC_INT, 1, &one, &v[0]));
    NC_OK(nc_def_var(nc, "N_bins_in_360_longitude_range", NC_INT, 1, &one, &v[1]));
    NC_OK(nc_def_var(nc, "Id_of_first_segment_in_a_bin", NC_INT, 1, &bins, &v[2]));
    NC_OK(nc_def_var(nc, "N_segments_in_a_bin", NC_SHORT, 1, &bins, &v[3]));
    NC_OK(nc_def_var(nc, "N_points_for_a_segment", NC_SHORT, 1, &segs, &v[4]));
    NC_OK(nc_def_var(nc, "Hierarchial_level_of_a_segment", NC_SHORT, 1, &segs, &v[5]));
    NC_OK(nc_def_var(nc, "Id_of_first_point_in_a_segment", NC_INT, 1, &segs, &v[6]));
    NC_OK(nc_def_var(nc, "Relative_longitude_from_SW_corner_of_bin", NC_SHORT, 1, &pts, &v[7]));
    NC_OK(nc_def_var(nc, "Relative_latitude_from_SW_corner_of_bin", NC_SHORT, 1, &pts, &v[8]));
    NC_OK(nc_enddef(nc));
    const int minutes = 600, across = 36;
    NC_OK(nc_put_var_int(nc, v[0], &minutes));
    NC_OK(nc_put_var_int(nc, v[1], &across));
    // 4 × 36 + 1 = 145.
    const int bin = 4 * 36 + 1; // row 4 from the north: 40..50°N; column 1: 10..20°E
    // Every bin starts at segment 0, but only bin 145 counts one segment.
    std::vector<int> first(36 * 18, 0);
    std::vector<short> count(36 * 18, 0);
    count[bin] = 1;
    NC_OK(nc_put_var_int(nc, v[2], first.data()));
    NC_OK(nc_put_var_short(nc, v[3], count.data()));
    const short n = 3, level = 2;
    NC_OK(nc_put_var_short(nc, v[4], &n));
    NC_OK(nc_put_var_short(nc, v[5], &level));
    // The default 0 points at the three points written below. The damaged-file test passes 1000,
    // far past them.
    NC_OK(nc_put_var_int(nc, v[6], &firstPointOverride));
    // 0, half and the whole bin, as unsigned counts stored in signed shorts
    const short dx[] = {0, short(32767), short(-1)}, dy[] = {0, short(32767), short(-1)};
    NC_OK(nc_put_var_short(nc, v[7], dx));
    NC_OK(nc_put_var_short(nc, v[8], dy));
    NC_OK(nc_close(nc));
}
// A shoreline file of 10° bins in the row 0..10°N holding three lakes (level 2), as the installed
// one cuts them: A (2..6°N, 8..12°E) in two pieces at the bins' edge 10°E; B (2..6°N, 178°E..178°W)
// in two pieces at 180°; C one piece whose other half is missing.
void writeShores(const QString& path) {
    // A piece is one segment in one bin: its column in row 8, the polygon it belongs to, and its
    // points.
    struct Piece {
        int column, polygon;
        std::vector<QPointF> points; // (longitude 0..360, latitude)
    };
    // Pieces 1 and 2 of A meet at 10°E. The third is C alone. The last two are B, meeting at 180°,
    // where 182 stands for 178°W.
    const std::vector<Piece> pieces = {
        {0, 1, {{10, 6}, {8, 6}, {8, 2}, {10, 2}}},
        {1, 1, {{10, 2}, {12, 2}, {12, 6}, {10, 6}}},
        {5, 3, {{55, 2}, {57, 4}, {55, 6}}},
        {17, 2, {{180, 6}, {178, 6}, {178, 2}, {180, 2}}},
        {18, 2, {{180, 2}, {182, 2}, {182, 6}, {180, 6}}},
    };
    // Row 8 from the north covers 0..10°N, so latitudes need no offset.
    const int across = 36, rows = 18, row = 8;
    std::vector<int> firstSegment(across * rows, 0), firstPoint, packed, ids;
    std::vector<short> segmentsInBin(across * rows, 0), dx, dy;
    for (const Piece& piece : pieces) {
        const int bin = row * across + piece.column;
        // The first piece in a bin records its segment index, which equals the number of segments
        // written so far.
        if (segmentsInBin[bin] == 0)
            firstSegment[bin] = int(firstPoint.size());
        ++segmentsInBin[bin];
        firstPoint.push_back(int(dx.size()));
        // The point count goes in the bits from 9 up and level 2 in the bits from 6, with the
        // lower bits left zero. For example, 4 points gives 4 << 9 | 2 << 6 = 2176.
        packed.push_back(int(piece.points.size()) << 9 | 2 << 6);
        ids.push_back(piece.polygon);
        for (const QPointF& p : piece.points) {
            // Longitude is taken relative to the bin's west edge as a fraction of 65535. For
            // example, 12°E in column 1 gives (12 − 10) / 10 × 65535 = 13107. A point on the east
            // edge gives 65535, stored as a signed short.
            dx.push_back(short(std::lround((p.x() - piece.column * 10) / 10 * 65535)));
            dy.push_back(short(std::lround(p.y() / 10 * 65535)));
        }
    }
    int nc, one, bins, segs, pts;
    NC_OK(nc_create(path.toLocal8Bit().constData(), NC_CLOBBER, &nc));
    NC_OK(nc_def_dim(nc, "Dimension_of_scalar", 1, &one));
    NC_OK(nc_def_dim(nc, "Dimension_of_bin_arrays", across * rows, &bins));
    // The sizes come from the loop: 5 segments and 4 + 4 + 3 + 4 + 4 = 19 points.
    NC_OK(nc_def_dim(nc, "Dimension_of_segment_arrays", int(firstPoint.size()), &segs));
    NC_OK(nc_def_dim(nc, "Dimension_of_point_arrays", int(dx.size()), &pts));
    int v[9];
    NC_OK(nc_def_var(nc, "Bin_size_in_minutes", NC_INT, 1, &one, &v[0]));
    NC_OK(nc_def_var(nc, "N_bins_in_360_longitude_range", NC_INT, 1, &one, &v[1]));
    NC_OK(nc_def_var(nc, "Id_of_first_segment_in_a_bin", NC_INT, 1, &bins, &v[2]));
    NC_OK(nc_def_var(nc, "N_segments_in_a_bin", NC_SHORT, 1, &bins, &v[3]));
    NC_OK(nc_def_var(nc, "Embedded_npts_levels_exit_entry_for_a_segment", NC_INT, 1, &segs, &v[4]));
    // The polygon ids are what tie the pieces of one lake together across bins.
    NC_OK(nc_def_var(nc, "Id_of_GSHHS_ID", NC_INT, 1, &segs, &v[5]));
    NC_OK(nc_def_var(nc, "Id_of_first_point_in_a_segment", NC_INT, 1, &segs, &v[6]));
    NC_OK(nc_def_var(nc, "Relative_longitude_from_SW_corner_of_bin", NC_SHORT, 1, &pts, &v[7]));
    NC_OK(nc_def_var(nc, "Relative_latitude_from_SW_corner_of_bin", NC_SHORT, 1, &pts, &v[8]));
    NC_OK(nc_enddef(nc));
    const int minutes = 600;
    NC_OK(nc_put_var_int(nc, v[0], &minutes));
    NC_OK(nc_put_var_int(nc, v[1], &across));
    NC_OK(nc_put_var_int(nc, v[2], firstSegment.data()));
    NC_OK(nc_put_var_short(nc, v[3], segmentsInBin.data()));
    NC_OK(nc_put_var_int(nc, v[4], packed.data()));
    NC_OK(nc_put_var_int(nc, v[5], ids.data()));
    NC_OK(nc_put_var_int(nc, v[6], firstPoint.data()));
    NC_OK(nc_put_var_short(nc, v[7], dx.data()));
    NC_OK(nc_put_var_short(nc, v[8], dy.data()));
    NC_OK(nc_close(nc));
}
} // namespace

TEST(WorldShapes, ReadsCountryRingsAndBinnedLines) {
    QTemporaryDir dir;
    writeCountries(dir.filePath("countries.nc"));
    writeRivers(dir.filePath("rivers.nc"));
    // No borders file is given, so only countries and rivers are read.
    const auto world = WorldShapes::load(dir.filePath("countries.nc"), dir.filePath("rivers.nc"), QString());
    ASSERT_EQ(world->countries().size(), 2u) << "two rings; the state variable is not a country";
    const QPolygonF& square = world->countries()[0].points;
    ASSERT_EQ(square.size(), 5);
    // Mercator::project takes latitude first: (10, 10) is the square's north-east corner, its
    // third point.
    const QPointF ne = Mercator::project(10, 10);
    EXPECT_NEAR(square[2].x(), ne.x(), 1e-5);
    EXPECT_NEAR(square[2].y(), ne.y(), 1e-5);
    ASSERT_EQ(world->rivers().size(), 1u);
    const auto& river = world->rivers()[0];
    EXPECT_EQ(river.level, 2);
    ASSERT_EQ(river.points.size(), 3);
    const QPointF sw = Mercator::project(40, 10), mid = Mercator::project(45, 15),
                  far = Mercator::project(50, 20);
    for (auto [got, want] :
         {std::pair{river.points[0], sw}, {river.points[1], mid}, {river.points[2], far}}) {
        EXPECT_NEAR(got.x(), want.x(), 1e-4);
        EXPECT_NEAR(got.y(), want.y(), 1e-4);
    }
}

// The countries file does not exist. The rivers file's segment points past its three points. The
// third file is a few bytes of junk.
TEST(WorldShapes, MissingOrDamagedFilesGiveAnEmptyWorldWithALogLine) {
    QTemporaryDir dir;
    LogCapture log;
    QFile junk(dir.filePath("junk.nc"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("CDF\x01 not really");
    junk.close();
    // Only the missing and unreadable lines are checked in the log below; the damaged rivers file
    // must simply yield no rivers.
    writeRivers(dir.filePath("bad-rivers.nc"), 1000); // a segment pointing past the points
    const auto world =
        WorldShapes::load(dir.filePath("none.nc"), dir.filePath("bad-rivers.nc"), dir.filePath("junk.nc"));
    EXPECT_TRUE(world->countries().empty());
    EXPECT_TRUE(world->rivers().empty());
    EXPECT_TRUE(world->borders().empty());
    EXPECT_TRUE(log.contains("Map data missing: " + dir.filePath("none.nc")));
    EXPECT_TRUE(log.contains("Map data unreadable: " + dir.filePath("junk.nc")));
}

TEST(MapRenderer, StylesDrawLandAndWaterWhereTheyAre) {
    QTemporaryDir dir;
    writeCountries(dir.filePath("countries.nc"));
    const auto world = WorldShapes::load(dir.filePath("countries.nc"), QString(), QString());
    // No gazetteer is passed to the renderer, so only shapes are drawn.
    const MapRenderer renderer(world, nullptr);
    // the region 0..15°E, 0..15°N (the square fills two thirds of it)
    const QRectF region = Mercator::regionRect(7.5, 7.5, 15, 15);
    const QImage standard = renderer.render(region, QSize(90, 90), MapStyle::Standard);
    const QImage satellite = renderer.render(region, QSize(90, 90), MapStyle::Satellite);
    // The offset from the region's corner is scaled by the image's width over the region's width,
    // and that same scale is used for both axes.
    auto at = [&](const QImage& img, double lat, double lon) {
        const QPointF w = Mercator::project(lat, lon);
        const QPointF px = (w - region.topLeft()) * (90 / region.width());
        return img.pixelColor(int(px.x()), int(px.y()));
    };
    EXPECT_EQ(at(standard, 5, 5), QColor(242, 239, 233)) << "land";
    EXPECT_EQ(at(standard, 13, 13), QColor(170, 211, 223)) << "water";
    const QColor land = at(satellite, 5, 5), sea = at(satellite, 13, 13);
    EXPECT_GT(land.green(), sea.green()) << "green-brown land over dark blue sea";
    EXPECT_GT(sea.blue(), sea.red());
    // Rendering a second time must give the same pixels.
    EXPECT_EQ(renderer.render(region, QSize(90, 90), MapStyle::Satellite), satellite)
        << "the same every time";
}

TEST(WorldShapes, LakesCutAtBinEdgesAreJoinedAndFilled) {
    QTemporaryDir dir;
    writeCountries(dir.filePath("countries.nc"));
    writeShores(dir.filePath("shores.nc"));
    auto world = std::make_shared<WorldShapes>();
    world->addCountries(dir.filePath("countries.nc"));
    LogCapture log;
    // Lakes are added after the countries, and the log is captured only from this point on.
    world->addLakes(dir.filePath("shores.nc"));
    // A once; B across 180° on both sides of the map's edge
    ASSERT_EQ(world->lakes().size(), 3u);
    const QRectF a = world->lakes()[0].bounds;
    const QRectF want = QRectF(Mercator::project(6, 8), Mercator::project(2, 12)).normalized();
    EXPECT_NEAR(a.left(), want.left(), 1e-5);
    EXPECT_NEAR(a.right(), want.right(), 1e-5);
    EXPECT_NEAR(a.top(), want.top(), 1e-5);
    EXPECT_NEAR(a.bottom(), want.bottom(), 1e-5);
    // The two pieces hold 8 points; joining them shares 10°E 2°N, leaving 7. The ring starts and
    // ends at 10°E 6°N.
    EXPECT_EQ(world->lakes()[0].points.size(), 7) << "the shared edge points once";
    // 182° projected, less one world width, is 178°W placed west of the map's edge. B's expected
    // width, from 178°E to 178°W, is that value plus one, less the west edge.
    const double eastEdge = Mercator::project(0, 182).x() - 1, westEdge = Mercator::project(0, 178).x();
    for (const auto& b : {world->lakes()[1].bounds, world->lakes()[2].bounds}) {
        EXPECT_NEAR(b.width(), eastEdge + 1 - westEdge, 1e-5) << "one ring, not two halves";
        EXPECT_TRUE(std::abs(b.left() - westEdge) < 1e-5 || std::abs(b.left() - (westEdge - 1)) < 1e-5);
    }
    // C has no piece to meet at a bin edge, so its ring cannot close.
    ASSERT_EQ(world->lakeShores().size(), 1u) << "C cannot close: drawn as a shore line";
    EXPECT_TRUE(log.contains("Map data: 2 lakes joined across bins, 1 left as shore lines"));

    // lake A over the land square (0..10°E, 0..10°N) is water up to the bins' edge
    const MapRenderer renderer(world, nullptr);
    // Centred on 4°N 8°E and 8° across, this region spans 4..12°E and 0..8°N.
    const QRectF region = Mercator::regionRect(4, 8, 8, 8);
    const QImage map = renderer.render(region, QSize(80, 80), MapStyle::Standard);
    auto at = [&](double lat, double lon) {
        const QPointF px = (Mercator::project(lat, lon) - region.topLeft()) * (80 / region.width());
        return map.pixelColor(int(px.x()), int(px.y()));
    };
    // At 4°N, 9°E lies inside lake A, which spans 8..12°E, while 6°E is on the land square outside
    // it.
    EXPECT_EQ(at(4, 9), QColor(170, 211, 223)) << "lake";
    EXPECT_EQ(at(4, 6), QColor(242, 239, 233)) << "land beside it";
}
