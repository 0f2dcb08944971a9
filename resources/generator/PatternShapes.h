#pragma once
#include "resources/generator/Rng.h"

#include <QtGui/QPainterPath>

// Outlines for the brush patterns, centred on the origin and reaching about
// 1 unit out, so a caller scales and turns them as it likes. The generator
// picks them by index; the random source varies details (points, petals,
// blobs) so two patterns of one kind still differ.
namespace PatternShapes {
enum class Kind {
    Star,
    Heart,
    Leaf,
    Splatter,
    Dots,
    Letter,
    Snowflake,
    Flower,
    Bubble,
    Sparkle,
    Moon,
    Cloud,
    Drop,
    Gem,
    Butterfly,
    Paw,
    Note,
    Spiral,
    Confetti,
    Bolt,
    Grass,
    Ring,
    Count
};

QPainterPath shape(Kind kind, Rng& rng);

QPainterPath star(int points, double innerRatio);
QPainterPath heart();
QPainterPath leaf(Rng& rng);
QPainterPath splatter(Rng& rng);
QPainterPath dots(Rng& rng);
QPainterPath letter(QChar c);
QPainterPath snowflake(Rng& rng);
QPainterPath flower(int petals, double petalWidth);
QPainterPath bubble();
QPainterPath sparkle(Rng& rng);
QPainterPath moon(double bite);
QPainterPath cloud(Rng& rng);
QPainterPath drop();
QPainterPath gem();
QPainterPath butterfly();
QPainterPath paw();
QPainterPath note();
QPainterPath spiral(double turns);
QPainterPath confetti(Rng& rng);
QPainterPath bolt();
QPainterPath grass(Rng& rng);
QPainterPath ring(double thickness);
} // namespace PatternShapes
