#include "resources/generator/AppIcon.h"
#include "resources/generator/BrushPatterns.h"
#include "resources/generator/EditorIcons.h"
#include "resources/generator/EditorToolArt.h"
#include "resources/generator/EffectsArt.h"
#include "resources/generator/GalleryArt.h"
#include "resources/generator/InfoGuides.h"
#include "resources/generator/MapArt.h"
#include "resources/generator/PanelArt.h"
#include "resources/generator/PremadeDesigns.h"
#include "resources/generator/Sounds.h"
#include "resources/generator/StickerArt.h"
#include "resources/generator/ToolIcons.h"
#include "resources/generator/ToolbarArt.h"
#include "resources/generator/TutorialFilm.h"
#include "resources/generator/WelcomeFilm.h"

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <cstdio>

// Draws the application's images into the folder given on the command line.
// Everything is procedural with fixed seeds, so a build on the same
// toolchain gives the same files.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: posterly_resgen <output folder>\n");
        return 2;
    }
    // posterly_resgen --film-frames <folder>: the welcome film's frames, for ffmpeg.
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == "--film-frames")
        return WelcomeFilm::writeFrames(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    // posterly_resgen --tutorial-frames <folder> <resources>: the tutorial's frames, drawn with the icons.
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == "--tutorial-frames")
        return TutorialFilm::writeFrames(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]))
                   ? 0
                   : 1;
    // posterly_resgen --app-icons <folder> <id>: the desktop's icon theme files.
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == "--app-icons")
        return AppIcon::generate(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "posterly_resgen: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = ToolIcons::generate(out);
    ok &= ToolbarArt::generate(out);
    ok &= EditorIcons::generate(out);
    ok &= InfoGuides::generate(out); // after the icons it shows
    ok &= BrushPatterns::generate(out);
    ok &= PremadeDesigns::generate(out);
    ok &= EffectsArt::generate(out);
    ok &= EditorToolArt::generate(out); // after the bundle it adds to
    ok &= StickerArt::generate(out);
    ok &= PanelArt::generate(out);
    ok &= MapArt::generate(out);
    ok &= GalleryArt::generate(out);
    ok &= Sounds::generate(out);
    return ok ? 0 : 1;
}
